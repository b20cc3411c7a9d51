#include "sheet/stiffness_target.h"

#include "model/numbers.h"

#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// η/100 = t at λ² = x solves t²·((1 − x)² + 4D²x) = 1 + 4D²x, a quadratic in x whose constant term
// t² − 1 is negative for t < 1: exactly one root is positive, and it lies above x = 2.
double frequencyRatioFor(double transmissibility, double D)
{
    const double t2 = transmissibility * transmissibility;
    const double b = -2.0 * t2 + 4.0 * D * D * (t2 - 1.0);
    const double c = t2 - 1.0;
    const double x = (-b + std::sqrt(b * b - 4.0 * t2 * c)) / (2.0 * t2);
    return std::sqrt(x);
}

double efficiencyWith(IsolationInputs inputs, double K)
{
    inputs.K = K;
    return computeIsolation(inputs).T;
}

QString whyNone(const IsolationInputs& in, double W, const QString& speed)
{
    if (std::isnan(in.n) || std::isinf(in.n))
        return speed + u" 为 "_s + numberToText(in.n) + u"，无法求刚度"_s;
    if (in.n <= 0.0)
        return speed + u" 为 "_s + numberToText(in.n) + u"，任何刚度都不能隔振"_s;
    if (!std::isfinite(in.D))
        return sheetNameAndSymbol(quantity(QuantityId::D)) + u" 为 "_s + numberToText(in.D)
            + u"，无法求刚度"_s;
    if (!std::isfinite(W) || W <= 0.0)
        return sheetNameAndSymbol(quantity(QuantityId::W)) + u" 为 "_s + numberToText(W)
            + u"，无法求刚度"_s;
    return {};
}

// The stiffness at which the calculation gives exactly targetT: the closed form lands within a few
// ulp of it; a few secant steps on the calculation itself then take up what its own rounding (and
// 6.28 against 2π) leaves over.
double stiffnessReaching(const IsolationInputs& in, double W, double targetT)
{
    double K = stiffnessForFrequencyRatio(frequencyRatioFor(1.0 - targetT / 100.0, in.D), W, in.n);
    double miss = efficiencyWith(in, K) - targetT;
    double previousK = K * (1.0 + 1e-7);
    double previousMiss = efficiencyWith(in, previousK) - targetT;
    for (int step = 0; step < 8 && miss != 0.0 && miss != previousMiss; ++step) {
        const double nextK = K - miss * (K - previousK) / (miss - previousMiss);
        const double nextMiss = efficiencyWith(in, nextK) - targetT;
        if (!std::isfinite(nextMiss) || std::fabs(nextMiss) >= std::fabs(miss))
            break;
        previousK = std::exchange(K, nextK);
        previousMiss = std::exchange(miss, nextMiss);
    }
    return K;
}

// The places a limit is printed with: its quantity's, or more for a small value, so that it keeps
// three significant digits. A value that is zero or beyond the doubles has no digits to keep.
int placesFor(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return decimals;
    return std::max(decimals, 2 - static_cast<int>(std::floor(std::log10(std::fabs(value)))));
}

// The value of a whole number of units in the given place, as its printed text reads it.
double unitsAt(double units, int places)
{
    return textToNumber(decimalText(units / std::pow(10.0, places), places));
}

// The largest value in steps of the printed place not above `around`, or the smallest not below,
// whose `meets` holds, moving a step at a time from where `around` rounds to: the printed limit of
// a condition that holds on one side of `around`. Empty when none is found near it.
std::optional<double> printedLimit(
    double around, int places, bool largest, const std::function<bool(double)>& meets)
{
    const double scale = std::pow(10.0, places);
    double units = largest ? std::floor(around * scale) : std::ceil(around * scale);
    const double inward = largest ? -1.0 : 1.0;
    for (int step = 0; step < 100 && !meets(unitsAt(units, places)); ++step)
        units += inward;
    if (!meets(unitsAt(units, places)))
        return std::nullopt;
    for (int step = 0; step < 100 && units - inward > 0.0 && meets(unitsAt(units - inward, places));
         ++step)
        units -= inward;
    return unitsAt(units, places);
}

QString stiffnessText(double K, int places)
{
    return withUnits(readingText(K, places), K, quantity(QuantityId::K).unit);
}

// A deflection at the places given, with its unit: "41.5 mm".
QString deflectionText(double delta, int places)
{
    return readingText(delta, places) + u' ' + quantity(QuantityId::delta).unit.toString();
}

// What the limits are for: "T ≥ 90 %（n = 1450 rpm）：".
QString targetLabel(const IsolationInputs& in, const StiffnessQuestion& question)
{
    const Quantity& T = quantity(QuantityId::T);
    return T.sheetSymbol.toString() + u" ≥ "_s + numberToText(question.targetT) + u' '
        + T.unit.toString() + u"（"_s + question.speedSymbol + u" = "_s + numberToText(in.n) + u' '
        + quantity(QuantityId::n).unit.toString() + u"）："_s;
}

