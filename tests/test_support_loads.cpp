/*
 * Checks the layout and load calculations of a base on springs against hand results, refused
 * inputs and a second numerical method. Tables of rows feed rectangularLayout, customLayout,
 * combinedCentreOfGravity and supportLoads, and the matching test bodies compare what comes back
 * by support number, status and value. A last test draws thousands of random layouts and measures
 * how far the loads miss equilibrium and how far they differ from an independent solution of the
 * same plane. The fixtures and small helpers at the top are shared by the tests and hold no
 * changing state, so the tests do not depend on one another's order.
 */
#include "supports/support_layout.h"
#include "supports/support_loads.h"

#include <QList>
#include <QString>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

// Test rows hold their cells as QVariant, so a type used as a column or fetched in a test body has
// to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(SupportPoint)
Q_DECLARE_METATYPE(LayoutProblem)
Q_DECLARE_METATYPE(SupportLoadStatus)

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so an expected NaN is checked below with std::isnan or
// std::isfinite, not with a comparison of values.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// The spacing of doubles just above 1. The random test divides relative errors by it to express
// them in ulp.
constexpr double epsilon = std::numeric_limits<double>::epsilon();

using Points = QList<SupportPoint>;
using Loads = QList<double>;

// The fixtures in mm: four corners of 1000 × 800, six supports on 1200 × 800 and eight on
// 1500 × 900, numbered as rectangularLayout numbers them.
const Points corners { { -500, -400 }, { 500, -400 }, { -500, 400 }, { 500, 400 } };
// The order is part of the expectation: the row at negative y comes first and x rises along it.
// Support 3 is therefore (600, -400), and its load stands third in the expected lists.
const Points six { { -600, -400 }, { 0, -400 }, { 600, -400 }, { -600, 400 }, { 0, 400 },
    { 600, 400 } };
const Points eight { { -750, -450 }, { -250, -450 }, { 250, -450 }, { 750, -450 }, { -750, 450 },
    { -250, 450 }, { 250, 450 }, { 750, 450 } };

// Seventeen significant digits tell any two different doubles apart, so a failure message shows a
// difference even in the last bit.
QString describe(double value)
{
    return QString::number(value, 'g', 17);
}

QString describe(const SupportPoint& point)
{
    return QStringLiteral("(%1, %2)").arg(describe(point.x), describe(point.y));
}

// The bound is inclusive, so a tolerance of 0 demands equality. A NaN on either side makes the
// comparison false and so fails the check.
bool within(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

// The span only views the list's storage and owns nothing: the list must outlive it and stay
// unmodified while it is used.
std::span<const SupportPoint> spanOf(const Points& points)
{
    return { points.constData(), static_cast<std::size_t>(points.size()) };
}

// The loads of the plane through the supports from the 3 × 3 normal equations, a different route
// to the same plane: in long double, in a frame moved to the first support (a translation changes
// no load), by Gaussian elimination with partial pivoting.
QList<long double> loadsOfTheThreeByThreeSystem(
    const Points& points, double W0, double xg, double yg)
{
    // Needs at least one support, since the first one is the origin of the frame. The supports
    // must also not lie on one line, or a pivot below becomes zero and the divisions by it give no
    // plane.
    const long double x1 = points[0].x, y1 = points[0].y;
    // Three unknowns, the plane's height at the first support and its slopes in x and y. The
    // fourth column is the right-hand side, kept in the same rows so that swaps and eliminations
    // carry it along.
    long double m[3][4] = {};
    for (const SupportPoint& p : points) {
        // The load at a support is this row times the three unknowns. Summing the products of the
        // rows turns the conditions on total load and on the two moments into a symmetric 3 × 3
        // system.
        const long double row[3] = { 1.0L, p.x - x1, p.y - y1 };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] += row[i] * row[j];
    }
    // The loads must add up to W0, and their moments about the first support must equal those of
    // W0 acting at the centre of gravity, hence the same shift by x1 and y1 as in the rows.
    m[0][3] = W0;
    m[1][3] = static_cast<long double>(W0) * (xg - x1);
    m[2][3] = static_cast<long double>(W0) * (yg - y1);
    for (int column = 0; column < 3; ++column) {
        // Dividing by the largest remaining entry of the column keeps each factor at magnitude 1
        // or less, which limits the growth of rounding errors. The entries differ widely in size:
        // the first is a count, others are sums of squared lengths.
        int pivot = column;
        for (int row = column + 1; row < 3; ++row)
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column]))
                pivot = row;
        std::swap(m[column], m[pivot]);
        for (int row = column + 1; row < 3; ++row) {
            const long double factor = m[row][column] / m[column][column];
            for (int j = column; j < 4; ++j)
                m[row][j] -= factor * m[column][j];
        }
    }
    long double plane[3] = {};
    // Elimination left a triangle, so the last unknown stands alone in the last row. Going
    // upwards, each row needs only the unknowns already found.
    for (int row = 2; row >= 0; --row) {
        long double value = m[row][3];
        for (int j = row + 1; j < 3; ++j)
            value -= m[row][j] * plane[j];
        plane[row] = value / m[row][row];
    }
    // The plane's height at each support is its load, returned in the order of the points so that
    // index i matches result.supports[i] in the random test.
    QList<long double> loads;
    for (const SupportPoint& p : points)
        loads << plane[0] + plane[1] * (p.x - x1) + plane[2] * (p.y - y1);
    return loads;
}

