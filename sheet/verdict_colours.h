#pragma once

// The colour each verdict is shown in, the same on the sheet's pages and in the selection dialog:
// as 0xRRGGBB, since the sheet's value links no Qt Gui; each drawing makes its own colour of it.

#include "sheet/calculation_sheet.h"

#include <cstdint>

constexpr std::uint32_t verdictRgb(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Holds:
        return 0x1a6e2e; // green
    case Verdict::Fails:
        return 0xc00000; // red
    case Verdict::CannotCheck:
        return 0xa85c00; // amber: not wrong, but not shown to be right
    case Verdict::NotJudged:
        return 0x5a5a5a; // the grey of the sheet's muted text: information, no verdict
    }
    return 0x1a1a1a;
}

// The colour of a sheet's 结论, the verdict's own, save where every requirement holds and advice is
// left open (满足要求（有 N 条建议）): not a failure's red, but the amber that asks for a look.
constexpr std::uint32_t conclusionRgb(WorstVerdict worst)
{
    if (worst.level != CheckLevel::Requirement && worst.verdict != Verdict::Holds)
        return verdictRgb(Verdict::CannotCheck);
    return verdictRgb(worst.verdict);
}
