#pragma once

// What to change next: the stiffness per spring that reaches a target isolation efficiency.

#include "sheet/calculation_sheet.h"

// The stiffness K that gives isolation efficiency targetT (%, between 0 and 100) with the loads,
// spring count, damping ratio and speed of `inputs`, on the isolating side of resonance (λ > √2).
// Empty K, with a reason in the text, when there is none: no speed, no positive load per spring, a
// damping ratio or a speed that is not a number.
StiffnessForTarget stiffnessForTarget(const IsolationInputs& inputs, double targetT);
