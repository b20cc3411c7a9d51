/*
 * Totals the pages before drawing, because footers print the count from the first page on, then
 * draws the summary and the sheets in row order into one document.
 */
#include "sheet_pages/schedule_pdf.h"

#include "sheet_pages/sheet_document.h"

bool writeSchedulePdf(QIODevice& device, const QString& title, QList<SheetSummaryLine> summary,
    const std::function<CalculationSheet(qsizetype)>& sheetOf,
    const std::function<void()>& pageDone, const std::atomic<bool>* cancel)
{
    const qsizetype rowCount = summary.size();
    int pages = SheetDocument::summaryPageCount(rowCount);
    for (const SheetSummaryLine& line : summary)
        pages += line.pages;
    SheetDocument document(&device, { title, pages });
    document.addSummaryPages(summary);
    // Releases the lines before any sheet is built; the loop runs on rowCount, taken earlier.
    summary = {};
    for (qsizetype row = 0; row < rowCount; ++row) {
        // A cancel set during the last sheet goes unseen, and the book ends as complete.
        if (cancel && cancel->load()) {
            // Ended where it stands; a file written through a QSaveFile is never committed.
            static_cast<void>(document.finish());
            return false;
        }
        document.addSheet(sheetOf(row));
        if (pageDone)
            pageDone();
    }
    return document.finish();
}
