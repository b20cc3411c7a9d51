#pragma once

// How well the springs isolate a rigid-body mode at the pump's speed: its frequency ratio λi, and
// the transmissibility ηi and isolation efficiency Ti of the vertical calculation's formula at λi
// with the set's damping ratio D (taken for every mode). Pure arithmetic, as computeIsolation: n
// and D are not checked, and infinities and NaN pass through.

#include "modes/rigid_body_modes.h"

struct ModeIsolation {
    double lambda; // λi = f / fi, with f = n / 60
    double eta; // ηi, %
    double T; // Ti, %
};

// At the speed n (rpm) with the damping ratio D.
ModeIsolation modeIsolation(const RigidBodyMode& mode, double n, double D);
