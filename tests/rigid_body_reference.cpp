// The expected figures of test_rigid_body_modes' eccentric sets, found by another route than
// modes/ takes, in long double, and printed for the test's rows:
//   - each block's inertia as eight point masses at the two-point Gauss–Legendre points of each
//     side (centre ± side / (2√3)), which gives a uniform block's second moments exactly, summed
//     about G as Σ m·(|r|²·I − r·rᵀ): no parallel-axis formula;
//   - the stiffness matrix as the second differences of the springs' potential energy
//     V = ½·Σ [Kh·(dx² + dy²) + K·dz²], d = u + θ × r, which are exact for a quadratic V: no
//     rows of d written out;
//   - the modes as the eigenvalues and eigenvectors of the non-symmetric M⁻¹·K (an LU solve),
//     by Eigen's general EigenSolver, not the symmetric generalised solver.
// Built with the tests, so that it keeps compiling, but not run by them:
//   build/tests/orvelan_rigid_body_reference
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Real = long double;
using Matrix = Eigen::Matrix<Real, 6, 6>;
using Vector3 = std::array<Real, 3>;

struct Block {
    Real W, x, y, z, sx, sy, sz; // kg, mm
};

struct Spring {
    Real x, y; // mm
};

struct Set {
    const char* name;
    Block pump;
    Block base;
    std::vector<Spring> springs;
    Real K; // kg/mm
    Real KhOverK;
};

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}

void solve(const Set& set)
{
    const Block blocks[] = { set.pump, set.base };
    Real m = 0, mx = 0, my = 0, mz = 0;
    for (const Block& b : blocks) {
        m += b.W;
        mx += b.W * b.x;
        my += b.W * b.y;
        mz += b.W * b.z;
    }
    const Vector3 G { mx / m / 1000, my / m / 1000, mz / m / 1000 }; // m

    Matrix M = Matrix::Zero();
    M(0, 0) = M(1, 1) = M(2, 2) = m;
    const Real gauss = 1 / (2 * std::sqrt(Real(3)));
    for (const Block& b : blocks)
        for (int i = 0; i < 8; ++i) {
            const Vector3 r { b.x / 1000 + ((i & 1) ? gauss : -gauss) * b.sx / 1000 - G[0],
                b.y / 1000 + ((i & 2) ? gauss : -gauss) * b.sy / 1000 - G[1],
                b.z / 1000 + ((i & 4) ? gauss : -gauss) * b.sz / 1000 - G[2] };
            const Real r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
            for (int a = 0; a < 3; ++a)
                for (int c = 0; c < 3; ++c)
                    M(3 + a, 3 + c) += b.W / 8 * ((a == c ? r2 : 0) - r[a] * r[c]);
        }

    const Real kv = 9800 * set.K, kh = set.KhOverK * kv;
    const auto energy = [&](const std::array<Real, 6>& q) {
        Real V = 0;
        for (const Spring& s : set.springs) {
            const Vector3 r { s.x / 1000 - G[0], s.y / 1000 - G[1], -G[2] };
            const Vector3 turn = cross({ q[3], q[4], q[5] }, r);
            const Real dx = q[0] + turn[0], dy = q[1] + turn[1], dz = q[2] + turn[2];
            V += (kh * (dx * dx + dy * dy) + kv * dz * dz) / 2;
        }
        return V;
    };
    Matrix K;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) {
            const auto at = [&](Real sa, Real sb) {
                std::array<Real, 6> q {};
                q[a] += sa;
                q[b] += sb;
                return energy(q);
            };
            K(a, b) = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / 4;
        }

    const Matrix A = M.fullPivLu().solve(K);
    const Eigen::EigenSolver<Matrix> solver(A);
    std::vector<int> order { 0, 1, 2, 3, 4, 5 };
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        return solver.eigenvalues()(i).real() < solver.eigenvalues()(j).real();
    });
    std::printf("%s\n  trace(M^-1 K) = %.18Lg\n", set.name, A.trace());
    for (int i : order) {
        const auto value = solver.eigenvalues()(i);
        const auto vector = solver.eigenvectors().col(i);
        std::array<Real, 6> shares {};
        Real total = 0;
        for (int j = 0; j < 6; ++j) {
            shares[j] = M(j, j) * std::norm(vector(j));
            total += shares[j];
        }
        std::printf("  omega^2 %.18Lg (imaginary %.3Lg)  f %.15Lg Hz  shares", value.real(),
            value.imag(), std::sqrt(value.real()) / Real(6.28));
        for (Real share : shares)
            std::printf(" %.12Lf", share / total);
        std::printf("\n");
    }
}

} // namespace

int main()
{
    const Set sets[] = {
        { "a pump 250 mm along and 120 mm across off the centre of six springs",
            { 1680, 250, -120, 650, 1500, 700, 900 }, { 1643, 30, 20, 100, 2200, 1100, 200 },
            { { -1000, -450 }, { 0, -450 }, { 1000, -450 }, { -1000, 450 }, { 0, 450 },
                { 1000, 450 } },
            20, 0.8 },
        { "five springs scattered under a base in side brackets",
            { 950, -180, 90, 420, 1100, 500, 650 }, { 2100, 60, -40, -150, 1800, 1000, 300 },
            { { -820, -430 }, { 760, -470 }, { 900, 380 }, { -30, 510 }, { -870, 300 } }, 14.5,
            1.3 },
        { "three springs in a triangle, the fewest that hold", { 600, 100, 50, 500, 800, 500, 600 },
            { 900, 0, 0, 75, 1400, 1000, 150 }, { { -600, -400 }, { 600, -400 }, { 0, 450 } }, 12,
            0.5 },
    };
    for (const Set& set : sets)
        solve(set);
}
