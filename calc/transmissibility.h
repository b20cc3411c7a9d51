#pragma once

// The transmissibility of a viscously damped mass on springs at the frequency ratio λ with the
// damping ratio D, and the isolation efficiency it leaves: the one formula of the vertical
// calculation and of every rigid-body mode. Pure arithmetic on doubles, as computeIsolation:
// infinities and NaN pass straight through.

struct Transmission {
    double eta; // η, transmissibility, %
    double T; // isolation efficiency, %
};

Transmission transmission(double lambda, double D);