// √(λmax ÷ λmin) of the supports' centred second moments: about length ÷ width.
double slendernessOf(const Points& points)
{
    // The moments are taken about the mean point, so moving the whole layout does not change the
    // result beyond rounding.
    long double x = 0, y = 0;
    for (const SupportPoint& p : points) {
        x += p.x;
        y += p.y;
    }
    x /= points.size();
    y /= points.size();
    long double suu = 0, svv = 0, suv = 0;
    for (const SupportPoint& p : points) {
        suu += (p.x - x) * (p.x - x);
        svv += (p.y - y) * (p.y - y);
        suv += (p.x - x) * (p.y - y);
    }
    // The eigenvalues of the symmetric matrix (suu, suv; suv, svv) are half + spread and half -
    // spread. For the four corners suu = 1000000, svv = 640000 and suv = 0, so half = 820000,
    // spread = 180000 and the result is √(1000000 ÷ 640000) = 1.25, which is 1000 ÷ 800. Supports
    // on one line make half equal to spread and the divisor zero, so the caller first skips
    // layouts reported as Unstable.
    const long double half = (suu + svv) / 2;
    const long double spread = std::sqrt((suu - svv) * (suu - svv) / 4 + suv * suv);
    return static_cast<double>(std::sqrt((half + spread) / (half - spread)));
}

} // namespace

// Qt Test calls the private slots as test functions. A slot with a partner of the same name ending
// in _data runs once for each row the partner adds, so the two names must stay in step.
class SupportLoadsTest : public QObject {
    Q_OBJECT

private slots:
    void aRectangleOfSupports_data();
    void aRectangleOfSupports();
    void aCustomLayoutIsKeptAsGiven_data();
    void aCustomLayoutIsKeptAsGiven();
    void theCombinedCentreOfGravity_data();
    void theCombinedCentreOfGravity();
    void loadsMatchHandResults_data();
    void loadsMatchHandResults();
    void loadsDoNotDependOnTheStiffness_data();
    void loadsDoNotDependOnTheStiffness();
    void inputsThatGiveNoLoads_data();
    void inputsThatGiveNoLoads();
    void loadsWithoutAStiffnessHaveNoDeflections_data();
    void loadsWithoutAStiffnessHaveNoDeflections();
    void randomLayoutsAreInEquilibrium();
};

void SupportLoadsTest::aRectangleOfSupports_data()
{
    // QFETCH looks a column up by name and type at run time, so the names and types here must
    // agree with those in the test body. A mismatch shows up when the test runs, not when it is
    // compiled.
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Lx");
    QTest::addColumn<double>("Ly");
    QTest::addColumn<LayoutProblem>("problem");
    QTest::addColumn<Points>("points");

    const LayoutProblem none = LayoutProblem::None;
    QTest::newRow("four springs stand at the corners") << 4.0 << 1000.0 << 800.0 << none << corners;
    QTest::newRow("six springs add the middle of each side")
        << 6.0 << 1200.0 << 800.0 << none << six;
    // Four supports a side leave three gaps of 1234.5 ÷ 3 = 411.5 mm, so the second stands at
    // -617.25 + 411.5 = -205.75.
    QTest::newRow("eight springs stand four a side, a third of Lx apart")
        << 8.0 << 1234.5 << 900.0 << none
        << Points { { -617.25, -450 }, { -205.75, -450 }, { 205.75, -450 }, { 617.25, -450 },
               { -617.25, 450 }, { -205.75, 450 }, { 205.75, 450 }, { 617.25, 450 } };
    // Five a side leave four gaps of 1000.1 ÷ 4 = 250.025 mm. The middle support must come out at
    // exactly 0 and the last at exactly 500.05, with no rounding error gathered along the side.
    QTest::newRow("ten springs on a side that does not divide evenly end exactly on its corners")
        << 10.0 << 1000.1 << 0.3 << none
        << Points { { -500.05, -0.15 }, { -250.025, -0.15 }, { 0, -0.15 }, { 250.025, -0.15 },
               { 500.05, -0.15 }, { -500.05, 0.15 }, { -250.025, 0.15 }, { 0, 0.15 },
               { 250.025, 0.15 }, { 500.05, 0.15 } };
    QTest::newRow("five springs are odd")
        << 5.0 << 1000.0 << 800.0 << LayoutProblem::CountOdd << Points {};
    // Three is both odd and below four, and the expected answer is CountBelowFour: the lower limit
    // takes precedence over the check for odd counts.
    QTest::newRow("three springs are fewer than the four corners")
        << 3.0 << 1000.0 << 800.0 << LayoutProblem::CountBelowFour << Points {};
    QTest::newRow("two springs are fewer than the four corners")
        << 2.0 << 1000.0 << 800.0 << LayoutProblem::CountBelowFour << Points {};
    QTest::newRow("no springs") << 0.0 << 1000.0 << 800.0 << LayoutProblem::CountBelowFour
                                << Points {};
    QTest::newRow("minus four springs")
        << -4.0 << 1000.0 << 800.0 << LayoutProblem::CountBelowFour << Points {};
    QTest::newRow("four and a half springs")
        << 4.5 << 1000.0 << 800.0 << LayoutProblem::CountNotWhole << Points {};
    // NaN and infinity count as not whole. For infinity this also means that the whole-number
    // check takes precedence over the upper limit.
    QTest::newRow("a spring count that is not a number")
        << notANumber << 1000.0 << 800.0 << LayoutProblem::CountNotWhole << Points {};
    QTest::newRow("infinitely many springs")
        << infinity << 1000.0 << 800.0 << LayoutProblem::CountNotWhole << Points {};
    // A million is whole, even and above four, so only the upper limit can refuse it.
    QTest::newRow("a million springs are refused before they are laid out")
        << 1e6 << 1000.0 << 800.0 << LayoutProblem::CountTooLarge << Points {};
    QTest::newRow("a length of zero")
        << 4.0 << 0.0 << 800.0 << LayoutProblem::SideNotPositive << Points {};
    QTest::newRow("a negative width")
        << 4.0 << 1000.0 << -800.0 << LayoutProblem::SideNotPositive << Points {};
    // An infinite or NaN side is reported with the same problem as a zero or negative one; the
    // layout has no separate status for it.
    QTest::newRow("an infinite length")
        << 4.0 << infinity << 800.0 << LayoutProblem::SideNotPositive << Points {};
    QTest::newRow("a width that is not a number")
        << 4.0 << 1000.0 << notANumber << LayoutProblem::SideNotPositive << Points {};
}

