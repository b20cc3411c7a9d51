// computeIsolation against an independent evaluation of the same formulas in long double (64-bit
// significand, 11 bits more than double), over many random and edge inputs. Where the formulas are
// well conditioned every result lies within a few units in the last place of the reference; where
// the reference is ∞, −∞, NaN or a zero, the result is exactly that, sign included. A compiler that
// fused, reordered or skipped an operation would break one or the other.
#include "calc/isolation.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Limits = std::numeric_limits<double>;

struct Reference {
    std::array<long double, 8> results {}; // W0, W, δ, f, fo, λ, η, T
    std::vector<long double> intermediates;
    bool detuningWellConditioned = false; // 1 − λ² without heavy cancellation
    bool efficiencyWellConditioned = false; // 1 − η/100 likewise
};

Reference evaluate(const IsolationInputs& in)
{
    Reference r;
    auto& v = r.intermediates;
    const auto keep = [&v](long double x) {
        v.push_back(x);
        return x;
    };
    const long double W0 = keep(static_cast<long double>(in.W1) + in.W2);
    const long double W = keep(W0 / in.N);
    const long double delta = keep(keep(W0 / in.N) / in.K);
    const long double f = keep(in.n / 60.0L);
    const long double fo = keep(keep(std::pow(keep(9800.0L / delta), 0.5L)) / 6.28L);
    const long double lambda = keep(keep(in.n / 60.0L) / fo);
    const long double damping = keep(keep(keep(keep(in.D * lambda) * in.D) * lambda) * 4.0L);
    const long double lambdaSquared = keep(lambda * lambda);
    const long double detuning = keep(1.0L - lambdaSquared);
    const long double q = keep(keep(damping + 1.0L) / keep(keep(detuning * detuning) + damping));
    const long double eta = keep(keep(std::pow(q, 0.5L)) * 100.0L);
    const long double share = keep(eta / 100.0L);
    const long double T = keep(keep(1.0L - share) * 100.0L);
    r.results = { W0, W, delta, f, fo, lambda, eta, T };
    r.detuningWellConditioned = std::fabs(detuning) >= 0.5L * std::fmax(1.0L, lambdaSquared);
    r.efficiencyWellConditioned = std::fabs(1.0L - share) >= 0.5L * std::fmax(1.0L, share);
    return r;
}

// Long double holds numbers that double cannot: where an intermediate value is finite, not zero
// and outside double's normal range, double overflows or loses precision where the reference does
// not, and the two are not comparable.
bool withinDoubleRange(const Reference& r)
{
    for (const long double x : r.intermediates) {
        if (std::isnan(x) || std::isinf(x) || x == 0.0L)
            continue;
        if (std::fabs(x) > Limits::max() || std::fabs(x) < Limits::min())
            return false;
    }
    return true;
}

bool isSpecial(double x)
{
    return std::isnan(x) || std::isinf(x) || x == 0.0;
}

bool sameSpecial(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}

// The distance between two finite doubles of the same sign in units in the last place.
double ulpsApart(double actual, long double expected)
{
    const double rounded = static_cast<double>(expected);
    const double unit = std::nextafter(std::fabs(rounded), Limits::infinity()) - std::fabs(rounded);
    return static_cast<double>(std::fabs(static_cast<long double>(actual) - expected) / unit);
}

// A double with a random sign and a magnitude uniform in its binary logarithm, most of them in the
// range the formulas meet in practice and some anywhere, or now and then an edge value.
double randomInput(std::mt19937_64& random)
{
    static constexpr std::array edges { 0.0, -0.0, 1.0, -1.0, Limits::infinity(),
        -Limits::infinity(), Limits::quiet_NaN(), Limits::denorm_min(), -Limits::denorm_min(),
        Limits::min(), Limits::max(), -Limits::max(), 60.0, 9800.0, 100.0 };
    std::uniform_int_distribution<int> choice(0, 99);
    const int kind = choice(random);
    if (kind < 5)
        return edges[static_cast<std::size_t>(choice(random)) % edges.size()];
    const double exponent = kind < 85 ? std::uniform_real_distribution<double>(-8, 12)(random)
                                      : std::uniform_real_distribution<double>(-1074, 1023)(random);
    const double magnitude = std::exp2(exponent);
    return choice(random) < 15 ? -magnitude : magnitude;
}

