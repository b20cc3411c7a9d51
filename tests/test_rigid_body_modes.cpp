/*
 * Checks the six modes of a pump and its base on springs against four sources: closed forms for
 * symmetric sets, the sheet's vertical formula, figures of a separate program, and the mass and
 * stiffness matrices themselves. Small functions build the sets of inputs and spring positions,
 * and with() makes altered copies of them for single rows. The data slots pass these sets to their
 * tests, which solve them through modesOf() or build the system first when they need its matrices.
 * The remaining tests cover inputs that give no modes, the motions a mode is named by, and its
 * isolation at a speed.
 */
#include "calc/isolation.h"
#include "modes/mode_isolation.h"
#include "modes/rigid_body_modes.h"
#include "modes/rigid_body_system.h"
#include "supports/support_layout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// These two serve the rows of inputs that must be refused; no expected result holds either of
// them.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

using Points = QList<SupportPoint>;
using Figures = QList<double>;
using Motion = RigidBodyMotion;
using Motions = QList<RigidBodyMotion>;

// A pump set and its base on their springs.
struct RigidSet {
    // The sets below fill this by position, so a change in the order of its fields would shift the
    // figures without an error from the compiler, as they are all plain numbers.
    RigidBodyInputs inputs;
    Points springs;
};

// The span only views the list, so the list must outlive it. The callers pass the springs of a set
// they hold by reference or as a local variable. The cast is needed because a QList counts with a
// signed size and braces do not allow narrowing.
std::span<const SupportPoint> spanOf(const Points& points)
{
    return { points.constData(), static_cast<std::size_t>(points.size()) };
}

RigidBodyModes modesOf(const RigidSet& set)
{
    return rigidBodyModes(set.inputs, spanOf(set.springs));
}

// Seventeen significant digits tell any two doubles apart, so a failure at a tolerance of 1e-13
// does not print two figures that look the same.
QString describe(double value)
{
    return QString::number(value, 'g', 17);
}

// The margin scales with the expected value, so an expected 0 leaves no room at all and needs an
// absolute bound instead. A NaN makes the comparison false and so fails.
bool nearlyEqual(double actual, double expected, double relative)
{
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// The points are copied into a QList because the layout is a local variable and ends with this
// function.
Points rectangle(double N, double Lx, double Ly)
{
    const SupportLayout layout = rectangularLayout(N, Lx, Ly);
    return Points(layout.points.begin(), layout.points.end());
}

// Takes the points by value, so the caller's list stays as it was. It moves only the springs; a
// set that is to stay balanced needs its pump and base moved by the same amounts.
Points shifted(Points points, double dx, double dy)
{
    for (SupportPoint& p : points)
        p = { p.x + dx, p.y + dy };
    return points;
}

// The symmetric sets: pump and base centred on one vertical line over the centre of the springs,
// whose layout is symmetric about x and about y, so that G stands h = zg above the centre of
// stiffness and the closed forms hold.
RigidSet fourCornersUnderASlab()
{
    // W1 W2 as the window's initial inputs, K = 20 kg/mm: the vertical mode is the sheet's fo.
    return { { 1680, 0, 0, 600, 1400, 600, 800, 1643, 0, 0, 100, 2000, 1000, 200, 20, 0.8 },
        rectangle(4, 1800, 900) };
}

// G follows from the weights and heights: (800·200 − 2000·300) / 2800 = −157.14 mm.
RigidSet sixSpringsUnderABaseInSideBrackets()
{
    // The base's centre 300 mm below the springs' top plane, and G 157 mm below it.
    return { { 800, 0, 0, 200, 900, 500, 600, 2000, 0, 0, -300, 2400, 1200, 250, 15, 0.6 },
        rectangle(6, 2200, 1000) };
}

// The heights are chosen to cancel: 1000·300 − 2000·150 = 0, so G lies in the plane of the springs
// and the term that couples sway with rocking vanishes.
RigidSet centreOfGravityInTheSpringPlane()
{
    return { { 1000, 0, 0, 300, 1000, 600, 600, 2000, 0, 0, -150, 1800, 1000, 300, 18, 1.5 },
        rectangle(4, 1600, 800) };
}

// G is at (3000·650 + 4500·150) / 7500 = 350 mm. The last figure, the stiffness ratio, is above 1
// only here and in the set with G in the spring plane.
RigidSet eightSpringsStiffSideways()
{
    return { { 3000, 0, 0, 650, 2000, 800, 1000, 4500, 0, 0, 150, 3000, 1200, 300, 30, 2 },
        rectangle(8, 2700, 1000) };
}

// The same as fourCornersUnderASlab, moved 300 mm along x and −200 mm along y, springs and all.
RigidSet fourCornersAwayFromTheOrigin()
{
    // The pump, the base and the springs all get the same shift. If one were left behind, G would
    // no longer stand over the centre of the springs and the closed forms would not apply.
    return { { 1680, 300, -200, 600, 1400, 600, 800, 1643, 300, -200, 100, 2000, 1000, 200, 20,
                 0.8 },
        shifted(rectangle(4, 1800, 900), 300, -200) };
}

// Eccentric sets, where every mode couples; their figures are from tests/rigid_body_reference.cpp.
RigidSet pumpOffTheCentreOfSixSprings()
{
    // G is at x = (1680·250 + 1643·30) / 3323 = 141 mm and y = (−1680·120 + 1643·20) / 3323 = −51
    // mm, while the springs are centred on the origin.
    return { { 1680, 250, -120, 650, 1500, 700, 900, 1643, 30, 20, 100, 2200, 1100, 200, 20, 0.8 },
        rectangle(6, 2000, 900) };
}

RigidSet fiveScatteredSpringsUnderABaseInSideBrackets()
{
    // The springs' centre is at (−12, 58) mm and G at about (−15, 0.5) mm, so the offset is nearly
    // all along y. G is 28 mm above the springs although the base's centre is below them.
    return { { 950, -180, 90, 420, 1100, 500, 650, 2100, 60, -40, -150, 1800, 1000, 300, 14.5,
                 1.3 },
        { { -820, -430 }, { 760, -470 }, { 900, 380 }, { -30, 510 }, { -870, 300 } } };
}

RigidSet threeSpringsInATriangle()
{
    // The springs' centre is at (0, −117) mm and G at (40, 20) mm, so the set is off centre both
    // ways with the fewest springs that are accepted.
    return { { 600, 100, 50, 500, 800, 500, 600, 900, 0, 0, 75, 1400, 1000, 150, 12, 0.5 },
        { { -600, -400 }, { 600, -400 }, { 0, 450 } } };
}

// The set is passed by value and changed as a copy, so one row's change cannot reach another row.
// The callable gets the copy by reference and its return value is not used.
template <typename Change> RigidSet with(RigidSet set, Change change)
{
    change(set);
    return set;
}

} // namespace

