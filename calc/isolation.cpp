#include "calc/isolation.h"

#include "calc/power.h"
#include "calc/transmissibility.h"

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

    const Transmission transmitted = transmission(out.lambda, in.D);
    out.eta = transmitted.eta;
    out.T = transmitted.T;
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
