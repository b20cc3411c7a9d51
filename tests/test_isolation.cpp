/*
 * Runs computeIsolation() on fixed inputs and compares all eight results with figures worked out
 * independently. Two tests share the same path: a row gives inputs and expected results,
 * mismatches() walks through the results with a comparison passed to it, and the test passes if
 * the list of differences is empty. The first comparison accepts ten equal digits and covers zero,
 * infinite and NaN cases; the second wants the same double. No state is kept between rows.
 */
#include "calc/isolation.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <limits>

// Both structs are used as test data columns and so have to be known to QVariant.
Q_DECLARE_METATYPE(IsolationInputs)
Q_DECLARE_METATYPE(IsolationResults)

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The values are given by position, in the order W1, W2, N, K, D, n. Reordering the members of
// IsolationInputs would silently change what is computed here.
IsolationInputs defaultInputs()
{
    return { 1680, 1643, 4, 20, 0.04, 1450 };
}

QString describe(double value)
{
    // Seventeen significant digits tell any two doubles apart, so even a difference in the last
    // bit shows in the failure message.
    return QString::number(value, 'g', 17);
}

// The names and values of the results that differ from the expected ones, compared by same().
template <typename Same>
QStringList mismatches(const IsolationResults& actual, const IsolationResults& expected, Same same)
{
    // Pointers to members let one loop compare every result. A result added to the struct is
    // checked only once it is listed here.
    const std::pair<const char*, double IsolationResults::*> fields[]
        = { { "W0", &IsolationResults::W0 }, { "W", &IsolationResults::W },
              { "delta", &IsolationResults::delta }, { "f", &IsolationResults::f },
              { "fo", &IsolationResults::fo }, { "lambda", &IsolationResults::lambda },
              { "eta", &IsolationResults::eta }, { "T", &IsolationResults::T } };
    // All differences are collected before the test fails, which shows whether one result is off
    // or everything derived from it.
    QStringList differences;
    for (const auto& [name, field] : fields) {
        if (!same(actual.*field, expected.*field))
            differences << QStringLiteral("%1 is %2, expected %3")
                               .arg(QLatin1String(name), describe(actual.*field),
                                   describe(expected.*field));
    }
    return differences;
}

// Equal to ten significant digits; NaN, the infinities and zero must match exactly.
bool sameToTenDigits(double actual, double expected)
{
    // NaN equals nothing, not even itself, so == can't be used for it.
    if (std::isnan(expected))
        return std::isnan(actual);
    // −0.0 == 0.0 is true, hence the extra look at the sign.
    if (std::isinf(expected) || expected == 0.0)
        return actual == expected && std::signbit(actual) == std::signbit(expected);
    // The reference figures have ten digits. A computed 24.1666666666667 and the expected
    // 24.16666667 both print as 24.16666667 and count as equal.
    return QString::number(actual, 'g', 10) == QString::number(expected, 'g', 10);
}

// There is no tolerance here. Since == takes 0.0 and −0.0 as equal, the sign of a zero is checked
// by sameToTenDigits() only.
bool sameDouble(double actual, double expected)
{
    return std::isnan(expected) ? std::isnan(actual) : actual == expected;
}

} // namespace

class IsolationTest : public QObject {
    Q_OBJECT

private slots:
    void matchesTheReferenceFigures_data();
    void matchesTheReferenceFigures();
    void roundsEveryOperationInItsOwnOrder_data();
    void roundsEveryOperationInItsOwnOrder();
};

