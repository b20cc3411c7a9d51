#include "modes/rigid_body_modes.h"

#include "calc/isolation.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

#if defined(__FAST_MATH__)
#error "The modes must be built without -ffast-math: their checks rely on IEEE infinities and NaN"
#endif

namespace {

using Matrix6 = Eigen::Matrix<double, 6, 6>;

// The eigenvalues come out with absolute errors of a few ulp of the largest one, so below this
// share of the largest an eigenvalue is mostly rounding: with the ratio above it, every frequency
// holds to about 1e-6, far past the digits printed. No pump set has modes 1e5 apart in frequency;
// a stiffness ratio or a block so extreme that it has is taken as singular.
constexpr double smallestEigenvalueShare = 1e-10;

Matrix6 toEigen(const RigidBodyMatrix& matrix)
{
    Matrix6 out;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            out(i, j) = matrix[i][j];
    return out;
}

// 6.28 rather than 2π, as the vertical calculation's fo (calc/isolation.cpp).
double frequencyOf(double omegaSquared)
{
    return std::sqrt(omegaSquared) / twoPi<>;
}

RigidBodyMode modeOf(double omegaSquared, const Eigen::Matrix<double, 6, 1>& phi, const Matrix6& M)
{
    RigidBodyMode mode;
    mode.omegaSquared = omegaSquared;
    mode.f = frequencyOf(omegaSquared);
    double total = 0.0;
    for (int j = 0; j < 6; ++j) {
        mode.shares[j] = M(j, j) * phi(j) * phi(j);
        total += mode.shares[j];
    }
    for (double& share : mode.shares)
        share /= total;
    const auto largest = std::max_element(mode.shares.begin(), mode.shares.end());
    const double sign = phi(largest - mode.shares.begin()) < 0.0 ? -1.0 : 1.0;
    for (int j = 0; j < 6; ++j)
        mode.shape[j] = sign * phi(j);
    return mode;
}

} // namespace

RigidBodyModes rigidBodyModes(const RigidBodySystem& system)
{
    RigidBodyModes result;
    result.status = system.status;
    result.inertia = system.inertia;
    if (system.status != RigidBodyStatus::Valid)
        return result;
    auto fail = [&](RigidBodyStatus status) {
        result.status = status;
        return result;
    };

    const Matrix6 M = toEigen(system.mass);
    const Matrix6 K = toEigen(system.stiffness);
    // The solver takes M's Cholesky factor without asking whether it exists.
    if (Eigen::LLT<Matrix6>(M).info() != Eigen::Success)
        return fail(RigidBodyStatus::Singular);
    const Eigen::GeneralizedSelfAdjointEigenSolver<Matrix6> solver(
        K, M, Eigen::ComputeEigenvectors | Eigen::Ax_lBx);
    if (solver.info() != Eigen::Success)
        return fail(RigidBodyStatus::Singular);
    // In increasing order (Eigen's SelfAdjointEigenSolver sorts them), so the modes are too.
    const Eigen::Matrix<double, 6, 1>& omegaSquared = solver.eigenvalues();
    const Matrix6& shapes = solver.eigenvectors();
    if (!omegaSquared.allFinite() || !shapes.allFinite())
        return fail(RigidBodyStatus::OutOfRange);
    if (!(omegaSquared(0) > smallestEigenvalueShare * omegaSquared(5)))
        return fail(RigidBodyStatus::Singular);
    for (int i = 0; i < 6; ++i)
        result.modes[i] = modeOf(omegaSquared(i), shapes.col(i), M);
    return result;
}

RigidBodyModes rigidBodyModes(const RigidBodyInputs& inputs, std::span<const SupportPoint> springs)
{
    return rigidBodyModes(rigidBodySystem(inputs, springs));
}

std::vector<RigidBodyMotion> dominantMotions(const RigidBodyMode& mode)
{
    std::vector<RigidBodyMotion> motions(rigidBodyMotions.begin(), rigidBodyMotions.end());
    std::stable_sort(motions.begin(), motions.end(),
        [&](RigidBodyMotion a, RigidBodyMotion b) { return mode.share(a) > mode.share(b); });
    const auto end = std::find_if(motions.begin() + 1, motions.end(),
        [&](RigidBodyMotion motion) { return !(mode.share(motion) >= dominantShare); });
    motions.erase(end, motions.end());
    return motions;
}
