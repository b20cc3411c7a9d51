#include "supports/support_layout.h"

#include <cmath>

namespace {

bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The x of support `index` (from 0) of `perSide` along a side of length L. The fraction is
// symmetric about the middle and exactly ±1 at the ends, so the ends fall exactly on ±L/2 and
// the supports of a side are mirror images of each other to the last bit.
double alongSide(int index, int perSide, double L)
{
    const int steps = perSide - 1;
    const double fraction = static_cast<double>(2 * index - steps) / static_cast<double>(steps);
    return L / 2.0 * fraction;
}

} // namespace

SupportLayout rectangularLayout(double N, double Lx, double Ly)
{
    SupportLayout layout;
    if (!std::isfinite(N) || N != std::floor(N))
        layout.problem = LayoutProblem::CountNotWhole;
    else if (N < 4.0)
        layout.problem = LayoutProblem::CountBelowFour;
    else if (N > maxSupportCount)
        layout.problem = LayoutProblem::CountTooLarge;
    else if (std::fmod(N, 2.0) != 0.0)
        layout.problem = LayoutProblem::CountOdd;
    else if (!isPositiveFinite(Lx) || !isPositiveFinite(Ly))
        layout.problem = LayoutProblem::SideNotPositive;
    if (layout.problem != LayoutProblem::None)
        return layout;

    const int perSide = static_cast<int>(N) / 2;
    layout.rectangular = true;
    layout.Lx = Lx;
    layout.Ly = Ly;
    layout.points.reserve(2 * static_cast<std::size_t>(perSide));
    for (const double y : { -Ly / 2.0, Ly / 2.0 })
        for (int i = 0; i < perSide; ++i)
            layout.points.push_back({ alongSide(i, perSide, Lx), y });
    return layout;
}

SupportLayout customLayout(double N, std::span<const SupportPoint> points)
{
    SupportLayout layout;
    if (static_cast<double>(points.size()) != N) {
        layout.problem = LayoutProblem::CountMismatch;
        return layout;
    }
    layout.points.assign(points.begin(), points.end());
    return layout;
}