void SupportLoadsTest::aRectangleOfSupports()
{
    QFETCH(double, N);
    QFETCH(double, Lx);
    QFETCH(double, Ly);
    QFETCH(LayoutProblem, problem);
    QFETCH(Points, points);

    const SupportLayout layout = rectangularLayout(N, Lx, Ly);
    QCOMPARE(layout.problem, problem);
    QCOMPARE(layout.rectangular, problem == LayoutProblem::None);
    // The refused rows expect an empty list, so this also checks that a refused layout hands back
    // no points.
    QCOMPARE(layout.points.size(), std::size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const SupportPoint& got = layout.points[std::size_t(i)];
        // QCOMPARE allows doubles a small relative difference. Plain == is used because the
        // coordinates must match to the last bit.
        QVERIFY2(got.x == points[i].x && got.y == points[i].y,
            qPrintable(QStringLiteral("support %1 at %2, expected %3")
                           .arg(i + 1)
                           .arg(describe(got), describe(points[i]))));
    }
    if (problem == LayoutProblem::None) {
        QCOMPARE(layout.Lx, Lx);
        QCOMPARE(layout.Ly, Ly);
    }
}

void SupportLoadsTest::aCustomLayoutIsKeptAsGiven_data()
{
    QTest::addColumn<double>("N");
    QTest::addColumn<Points>("points");
    QTest::addColumn<LayoutProblem>("problem");

    // These points are neither centred on the origin nor arranged as a rectangle, so recentring or
    // reordering them would show up in the comparison.
    const Points away { { 2000, 3000 }, { 3500, 3000 }, { 3400, 3900 } };
    QTest::newRow("three points far from the origin stay where they are")
        << 3.0 << away << LayoutProblem::None;
    QTest::newRow("three points for four springs") << 4.0 << away << LayoutProblem::CountMismatch;
    QTest::newRow("three points for two springs") << 2.0 << away << LayoutProblem::CountMismatch;
    // Cutting 3.5 down to 3 would make it match the three points, so the count has to be compared
    // before any conversion to a whole number.
    QTest::newRow("three points for three and a half springs")
        << 3.5 << away << LayoutProblem::CountMismatch;
    // With an empty list a NaN count turned carelessly into 0 would seem to match; it must be
    // refused as well.
    QTest::newRow("no points for a count that is not a number")
        << notANumber << Points {} << LayoutProblem::CountMismatch;
}

void SupportLoadsTest::aCustomLayoutIsKeptAsGiven()
{
    QFETCH(double, N);
    QFETCH(Points, points);
    QFETCH(LayoutProblem, problem);

    const SupportLayout layout = customLayout(N, spanOf(points));
    QCOMPARE(layout.problem, problem);
    // Holds for accepted and refused layouts alike, so it is checked before the two cases part.
    QVERIFY(!layout.rectangular);
    if (problem != LayoutProblem::None) {
        QVERIFY(layout.points.empty());
        return;
    }
    QCOMPARE(layout.points.size(), std::size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        QCOMPARE(layout.points[std::size_t(i)].x, points[i].x);
        QCOMPARE(layout.points[std::size_t(i)].y, points[i].y);
    }
}

void SupportLoadsTest::theCombinedCentreOfGravity_data()
{
    QTest::addColumn<double>("W1");
    QTest::addColumn<SupportPoint>("pump");
    QTest::addColumn<double>("W2");
    QTest::addColumn<SupportPoint>("base");
    QTest::addColumn<double>("W0");
    QTest::addColumn<SupportPoint>("centre");

    // The moment about the origin is 1680 × 150 = 252000 kg·mm and the base adds none, so the
    // centre lies at 252000 ÷ 3323, about 75.8 mm.
    QTest::newRow("a pump 150 mm off centre on a base centred at the origin")
        << 1680.0 << SupportPoint { 150, 0 } << 1643.0 << SupportPoint { 0, 0 } << 3323.0
        << SupportPoint { 252000.0 / 3323.0, 0 };
    // In x, (1000 × 200 - 3000 × 40) ÷ 4000 = 20; in y, (1000 × 100 + 3000 × 20) ÷ 4000 = 40. The
    // negative coordinate checks that moments are added with their signs.
    QTest::newRow("pump and base both off centre, on both axes")
        << 1000.0 << SupportPoint { 200, 100 } << 3000.0 << SupportPoint { -40, 20 } << 4000.0
        << SupportPoint { 20, 40 };
    QTest::newRow("a base with no weight leaves the pump's centre")
        << 800.0 << SupportPoint { -120, 35 } << 0.0 << SupportPoint { 0, 0 } << 800.0
        << SupportPoint { -120, 35 };
    QTest::newRow("no weight at all has no centre")
        << 0.0 << SupportPoint { 100, 0 } << 0.0 << SupportPoint { 0, 0 } << 0.0
        << SupportPoint { notANumber, notANumber };
}

