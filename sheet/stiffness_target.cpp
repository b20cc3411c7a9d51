#include "sheet/stiffness_target.h"

#include "model/numbers.h"

#include <cmath>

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

// The stiffness that gives frequency ratio lambda at the speed n under the load W per spring, by
// the calculation's own constants: fo = n / 60 / λ, δ = 9800 / (6.28·fo)², K = W / δ.
double stiffnessFor(double lambda, double W, double n)
{
    const double fo = n / 60.0 / lambda;
    const double omega = fo * 6.28;
    return W / (9800.0 / (omega * omega));
}

double efficiencyWith(IsolationInputs inputs, double K)
{
    inputs.K = K;
    return computeIsolation(inputs).T;
}

QString whyNone(const IsolationInputs& in, double W)
{
    if (std::isnan(in.n) || std::isinf(in.n))
        return u"设备转速 n 为 "_s + numberToText(in.n) + u"，无法求刚度"_s;
    if (in.n <= 0.0)
        return u"设备转速 n 为 "_s + numberToText(in.n) + u"，任何刚度都不能隔振"_s;
    if (!std::isfinite(in.D))
        return u"阻尼比 D 为 "_s + numberToText(in.D) + u"，无法求刚度"_s;
    if (!std::isfinite(W) || W <= 0.0)
        return u"每个弹簧工作荷载 W 为 "_s + numberToText(W) + u"，无法求刚度"_s;
    return {};
}

} // namespace

StiffnessForTarget stiffnessForTarget(const IsolationInputs& in, double targetT)
{
    StiffnessForTarget target { targetT, {}, {}, {}, {}, {} };
    const QString label = u"T = "_s + readingText(targetT, 0) + u" %："_s;
    const double W = (in.W1 + in.W2) / in.N;
    if (const QString reason = whyNone(in, W); !reason.isEmpty()) {
        target.headline = label + reason;
        return target;
    }

    // The closed form lands within a few ulp of the target; a few secant steps on the calculation
    // itself then take up what its own rounding (and 6.28 against 2π) leaves over.
    double K = stiffnessFor(frequencyRatioFor(1.0 - targetT / 100.0, in.D), W, in.n);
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

    IsolationInputs reached = in;
    reached.K = K;
    const IsolationResults results = computeIsolation(reached);
    if (!std::isfinite(K) || K <= 0.0 || !(results.lambda > std::sqrt(2.0))) {
        target.headline = label + u"无可行的刚度"_s;
        return target;
    }
    target.K = K;
    target.delta = results.delta;
    target.lambda = results.lambda;
    target.headline = label + u"K = "_s + printedValue(QuantityId::K, K) + u" kg/mm"_s;
    target.detail = u"δ = "_s + printedValue(QuantityId::delta, results.delta) + u" mm，λ = "_s
        + printedValue(QuantityId::lambda, results.lambda) + u"；K 不大于此值时 T 不低于 "_s
        + readingText(targetT, 0) + u" %"_s;
    return target;
}
