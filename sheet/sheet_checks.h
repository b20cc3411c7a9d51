#pragma once

// The checks (校核) of a sheet: the load, deflection and height of a spring against its ratings,
// and the frequency ratio, spring count and base weight against what isolates and what is usual.

#include "sheet/calculation_sheet.h"
#include "sheet/sheet_supports.h"

// What a check says beside its verdict: everything the sheet prints; its title, level and verdict,
// which is what a results table reads; or only what telling one spring from another needs (its
// level, verdict and the spring data it compares, and the title of a check that does not hold),
// which builds no text for a check that holds.
enum class CheckWording { Full, TitlesAndVerdicts, VerdictsOnly };

// The checks in the order the sheet prints them; the one for the lowest speed only when a lowest
// speed is given, those of the heaviest support only when a layout is. lowestSpeed holds the
// results at that speed, and supports what supportsOf gives for the same inputs and results.
QList<SheetCheck> checkSheet(const SheetInputs& inputs, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, CheckWording wording = CheckWording::Full);

// Why a field gives no number: "未填写" for a blank text, "不是数字" otherwise; empty when it does.
QString unreadableNote(const SheetField& field);

// A spring that the rule was to choose from a catalogue in which no model meets every requirement:
// a requirement that fails, with the closest models in its reason.
SheetCheck noModelQualifiesCheck(const SheetSelection& selection);