void SupportLoadsTest::theCombinedCentreOfGravity()
{
    QFETCH(double, W1);
    QFETCH(SupportPoint, pump);
    QFETCH(double, W2);
    QFETCH(SupportPoint, base);
    QFETCH(double, W0);
    QFETCH(SupportPoint, centre);

    const CentreOfGravity combined
        = combinedCentreOfGravity({ W1, pump.x, pump.y }, { W2, base.x, base.y });
    QCOMPARE(combined.W, W0);
    // No weight gives no centre, and the NaN has to carry through to the loads. The status
    // expected there is NotFinite although the weight is also zero, so supportLoads must look at
    // finiteness before it looks at the sign of the weight.
    if (std::isnan(centre.x)) {
        QVERIFY(std::isnan(combined.x) && std::isnan(combined.y));
        QCOMPARE(supportLoads(spanOf(corners), combined.W, combined.x, combined.y, 20).status,
            SupportLoadStatus::NotFinite);
        return;
    }
    // The tolerance is relative to the expected coordinate. Where that is 0 the tolerance is 0
    // too, and the result must be exactly zero.
    QVERIFY2(within(combined.x, centre.x, 1e-12 * std::fabs(centre.x)),
        qPrintable(describe(combined.x)));
    QVERIFY2(within(combined.y, centre.y, 1e-12 * std::fabs(centre.y)),
        qPrintable(describe(combined.y)));
}

void SupportLoadsTest::loadsMatchHandResults_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("W0");
    QTest::addColumn<SupportPoint>("gravity");
    QTest::addColumn<SupportLoadStatus>("status");
    QTest::addColumn<Loads>("loads"); // kg
    QTest::addColumn<double>("tolerance"); // kg
    QTest::addColumn<SupportPoint>("stiffness"); // the centre of stiffness
    QTest::addColumn<SupportPoint>("shares"); // ex ÷ extent in x, ey ÷ extent in y
    // This column and the next hold support numbers, which start at 1. Where several supports
    // share the extreme load, the lowest number is expected, which is why the centred rows name
    // support 1 for both.
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("smallest");
    // The largest deflection less the smallest: loads of 600 and 400 kg on 20 kg/mm give 30 - 20 =
    // 10 mm.
    QTest::addColumn<double>("tilt"); // mm, at K = 20 kg/mm

    const SupportLoadStatus valid = SupportLoadStatus::Valid;
    const SupportLoadStatus liftsOff = SupportLoadStatus::LiftsOff;
    const SupportPoint origin { 0, 0 };
    // By hand, on a symmetric rectangle: Pi = W0/N + W0·ex·xi/Σx² + W0·ey·yi/Σy².
    QTest::newRow("a centred load gives each of four corners exactly W0 ÷ 4")
        << corners << 3323.0 << origin << valid << Loads { 830.75, 830.75, 830.75, 830.75 } << 0.0
        << origin << origin << 1 << 1 << 0.0;
    QTest::newRow("a centred load gives each of six supports exactly W0 ÷ 6")
        << six << 3000.0 << origin << valid << Loads { 500, 500, 500, 500, 500, 500 } << 0.0
        << origin << origin << 1 << 1 << 0.0;
    QTest::newRow("a centred load gives each of eight supports exactly W0 ÷ 8")
        << eight << 3000.0 << origin << valid << Loads { 375, 375, 375, 375, 375, 375, 375, 375 }
        << 0.0 << origin << origin << 1 << 1 << 0.0;
    QTest::newRow(
        "a centred load gives each of ten supports on an awkward rectangle exactly W0 ÷ 10")
        << Points { { -500.05, -0.15 }, { -250.025, -0.15 }, { 0, -0.15 }, { 250.025, -0.15 },
               { 500.05, -0.15 }, { -500.05, 0.15 }, { -250.025, 0.15 }, { 0, 0.15 },
               { 250.025, 0.15 }, { 500.05, 0.15 } }
        << 3000.0 << origin << valid << Loads { 300, 300, 300, 300, 300, 300, 300, 300, 300, 300 }
        << 0.0 << origin << origin << 1 << 1 << 0.0;
    QTest::newRow("four corners, the centre of gravity 100 mm along x")
        << corners << 2000.0 << SupportPoint { 100, 0 } << valid << Loads { 400, 600, 400, 600 }
        << 1e-9 << origin << SupportPoint { 0.1, 0 } << 2 << 1 << 10.0;
    // Each corner starts from 2000 ÷ 4 = 500. The offset in x adds 2000 × 100 × 500 ÷ 1000000 =
    // 100 at positive x, and the offset in y adds 2000 × 80 × 400 ÷ 640000 = 100 at negative y.
    // Support 2 gains both and carries 700, support 3 loses both and carries 300.
    QTest::newRow("four corners, the centre of gravity off along both axes")
        << corners << 2000.0 << SupportPoint { 100, -80 } << valid << Loads { 500, 700, 300, 500 }
        << 1e-9 << origin << SupportPoint { 0.1, -0.1 } << 2 << 3 << 20.0;
    QTest::newRow("six supports, the centre of gravity 150 mm along x")
        << six << 3000.0 << SupportPoint { 150, 0 } << valid
        << Loads { 312.5, 500, 687.5, 312.5, 500, 687.5 } << 1e-9 << origin
        << SupportPoint { 0.125, 0 } << 3 << 1 << 18.75;
    // Σx² = 2500000 and Σy² = 1620000, so the offset in x changes the loads by 120 at the ends and
    // 40 at the inner supports, and the offset in y by 50. Support 5 carries 500 + 120 + 50 = 670
    // and support 4 carries 500 - 120 - 50 = 330.
    QTest::newRow("eight supports, the centre of gravity off along both axes")
        << eight << 4000.0 << SupportPoint { -100, 45 } << valid
        << Loads { 570, 490, 410, 330, 670, 590, 510, 430 } << 1e-9 << origin
        << SupportPoint { -100.0 / 1500.0, 0.05 } << 5 << 4 << 17.0;
    // The shares of the offsets are 300 and 250, so support 1 gets 500 - 300 - 250 = -50. The
    // negative load is reported as it is, not cut to zero and spread over the others.
    QTest::newRow("a centre of gravity inside the corners that still lifts one of them off")
        << corners << 2000.0 << SupportPoint { 300, 200 } << liftsOff
        << Loads { -50, 550, 450, 1050 } << 1e-9 << origin << SupportPoint { 0.3, 0.25 } << 4 << 1
        << 55.0;
    // A load of zero already counts as lifting off; Valid needs a load above zero at every
    // support.
    QTest::newRow("a centre of gravity on an edge leaves two corners with nothing")
        << corners << 2000.0 << SupportPoint { 500, 0 } << liftsOff << Loads { 0, 1000, 0, 1000 }
        << 1e-9 << origin << SupportPoint { 0.5, 0 } << 2 << 1 << 50.0;
    // The exact solution of the three equations in fractions.
    QTest::newRow("five supports of an irregular base, in the user's own frame")
        << Points { { 0, 0 }, { 1400, 0 }, { 1400, 700 }, { 300, 1000 }, { -200, 500 } } << 2500.0
        << SupportPoint { 650, 420 } << valid
        << Loads { 224125.0 / 464, 1894625.0 / 3248, 1767625.0 / 3248, 25125.0 / 56,
               1431625.0 / 3248 }
        << 1e-9 << SupportPoint { 580, 440 } << SupportPoint { 70.0 / 1600, -20.0 / 1000 } << 2 << 5
        << (1894625.0 / 3248 - 1431625.0 / 3248) / 20;
    // Supports at the same point count separately: each carries 475, and both enter the mean,
    // which gives x = 1200 ÷ 4 = 300 and y = 900 ÷ 4 = 225.
    QTest::newRow("two of four supports at one point still hold the base")
        << Points { { 0, 0 }, { 0, 0 }, { 1200, 0 }, { 0, 900 } } << 1800.0
        << SupportPoint { 300, 200 } << valid << Loads { 475, 475, 450, 400 } << 1e-9
        << SupportPoint { 300, 225 } << SupportPoint { 0, -25.0 / 900 } << 1 << 4 << 3.75;
    // Scaled before the moments are taken: they would underflow to zero, or overflow.
    QTest::newRow("a rectangle of 4e-100 mm stands, its moments not underflowing")
        << Points { { -2e-100, -2e-100 }, { 2e-100, -2e-100 }, { -2e-100, 2e-100 },
               { 2e-100, 2e-100 } }
        << 2000.0 << SupportPoint { 1e-100, 0 } << valid << Loads { 250, 750, 250, 750 } << 1e-9
        << origin << SupportPoint { 0.25, 0 } << 2 << 1 << 25.0;
    // The square of 1e200 would be 1e400, while a double ends near 1.8e308.
    QTest::newRow("supports 2e200 mm apart stand, their moments not overflowing")
        << Points { { -1e200, -1e200 }, { 1e200, -1e200 }, { -1e200, 1e200 }, { 1e200, 1e200 } }
        << 2000.0 << SupportPoint { 0, 5e199 } << valid << Loads { 250, 250, 750, 750 } << 1e-9
        << origin << SupportPoint { 0, 0.25 } << 3 << 1 << 25.0;
    // With three supports the equilibrium equations alone fix the loads. Moments in y give P3 =
    // 3000 × 0.25 ÷ 1 = 750, moments in x give P2 = (3000 × 400 - 750 × 500) ÷ 1000 = 825, and
    // 1425 remains for P1. The looser tolerance allows for the narrow shape, which magnifies
    // rounding.
    QTest::newRow("a triangle only 1 mm wide still stands")
        << Points { { 0, 0 }, { 1000, 0 }, { 500, 1 } } << 3000.0 << SupportPoint { 400, 0.25 }
        << valid << Loads { 1425, 825, 750 } << 1e-6 << SupportPoint { 500, 1.0 / 3 }
        << SupportPoint { -0.1, -1.0 / 12 } << 1 << 3 << 33.75;
}

