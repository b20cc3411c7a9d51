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

// The calculation's constants, as its method states them: the sheet prints them from here, and
// whatever works the formulas backwards takes them from here.
// g in mm/s², since deflections are in mm.
inline constexpr double gravity = 9800.0;
// 6.28 rather than 2π is deliberate: the method's published tables use it, and engineers check
// this program against those tables. Written as 628 / 100, the value nearest 6.28 in each
// floating-point type, so that a check in long double takes the same 6.28 (a double 6.28 widened
// would not be).
template <typename Real = double> inline constexpr Real twoPi = Real(628) / Real(100);
// The speed is in rpm, the frequencies in Hz.
inline constexpr double secondsPerMinute = 60.0;

// The static deflection of a spring of stiffness K (kg/mm) under a load (kg), mm; and the other way
// round, the stiffness that deflects by delta (mm) under the load.
double staticDeflection(double load, double K);
double stiffnessForDeflection(double load, double delta);

// The stiffness per spring that gives the frequency ratio lambda at the speed n (rpm) under the
// load W per spring, by the calculation's own constants: fo = n / 60 / λ, δ = 9800 / (6.28·fo)²,
// K = W / δ.
double stiffnessForFrequencyRatio(double lambda, double W, double n);
