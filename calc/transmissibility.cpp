#include "calc/transmissibility.h"

#include "calc/power.h"

// The order of every operation below is part of the result, as in computeIsolation, whose figures
// users compare against: each one rounds on its own. Do not reassociate or merge.
Transmission transmission(double lambda, double D)
{
    // q = (4D²λ² + 1) / ((1 − λ²)² + 4D²λ²), with 4D²λ² formed as D·λ·D·λ·4.
    const double damping = D * lambda * D * lambda * 4.0;
    const double detuning = 1.0 - lambda * lambda;
    const double q = (damping + 1.0) / (detuning * detuning + damping);
    const double eta = power(q, 0.5) * 100.0;
    // Not 100 − η: the two differ in the last bit for the window's initial inputs.
    return { eta, (1.0 - eta / 100.0) * 100.0 };
}