// Test columns pass their values through QVariant, which needs these types registered. The macro
// has to stand outside any namespace, hence its place after the unnamed one. Lists of a registered
// type need no line of their own.
Q_DECLARE_METATYPE(RigidSet)
Q_DECLARE_METATYPE(IsolationInputs)
Q_DECLARE_METATYPE(RigidBodyStatus)
Q_DECLARE_METATYPE(RigidBodyMotion)

class RigidBodyModesTest : public QObject {
    Q_OBJECT

private slots:
    void symmetricSetsMatchTheClosedForms_data();
    void symmetricSetsMatchTheClosedForms();
    void theVerticalModeIsTheSheetsNaturalFrequency_data();
    void theVerticalModeIsTheSheetsNaturalFrequency();
    void eccentricSetsMatchAnIndependentSolution_data();
    void eccentricSetsMatchAnIndependentSolution();
    void theModesSolveTheirEigenproblem_data();
    void theModesSolveTheirEigenproblem();
    void inputsThatGiveNoModes_data();
    void inputsThatGiveNoModes();
    void theMotionsThatNameAMode_data();
    void theMotionsThatNameAMode();
    void aModeIsIsolatedByTheVerticalFormula_data();
    void aModeIsIsolatedByTheVerticalFormula();
};

// The closed forms, with h = zg the height of G above the springs and sums over the N springs:
//   vertical      fz  = √(ΣK / m) / 6.28
//   yaw           fθz = √(ΣKh·(xi² + yi²) / Jz) / 6.28
//   sway–rocking  ω²  = ½·[(ωs² + ωθ²) ∓ √((ωs² − ωθ²)² + 4·(ΣKh·h)² / (m·J))], ωs² = ΣKh / m,
//                 x with θy: ωθ² = (ΣK·xi² + ΣKh·h²) / Jy, J = Jy;
//                 y with θx: ωθ² = (ΣK·yi² + ΣKh·h²) / Jx, J = Jx,
// and J of the two blocks by hand, J = Σ W·[(b² + c²) / 12 + dz²]. Evaluated with bc -l at 40
// digits (tests/rigid_body_closed_forms.bc), K as 9800·K N/m, and put here by ascending frequency
// with the motions that make up each mode; the rest of each mode's shares must be nil.
void RigidBodyModesTest::symmetricSetsMatchTheClosedForms_data()
{
    QTest::addColumn<RigidSet>("set");
    // In millimetres, as the inputs are, whereas the moments of inertia in the next column are in
    // kg·m².
    QTest::addColumn<double>("zg");
    QTest::addColumn<Figures>("J"); // Jx, Jy, Jz, kg·m²
    QTest::addColumn<Figures>("frequencies");
    QTest::addColumn<QList<Motions>>("motions");

    // Swaying along one axis goes with rocking about the other, because the springs push below or
    // above G: x pairs with θy and y with θx.
    const Motions swayX { Motion::X, Motion::RotationY };
    const Motions swayY { Motion::Y, Motion::RotationX };
    const Motions vertical { Motion::Z };
    const Motions yaw { Motion::RotationZ };
    // G is at (1680·600 + 1643·100) / 3323 = 352.78 mm. The vertical mode is third: ΣK = 4·20·9800
    // = 784000 N/m, and √(784000 / 3323) / 6.28 = 2.4459 Hz.
    QTest::newRow("four corners under a slab, the pump on top")
        << fourCornersUnderASlab() << 352.78362925067709900
        << Figures { 490.05508476276457017, 1124.8050847627645702, 1009.3833333333333333 }
        << Figures { 1.6587753138268579490, 2.0207782389668541989, 2.4458691369823131143,
               3.7798894518169066791, 3.9940438838338818716, 4.0960176140307382804 }
        << QList<Motions> { swayY, swayX, vertical, swayY, yaw, swayX };
    // The expected figures are those of the row above, digit for digit. Moments taken about the
    // origin would add the shift of 300 and −200 mm and change them.
    QTest::newRow("the same set away from the origin: the matrices are about G")
        << fourCornersAwayFromTheOrigin() << 352.78362925067709900
        << Figures { 490.05508476276457017, 1124.8050847627645702, 1009.3833333333333333 }
        << Figures { 1.6587753138268579490, 2.0207782389668541989, 2.4458691369823131143,
               3.7798894518169066791, 3.9940438838338818716, 4.0960176140307382804 }
        << QList<Motions> { swayY, swayX, vertical, swayY, yaw, swayX };
    QTest::newRow("six springs under a base in side brackets, G below the springs")
        << sixSpringsUnderABaseInSideBrackets() << -157.14285714285714286
        << Figures { 433.94047619047619048, 1191.2738095238095238, 1270.6666666666666667 }
        << Figures { 2.0968374747888970290, 2.1606311319189001466, 2.8261527626272051159,
               3.3404383359597237148, 3.7474518477104831885, 3.9428162380480606867 }
        << QList<Motions> { swayY, swayX, vertical, yaw, swayY, swayX };
    // With G in the spring plane, sway and rocking come apart, and the two sways have one
    // frequency: any mix of x and y is a mode of it.
    QTest::newRow("G in the spring plane: sway and rocking apart")
        << centreOfGravityInTheSpringPlane() << 0.0
        << Figures { 376.66666666666666667, 803.33333333333333333, 820.0 }
        << Figures { 2.4420750971567915887, 2.7567732072663536536, 2.9909189507958970462,
               2.9909189507958970462, 3.7753892544048002986, 5.1168576971962181236 }
        << QList<Motions> { vertical, { Motion::RotationX }, { Motion::X, Motion::Y },
               { Motion::X, Motion::Y }, { Motion::RotationY }, yaw };
    // Uncoupled, the vertical mode is √(8·30·9800 / 7500) / 6.28 = 2.82 Hz and both sways √2 times
    // that, 3.99 Hz. Rocking pushes each sway apart into one mode below and one above, which is
    // how two of them come to lie on either side of the vertical one.
    QTest::newRow("eight springs on a long base, twice as stiff sideways")
        << eightSpringsStiffSideways() << 350.0 << Figures { 1433.75, 5108.75, 5075.0 }
        << Figures { 2.3026159791345000523, 2.8198654294495102324, 2.9188230471649766074,
               4.6971542242316744706, 5.4471794517964371030, 5.5848841762146936042 }
        << QList<Motions> { swayY, vertical, swayX, swayX, yaw, swayY };
}

