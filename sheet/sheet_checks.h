#pragma once

// The checks (校核) of a sheet: the load, deflection and height of a spring against its ratings,
// and the frequency ratio, spring count and base weight against what isolates and what is usual.

#include "sheet/calculation_sheet.h"
#include "sheet/sheet_modes.h"
#include "sheet/sheet_supports.h"

#include <numbers>

// The frequency ratio above which springs isolate (η < 100 %), and the least one of usual practice
// as the table of checks states it: for the vertical calculation and for every mode of the rigid
// body alike.
inline constexpr double isolationLimit = std::numbers::sqrt2;
inline constexpr double usualFrequencyRatio = checkRow(CheckId::usualFrequencyRatio).limit;

// What a check says beside its verdict: everything the sheet prints, or only what telling one
// spring from another needs (its id, level and verdict), which builds no text at all.
enum class CheckWording { Full, VerdictsOnly };

// Whether the spring is outside its working range: loaded beyond Ws, deflected beyond δmax, or
// pressed below H_s (W > Ws, δ > δmax, H − δ < H_s, where those data are given). The δ that its
// stiffness gives then describes no spring, so λ, η and T and every check that rests on them
// cannot be judged; why, when worded.
struct WorkingRange {
    bool outside = false;
    QString why;
};
WorkingRange workingRangeOf(const SheetInputs& inputs, const IsolationResults& results,
    CheckWording wording = CheckWording::Full);

// The checks of the sheet: the rows of the table of checks (model/checks.h) that the sheet has, in
// their order, each evaluated; those at the lowest speed only when a lowest speed is given, those
// of the supports only when a layout is, those of the rigid body's modes only when any of its data
// is. lowestSpeed holds the results at that speed, supports what supportsOf gives for the same
// inputs and results, and modes what modesOf gives for them.
QList<SheetCheck> checkSheet(const SheetInputs& inputs, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, const std::optional<SheetModes>& modes,
    CheckWording wording = CheckWording::Full);

// Why an input gives no verdict that rests on it: blank, not a number, not finite, or outside its
// domain, with its name and value ("地台长度 Bx = -5 mm，应大于 0"); empty when it is usable.
QString inputProblem(const SheetInputs& inputs, QuantityId input);

// Why a field gives no number: "未填写" for a blank text, "不是数字" otherwise; empty when it does.
QString unreadableNote(const SheetField& field);

// A spring that the rule was to choose from a catalogue in which no model meets every requirement:
// a requirement that fails, with the closest models in its reason.
SheetCheck noModelQualifiesCheck(const SheetSelection& selection);
