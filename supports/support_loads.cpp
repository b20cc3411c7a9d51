#include "supports/support_loads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Below this, det ÷ trace² of the supports' centred second moments counts as zero: the supports
// stand on one line. The ratio is λ1·λ2 ÷ (λ1 + λ2)² of the moments' two principal values, so it
// is free of the layout's size and units, lies between 0 and 1/4, and is about (width ÷ length)²
// of a slender layout. Coordinates rounded off a line leave it near 1e-16, the rounding of the
// sums about as much again; 1e-10 (a width of 10 µm over a length of 1 m) is far above both and
// far below any base that stands.
constexpr double collinearRatio = 1e-10;

// A load within this share of W0 of zero is taken as zero: the base just touches that spring, and
// rounding alone would decide whether it reads as a hair above or below.
constexpr double zeroLoadShare = 1e-9;

// Neumaier's compensated sum: the centroid of a symmetric layout comes out exactly zero, so a
// centred load gives every support exactly W0 ÷ N.
class CompensatedSum {
public:
    void add(double value)
    {
        const double next = sum_ + value;
        if (std::fabs(sum_) >= std::fabs(value))
            compensation_ += (sum_ - next) + value;
        else
            compensation_ += (value - next) + sum_;
        sum_ = next;
    }
    double value() const { return sum_ + compensation_; }

private:
    double sum_ = 0.0;
    double compensation_ = 0.0;
};

// The centroid as a first mean (x0, y0) and the mean of the offsets from it (du, dv), which the
// first mean's rounding leaves: x0 + du is the centroid, x − x0 − du an offset that sums to zero.
struct CentroidParts {
    double x0, y0, du, dv;
};

CentroidParts centroidParts(std::span<const SupportPoint> supports)
{
    const double count = static_cast<double>(supports.size());
    const auto meanOf = [&](auto coordinate) {
        CompensatedSum sum;
        for (const SupportPoint& p : supports)
            sum.add(coordinate(p));
        return sum.value() / count;
    };
    const double x0 = meanOf([](const SupportPoint& p) { return p.x; });
    const double y0 = meanOf([](const SupportPoint& p) { return p.y; });
    const double du = meanOf([&](const SupportPoint& p) { return p.x - x0; });
    const double dv = meanOf([&](const SupportPoint& p) { return p.y - y0; });
    return { x0, y0, du, dv };
}

