#pragma once

// The checks (校核) of a sheet: the load, deflection and height of a spring against its ratings,
// and the frequency ratio, spring count and base weight against what isolates and what is usual.

#include "sheet/calculation_sheet.h"
#include "sheet/sheet_supports.h"

// What a check says beside its verdict: everything the sheet prints, or only what telling one
// spring from another needs (its id, level and verdict), which builds no text at all.
enum class CheckWording { Full, VerdictsOnly };

// The checks of the sheet: the rows of the table of checks (model/checks.h) that the sheet has, in
// their order, each evaluated; those at the lowest speed only when a lowest speed is given, those
// of the supports only when a layout is. lowestSpeed holds the results at that speed, and supports
// what supportsOf gives for the same inputs and results.
QList<SheetCheck> checkSheet(const SheetInputs& inputs, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, CheckWording wording = CheckWording::Full);

// Why a field gives no number: "未填写" for a blank text, "不是数字" otherwise; empty when it does.
QString unreadableNote(const SheetField& field);

// A spring that the rule was to choose from a catalogue in which no model meets every requirement:
// a requirement that fails, with the closest models in its reason.
SheetCheck noModelQualifiesCheck(const SheetSelection& selection);
