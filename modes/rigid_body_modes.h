#pragma once

// The six natural modes of a pump set and its inertia base as a rigid body on its springs
// (modes/rigid_body_system.h): the generalised eigenproblem K·φ = ω²·M·φ, solved by Eigen. No Qt.

#include "modes/rigid_body_system.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The six motions, in the order of the matrices' coordinates: translations along x (纵向, along
// the base), y (横向) and z (竖向), and rotations about the axes through G parallel to them.
enum class RigidBodyMotion { X, Y, Z, RotationX, RotationY, RotationZ };
inline constexpr std::size_t rigidBodyMotionCount = 6;
inline constexpr std::array<RigidBodyMotion, rigidBodyMotionCount> rigidBodyMotions {
    RigidBodyMotion::X, RigidBodyMotion::Y, RigidBodyMotion::Z, RigidBodyMotion::RotationX,
    RigidBodyMotion::RotationY, RigidBodyMotion::RotationZ
};

struct RigidBodyMode {
    double omegaSquared = 0.0; // ω², 1/s²
    // √(ω²) / 6.28, Hz: 6.28 rather than 2π, as the vertical calculation, so that the vertical mode
    // of a set whose centre of gravity is over the centre of stiffness is the sheet's fo.
    double f = 0.0;
    // φ: m along x, y, z and rad about them, scaled to φᵀ·M·φ = 1 and signed so that its motion of
    // the largest share is positive.
    std::array<double, rigidBodyMotionCount> shape {};
    // Each motion's share Mjj·φj² / Σk Mkk·φk² (M's diagonal), in [0, 1], summing to 1.
    std::array<double, rigidBodyMotionCount> shares {};

    double share(RigidBodyMotion motion) const { return shares[static_cast<std::size_t>(motion)]; }
};

struct RigidBodyModes {
    RigidBodyStatus status = RigidBodyStatus::NotFinite;
    std::optional<RigidBodyInertia> inertia; // as in RigidBodySystem
    // When status is Valid: the six modes by ascending frequency. The highest has the lowest
    // frequency ratio at any speed.
    std::array<RigidBodyMode, rigidBodyMotionCount> modes {};
};

RigidBodyModes rigidBodyModes(const RigidBodySystem& system);
RigidBodyModes rigidBodyModes(const RigidBodyInputs& inputs, std::span<const SupportPoint> springs);

// The share from which a motion names a mode (e.g. 纵向平动＋绕横轴摇摆).
inline constexpr double dominantShare = 0.2;

// The motions of share ≥ 20 %, the largest first (equal shares in the order of RigidBodyMotion);
// the largest alone when none reaches 20 %, so that every mode has a name.
std::vector<RigidBodyMotion> dominantMotions(const RigidBodyMode& mode);
