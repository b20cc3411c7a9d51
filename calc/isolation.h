#pragma once

// The vibration isolation of a pump set on an inertia base standing on steel springs.
// Pure arithmetic on doubles: no validation, and infinities and NaN pass straight through.

struct IsolationInputs {
    double W1; // working weight of the pump, kg
    double W2; // weight of the inertia base, kg
    double N; // number of springs (a double: fractional or zero counts are computed with)
    double K; // stiffness of one spring, kg/mm
    double D; // damping ratio
    double n; // speed of the pump, rpm
};

struct IsolationResults {
    double W0; // total weight, kg
    double W; // working load per spring, kg
    double delta; // δ, static deflection of the springs under W, mm
    double f; // disturbing frequency, Hz
    double fo; // natural frequency of the isolators, Hz
    double lambda; // λ, frequency ratio f / fo
    double eta; // η, transmissibility, %
    double T; // isolation efficiency, %
};

IsolationResults computeIsolation(const IsolationInputs& inputs);
