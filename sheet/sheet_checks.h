#pragma once

// The checks (校核) of a sheet: the load, deflection and height of a spring against its ratings,
// and the frequency ratio, spring count and base weight against what isolates and what is usual.

#include "sheet/calculation_sheet.h"
#include "sheet/sheet_supports.h"

// The checks in the order the sheet prints them; the one for the lowest speed only when a lowest
// speed is given. lowestSpeed holds the results at that speed.
QList<SheetCheck> checkSheet(const SheetInputs& inputs, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports = std::nullopt);

// Why a field gives no number: "未填写" for a blank text, "不是数字" otherwise; empty when it does.
QString unreadableNote(const SheetField& field);