void RigidBodyModesTest::symmetricSetsMatchTheClosedForms()
{
    QFETCH(RigidSet, set);
    QFETCH(double, zg);
    QFETCH(Figures, J);
    QFETCH(Figures, frequencies);
    QFETCH(QList<Motions>, motions);

    const RigidBodyModes result = modesOf(set);
    QCOMPARE(result.status, RigidBodyStatus::Valid);
    // Checked before the inertia is dereferenced on the next line; a failed QVERIFY returns from
    // the test.
    QVERIFY(result.inertia.has_value());
    const RigidBodyInertia& inertia = *result.inertia;
    // Compared to the bit, since the sum of two doubles has a single rounded result and leaves no
    // reason for a difference.
    QVERIFY(inertia.m == set.inputs.W1 + set.inputs.W2);
    // An absolute bound, because the set with G in the spring plane expects exactly 0, for which a
    // relative one would allow nothing.
    QVERIFY2(std::fabs(inertia.zg - zg) <= 1e-12, qUtf8Printable(describe(inertia.zg)));
    const double got[] = { inertia.Jx, inertia.Jy, inertia.Jz };
    for (int i = 0; i < 3; ++i)
        QVERIFY2(nearlyEqual(got[i], J[i], 1e-13),
            qUtf8Printable(QStringLiteral("J%1 is %2, expected %3")
                               .arg(QChar(u"xyz"[i]), describe(got[i]), describe(J[i]))));
    // Exactly zero is asked for: in these sets both blocks stand on one vertical line, so their
    // offsets from G in x and y are nil and each product has a nil factor. The shifted set holds
    // this only if its offsets cancel completely.
    QVERIFY(inertia.Jxy == 0.0 && inertia.Jxz == 0.0 && inertia.Jyz == 0.0);

    for (int i = 0; i < 6; ++i) {
        const RigidBodyMode& mode = result.modes[i];
        QVERIFY2(nearlyEqual(mode.f, frequencies[i], 1e-12),
            qUtf8Printable(QStringLiteral("mode %1 at %2 Hz, expected %3 Hz")
                               .arg(i + 1)
                               .arg(describe(mode.f), describe(frequencies[i]))));
        // Adds up the shares of the motions the row lists and asks for all but 1e-12 of the whole.
        // The split between them is left open, which the two sways of equal frequency need, as
        // either may hold any part of x and y.
        double inside = 0.0;
        for (Motion motion : motions[i])
            inside += mode.share(motion);
        QVERIFY2(inside >= 1.0 - 1e-12,
            qUtf8Printable(QStringLiteral("mode %1 has a share of %2 outside its motions")
                               .arg(i + 1)
                               .arg(describe(1.0 - inside))));
    }
}

