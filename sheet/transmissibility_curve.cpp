#include "sheet/transmissibility_curve.h"

#include "model/numbers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double lambdaFrom = 0.1;
constexpr double widestLambda
    = 1e4; // beyond this a point is left off rather than squeezing the plot
constexpr int pointsPerDecade = 100;

bool drawable(double lambda, double eta, double lambdaTo)
{
    return std::isfinite(lambda) && std::isfinite(eta) && lambda >= lambdaFrom && lambda <= lambdaTo
        && eta > 0.0;
}

} // namespace

TransmissibilityCurve transmissibilityCurve(const IsolationInputs& in,
    const IsolationResults& results, const std::optional<IsolationResults>& lowestSpeed)
{
    TransmissibilityCurve curve { lambdaFrom, 10.0, {}, {}, {}, {} };
    // Leave room beyond the largest point to be marked, a decade at a time.
    double largest = std::isfinite(results.lambda) ? results.lambda : 0.0;
    if (lowestSpeed && std::isfinite(lowestSpeed->lambda))
        largest = std::max(largest, lowestSpeed->lambda);
    while (curve.lambdaTo < widestLambda && curve.lambdaTo < largest * 1.25)
        curve.lambdaTo *= 10.0;

    QStringList notes;
    if (std::isfinite(in.D)) {
        // One spring of 1 kg/mm under 1 kg sags 1 mm; its speed for a given λ is λ·60·fo, so each
        // point is the calculation run at that speed.
        IsolationInputs reference { 1.0, 0.0, 1.0, 1.0, in.D, 0.0 };
        const double referenceFo = computeIsolation(reference).fo;
        const int decades = static_cast<int>(std::lround(std::log10(curve.lambdaTo / lambdaFrom)));
        const int count = decades * pointsPerDecade + 1;
        curve.points.reserve(count);
        for (int i = 0; i < count; ++i) {
            reference.n = lambdaFrom * std::pow(10.0, double(i) / pointsPerDecade)
                * secondsPerMinute * referenceFo;
            const IsolationResults point = computeIsolation(reference);
            curve.points.append({ point.lambda, point.eta });
        }
    } else {
        notes << sheetNameAndSymbol(quantity(QuantityId::D)) + u" 为 "_s + numberToText(in.D)
                + u"，无法绘制曲线"_s;
    }

    auto mark = [&](const IsolationResults& at, const QString& name) -> std::optional<CurvePoint> {
        if (drawable(at.lambda, at.eta, curve.lambdaTo))
            return CurvePoint { at.lambda, at.eta };
        notes << name + u"（λ = "_s + numberToText(at.lambda) + u"，η = "_s + numberToText(at.eta)
                + u"）不在图示范围内"_s;
        return std::nullopt;
    };
    curve.operating = mark(results, QStringLiteral("工作点"));
    if (lowestSpeed)
        curve.lowestSpeed = mark(*lowestSpeed, QStringLiteral("最低转速点"));
    curve.note = notes.join(u"；"_s);
    return curve;
}
