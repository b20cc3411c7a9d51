#include "modes/rigid_body_system.h"

#include "calc/isolation.h"
#include "supports/support_loads.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Millimetres in a metre: positions and sizes come in mm, the matrices are in m.
constexpr double millimetresPerMetre = 1000.0;
// K in kg/mm as N/m: g = 9.8 m/s² times 1000 mm/m, the vertical calculation's 9800.
constexpr double newtonsPerMetrePerKgPerMm = gravity;

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool allFinite(const RigidBodyMatrix& matrix)
{
    return std::all_of(matrix.begin(), matrix.end(), [](const std::array<double, 6>& row) {
        return std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); });
    });
}

struct Block {
    double W; // kg
    double x, y, z; // centre, mm
    double sx, sy, sz; // sides, mm
};

// Adds a uniform block's inertia about its own centre and, by parallel axes, the inertia of its
// mass at its centre about G.
void addBlock(RigidBodyInertia& J, const Block& block)
{
    const double dx = (block.x - J.xg) / millimetresPerMetre;
    const double dy = (block.y - J.yg) / millimetresPerMetre;
    const double dz = (block.z - J.zg) / millimetresPerMetre;
    const double sx = block.sx / millimetresPerMetre;
    const double sy = block.sy / millimetresPerMetre;
    const double sz = block.sz / millimetresPerMetre;
    const double W = block.W;
    J.Jx += W * (sy * sy + sz * sz) / 12.0 + W * (dy * dy + dz * dz);
    J.Jy += W * (sx * sx + sz * sz) / 12.0 + W * (dx * dx + dz * dz);
    J.Jz += W * (sx * sx + sy * sy) / 12.0 + W * (dx * dx + dy * dy);
    J.Jxy += W * dx * dy;
    J.Jxz += W * dx * dz;
    J.Jyz += W * dy * dz;
}

RigidBodyInertia inertiaOf(const RigidBodyInputs& in)
{
    const CentreOfGravity plan
        = combinedCentreOfGravity({ in.W1, in.x1, in.y1 }, { in.W2, in.x2, in.y2 });
    RigidBodyInertia J {};
    J.m = plan.W;
    J.xg = plan.x;
    J.yg = plan.y;
    J.zg = (in.W1 * in.z1 + in.W2 * in.z2) / plan.W;
    addBlock(J, { in.W1, in.x1, in.y1, in.z1, in.ax, in.ay, in.az });
    addBlock(J, { in.W2, in.x2, in.y2, in.z2, in.Bx, in.By, in.Bt });
    return J;
}

RigidBodyMatrix massMatrix(const RigidBodyInertia& J)
{
    RigidBodyMatrix M {};
    for (int i = 0; i < 3; ++i)
        M[i][i] = J.m;
    M[3][3] = J.Jx;
    M[4][4] = J.Jy;
    M[5][5] = J.Jz;
    M[3][4] = M[4][3] = -J.Jxy;
    M[3][5] = M[5][3] = -J.Jxz;
    M[4][5] = M[5][4] = -J.Jyz;
    return M;
}

// Each spring resists the displacement of its point r (from G), d = u + θ × r, with Kh along x and
// y and K along z: K gains kh·txᵀtx + kh·tyᵀty + kv·tzᵀtz, where t· are the rows of d in the six
// coordinates.
RigidBodyMatrix stiffnessMatrix(
    const RigidBodyInertia& J, std::span<const SupportPoint> springs, double kv, double kh)
{
    RigidBodyMatrix K {};
    const auto add = [&K](const std::array<double, 6>& t, double k) {
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                K[a][b] += k * (t[a] * t[b]);
    };
    const double rz = -J.zg / millimetresPerMetre;
    for (const SupportPoint& spring : springs) {
        const double rx = (spring.x - J.xg) / millimetresPerMetre;
        const double ry = (spring.y - J.yg) / millimetresPerMetre;
        add({ 1.0, 0.0, 0.0, 0.0, rz, -ry }, kh);
        add({ 0.0, 1.0, 0.0, -rz, 0.0, rx }, kh);
        add({ 0.0, 0.0, 1.0, ry, -rx, 0.0 }, kv);
    }
    return K;
}

} // namespace

RigidBodySystem rigidBodySystem(const RigidBodyInputs& in, std::span<const SupportPoint> springs)
{
    RigidBodySystem system;
    auto fail = [&](RigidBodyStatus status) {
        system.status = status;
        return system;
    };
    if (!allFinite({ in.W1, in.x1, in.y1, in.z1, in.ax, in.ay, in.az, in.W2, in.x2, in.y2, in.z2,
            in.Bx, in.By, in.Bt }))
        return fail(RigidBodyStatus::NotFinite);
    if (in.W1 <= 0.0 || in.W2 < 0.0)
        return fail(RigidBodyStatus::WeightNotPositive);
    if (in.ax <= 0.0 || in.ay <= 0.0 || in.az <= 0.0 || in.Bx <= 0.0 || in.By <= 0.0
        || in.Bt <= 0.0)
        return fail(RigidBodyStatus::SizeNotPositive);
    const RigidBodyInertia J = inertiaOf(in);
    if (!allFinite({ J.m, J.xg, J.yg, J.zg, J.Jx, J.Jy, J.Jz, J.Jxy, J.Jxz, J.Jyz }))
        return fail(RigidBodyStatus::OutOfRange);
    system.inertia = J;

    const bool springsFinite = std::all_of(springs.begin(), springs.end(),
        [](const SupportPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    if (!std::isfinite(in.K) || !std::isfinite(in.KhOverK) || !springsFinite)
        return fail(RigidBodyStatus::NotFinite);
    if (in.K <= 0.0)
        return fail(RigidBodyStatus::StiffnessNotPositive);
    if (in.KhOverK <= 0.0)
        return fail(RigidBodyStatus::HorizontalRatioNotPositive);
    if (springs.size() < 3)
        return fail(RigidBodyStatus::TooFewSprings);
    switch (supportLoads(springs, J.m, J.xg, J.yg, in.K).status) {
    case SupportLoadStatus::Unstable:
        return fail(RigidBodyStatus::SpringsOnOneLine);
    case SupportLoadStatus::Valid:
    case SupportLoadStatus::LiftsOff: // the loads' own check; the springs are taken as linear
        break;
    default: // the inputs are checked above, so only an overflow of its arithmetic is left
        return fail(RigidBodyStatus::OutOfRange);
    }

    const double kv = newtonsPerMetrePerKgPerMm * in.K;
    const double kh = in.KhOverK * kv;
    system.mass = massMatrix(J);
    system.stiffness = stiffnessMatrix(J, springs, kv, kh);
    if (!std::isfinite(kh) || !allFinite(system.stiffness)) {
        system.mass = system.stiffness = {};
        return fail(RigidBodyStatus::OutOfRange);
    }
    system.status = RigidBodyStatus::Valid;
    return system;
}
