#include "schedule/schedule_pdf.h"

#include "sheet/calculation_sheet.h"
#include "sheet/sheet_document.h"

#include <QList>

bool writeSchedulePdf(QIODevice& device, const QString& title, qsizetype rowCount,
    const std::function<SheetInputs(qsizetype)>& inputsOf, const std::function<void()>& pageDone)
{
    // The summary comes first but needs every sheet, so each sheet is built twice: once for its
    // summary line, once for its page. Building one is a few microseconds; holding ten thousand
    // would not be small.
    QList<SheetSummaryLine> summary;
    summary.reserve(rowCount);
    for (qsizetype row = 0; row < rowCount; ++row)
        summary << summaryLineOf(buildSheet(inputsOf(row)));

    const int pages = SheetDocument::summaryPageCount(rowCount) + static_cast<int>(rowCount);
    SheetDocument document(&device, { title, pages });
    document.addSummaryPages(summary);
    summary = {};
    for (qsizetype row = 0; row < rowCount; ++row) {
        document.addSheet(buildSheet(inputsOf(row)));
        if (pageDone)
            pageDone();
    }
    return document.finish();
}