void SupportLoadsTest::loadsMatchHandResults()
{
    QFETCH(Points, points);
    QFETCH(double, W0);
    QFETCH(SupportPoint, gravity);
    QFETCH(SupportLoadStatus, status);
    QFETCH(Loads, loads);
    QFETCH(double, tolerance);
    QFETCH(SupportPoint, stiffness);
    QFETCH(SupportPoint, shares);
    QFETCH(int, largest);
    QFETCH(int, smallest);
    QFETCH(double, tilt);

    // Must stay at the value that the tilt column was worked out for.
    const double K = 20.0;
    const SupportLoads result = supportLoads(spanOf(points), W0, gravity.x, gravity.y, K);
    QCOMPARE(result.status, status);
    // Loads are available for LiftsOff as well as Valid: the status warns about the result but
    // does not withhold it.
    QVERIFY(result.hasLoads());
    QCOMPARE(result.supports.size(), std::size_t(loads.size()));
    for (qsizetype i = 0; i < loads.size(); ++i) {
        const SupportLoad& support = result.supports[std::size_t(i)];
        QCOMPARE(support.number, int(i) + 1);
        QCOMPARE(support.x, points[i].x);
        QCOMPARE(support.y, points[i].y);
        QVERIFY2(within(support.P, loads[i], tolerance),
            qPrintable(QStringLiteral("support %1 carries %2 kg, expected %3")
                           .arg(i + 1)
                           .arg(describe(support.P), describe(loads[i]))));
        // The deflection is the load divided by K, so an error allowed in the load shrinks by the
        // same factor.
        QVERIFY2(within(support.delta, loads[i] / K, tolerance / K),
            qPrintable(describe(support.delta)));
    }
    // Where the loads are exact, so is the centre of stiffness: a symmetric layout's is 0, not a
    // rounding error that the sheet would print as -5.68e-14 mm.
    const double place = tolerance == 0.0 ? 0.0 : 1e-9;
    QVERIFY2(within(result.centreOfStiffness.x, stiffness.x, place)
            && within(result.centreOfStiffness.y, stiffness.y, place),
        qPrintable(describe(result.centreOfStiffness)));
    // The eccentricity runs from the centre of stiffness to the centre of gravity, so it is
    // positive when the weight sits at the larger coordinate.
    QVERIFY(within(result.ex, gravity.x - stiffness.x, place));
    QVERIFY(within(result.ey, gravity.y - stiffness.y, place));
    // The shares are optional values. A failed QVERIFY leaves the function, so this line keeps the
    // next one from dereferencing an empty one.
    QVERIFY(result.exShare && result.eyShare);
    QVERIFY2(within(*result.exShare, shares.x, 1e-12) && within(*result.eyShare, shares.y, 1e-9),
        qPrintable(describe({ *result.exShare, *result.eyShare })));
    QCOMPARE(result.largestLoad.number, largest);
    QCOMPARE(result.smallestLoad.number, smallest);
    // With one positive K for all supports, deflections rank as the loads do, so the same support
    // numbers are expected, ties included.
    QCOMPARE(result.largestDeflection.number, largest);
    QCOMPARE(result.smallestDeflection.number, smallest);
    QVERIFY(within(result.largestLoad.value, loads[largest - 1], tolerance));
    QVERIFY(within(result.smallestLoad.value, loads[smallest - 1], tolerance));
    QVERIFY2(within(result.tilt, tilt, tolerance), qPrintable(describe(result.tilt)));
}