// What the spring allows where the target needs more deflection than δmax: the softest stiffness
// within it, at its printed precision, and the T it gives; why there is none where a δmax so
// small asks for more than a double holds; empty where none is found.
QString bestWithinWorkingRange(const IsolationInputs& in, const StiffnessQuestion& question)
{
    constexpr int kDecimals = quantity(QuantityId::K).decimals;
    const double softest = stiffnessForDeflection(question.deflectionLoad, question.deltaMax);
    if (!std::isfinite(softest))
        return u"δmax 过小：δ ≤ δmax 所需的刚度超出可计算的范围"_s;
    const int places = placesFor(softest, kDecimals);
    const std::optional<double> allowed = printedLimit(softest, places, false, [&](double K) {
        return staticDeflection(question.deflectionLoad, K) <= question.deltaMax;
    });
    if (!allowed)
        return {};
    IsolationInputs trial = in;
    trial.K = *allowed;
    return u"本弹簧在 δ ≤ δmax 内：K ≥ "_s + stiffnessText(*allowed, places) + u"，T 最高为 "_s
        + printedWithUnit(QuantityId::T, computeIsolation(trial).T);
}

} // namespace

StiffnessForTarget stiffnessForTarget(const IsolationInputs& in, const StiffnessQuestion& question)
{
    StiffnessForTarget target;
    target.targetT = question.targetT;
    target.isRequirement = question.isRequirement;
    const bool worded = question.worded;
    const QString label = worded ? targetLabel(in, question) : QString();
    const double W = computeIsolation(in).W;
    if (const QString reason = whyNone(in, W, question.speedName); !reason.isEmpty()) {
        target.headline = label + reason;
        return target;
    }

    const double K = stiffnessReaching(in, W, question.targetT);
    IsolationInputs reached = in;
    reached.K = K;
    const IsolationResults results = computeIsolation(reached);
    if (!std::isfinite(K) || K <= 0.0 || !(results.lambda > std::sqrt(2.0))) {
        if (worded)
            target.headline = label + u"无可行的刚度"_s;
        return target;
    }

    // Softer springs isolate more: the target holds for every K up to the limit, every δ from it.
    auto meetsWithK = [&](double stiffness) {
        IsolationInputs trial = in;
        trial.K = stiffness;
        const IsolationResults at = computeIsolation(trial);
        return at.lambda > std::sqrt(2.0) && at.T >= question.targetT;
    };
    constexpr int kDecimals = quantity(QuantityId::K).decimals;
    constexpr int deltaDecimals = quantity(QuantityId::delta).decimals;
    const int kPlaces = placesFor(K, kDecimals);
    const int deltaPlaces = placesFor(results.delta, deltaDecimals);
    target.limitK = printedLimit(K, kPlaces, true, meetsWithK);
    target.limitDelta = printedLimit(results.delta, deltaPlaces, false,
        [&](double delta) { return meetsWithK(stiffnessForDeflection(W, delta)); });
    if (!target.limitK || !target.limitDelta) {
        if (worded)
            target.headline = label + u"K = "_s + stiffnessText(K, kPlaces);
        target.K = K;
        target.delta = results.delta;
        target.lambda = results.lambda;
        return target;
    }

    // The deflection the softest stiffness asks of the spring, under the load that sets its
    // largest deflection, against the spring's working range.
    const double deltaMax = question.deltaMax;
    const double needed = staticDeflection(question.deflectionLoad, *target.limitK);
    if (std::isfinite(deltaMax) && deltaMax > 0.0 && needed > deltaMax) {
        target.beyondWorkingRange = true;
        if (!worded)
            return target;
        target.headline = label + u"需 δ ≥ "_s + deflectionText(*target.limitDelta, deltaPlaces)
            + u"，超过 δmax = "_s + deflectionText(deltaMax, deltaDecimals);
        target.detail = bestWithinWorkingRange(in, question);
        return target;
    }

    target.K = K;
    target.delta = results.delta;
    target.lambda = results.lambda;
    if (!worded)
        return target;
    IsolationInputs atLimit = in;
    atLimit.K = *target.limitK;
    const IsolationResults limit = computeIsolation(atLimit);
    target.headline = label + u"K ≤ "_s + stiffnessText(*target.limitK, kPlaces);
    target.detail = u"或按变形 δ ≥ "_s + deflectionText(*target.limitDelta, deltaPlaces)
        + u"；K = "_s + readingText(*target.limitK, kPlaces) + u' '
        + quantity(QuantityId::K).unit.toString() + u" 时 λ = "_s
        + printedValue(QuantityId::lambda, limit.lambda) + u"，T = "_s
        + printedWithUnit(QuantityId::T, limit.T);
    return target;
}