void IsolationTest::matchesTheReferenceFigures_data()
{
    QTest::addColumn<IsolationInputs>("inputs");
    QTest::addColumn<IsolationResults>("expected");

    // This changes one input of a copy of the defaults, so the row shows at once which input
    // causes the different results.
    auto with = [](auto field, double value) {
        IsolationInputs inputs = defaultInputs();
        inputs.*field = value;
        return inputs;
    };
    //                                                       W0     W       δ        f            fo
    //                                                       λ            η            T
    QTest::newRow("the window's initial inputs isolate well")
        << defaultInputs()
        << IsolationResults { 3323, 830.75, 41.5375, 24.16666667, 2.445869137, 9.880604936,
               1.319140305, 98.68085969 };
    QTest::newRow("a slow pump near resonance is amplified")
        << with(&IsolationInputs::n, 200)
        << IsolationResults { 3323, 830.75, 41.5375, 3.333333333, 2.445869137, 1.362842060,
               116.3938546, -16.39385456 };
    QTest::newRow("a standing pump transmits everything") << with(&IsolationInputs::n,
        0) << IsolationResults { 3323, 830.75, 41.5375, 0, 2.445869137, 0, 100, 0 };
    QTest::newRow("no damping") << with(&IsolationInputs::D, 0)
                                << IsolationResults { 3323, 830.75, 41.5375, 24.16666667,
                                       2.445869137, 9.880604936, 1.034914348, 98.96508565 };
    // W and δ are infinite, while the row below, with zero stiffness, keeps W finite: N divides
    // first, then K.
    QTest::newRow("zero springs give infinite deflection")
        << with(&IsolationInputs::N, 0)
        << IsolationResults { 3323, infinity, infinity, 24.16666667, 0, infinity, notANumber,
               notANumber };
    QTest::newRow("zero stiffness gives infinite deflection")
        << with(&IsolationInputs::K, 0)
        << IsolationResults { 3323, 830.75, infinity, 24.16666667, 0, infinity, notANumber,
               notANumber };
    QTest::newRow("all inputs zero") << IsolationInputs { 0, 0, 0, 0, 0, 0 }
                                     << IsolationResults { 0, notANumber, notANumber, 0, notANumber,
                                            notANumber, notANumber, notANumber };
    // W0, W, δ and fo don't use the speed and must keep their values.
    QTest::newRow("a NaN input spoils only what depends on it")
        << with(&IsolationInputs::n, notANumber)
        << IsolationResults { 3323, 830.75, 41.5375, notANumber, 2.445869137, notANumber,
               notANumber, notANumber };
}

void IsolationTest::matchesTheReferenceFigures()
{
    QFETCH(IsolationInputs, inputs);
    QFETCH(IsolationResults, expected);
    // mismatches() takes the actual results first. Swapping the two would turn the failure
    // messages round.
    const QStringList differences = mismatches(computeIsolation(inputs), expected, sameToTenDigits);
    QVERIFY2(differences.isEmpty(), qUtf8Printable(differences.join(u"; ")));
}

// Every bit of these doubles comes from an independent evaluation of the formulas in IEEE double
// arithmetic, one rounding per operation. Reordering an expression (100 − η for T, say, or a
// fused multiply-add) changes a last bit and fails here, though not in ten digits.
void IsolationTest::roundsEveryOperationInItsOwnOrder_data()
{
    QTest::addColumn<IsolationInputs>("inputs");
    QTest::addColumn<IsolationResults>("expected");

    // Hexadecimal literals name each double exactly, with no rounding from decimal. 0x1.9f6p+11 is
    // 3323, and the same digits with p+9 are a quarter of it, 830.75.
    QTest::newRow("initial inputs")
        << defaultInputs()
        << IsolationResults { 0x1.9f6p+11, 0x1.9f6p+9, 0x1.4c4cccccccccdp+5, 0x1.82aaaaaaaaaabp+4,
               0x1.39123d68d1406p+1, 0x1.3c2dea66e1511p+3, 0x1.51b32dd6238f6p+0,
               0x1.8ab93348a771dp+6 };
    QTest::newRow("near resonance")
        << IsolationInputs { 1680, 1643, 4, 20, 0.04, 200 }
        << IsolationResults { 0x1.9f6p+11, 0x1.9f6p+9, 0x1.4c4cccccccccdp+5, 0x1.aaaaaaaaaaaabp+1,
               0x1.39123d68d1406p+1, 0x1.5ce3379da92d5p+0, 0x1.d1934e9c5e321p+6,
               -0x1.064d3a7178c85p+4 };
    // η and T have to be exactly 100 and 0 here, with no rounding residue.
    QTest::newRow("standing pump: q is exactly 1")
        << IsolationInputs { 1680, 1643, 4, 20, 0.04, 0 }
        << IsolationResults { 0x1.9f6p+11, 0x1.9f6p+9, 0x1.4c4cccccccccdp+5, 0.0,
               0x1.39123d68d1406p+1, 0.0, 100.0, 0.0 };
}

void IsolationTest::roundsEveryOperationInItsOwnOrder()
{
    QFETCH(IsolationInputs, inputs);
    QFETCH(IsolationResults, expected);
    const QStringList differences = mismatches(computeIsolation(inputs), expected, sameDouble);
    QVERIFY2(differences.isEmpty(), qUtf8Printable(differences.join(u"; ")));
}

// The calculation needs no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(IsolationTest)
#include "test_isolation.moc"