void SupportLoadsTest::loadsDoNotDependOnTheStiffness_data()
{
    QTest::addColumn<double>("K");
    QTest::addColumn<double>("delta1"); // mm, support 1 under 312.5 kg
    QTest::addColumn<double>("delta3"); // mm, support 3 under 687.5 kg
    QTest::addColumn<double>("tilt"); // mm

    // At 1 kg/mm the deflections equal the loads in number. The other rows divide them by K, as in
    // 312.5 ÷ 0.5 = 625, and the tilt follows as 375 ÷ K.
    QTest::newRow("1 kg/mm") << 1.0 << 312.5 << 687.5 << 375.0;
    QTest::newRow("half a kg/mm") << 0.5 << 625.0 << 1375.0 << 750.0;
    QTest::newRow("20 kg/mm") << 20.0 << 15.625 << 34.375 << 18.75;
    QTest::newRow("250 kg/mm") << 250.0 << 1.25 << 2.75 << 1.5;
}

void SupportLoadsTest::loadsDoNotDependOnTheStiffness()
{
    QFETCH(double, K);
    QFETCH(double, delta1);
    QFETCH(double, delta3);
    QFETCH(double, tilt);

    // The six supports with the centre of gravity 150 mm along x: 312.5, 500 and 687.5 kg a side.
    const SupportLoads stiff = supportLoads(spanOf(six), 3000, 150, 0, 1e4);
    const SupportLoads loads = supportLoads(spanOf(six), 3000, 150, 0, K);
    QCOMPARE(loads.status, SupportLoadStatus::Valid);
    for (std::size_t i = 0; i < loads.supports.size(); ++i)
        QCOMPARE(loads.supports[i].P, stiff.supports[i].P);
    // Scaled to the largest deflection, since the deflections range from about 1 mm to over 1000
    // mm between the rows.
    const double tolerance = 1e-12 * delta3;
    QVERIFY2(within(loads.supports[0].delta, delta1, tolerance),
        qPrintable(describe(loads.supports[0].delta)));
    QVERIFY2(within(loads.supports[2].delta, delta3, tolerance),
        qPrintable(describe(loads.supports[2].delta)));
    QVERIFY(within(loads.largestDeflection.value, delta3, tolerance));
    QVERIFY(within(loads.smallestDeflection.value, delta1, tolerance));
    QVERIFY2(within(loads.tilt, tilt, tolerance), qPrintable(describe(loads.tilt)));
}