// The error bound, in units in the last place, of each result where it is compared. A rounding
// costs up to half a unit of the exact value's binade, up to one unit of the result's: W0 is one
// rounding, W two, δ three. fo takes half of δ's error and of 9800/δ's through the square root,
// the power's own unit and its division by 6.28; λ adds n/60 and a division. η carries λ's error
// through 1 − λ², which well conditioned at most doubles it, squared and halved again by the root;
// T carries η's through 1 − η/100, which at most doubles it.
constexpr std::array<double, 8> ulpBounds { 1, 2, 3, 1, 6, 8, 24, 48 };
constexpr std::array<const char*, 8> resultNames { "W0", "W", "δ", "f", "fo", "λ", "η", "T" };

} // namespace

class PrecisionTest : public QObject {
    Q_OBJECT

private slots:
    void agreesWithLongDoubleReference()
    {
        std::mt19937_64 random(20261218);
        std::array<double, 8> worst {};
        int comparedFinite = 0;
        int comparedSpecial = 0;
        for (int i = 0; i < 200000; ++i) {
            const IsolationInputs in { randomInput(random), randomInput(random),
                randomInput(random), randomInput(random), randomInput(random),
                randomInput(random) };
            const Reference reference = evaluate(in);
            if (!withinDoubleRange(reference))
                continue;
            const IsolationResults out = computeIsolation(in);
            const std::array<double, 8> actual { out.W0, out.W, out.delta, out.f, out.fo,
                out.lambda, out.eta, out.T };
            for (std::size_t k = 0; k < actual.size(); ++k) {
                const double expected = static_cast<double>(reference.results[k]);
                const auto where = [&] {
                    return QStringLiteral(
                        "%1 for W1=%2 W2=%3 N=%4 K=%5 D=%6 n=%7: %8, reference %9")
                        .arg(QString::fromUtf8(resultNames[k]))
                        .arg(in.W1, 0, 'g', 17)
                        .arg(in.W2, 0, 'g', 17)
                        .arg(in.N, 0, 'g', 17)
                        .arg(in.K, 0, 'g', 17)
                        .arg(in.D, 0, 'g', 17)
                        .arg(in.n, 0, 'g', 17)
                        .arg(actual[k], 0, 'g', 17)
                        .arg(static_cast<double>(reference.results[k]), 0, 'g', 17);
                };
                // Failures are checked by hand so that the message is only built for one.
                if (isSpecial(expected)) {
                    if (!sameSpecial(actual[k], expected))
                        QFAIL(qUtf8Printable(where()));
                    ++comparedSpecial;
                    continue;
                }
                const bool conditioned = (k < 6 || reference.detuningWellConditioned)
                    && (k < 7 || reference.efficiencyWellConditioned);
                if (!conditioned)
                    continue;
                const double apart = ulpsApart(actual[k], reference.results[k]);
                if (isSpecial(actual[k]) || !(apart <= ulpBounds[k]))
                    QFAIL(qUtf8Printable(where()));
                worst[k] = std::max(worst[k], apart);
                ++comparedFinite;
            }
        }
        // The generator must reach both kinds of case, or the loop above proves little.
        QVERIFY(comparedFinite > 200000);
        QVERIFY(comparedSpecial > 20000);
        qInfo("compared %d finite and %d special results", comparedFinite, comparedSpecial);
        for (std::size_t k = 0; k < worst.size(); ++k)
            qInfo("%s: at most %.2f ulp apart (bound %g)", resultNames[k], worst[k], ulpBounds[k]);
    }
};

QTEST_APPLESS_MAIN(PrecisionTest)
#include "test_precision.moc"
