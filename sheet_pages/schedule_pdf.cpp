#include "sheet_pages/schedule_pdf.h"

#include "sheet_pages/sheet_document.h"

bool writeSchedulePdf(QIODevice& device, const QString& title, QList<SheetSummaryLine> summary,
    const std::function<CalculationSheet(qsizetype)>& sheetOf,
    const std::function<void()>& pageDone)
{
    const qsizetype rowCount = summary.size();
    int pages = SheetDocument::summaryPageCount(rowCount);
    for (const SheetSummaryLine& line : summary)
        pages += line.pages;
    SheetDocument document(&device, { title, pages });
    document.addSummaryPages(summary);
    summary = {};
    for (qsizetype row = 0; row < rowCount; ++row) {
        document.addSheet(sheetOf(row));
        if (pageDone)
            pageDone();
    }
    return document.finish();
}
