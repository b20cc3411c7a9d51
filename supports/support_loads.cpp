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
    //
    // The centroid is rounded to a double, so the supports' offsets from it are exact (nearby
    // numbers subtract without rounding) but do not quite sum to zero; a second pass takes out
    // their mean. Then the three equations hold to a few ulp however far the layout stands from
    // the origin (times its slenderness, for a slender layout set slantwise in x and y).
    const auto [x0, y0, du, dv] = centroidParts(supports);
    const double xc = x0 + du;
    const double yc = y0 + dv;
    std::vector<SupportPoint> centred;
    centred.reserve(supports.size());
    double minX = supports[0].x, maxX = minX, minY = supports[0].y, maxY = minY;
    double largestOffset = 0.0;
    for (const SupportPoint& p : supports) {
        const double u = (p.x - x0) - du;
        const double v = (p.y - y0) - dv;
        centred.push_back({ u, v });
        largestOffset = std::max({ largestOffset, std::fabs(u), std::fabs(v) });
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double ex = (xg - x0) - du;
    const double ey = (yg - y0) - dv;
    const double extentX = maxX - minX;
    const double extentY = maxY - minY;
    if (!std::isfinite(xc) || !std::isfinite(yc) || !std::isfinite(ex) || !std::isfinite(ey)
        || !std::isfinite(extentX) || !std::isfinite(extentY))
        return fail(SupportLoadStatus::NotFinite);

    // The second moments are taken of the offsets scaled to about 1 by a power of two, which is
    // exact: a layout of 4e-100 mm would otherwise give moments that underflow to zero and read
    // as a line, one of 1e200 mm moments that overflow. The loads come out the same, bit for bit,
    // wherever the unscaled moments are normal numbers.
    int exponent = 0;
    std::frexp(largestOffset, &exponent);
    const double scale = largestOffset > 0.0 ? std::ldexp(1.0, -exponent) : 1.0;
    double Suu = 0.0, Svv = 0.0, Suv = 0.0;
    for (SupportPoint& offset : centred) {
        offset.x *= scale;
        offset.y *= scale;
        Suu += offset.x * offset.x;
        Svv += offset.y * offset.y;
        Suv += offset.x * offset.y;
    }
    const double trace = Suu + Svv;
    const double det = Suu * Svv - Suv * Suv;
    const double exScaled = ex * scale;
    const double eyScaled = ey * scale;
    if (!std::isfinite(exScaled) || !std::isfinite(eyScaled))
        return fail(SupportLoadStatus::NotFinite);

    loads.centreOfStiffness = { xc, yc };
    loads.ex = ex;
    loads.ey = ey;
    loads.extentX = extentX;
    loads.extentY = extentY;
    if (extentX > 0.0)
        loads.exShare = ex / extentX;
    if (extentY > 0.0)
        loads.eyShare = ey / extentY;
    // det ÷ trace first, then ÷ trace again: trace² could overflow where the ratio does not.
    if (trace <= 0.0 || det / trace / trace <= collinearRatio)
        return fail(SupportLoadStatus::Unstable);

    // The plane's slopes in x and y, as shares of W0 per scaled mm.
    const double b = (exScaled * Svv - eyScaled * Suv) / det;
    const double c = (eyScaled * Suu - exScaled * Suv) / det;
    const double mean = W0 / static_cast<double>(supports.size());
    bool liftsOff = false;
    for (std::size_t i = 0; i < loads.supports.size(); ++i) {
        SupportLoad& support = loads.supports[i];
        const double P = mean + W0 * (b * centred[i].x + c * centred[i].y);
        if (!std::isfinite(P)) {
            for (SupportLoad& cleared : loads.supports)
                cleared.P = cleared.delta = 0.0;
            loads.deflectionProblem.reset();
            return fail(SupportLoadStatus::NotFinite);
        }
        support.P = P;
        support.delta = loads.deflectionProblem ? std::nan("") : P / K;
        if (!std::isfinite(support.delta) && !loads.deflectionProblem)
            loads.deflectionProblem = SupportLoadStatus::NotFinite; // K so small it overflows
        liftsOff = liftsOff || P <= zeroLoadShare * W0;
    }
    markExtremes(loads);
    loads.status = liftsOff ? SupportLoadStatus::LiftsOff : SupportLoadStatus::Valid;
    return loads;
}
