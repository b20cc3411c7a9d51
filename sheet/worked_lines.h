#pragma once

// The lines of 计算过程: each result as its formula, the values put in and the result, in the order
// and with the constants of the calculation, so that a reviewer with a calculator gets the printed
// result from the printed values. Inputs are put in as read; a result carried into a later line is
// printed there with as few digits as make that line, operated on as written, round to its printed
// result, which is always computeIsolation's own value rounded. T is printed with the digits η is
// carried with, so that T = 100 − η as printed.

#include "sheet/calculation_sheet.h"

struct LowestSpeed {
    double n; // rpm
    IsolationResults results; // computeIsolation at that speed
};

QList<SheetResultLine> workedLines(const IsolationInputs& inputs, const IsolationResults& results,
    const std::optional<LowestSpeed>& lowest);
