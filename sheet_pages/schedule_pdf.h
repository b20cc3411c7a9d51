#pragma once

#include "sheet/calculation_sheet.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

// The PDF of a schedule: the summary page(s) first, one line per pump set, then each set's sheet on
// the pages its summary line counts for it.
// Each sheet is built from its row when its page is drawn and dropped after it, so that memory
// grows with the number of rows only by a summary line each. pageDone is called after each set's
// sheet, for progress; a cancel, where given, is looked at before each sheet and stops the book
// short. Returns false when the device fails or the book was cancelled.
bool writeSchedulePdf(QIODevice& device, const QString& title, QList<SheetSummaryLine> summary,
    const std::function<CalculationSheet(qsizetype)>& sheetOf,
    const std::function<void()>& pageDone = {}, const std::atomic<bool>* cancel = nullptr);
