#pragma once

#include "sheet/sheet_inputs.h"

#include <QIODevice>
#include <QString>
#include <functional>

// The PDF of a schedule: the summary page(s) first, one line per pump set, then a page per set.
// Each sheet is built from its row when its page is drawn and dropped after it, so that memory
// grows with the number of rows only by a summary line each. pageDone is called after each set's
// page, for progress. Returns false when the device fails.
bool writeSchedulePdf(QIODevice& device, const QString& title, qsizetype rowCount,
    const std::function<SheetInputs(qsizetype)>& inputsOf,
    const std::function<void()>& pageDone = {});