void SupportLoadsTest::inputsThatGiveNoLoads_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("W0");
    QTest::addColumn<SupportPoint>("gravity");
    QTest::addColumn<double>("K");
    QTest::addColumn<SupportLoadStatus>("status");

    const SupportPoint origin { 0, 0 };
    const SupportLoadStatus unstable = SupportLoadStatus::Unstable;
    const SupportLoadStatus notFinite = SupportLoadStatus::NotFinite;
    QTest::newRow("four supports on the x axis") << Points { { -600, 0 }, { -200, 0 }, { 200, 0 },
        { 600, 0 } } << 2000.0 << origin << 20.0 << unstable;
    // 1000/3 and 1000/3·√2 rounded to doubles: off the line by the last bit, still on it.
    QTest::newRow("three supports on a slanted line, as rounded coordinates put them") << Points {
        { 0, 0 }, { 333.3333333333333, 471.4045207910317 }, { 1000, 1414.213562373095 }
    } << 2000.0 << SupportPoint { 300, 420 } << 20.0 << unstable;
    // Relative to the first point these are (0, 0), (300, 400) and (600, 800), exactly in line.
    // The distance from the origin must not blur that into a layout that seems to stand.
    QTest::newRow("a line of supports far from the origin")
        << Points { { 1e6, 2e6 }, { 1e6 + 300, 2e6 + 400 }, { 1e6 + 600, 2e6 + 800 } } << 2000.0
        << SupportPoint { 1e6 + 300, 2e6 + 400 } << 20.0 << unstable;
    QTest::newRow("two supports at one point") << Points { { 300, 200 }, { 300, 200 } } << 2000.0
                                               << SupportPoint { 300, 200 } << 20.0 << unstable;
    QTest::newRow("all four supports at one point") << Points { { 0, 0 }, { 0, 0 }, { 0, 0 },
        { 0, 0 } } << 2000.0 << origin << 20.0 << unstable;
    // The weight acts exactly over the support, yet the result is Unstable: the layout alone
    // decides this, not where the load happens to fall.
    QTest::newRow("a single support")
        << Points { { 100, 100 } } << 2000.0 << SupportPoint { 100, 100 } << 20.0 << unstable;
    QTest::newRow("no supports") << Points {} << 2000.0 << origin << 20.0
                                 << SupportLoadStatus::NoSupports;
    QTest::newRow("a weight that is not a number")
        << corners << notANumber << origin << 20.0 << notFinite;
    QTest::newRow("an infinite weight") << corners << infinity << origin << 20.0 << notFinite;
    QTest::newRow("a centre of gravity that is not a number")
        << corners << 2000.0 << SupportPoint { notANumber, 0 } << 20.0 << notFinite;
    QTest::newRow("a centre of gravity at infinity")
        << corners << 2000.0 << SupportPoint { 0, -infinity } << 20.0 << notFinite;
    QTest::newRow("a support at infinity")
        << Points { { -500, -400 }, { infinity, -400 }, { -500, 400 }, { 500, 400 } } << 2000.0
        << origin << 20.0 << notFinite;
    QTest::newRow("a support whose y is not a number")
        << Points { { -500, -400 }, { 500, -400 }, { -500, notANumber }, { 500, 400 } } << 2000.0
        << origin << 20.0 << notFinite;
    // Each input is finite, but the moment 1e10 × 1e305 = 1e315 is beyond a double, and so are the
    // loads it calls for. The results therefore need a finiteness check of their own, besides the
    // one on the inputs.
    QTest::newRow("a centre of gravity so far off that the loads overflow")
        << corners << 1e10 << SupportPoint { 1e305, 0 } << 20.0 << notFinite;
    QTest::newRow("no weight") << corners << 0.0 << origin << 20.0
                               << SupportLoadStatus::WeightNotPositive;
    QTest::newRow("a negative weight")
        << corners << -2000.0 << origin << 20.0 << SupportLoadStatus::WeightNotPositive;
}

void SupportLoadsTest::inputsThatGiveNoLoads()
{
    QFETCH(Points, points);
    QFETCH(double, W0);
    QFETCH(SupportPoint, gravity);
    QFETCH(double, K);
    QFETCH(SupportLoadStatus, status);

    const SupportLoads result = supportLoads(spanOf(points), W0, gravity.x, gravity.y, K);
    QCOMPARE(result.status, status);
    QVERIFY(!result.hasLoads());
    // Every support is still listed, numbered, with nothing computed for it.
    QCOMPARE(result.supports.size(), std::size_t(points.size()));
    for (std::size_t i = 0; i < result.supports.size(); ++i) {
        QCOMPARE(result.supports[i].number, int(i) + 1);
        QCOMPARE(result.supports[i].P, 0.0);
        QCOMPARE(result.supports[i].delta, 0.0);
    }
    // A base that would tip over still has its centre of stiffness, for the plan to show.
    QCOMPARE(result.hasCentres(), status == SupportLoadStatus::Unstable);
    if (result.hasCentres())
        QVERIFY(std::isfinite(result.centreOfStiffness.x)
            && std::isfinite(result.centreOfStiffness.y) && std::isfinite(result.ex)
            && std::isfinite(result.ey));
}

void SupportLoadsTest::loadsWithoutAStiffnessHaveNoDeflections_data()
{
    QTest::addColumn<double>("K");
    QTest::addColumn<SupportLoadStatus>("problem"); // of the deflections

    QTest::newRow("a blank stiffness") << notANumber << SupportLoadStatus::NotFinite;
    QTest::newRow("an infinite stiffness") << infinity << SupportLoadStatus::NotFinite;
    QTest::newRow("springs of no stiffness") << 0.0 << SupportLoadStatus::StiffnessNotPositive;
    QTest::newRow("springs of negative stiffness")
        << -20.0 << SupportLoadStatus::StiffnessNotPositive;
    // The stiffness is positive and finite, so it passes as an input, but 312.5 ÷ 1e-310 is about
    // 3e312 and overflows. The problem is found in the result.
    QTest::newRow("a stiffness so small that the deflections overflow")
        << 1e-310 << SupportLoadStatus::NotFinite;
}

// The loads rest on the layout and the weights alone: whatever K is, they are found, and only the
// deflections are not.
void SupportLoadsTest::loadsWithoutAStiffnessHaveNoDeflections()
{
    QFETCH(double, K);
    const SupportLoads loads = supportLoads(spanOf(six), 3000, 150, 0, K);
    // The status describes the loads only and stays Valid. What went wrong with the deflections is
    // reported apart, in deflectionProblem.
    QCOMPARE(loads.status, SupportLoadStatus::Valid);
    QVERIFY(loads.hasLoads());
    QVERIFY(!loads.hasDeflections());
    QVERIFY(loads.deflectionProblem);
    // QTEST compares with the named column of the current row directly, so no QFETCH is needed for
    // it. The check above makes sure there is a value to dereference.
    QTEST(*loads.deflectionProblem, "problem");
    const Loads expected { 312.5, 500, 687.5, 312.5, 500, 687.5 };
    for (std::size_t i = 0; i < loads.supports.size(); ++i) {
        QVERIFY(within(loads.supports[i].P, expected[qsizetype(i)], 1e-9));
        // Missing deflections are infinite or NaN here, not 0 as when there are no loads at all,
        // so they cannot pass for springs that do not move.
        QVERIFY(!std::isfinite(loads.supports[i].delta));
    }
    QCOMPARE(loads.largestLoad.number, 3);
    QVERIFY(!std::isfinite(loads.largestDeflection.value));
}