// A set whose centre of gravity is over the centre of its springs bounces at the sheet's fo, and
// its vertical mode's λ, η and T at the pump's speed are the sheet's.
void RigidBodyModesTest::theVerticalModeIsTheSheetsNaturalFrequency_data()
{
    QTest::addColumn<RigidSet>("set");
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("n");

    QTest::newRow("the window's initial inputs on four corners")
        << fourCornersUnderASlab() << 0.04 << 1450.0;
    QTest::newRow("six springs at a low speed")
        << sixSpringsUnderABaseInSideBrackets() << 0.05 << 600.0;
    QTest::newRow("a layout away from the origin, no damping")
        << fourCornersAwayFromTheOrigin() << 0.0 << 2900.0;
    // The pump 200 mm along one way, the base the other, so that G is still over the centre.
    QTest::newRow("pump and base off centre, balanced about it") << with(
        fourCornersUnderASlab(), [](RigidSet& s) {
            // Equal weights at 200 and −200 mm put G back at x = 0. With the base at its usual
            // 1643, G would be off by 200·37 / 3323 = 2.2 mm and the vertical mode would no longer
            // be alone.
            s.inputs.W2 = 1680;
            s.inputs.x1 = 200;
            s.inputs.x2 = -200;
        }) << 0.04 << 980.0;
}

void RigidBodyModesTest::theVerticalModeIsTheSheetsNaturalFrequency()
{
    QFETCH(RigidSet, set);
    QFETCH(double, D);
    QFETCH(double, n);

    // The number of springs comes from the layout, so the sheet's stiffness and the system's
    // cannot be based on different counts.
    const double N = static_cast<double>(set.springs.size());
    const IsolationResults sheet
        = computeIsolation({ set.inputs.W1, set.inputs.W2, N, set.inputs.K, D, n });
    const RigidBodyModes result = modesOf(set);
    QCOMPARE(result.status, RigidBodyStatus::Valid);
    // Found by its share and not by its place, as the vertical mode is third in one set and second
    // in another. It points into the result, which must stay alive while it is used; a null
    // pointer stops the test before the first use.
    const RigidBodyMode* vertical = nullptr;
    for (const RigidBodyMode& mode : result.modes)
        if (mode.share(Motion::Z) > 1.0 - 1e-12)
            vertical = &mode;
    QVERIFY2(vertical, "no mode is vertical alone");
    QVERIFY2(nearlyEqual(vertical->f, sheet.fo, 1e-13),
        qUtf8Printable(
            QStringLiteral("f = %1, fo = %2").arg(describe(vertical->f), describe(sheet.fo))));
    // The two are compared as text with three decimals as well: figures that differ in the last
    // bits could still round to different digits.
    QCOMPARE(QString::number(vertical->f, 'f', 3), QString::number(sheet.fo, 'f', 3));
    // The speed comes before the damping here, while the inputs of computeIsolation() above take
    // them the other way round. Both are doubles, so a swap would compile.
    const ModeIsolation isolated = modeIsolation(*vertical, n, D);
    QVERIFY2(nearlyEqual(isolated.lambda, sheet.lambda, 1e-13),
        qUtf8Printable(describe(isolated.lambda)));
    QVERIFY2(nearlyEqual(isolated.eta, sheet.eta, 1e-12), qUtf8Printable(describe(isolated.eta)));
    QVERIFY2(nearlyEqual(isolated.T, sheet.T, 1e-12), qUtf8Printable(describe(isolated.T)));
}

// The figures of tests/rigid_body_reference.cpp (built as orvelan_rigid_body_reference), which
// finds each block's inertia from point masses at Gauss points, the stiffness from second
// differences of the springs' energy, and the modes as the eigenvectors of the non-symmetric
// M⁻¹·K, in long double; frequencies to 15 digits and shares to 12 decimals as it prints them.
void RigidBodyModesTest::eccentricSetsMatchAnIndependentSolution_data()
{
    QTest::addColumn<RigidSet>("set");
    QTest::addColumn<Figures>("frequencies");
    // The order is also the order of the indices in a mode's shares, which the test compares one
    // by one.
    QTest::addColumn<QList<Figures>>("shares"); // x, y, z, θx, θy, θz of each mode

    // The lowest mode is still mainly a sway along y, 76 %, with 22 % of rocking about x, as in
    // the symmetric sets. Being off centre adds small shares of the other four motions, and these
    // are what the row is for.
    QTest::newRow("a pump 250 mm along and 120 mm across off the centre of six springs")
        << pumpOffTheCentreOfSixSprings()
        << Figures { 1.91127133340836, 2.34230395053776, 2.9568195038456, 4.11545201921563,
               4.34156595469112, 4.37467129800736 }
        << QList<Figures> {
               { 0.000000253741, 0.762901068541, 0.009474159065, 0.222231058434, 0.000113058404,
                   0.005280401814 },
               { 0.826128609361, 0.000752810302, 0.041509811592, 0.000030253055, 0.129143493473,
                   0.002435022217 },
               { 0.065508177615, 0.015727452858, 0.908701562145, 0.001138428704, 0.008832449217,
                   0.000091929461 },
               { 0.008656845336, 0.000644715092, 0.002305139969, 0.045542991662, 0.006439234136,
                   0.936411073805 },
               { 0.001336534530, 0.226665008054, 0.013140446648, 0.733346517580, 0.013664419325,
                   0.011847073863 },
               { 0.096807495710, 0.004796160852, 0.024728767065, 0.029126188885, 0.822521848817,
                   0.022019538672 },
           };
    // The lowest mode is a bounce with 27 % of rocking about x, because the springs' centre lies
    // about 58 mm to one side of G along y.
    QTest::newRow("five springs scattered under a base in side brackets")
        << fiveScatteredSpringsUnderABaseInSideBrackets()
        << Figures { 2.3169258062595, 2.64899239059951, 2.75466187072791, 2.83168096082039,
               3.2631340746249, 4.47534257357774 }
        << QList<Figures> {
               { 0.000304822778, 0.015101044178, 0.707402485456, 0.274223223165, 0.002178609860,
                   0.000789814563 },
               { 0.018806252027, 0.285823178177, 0.255325801151, 0.423303917428, 0.013341292176,
                   0.003399559041 },
               { 0.935756999403, 0.047444547754, 0.000522020326, 0.001661479832, 0.011120646261,
                   0.003494306423 },
               { 0.030064983110, 0.659261364541, 0.043119995833, 0.258512589255, 0.008085083997,
                   0.000955983263 },
               { 0.009221013348, 0.000830640066, 0.001130135820, 0.022827831057, 0.955513551530,
                   0.010476828180 },
               { 0.004542637250, 0.000040240797, 0.000180759140, 0.045947812108, 0.018108564392,
                   0.931179986314 },
           };
    QTest::newRow("three springs in a triangle, the fewest that hold")
        << threeSpringsInATriangle()
        << Figures { 1.51251670452808, 1.5455091870664, 2.27370672697721, 2.64581437732865,
               3.1041920022518, 3.51162588700229 }
        << QList<Figures> {
               { 0.105474017744, 0.777133734914, 0.027454210920, 0.072989828308, 0.004783891453,
                   0.012164316661 },
               { 0.804375478885, 0.100188443444, 0.011491112262, 0.011306244556, 0.051417653558,
                   0.021221067294 },
               { 0.003585157948, 0.077777416172, 0.830344492988, 0.077871288953, 0.009134510581,
                   0.001287133358 },
               { 0.015098147467, 0.003060025032, 0.007006490874, 0.000458978957, 0.059784328186,
                   0.914592029484 },
               { 0.071336572857, 0.003437255718, 0.001561012802, 0.025314757847, 0.869133479014,
                   0.029216921762 },
               { 0.001138503208, 0.041391540242, 0.122109480304, 0.808389687624, 0.014505823071,
                   0.012464965550 },
           };
}

