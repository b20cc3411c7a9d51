#pragma once

// The points of the transmissibility curve η(λ) for a sheet's damping ratio, with its operating
// point and the point at the lowest speed.

#include "sheet/calculation_sheet.h"

// Points from λ = 0.1 to 10, or to the decade beyond the operating (or lowest-speed) λ when that
// lies above 8, every η from computeIsolation itself.
TransmissibilityCurve transmissibilityCurve(const IsolationInputs& inputs,
    const IsolationResults& results, const std::optional<IsolationResults>& lowestSpeed);
