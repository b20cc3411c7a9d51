#pragma once

// A pump set and its inertia base as one rigid body on N springs, small motions about the combined
// centre of gravity G: its mass and stiffness matrices. No Qt.
//
// Coordinates as the support layout's: x along the base, y across, in mm, with z up from the
// springs' top plane (where the base bears on the isolators). Both bodies are uniform blocks
// aligned with x, y and z; the springs stand at (xi, yi, 0), each with the vertical stiffness K
// and the horizontal stiffness Kh = (Kh/K)·K, the same in x and y.
//
// The inputs are in the sheet's units (kg, mm, kg/mm); the matrices are in SI, K taken as
// 9800·K N/m (g = 9.8 m/s², as the vertical calculation's 9800 mm/s²). Their six coordinates are
// the translations of G along x, y and z (m) and the small rotations about the axes through G
// parallel to x, y and z (rad), in the order of RigidBodyMotion (modes/rigid_body_modes.h).

#include "supports/support_layout.h"

#include <array>
#include <optional>
#include <span>

struct RigidBodyInputs {
    // The pump set: W1 (kg) with its centre of gravity at (x1, y1, z1), a block ax × ay × az (mm).
    double W1;
    double x1;
    double y1;
    double z1;
    double ax;
    double ay;
    double az;
    // The inertia base: W2 (kg) centred on (x2, y2, z2), a block Bx × By × Bt (mm). z2 is Bt/2 for
    // a slab resting on the springs, smaller (even negative) for springs in side brackets.
    double W2;
    double x2;
    double y2;
    double z2;
    double Bx;
    double By;
    double Bt;
    double K; // vertical stiffness of each spring, kg/mm
    double KhOverK; // each spring's horizontal stiffness over its vertical one, Kh/K
};

// Why there are no modes; the sheet words it (sheet/sheet_modes.h).
enum class RigidBodyStatus {
    Valid,
    NotFinite, // an input or a spring's coordinate is NaN or ±∞
    WeightNotPositive, // W1 ≤ 0 or W2 < 0 (a set without a base has W2 = 0, as in the sheet)
    SizeNotPositive, // a side of either block is zero or negative
    StiffnessNotPositive, // K ≤ 0
    HorizontalRatioNotPositive, // Kh/K ≤ 0: nothing holds the body horizontally
    TooFewSprings, // fewer than three: the body can tip
    SpringsOnOneLine, // every spring on one line, or all at one point: the body can tip
    OutOfRange, // finite inputs whose arithmetic overflows
    Singular, // the matrices are singular, or so near it that the modes cannot be trusted (their
              // frequencies more than 1e5 apart); set by rigidBodyModes, which solves them
};

// The mass of the body and its inertia about G.
struct RigidBodyInertia {
    double m; // W1 + W2, kg
    double xg; // G, mm
    double yg;
    double zg;
    double Jx; // moments of inertia about the axes through G, kg·m²
    double Jy;
    double Jz;
    // Products of inertia Σ m·x·y, Σ m·x·z, Σ m·y·z about G, kg·m² (zero for blocks centred on one
    // vertical line); the inertia tensor's off-diagonal terms are their negatives.
    double Jxy;
    double Jxz;
    double Jyz;
};

using RigidBodyMatrix = std::array<std::array<double, 6>, 6>;

struct RigidBodySystem {
    RigidBodyStatus status = RigidBodyStatus::NotFinite;
    // Whenever the weights, sizes and positions are valid, even if the springs are not.
    std::optional<RigidBodyInertia> inertia;
    // When status is Valid: M (m three times, then the inertia tensor about G; kg and kg·m²) and
    // the springs' K about G (N/m, N/rad, N·m/rad), both symmetric.
    RigidBodyMatrix mass {};
    RigidBodyMatrix stiffness {};
};

// The system of the pump set and base on springs at the given points of the spring plane (mm).
// Whether the springs stand on one line is decided by the same rule as the loads support by
// support (supports/support_loads.h), so that the two never disagree on whether the base can tip.
RigidBodySystem rigidBodySystem(
    const RigidBodyInputs& inputs, std::span<const SupportPoint> springs);