void RigidBodyModesTest::eccentricSetsMatchAnIndependentSolution()
{
    QFETCH(RigidSet, set);
    QFETCH(Figures, frequencies);
    QFETCH(QList<Figures>, shares);

    const RigidBodyModes result = modesOf(set);
    QCOMPARE(result.status, RigidBodyStatus::Valid);
    // Differences are collected and reported together, so one run shows whether a single figure is
    // off or a whole mode.
    QStringList differences;
    for (int i = 0; i < 6; ++i) {
        const RigidBodyMode& mode = result.modes[i];
        // The expected frequencies have up to 14 decimals, so their own rounding is below 1e-14 of
        // the value and stays well inside this tolerance.
        if (!nearlyEqual(mode.f, frequencies[i], 1e-13))
            differences << QStringLiteral("mode %1 at %2 Hz, expected %3 Hz")
                               .arg(i + 1)
                               .arg(describe(mode.f), describe(frequencies[i]));
        // Shares are compared by absolute difference. They are given to 12 decimals, so one as
        // small as 0.000000253741 has only six digits, and a relative tolerance as tight as the
        // frequencies' would fail on its rounding alone.
        for (int j = 0; j < 6; ++j)
            if (std::fabs(mode.shares[j] - shares[i][j]) > 1e-11)
                differences << QStringLiteral("mode %1's share %2 is %3, expected %4")
                                   .arg(i + 1)
                                   .arg(j)
                                   .arg(describe(mode.shares[j]), describe(shares[i][j]));
    }
    QVERIFY2(differences.isEmpty(), qUtf8Printable(differences.join(u"; ")));
}

// What any solution of K·φ = ω²·M·φ satisfies, checked against the matrices themselves: the
// eigenvalues sum to the trace of M⁻¹·K (M⁻¹ by the 3 × 3 adjugate of the inertia tensor, here),
// each mode solves K·φ = ω²·M·φ, the modes are orthogonal in M and normalised to φᵀ·M·φ = 1, the
// frequencies ascend, and each mode's shares are ≥ 0 and sum to 1.
void RigidBodyModesTest::theModesSolveTheirEigenproblem_data()
{
    QTest::addColumn<RigidSet>("set");

    QTest::newRow("four corners under a slab") << fourCornersUnderASlab();
    QTest::newRow("six springs under a base in side brackets")
        << sixSpringsUnderABaseInSideBrackets();
    QTest::newRow("G in the spring plane, two sways of one frequency")
        << centreOfGravityInTheSpringPlane();
    QTest::newRow("eight springs stiff sideways") << eightSpringsStiffSideways();
    QTest::newRow("a pump off the centre of six springs") << pumpOffTheCentreOfSixSprings();
    QTest::newRow("five scattered springs") << fiveScatteredSpringsUnderABaseInSideBrackets();
    QTest::newRow("three springs in a triangle") << threeSpringsInATriangle();
    // A base of no weight is accepted, while a pump of no weight is refused in
    // inputsThatGiveNoModes_data(). Its sides stay as they are, since they must be positive even
    // so.
    QTest::newRow("a pump with no base")
        << with(pumpOffTheCentreOfSixSprings(), [](RigidSet& s) { s.inputs.W2 = 0; });
    QTest::newRow("a set far from the origin, a kilometre away")
        << with(pumpOffTheCentreOfSixSprings(), [](RigidSet& s) {
               // The pump, the base and the springs move together, so the modes are those of the
               // set near the origin. Squares taken about the origin would be near 1e12 mm² where
               // those about G are near 1e6, and would lose about six of a double's sixteen
               // digits.
               s.inputs.x1 += 1e6;
               s.inputs.x2 += 1e6;
               s.springs = shifted(s.springs, 1e6, 0);
           });
}