void SupportLoadsTest::randomLayoutsAreInEquilibrium()
{
    // Layouts of 3 to 16 supports anywhere in a box from 10 mm to 10 m across, up to 10 m from the
    // origin, with the centre of gravity in the middle of the box, lifting supports off about as
    // often as not. The loads answer the three equations to a few ulp of the sum of their terms'
    // magnitudes, times the layout's slenderness s: a plane evaluated along a slender layout set
    // slantwise in x and y loses that much in any arrangement of the arithmetic, rounding the
    // coordinates having moved the supports across it by as much. And they are the loads of the
    // 3 × 3 system solved another way, to a few ulp of the largest load times s², the condition
    // of the second moments.
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<int> count(3, 16);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> decades(0.0, 1.0);
    int cases = 0;
    int lifted = 0;
    // The residuals in ulp of the sum of their terms' magnitudes, ÷ s; the mismatch against the
    // 3 × 3 solution in ulp of the largest load, ÷ s².
    double worstResidual = 0.0;
    double worstMismatch = 0.0;
    double mostSlender = 0.0;
    for (int round = 0; round < 5000; ++round) {
        const int N = count(random);
        // The random number is used as an exponent, which gives each power of ten the same share
        // of cases: 0 gives 10, 0.5 about 316, and values near 1 approach 10000. Weight and
        // stiffness are drawn in the same way.
        const double size = 10.0 * std::pow(10.0, 3.0 * decades(random));
        const double offset = 1e4 * unit(random);
        Points points;
        // The offset enters x and y with opposite signs, so the layouts sit around (offset,
        // -offset), and the centre of gravity below uses the same two signs.
        for (int i = 0; i < N; ++i)
            points << SupportPoint { offset + size * unit(random), -offset + size * unit(random) };
        const double W0 = 10.0 * std::pow(10.0, 4.0 * decades(random));
        const double xg = offset + 0.5 * size * unit(random);
        const double yg = -offset + 0.5 * size * unit(random);
        const double K = std::pow(10.0, 3.0 * decades(random));
        const SupportLoads result = supportLoads(spanOf(points), W0, xg, yg, K);
        // Random points can fall almost on one line, above all when there are only three. Such a
        // round has no loads to check and is left out; the count after the loop keeps these from
        // becoming many.
        if (result.status == SupportLoadStatus::Unstable)
            continue;
        QVERIFY2(result.hasLoads(), qPrintable(QStringLiteral("round %1").arg(round)));
        ++cases;
        lifted += result.status == SupportLoadStatus::LiftsOff;
        const double slenderness = slendernessOf(points);
        mostSlender = std::max(mostSlender, slenderness);

        // The sums are kept in long double so that, where it is wider than double, the rounding of
        // the check itself stays small beside the errors it measures.
        long double sum = 0, sumX = 0, sumY = 0, scale = 0, scaleX = 0, scaleY = 0, largest = 0;
        for (const SupportLoad& s : result.supports) {
            const long double P = s.P;
            sum += P;
            sumX += P * s.x;
            sumY += P * s.y;
            // Magnitudes are summed because loads of opposite sign cancel. For -50, 550, 450 and
            // 1050 the sum is 2000 but the scale is 2100, and rounding errors follow the scale.
            scale += std::fabs(P);
            scaleX += std::fabs(P * s.x);
            scaleY += std::fabs(P * s.y);
            largest = std::max(largest, std::fabs(P));
        }
        // The total load, then the moments about the origin of the layout's own frame, not about
        // its centre. Each is divided by its own scale, so forces and moments become comparable
        // pure numbers.
        const long double residuals[] = { std::fabs(sum - W0) / scale,
            std::fabs(sumX - static_cast<long double>(W0) * xg) / scaleX,
            std::fabs(sumY - static_cast<long double>(W0) * yg) / scaleY };
        for (const long double residual : residuals)
            worstResidual
                = std::max(worstResidual, static_cast<double>(residual / epsilon) / slenderness);

        const QList<long double> exact = loadsOfTheThreeByThreeSystem(points, W0, xg, yg);
        for (qsizetype i = 0; i < exact.size(); ++i) {
            // Compared with the largest load and not with the support's own, which may be close to
            // zero and would make a tiny error look large.
            const long double mismatch
                = std::fabs(result.supports[std::size_t(i)].P - exact[i]) / largest;
            worstMismatch = std::max(worstMismatch,
                static_cast<double>(mismatch / epsilon) / (slenderness * slenderness));
        }
    }
    // Printed before the checks, so the measured figures appear in the log whether or not the
    // limits hold.
    qInfo("%d layouts that stand, %d of them lifting a support, slenderness s up to %.0f; "
          "worst residual %.2f ulp x s, worst mismatch against the 3 x 3 solution %.2f ulp x s^2",
        cases, lifted, mostSlender, worstResidual, worstMismatch);
    // Guards against a test that passes because it checked little: fewer than 100 of the 5000
    // rounds may be skipped, and layouts with and without lifted supports must each number more
    // than 1000.
    QVERIFY(cases > 4900 && lifted > 1000 && cases - lifted > 1000);
    // Both limits apply to the worst single value over all rounds, after division by s or s², so
    // one bad layout is enough to fail.
    QVERIFY2(worstResidual <= 8.0, qPrintable(describe(worstResidual)));
    QVERIFY2(worstMismatch <= 8.0, qPrintable(describe(worstMismatch)));
}

// Supplies main() with a QCoreApplication, so the test runs without a display. The moc output is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same translation unit.
QTEST_GUILESS_MAIN(SupportLoadsTest)
#include "test_support_loads.moc"
