#include "modes/mode_isolation.h"

#include "calc/isolation.h"
#include "calc/transmissibility.h"

ModeIsolation modeIsolation(const RigidBodyMode& mode, double n, double D)
{
    // In the order of computeIsolation's λ = n / 60 / fo, so that a mode at fo gives its λ, η and
    // T to the bit.
    const double lambda = n / secondsPerMinute / mode.f;
    const Transmission transmitted = transmission(lambda, D);
    return { lambda, transmitted.eta, transmitted.T };
}