void RigidBodyModesTest::theModesSolveTheirEigenproblem()
{
    QFETCH(RigidSet, set);

    // The system is built here and handed to the overload that takes one, so the modes are checked
    // against the very matrices they were found from.
    const RigidBodySystem system = rigidBodySystem(set.inputs, spanOf(set.springs));
    QCOMPARE(system.status, RigidBodyStatus::Valid);
    const RigidBodyModes result = rigidBodyModes(system);
    QCOMPARE(result.status, RigidBodyStatus::Valid);
    const RigidBodyMatrix& M = system.mass;
    const RigidBodyMatrix& K = system.stiffness;

    // Rows and columns 3 to 5 belong to the rotations, so the lower right block of the mass matrix
    // is the inertia tensor about G.
    long double J[3][3], inverse[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            J[a][b] = M[3 + a][3 + b];
    // Taking the indices in a cycle gives each cofactor its sign without a separate factor of ±1.
    // Storing it at [b][a] transposes it, which makes the adjugate; the division by the
    // determinant is left to the trace below.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            inverse[b][a] = J[(a + 1) % 3][(b + 1) % 3] * J[(a + 2) % 3][(b + 2) % 3]
                - J[(a + 1) % 3][(b + 2) % 3] * J[(a + 2) % 3][(b + 1) % 3];
    // The first row of J times the first column of the adjugate is the determinant.
    const long double det
        = J[0][0] * inverse[0][0] + J[0][1] * inverse[1][0] + J[0][2] * inverse[2][0];
    // The mass matrix is taken about G, so translation and rotation do not mix in it and its
    // inverse falls into two blocks. For translation that is 1/m, hence three stiffnesses over one
    // mass. The cast makes the whole sum run in long double.
    long double trace = (static_cast<long double>(K[0][0]) + K[1][1] + K[2][2]) / M[0][0];
    // The rotational part is the trace of a product of two 3 × 3 matrices, Σ J⁻¹[a][b]·K[b][a], so
    // the indices of K are swapped on purpose.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            trace += inverse[a][b] / det * K[3 + b][3 + a];
    double sum = 0.0;
    for (const RigidBodyMode& mode : result.modes)
        sum += mode.omegaSquared;
    QVERIFY2(nearlyEqual(sum, static_cast<double>(trace), 1e-12),
        qUtf8Printable(QStringLiteral("Σω² = %1, trace(M⁻¹K) = %2")
                           .arg(describe(sum), describe(static_cast<double>(trace)))));

    // Forms uᵀ·A·v, summed in long double so that the check adds as little rounding of its own as
    // it can.
    const auto product = [](const RigidBodyMatrix& A, const std::array<double, 6>& u,
                             const std::array<double, 6>& v) {
        long double total = 0;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                total += static_cast<long double>(u[a]) * A[a][b] * v[b];
        return static_cast<double>(total);
    };
    // The last mode has the largest eigenvalue if the order is right, which the loop below checks.
    // It sets the scale of the residuals, because for a low mode large terms cancel and leave the
    // rounding error of the large ones.
    const double largest = result.modes[5].omegaSquared;
    for (int i = 0; i < 6; ++i) {
        const RigidBodyMode& mode = result.modes[i];
        // Equal frequencies are allowed, as the set with G in the spring plane has two.
        if (i > 0)
            QVERIFY(mode.f >= result.modes[i - 1].f);
        for (int a = 0; a < 6; ++a) {
            long double residual = 0;
            for (int b = 0; b < 6; ++b)
                residual += (K[a][b] - mode.omegaSquared * M[a][b]) * mode.shape[b];
            // With φᵀ·M·φ = 1 an entry of M·φ is at most √M[a][a], so this bound gives each row
            // the size of its own terms, whether it is a force or a moment.
            QVERIFY2(std::fabs(residual) <= 1e-12 * largest * std::sqrt(M[a][a]),
                qUtf8Printable(QStringLiteral("mode %1, row %2: (K − ω²M)φ = %3")
                                   .arg(i + 1)
                                   .arg(a)
                                   .arg(describe(static_cast<double>(residual)))));
        }
        // Each pair is taken, i = j included, which checks the normalisation in the same loop.
        // Modes of equal frequency are not orthogonal of themselves, so for them this tests the
        // choice the solver made.
        for (int j = 0; j < 6; ++j) {
            const double expected = i == j ? 1.0 : 0.0;
            const double got = product(M, mode.shape, result.modes[j].shape);
            QVERIFY2(std::fabs(got - expected) <= 1e-12,
                qUtf8Printable(
                    QStringLiteral("φ%1ᵀMφ%2 = %3").arg(i + 1).arg(j + 1).arg(describe(got))));
        }
        double shares = 0.0;
        for (double share : mode.shares) {
            QVERIFY(share >= 0.0 && share <= 1.0);
            shares += share;
        }
        // The bound is only a few units in the last place of 1, much tighter than the others here,
        // so the shares have to be fractions of their own total.
        QVERIFY2(std::fabs(shares - 1.0) <= 1e-15, qUtf8Printable(describe(shares)));
    }
}

// Inputs that give no modes say why, never a NaN, under the sanitizers too. `inertia` says whether
// m, G and J are still known.
void RigidBodyModesTest::inputsThatGiveNoModes_data()
{
    QTest::addColumn<RigidSet>("set");
    QTest::addColumn<RigidBodyStatus>("status");
    QTest::addColumn<bool>("inertia");

    using S = RigidBodyStatus;
    // A set that does give modes, as its row among the eccentric sets shows. A row that alters it
    // in one respect therefore owes its status to that change alone.
    const RigidSet set = pumpOffTheCentreOfSixSprings();
    // Wraps a change of the inputs alone in one of the whole set, so a row needs to write only the
    // field it spoils; the springs stay as they are.
    const auto inputs
        = [&](auto change) { return with(set, [&](RigidSet& s) { change(s.inputs); }); };
    const auto springs
        = [&](Points points) { return with(set, [&](RigidSet& s) { s.springs = points; }); };
    QTest::newRow("a weight that is not a number")
        << inputs([](RigidBodyInputs& in) { in.W1 = notANumber; }) << S::NotFinite << false;
    QTest::newRow("an infinite height of the centre of gravity")
        << inputs([](RigidBodyInputs& in) { in.z1 = -infinity; }) << S::NotFinite << false;
    QTest::newRow("a base's side that is not a number")
        << inputs([](RigidBodyInputs& in) { in.Bt = notANumber; }) << S::NotFinite << false;
    // Stiffness has no part in the weights or the moments of inertia, so these are still given.
    // The rows with faulty springs expect the same.
    QTest::newRow("a stiffness that is not a number keeps the inertia")
        << inputs([](RigidBodyInputs& in) { in.K = notANumber; }) << S::NotFinite << true;
    QTest::newRow("an infinite stiffness ratio")
        << inputs([](RigidBodyInputs& in) { in.KhOverK = infinity; }) << S::NotFinite << true;
    QTest::newRow("a spring at infinity")
        << springs({ { 0, 0 }, { 1000, 0 }, { 0, infinity } }) << S::NotFinite << true;
    QTest::newRow("no pump") << inputs([](RigidBodyInputs& in) { in.W1 = 0; })
                             << S::WeightNotPositive << false;
    QTest::newRow("a base of negative weight")
        << inputs([](RigidBodyInputs& in) { in.W2 = -1; }) << S::WeightNotPositive << false;
    QTest::newRow("a pump of no length")
        << inputs([](RigidBodyInputs& in) { in.ax = 0; }) << S::SizeNotPositive << false;
    QTest::newRow("a base of negative thickness")
        << inputs([](RigidBodyInputs& in) { in.Bt = -200; }) << S::SizeNotPositive << false;
    QTest::newRow("springs of no stiffness")
        << inputs([](RigidBodyInputs& in) { in.K = 0; }) << S::StiffnessNotPositive << true;
    QTest::newRow("springs of negative stiffness")
        << inputs([](RigidBodyInputs& in) { in.K = -20; }) << S::StiffnessNotPositive << true;
    QTest::newRow("springs with no horizontal stiffness")
        << inputs([](RigidBodyInputs& in) { in.KhOverK = 0; }) << S::HorizontalRatioNotPositive
        << true;
    QTest::newRow("a negative stiffness ratio")
        << inputs([](RigidBodyInputs& in) { in.KhOverK = -1; }) << S::HorizontalRatioNotPositive
        << true;
    QTest::newRow("no springs") << springs({}) << S::TooFewSprings << true;
    QTest::newRow("two springs") << springs({ { -1000, 0 }, { 1000, 0 } }) << S::TooFewSprings
                                 << true;
    QTest::newRow("three springs on a line")
        << springs({ { -1000, -100 }, { 0, 0 }, { 1000, 100 } }) << S::SpringsOnOneLine << true;
    // 0.001 mm across a row 2000 mm long counts as a line, so the test for it has a margin and
    // does not ask for exact alignment.
    QTest::newRow("four springs a micrometre off a line")
        << springs({ { -1000, 0 }, { 0, 0.001 }, { 500, 0 }, { 1000, 0 } }) << S::SpringsOnOneLine
        << true;
    QTest::newRow("every spring at one point")
        << springs({ { 100, 100 }, { 100, 100 }, { 100, 100 } }) << S::SpringsOnOneLine << true;
    // The positions are finite and so pass the check for that, but 1e200 squared is 1e400, beyond
    // a double's limit of about 1.8e308.
    QTest::newRow("springs whose squares overflow")
        << springs({ { -1e200, -1e200 }, { 1e200, -1e200 }, { 0, 1e200 } }) << S::OutOfRange
        << true;
    // Each weight is finite alone; their sum of 2e308 is not.
    QTest::newRow("weights whose sum overflows")
        << inputs([](RigidBodyInputs& in) { in.W1 = in.W2 = 1e308; }) << S::OutOfRange << false;
    QTest::newRow("blocks whose inertia overflows")
        << inputs([](RigidBodyInputs& in) { in.Bx = 1e200; }) << S::OutOfRange << false;
    // 1e305 kg/mm is a finite number, but in N/m it is 1e305·9800 = 9.8e308, which is beyond the
    // range. The inertia was found without it and is kept.
    QTest::newRow("a stiffness that overflows in N/m")
        << inputs([](RigidBodyInputs& in) { in.K = 1e305; }) << S::OutOfRange << true;
    QTest::newRow("a stiffness ratio of 1e-300: the sways are nil beside the rest")
        << inputs([](RigidBodyInputs& in) { in.KhOverK = 1e-300; }) << S::Singular << true;
    QTest::newRow("a stiffness ratio of 1e300: the sways are everything")
        << inputs([](RigidBodyInputs& in) { in.KhOverK = 1e300; }) << S::Singular << true;
    QTest::newRow("blocks of 1e-200 mm on one vertical line have no inertia about it") << with(
        fourCornersUnderASlab(), [](RigidSet& s) {
            // The square of such a side is 1e-400 and becomes 0. This set is used because its pump
            // and base share one vertical line; an offset between them would add inertia about it
            // and hide the case.
            s.inputs.ax = s.inputs.ay = s.inputs.az = 1e-200;
            s.inputs.Bx = s.inputs.By = s.inputs.Bt = 1e-200;
        }) << S::Singular << true;
    QTest::newRow("the smallest weight there is") << inputs([](RigidBodyInputs& in) {
        // About 4.9e-324, which is above 0 and so passes as a weight. Multiplied by the block's
        // small figures in m², all below one half, it rounds to 0, and the moments of inertia
        // vanish.
        in.W1 = std::numeric_limits<double>::denorm_min();
        in.W2 = 0;
    }) << S::Singular << true;
}

void RigidBodyModesTest::inputsThatGiveNoModes()
{
    QFETCH(RigidSet, set);
    QFETCH(RigidBodyStatus, status);
    QFETCH(bool, inertia);

    const RigidBodyModes result = modesOf(set);
    QCOMPARE(result.status, status);
    QCOMPARE(result.inertia.has_value(), inertia);
    // The modes must be left at exactly zero. A NaN would fail here as well, since it equals
    // nothing.
    for (const RigidBodyMode& mode : result.modes)
        QVERIFY(mode.f == 0.0);
    // The system alone is valid when its matrices are built but are singular.
    const RigidBodySystem system = rigidBodySystem(set.inputs, spanOf(set.springs));
    QCOMPARE(system.status, status == RigidBodyStatus::Singular ? RigidBodyStatus::Valid : status);
}

void RigidBodyModesTest::theMotionsThatNameAMode_data()
{
    QTest::addColumn<Figures>("shares");
    QTest::addColumn<Motions>("motions");

    QTest::newRow("a pure bounce") << Figures { 0, 0, 1, 0, 0, 0 } << Motions { Motion::Z };
    QTest::newRow("sway with rocking, the larger first")
        << Figures { 0.35, 0.01, 0.02, 0.0, 0.62, 0.0 } << Motions { Motion::RotationY, Motion::X };
    // The limit itself is included, and the larger share comes first although y follows x in the
    // order of the motions.
    QTest::newRow("exactly 20 % counts")
        << Figures { 0.2, 0.8, 0, 0, 0, 0 } << Motions { Motion::Y, Motion::X };
    // This is the double next below 0.2, so the comparison is made without any tolerance.
    QTest::newRow("just under 20 % does not") << Figures { 0.19999999999999998, 0.80000000000000002,
        0, 0, 0, 0 } << Motions { Motion::Y };
    QTest::newRow("equal shares keep the order of the motions") << Figures { 0, 0, 0.25, 0.25, 0.25,
        0.25 } << Motions { Motion::Z, Motion::RotationX, Motion::RotationY, Motion::RotationZ };
    // The list is never to be empty: the shares add up to 1 and none reaches the limit, so 0.18 is
    // taken alone.
    QTest::newRow("none reaches 20 %: the largest alone names it")
        << Figures { 0.17, 0.17, 0.17, 0.17, 0.18, 0.14 } << Motions { Motion::RotationY };
}

void RigidBodyModesTest::theMotionsThatNameAMode()
{
    QFETCH(Figures, shares);
    QFETCH(Motions, motions);

    // Only the shares are filled in, as the naming is expected to rest on them and not on the
    // frequency or the shape.
    RigidBodyMode mode;
    for (int j = 0; j < 6; ++j)
        mode.shares[j] = shares[j];
    const std::vector<RigidBodyMotion> named = dominantMotions(mode);
    QCOMPARE(Motions(named.begin(), named.end()), motions);
}

// A mode at the sheet's fo gives the sheet's λ, η and T to the bit: the one formula, in its order.
void RigidBodyModesTest::aModeIsIsolatedByTheVerticalFormula_data()
{
    QTest::addColumn<IsolationInputs>("sheet");

    QTest::newRow("the window's initial inputs")
        << IsolationInputs { 1680, 1643, 4, 20, 0.04, 1450 };
    QTest::newRow("near resonance") << IsolationInputs { 1680, 1643, 4, 20, 0.04, 200 };
    QTest::newRow("no damping") << IsolationInputs { 800, 2000, 6, 15, 0, 980 };
    QTest::newRow("a pump at rest") << IsolationInputs { 1680, 1643, 4, 20, 0.04, 0 };
}

void RigidBodyModesTest::aModeIsIsolatedByTheVerticalFormula()
{
    QFETCH(IsolationInputs, sheet);

    const IsolationResults expected = computeIsolation(sheet);
    // A mode with nothing but its frequency set is enough here, so the isolation may not come to
    // depend on the shares or the shape without this test being changed.
    RigidBodyMode mode;
    mode.f = expected.fo;
    const ModeIsolation got = modeIsolation(mode, sheet.n, sheet.D);
    // Exact equality is meant: a formula that is equal on paper but rounds in another order would
    // fail. So would a NaN on either side, which matters for the row of the pump at rest.
    QVERIFY2(got.lambda == expected.lambda, qUtf8Printable(describe(got.lambda)));
    QVERIFY2(got.eta == expected.eta, qUtf8Printable(describe(got.eta)));
    QVERIFY2(got.T == expected.T, qUtf8Printable(describe(got.T)));
}

QTEST_GUILESS_MAIN(RigidBodyModesTest)
#include "test_rigid_body_modes.moc"
