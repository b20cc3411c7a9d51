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
    out.f = in.n / 60.0;
    // 9800 is g in mm/s² because δ is in mm. 6.28 rather than 2π is deliberate: the method's
    // published tables use it, and engineers check this program against those tables.
    out.fo = power(9800.0 / out.delta, 0.5) / 6.28;
    out.lambda = in.n / 60.0 / out.fo;

    const Transmission transmitted = transmission(out.lambda, in.D);
    out.eta = transmitted.eta;
    out.T = transmitted.T;
    return out;
}
