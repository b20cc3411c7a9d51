#pragma once

// The load on each spring under a rigid inertia base whose centre of gravity is off the centre of
// the springs. The base stays plane, so the springs' deflections lie on a plane
// δi = a + b·xi + c·yi; with equal springs of stiffness K, Pi = K·δi, and the three equilibrium
// equations ΣPi = W0, ΣPi·xi = W0·xg, ΣPi·yi = W0·yg fix a, b and c. The loads do not depend on
// K; the deflections are Pi ÷ K. No Qt.

#include "supports/support_layout.h"

#include <optional>
#include <span>
#include <vector>

// A weight and the point it acts at.
struct CentreOfGravity {
    double W; // kg
    double x; // mm
    double y; // mm
};

// The pump set (W1 at x1, y1) and its inertia base (W2 at x2, y2; 0, 0 when not given) as one
// weight W0 = W1 + W2 at (W1·x1 + W2·x2, W1·y1 + W2·y2) ÷ W0. Plain arithmetic: a zero W0 gives
// a NaN position, which supportLoads reports.
CentreOfGravity combinedCentreOfGravity(const CentreOfGravity& pump, const CentreOfGravity& base);

// The centroid of the supports, which is the centre of stiffness of equal springs; by a compensated
// sum, so that a symmetric layout's comes out exactly at its centre. NaN for no supports.
SupportPoint supportCentroid(std::span<const SupportPoint> supports);

enum class SupportLoadStatus {
    Valid, // every support carries a positive load
    LiftsOff, // the plane solution puts a zero or negative load on a support: the base lifts off
              // it, and the loads reported (to show by how much) are not what the springs carry
    Unstable, // every support on one line, or all at one point: the base can tip over
    NoSupports,
    NotFinite, // a weight, the centre of gravity or a coordinate is NaN or ±∞, or the arithmetic
               // overflows; of the deflections: K is NaN or ±∞, or a deflection overflows
    WeightNotPositive, // W0 ≤ 0
    StiffnessNotPositive, // of the deflections: K ≤ 0
};

struct SupportLoad {
    int number; // from 1, in the layout's order
    double x; // mm
    double y; // mm
    double P; // load, kg
    double delta; // δ, deflection, mm
};

// Which support carries the most or the least, the first in numbering order on a tie.
struct SupportExtreme {
    int number;
    double value;
};

struct SupportLoads {
    SupportLoadStatus status = SupportLoadStatus::NoSupports;
    // Every support, numbered, with its load and deflection when hasLoads(); P and delta are 0
    // otherwise, nothing having been computed. Without a stiffness the deflections are NaN.
    std::vector<SupportLoad> supports;
    // Why the loads are known and the deflections are not: K is not a number, infinite
    // (NotFinite) or not positive (StiffnessNotPositive), or so small that a deflection overflows
    // (NotFinite). Empty when both are known, or neither.
    std::optional<SupportLoadStatus> deflectionProblem;
    double W0 = 0.0; // kg
    SupportPoint centreOfGravity {}; // (xg, yg)

    // When hasCentres():
    SupportPoint centreOfStiffness {}; // for equal springs, the centroid of the supports
    double ex = 0.0; // eccentricity of the centre of gravity from the centre of stiffness, mm
    double ey = 0.0;
    double extentX = 0.0; // the layout's extent, max − min of the supports' x and y: Lx and Ly
    double extentY = 0.0; // of a rectangular layout
    std::optional<double> exShare; // ex ÷ extentX; empty when the extent is zero
    std::optional<double> eyShare;

    // When hasLoads():
    SupportExtreme largestLoad {};
    SupportExtreme smallestLoad {};
    SupportExtreme largestDeflection {};
    SupportExtreme smallestDeflection {};
    double tilt = 0.0; // largest minus smallest deflection, mm

    bool hasCentres() const
    {
        return status == SupportLoadStatus::Valid || status == SupportLoadStatus::LiftsOff
            || status == SupportLoadStatus::Unstable;
    }
    bool hasLoads() const
    {
        return status == SupportLoadStatus::Valid || status == SupportLoadStatus::LiftsOff;
    }
    bool hasDeflections() const { return hasLoads() && !deflectionProblem; }
    // Moving every support by this puts the centre of stiffness under the centre of gravity.
    SupportPoint shiftToRemoveEccentricity() const { return { ex, ey }; }
};

// The loads of W0 at (xg, yg) on equal springs of stiffness K (kg/mm) at the given points, and
// their deflections where K is a positive number.
SupportLoads supportLoads(
    std::span<const SupportPoint> supports, double W0, double xg, double yg, double K);