bool allFinite(std::span<const SupportPoint> supports)
{
    return std::all_of(supports.begin(), supports.end(),
        [](const SupportPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void markExtremes(SupportLoads& loads)
{
    const auto byLoad = [](const SupportLoad& a, const SupportLoad& b) { return a.P < b.P; };
    // min_element and max_element both return the first of equal elements.
    const auto least = std::min_element(loads.supports.begin(), loads.supports.end(), byLoad);
    const auto most = std::max_element(loads.supports.begin(), loads.supports.end(), byLoad);
    loads.largestLoad = { most->number, most->P };
    loads.smallestLoad = { least->number, least->P };
    // Equal springs: the most loaded one deflects the most.
    loads.largestDeflection = { most->number, most->delta };
    loads.smallestDeflection = { least->number, least->delta };
    loads.tilt = most->delta - least->delta;
}

} // namespace

SupportPoint supportCentroid(std::span<const SupportPoint> supports)
{
    if (supports.empty())
        return { std::nan(""), std::nan("") };
    const CentroidParts parts = centroidParts(supports);
    return { parts.x0 + parts.du, parts.y0 + parts.dv };
}

CentreOfGravity combinedCentreOfGravity(const CentreOfGravity& pump, const CentreOfGravity& base)
{
    const double W0 = pump.W + base.W;
    return { W0, (pump.W * pump.x + base.W * base.x) / W0,
        (pump.W * pump.y + base.W * base.y) / W0 };
}

namespace {

// A layout in coordinates centred on its centroid, the centre of stiffness: the supports' offsets
// from it, the centre of gravity's (ex, ey), and the layout's extent in x and y.
//
// The centroid is rounded to a double, so the supports' offsets from it are exact (nearby
// numbers subtract without rounding) but do not quite sum to zero; a second pass takes out
// their mean. Then the three equations hold to a few ulp however far the layout stands from
// the origin (times its slenderness, for a slender layout set slantwise in x and y).
struct CentredLayout {
    std::vector<SupportPoint> offsets;
    double xc = 0.0, yc = 0.0;
    double ex = 0.0, ey = 0.0;
    double extentX = 0.0, extentY = 0.0;
    double largestOffset = 0.0;

    bool finite() const
    {
        return std::isfinite(xc) && std::isfinite(yc) && std::isfinite(ex) && std::isfinite(ey)
            && std::isfinite(extentX) && std::isfinite(extentY);
    }
};

CentredLayout centredLayout(std::span<const SupportPoint> supports, double xg, double yg)
{
    CentredLayout layout;
    const auto [x0, y0, du, dv] = centroidParts(supports);
    layout.xc = x0 + du;
    layout.yc = y0 + dv;
    layout.offsets.reserve(supports.size());
    double minX = supports[0].x, maxX = minX, minY = supports[0].y, maxY = minY;
    for (const SupportPoint& p : supports) {
        const double u = (p.x - x0) - du;
        const double v = (p.y - y0) - dv;
        layout.offsets.push_back({ u, v });
        layout.largestOffset = std::max({ layout.largestOffset, std::fabs(u), std::fabs(v) });
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    layout.ex = (xg - x0) - du;
    layout.ey = (yg - y0) - dv;
    layout.extentX = maxX - minX;
    layout.extentY = maxY - minY;
    return layout;
}

// The centred second moments of the offsets, which are scaled in place to about 1 by a power of
// two (`scale`). That is exact: a layout of 4e-100 mm would otherwise give moments that underflow
// to zero and read as a line, one of 1e200 mm moments that overflow. The loads come out the same,
// bit for bit, wherever the unscaled moments are normal numbers.
struct ScaledMoments {
    double scale = 1.0;
    double Suu = 0.0, Svv = 0.0, Suv = 0.0;
};

ScaledMoments scaledMoments(std::vector<SupportPoint>& offsets, double largestOffset)
{
    ScaledMoments moments;
    int exponent = 0;
    std::frexp(largestOffset, &exponent);
    moments.scale = largestOffset > 0.0 ? std::ldexp(1.0, -exponent) : 1.0;
    for (SupportPoint& offset : offsets) {
        offset.x *= moments.scale;
        offset.y *= moments.scale;
        moments.Suu += offset.x * offset.x;
        moments.Svv += offset.y * offset.y;
        moments.Suv += offset.x * offset.y;
    }
    return moments;
}

// Each support's load on the plane W0 ÷ N + W0·(b·u + c·v) over the scaled offsets, and its
// deflection under K where the deflections can be found. False, with the loads cleared, where a
// load is not finite.
bool placeLoads(SupportLoads& loads, const std::vector<SupportPoint>& offsets, double b, double c,
    double K, bool& liftsOff)
{
    const double W0 = loads.W0;
    const double mean = W0 / static_cast<double>(loads.supports.size());
    for (std::size_t i = 0; i < loads.supports.size(); ++i) {
        SupportLoad& support = loads.supports[i];
        const double P = mean + W0 * (b * offsets[i].x + c * offsets[i].y);
        if (!std::isfinite(P)) {
            for (SupportLoad& cleared : loads.supports)
                cleared.P = cleared.delta = 0.0;
            loads.deflectionProblem.reset();
            return false;
        }
        support.P = P;
        support.delta = loads.deflectionProblem ? std::nan("") : P / K;
        if (!std::isfinite(support.delta) && !loads.deflectionProblem)
            loads.deflectionProblem = SupportLoadStatus::NotFinite; // K so small it overflows
        liftsOff = liftsOff || P <= zeroLoadShare * W0;
    }
    return true;
}

} // namespace

SupportLoads supportLoads(
    std::span<const SupportPoint> supports, double W0, double xg, double yg, double K)
{
    SupportLoads loads;
    loads.W0 = W0;
    loads.centreOfGravity = { xg, yg };
    loads.supports.reserve(supports.size());
    for (std::size_t i = 0; i < supports.size(); ++i)
        loads.supports.push_back(
            { static_cast<int>(i) + 1, supports[i].x, supports[i].y, 0.0, 0.0 });

    auto fail = [&](SupportLoadStatus status) {
        loads.status = status;
        return loads;
    };
    if (supports.empty())
        return fail(SupportLoadStatus::NoSupports);
    if (!std::isfinite(W0) || !std::isfinite(xg) || !std::isfinite(yg) || !allFinite(supports))
        return fail(SupportLoadStatus::NotFinite);
    if (W0 <= 0.0)
        return fail(SupportLoadStatus::WeightNotPositive);
    // The loads do not depend on K: without a stiffness they are still found, and only the
    // deflections are not.
    if (std::isnan(K) || std::isinf(K))
        loads.deflectionProblem = SupportLoadStatus::NotFinite;
    else if (K <= 0.0)
        loads.deflectionProblem = SupportLoadStatus::StiffnessNotPositive;

    // In coordinates centred on the centre of stiffness the three equations come apart: the mean
    // deflection carries W0 ÷ N, and the tilts answer the moments of W0 about that centre through
    // the 2 × 2 system of the centred second moments, which is better conditioned than the 3 × 3
    // one in the user's frame when the layout stands far from its origin.
    CentredLayout layout = centredLayout(supports, xg, yg);
    if (!layout.finite())
        return fail(SupportLoadStatus::NotFinite);
    const ScaledMoments moments = scaledMoments(layout.offsets, layout.largestOffset);
    const double trace = moments.Suu + moments.Svv;
    const double det = moments.Suu * moments.Svv - moments.Suv * moments.Suv;
    const double exScaled = layout.ex * moments.scale;
    const double eyScaled = layout.ey * moments.scale;
    if (!std::isfinite(exScaled) || !std::isfinite(eyScaled))
        return fail(SupportLoadStatus::NotFinite);

    loads.centreOfStiffness = { layout.xc, layout.yc };
    loads.ex = layout.ex;
    loads.ey = layout.ey;
    loads.extentX = layout.extentX;
    loads.extentY = layout.extentY;
    if (layout.extentX > 0.0)
        loads.exShare = layout.ex / layout.extentX;
    if (layout.extentY > 0.0)
        loads.eyShare = layout.ey / layout.extentY;
    // det ÷ trace first, then ÷ trace again: trace² could overflow where the ratio does not.
    if (trace <= 0.0 || det / trace / trace <= collinearRatio)
        return fail(SupportLoadStatus::Unstable);

    // The plane's slopes in x and y, as shares of W0 per scaled mm.
    const double b = (exScaled * moments.Svv - eyScaled * moments.Suv) / det;
    const double c = (eyScaled * moments.Suu - exScaled * moments.Suv) / det;
    bool liftsOff = false;
    if (!placeLoads(loads, layout.offsets, b, c, K, liftsOff))
        return fail(SupportLoadStatus::NotFinite);
    markExtremes(loads);
    loads.status = liftsOff ? SupportLoadStatus::LiftsOff : SupportLoadStatus::Valid;
    return loads;
}
