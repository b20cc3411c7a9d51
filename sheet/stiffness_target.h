#pragma once

// What to change next: the stiffness per spring that reaches a target isolation efficiency.

#include "sheet/calculation_sheet.h"

// What a stiffness is sought for, beside the loads, springs, damping and speed of the inputs.
struct StiffnessQuestion {
    double targetT; // %, between 0 and 100
    bool isRequirement; // the design's own requirement rather than a usual figure
    QString speedSymbol; // how the speed is named beside the limit: "n", or "nmin" at the lowest
    QString speedName; // and in a reason: "设备转速 n"
    double deltaMax; // the spring's working range, mm; NaN where it is not known
    // The load whose deflection must stay within the working range, kg: the load per spring, or
    // the heaviest support's where the loads differ.
    double deflectionLoad;
    // Whether the headline and its detail are worded; the figures are found either way.
    bool worded = true;
};

// The stiffness K that gives isolation efficiency targetT at the speed of `inputs` (the governing
// speed), on the isolating side of resonance (λ > √2), with the printed limits that meet it when
// put back: the largest K, the smallest δ at their printed precision. Where the deflection needed
// exceeds δmax, says so and gives the best the spring allows instead. Empty K, with a reason in the
// headline, when there is none: no speed, no positive load per spring, a damping ratio or a speed
// that is not a number.
StiffnessForTarget stiffnessForTarget(
    const IsolationInputs& inputs, const StiffnessQuestion& question);
