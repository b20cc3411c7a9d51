#include "calc/isolation.h"

#include "calc/power.h"

#if defined(__FAST_MATH__)
#error "The calculation must be built without -ffast-math: it relies on IEEE infinities and NaN"
#endif

// The order of every operation below is part of the result: each one rounds on its own, and the
// figures users compare against were computed in exactly this order. Do not reassociate or merge.
IsolationResults computeIsolation(const IsolationInputs& in)
{
    IsolationResults out {};
    out.W0 = in.W1 + in.W2;
    out.W = out.W0 / in.N;
    out.delta = out.W0 / in.N / in.K;
    out.f = in.n / secondsPerMinute;
    out.fo = power(gravity / out.delta, 0.5) / twoPi<>;
    out.lambda = in.n / secondsPerMinute / out.fo;

    // Transmissibility of a viscously damped spring-mounted mass:
    // q = (4D²λ² + 1) / ((1 − λ²)² + 4D²λ²), with 4D²λ² formed as D·λ·D·λ·4.
    const double damping = in.D * out.lambda * in.D * out.lambda * 4.0;
    const double detuning = 1.0 - out.lambda * out.lambda;
    const double q = (damping + 1.0) / (detuning * detuning + damping);
    out.eta = power(q, 0.5) * 100.0;
    // Not 100 − η: the two differ in the last bit for the default inputs.
    out.T = (1.0 - out.eta / 100.0) * 100.0;
    return out;
}

double staticDeflection(double load, double K)
{
    return load / K;
}

double stiffnessForDeflection(double load, double delta)
{
    return load / delta;
}

double stiffnessForFrequencyRatio(double lambda, double W, double n)
{
    const double fo = n / secondsPerMinute / lambda;
    const double omega = fo * twoPi<>;
    return W / (gravity / (omega * omega));
}
