#include "calc/isolation.h"
#include "model/file_cells.h"
#include "model/numbers.h"
#include "sheet/calculation_sheet.h"
#include "sheet/verdict_colours.h"
#include "test_support.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <set>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(Verdict)
Q_DECLARE_METATYPE(CheckLevel)
Q_DECLARE_METATYPE(CheckId)
Q_DECLARE_METATYPE(QuantityId)

namespace {

const SheetCheck* checkFor(const CalculationSheet& sheet, CheckId id)
{
    return findCheck(sheet.checks, id);
}

// A check's name for a failure message: its title as the table words it.
QByteArray nameOf(CheckId id)
{
    return checkTitle(checkRow(id)).toUtf8();
}

} // namespace

class CalculationSheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void checksAtTheirBoundaries_data();
    void checksAtTheirBoundaries();
    void checksReadWhatTheirRowsSay_data();
    void checksReadWhatTheirRowsSay();
    void noLowestSpeedMeansNoLowestSpeedCheck_data();
    void noLowestSpeedMeansNoLowestSpeedCheck();
    void worstVerdictRanksRequirementsFirst_data();
    void worstVerdictRanksRequirementsFirst();
    void stiffnessForATargetReachesIt_data();
    void stiffnessForATargetReachesIt();
    void noStiffnessWhereNoneCanReachTheTarget_data();
    void noStiffnessWhereNoneCanReachTheTarget();
    void resultsReadAsTheCalculationGaveThem_data();
    void resultsReadAsTheCalculationGaveThem();
    void readingPrecision_data();
    void readingPrecision();
    void adviceStaysWithinTheWorkingRange();
    void figuresBeyondTheDoublesSayWhy_data();
    void figuresBeyondTheDoublesSayWhy();
    void aReviewerWouldSendItBack_data();
    void aReviewerWouldSendItBack();
    void theSheetSaysWhatItRestsOn();
    void noVerdictOnDataNobodyEntered_data();
    void noVerdictOnDataNobodyEntered();
    void theBaseOfACustomLayoutStandsOverItsSupports();
    void oneValueReadsAlikeOnThePage_data();
    void oneValueReadsAlikeOnThePage();
    void aFileInOtherUnitsIsShownAsGiven_data();
    void aFileInOtherUnitsIsShownAsGiven();
    void supportsOfALayout_data();
    void supportsOfALayout();
    void adviceKeepsTheHeaviestSupportInItsWorkingRange();
    void everyProblemOfTheSupportsIsWorded();
    void theRigidBodysDataAsGiven_data();
    void theRigidBodysDataAsGiven();
    void theModesAsTheSectionPrintsThem();
    void everyProblemOfTheModesIsWorded();
    void curveSpansTheOperatingPoint_data();
    void curveSpansTheOperatingPoint();
};

void CalculationSheetTest::checksAtTheirBoundaries_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<CheckId>("id");
    QTest::addColumn<CheckLevel>("level");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("reasonHas");

    const auto requirement = CheckLevel::Requirement;
    const auto advice = CheckLevel::Advice;
    const auto holds = Verdict::Holds;
    const auto fails = Verdict::Fails;
    const auto cannot = Verdict::CannotCheck;
    // W = (W1 + W2) / N; 2000 + 2000 on 4 springs is exactly 1000 kg.
    const QStringList exactly1000 { "W1=2000", "W2=2000" };

    QTest::newRow("a load equal to the rated load holds")
        << exactly1000 << CheckId::loadWithinRated << requirement << holds << "100.0 %";
    QTest::newRow("a load just above the rated load fails")
        << (QStringList(exactly1000) << "Wo=999.9") << CheckId::loadWithinRated << requirement
        << fails << "0.1 kg";
    QTest::newRow("a blank rated load cannot be checked and is named")
        << QStringList { "Wo= " } << CheckId::loadWithinRated << requirement << cannot
        << "额定工作荷载 Wo 未填写";
    QTest::newRow("a rated load that is not a number is quoted")
        << QStringList { "Wo=abc" } << CheckId::loadWithinRated << requirement << cannot
        << "不是数字（“abc”）";
    QTest::newRow("zero springs give an infinite load, which cannot be checked")
        << QStringList { "N=0" } << CheckId::loadWithinRated << requirement << cannot << "W 为 ∞";
    QTest::newRow("a blank pump weight is named as the cause of a NaN load")
        << QStringList { "W1=" } << CheckId::loadWithinRated << requirement << cannot
        << "W 为 NaN：水泵工作重量 W1 未填写";
    QTest::newRow("a load equal to the limit load holds")
        << exactly1000 << CheckId::loadWithinLimit << requirement << holds << "0.0 kg";
    QTest::newRow("a load above the limit load fails")
        << (QStringList(exactly1000) << "Ws=990") << CheckId::loadWithinLimit << requirement
        << fails << "10.0 kg";
    QTest::newRow("an infinite limit load cannot be checked")
        << QStringList { "Ws=1e999" } << CheckId::loadWithinLimit << requirement << cannot
        << "Ws 为 ∞";
    // δ = 3323 / 4 / 20 = 41.5375 mm.
    QTest::newRow("a deflection equal to the working range holds")
        << QStringList { "δmax=41.5375" } << CheckId::deflectionWithinRange << requirement << holds
        << "100.0 %";
    QTest::newRow("a deflection just beyond the working range fails and shows both in full")
        << QStringList { "δmax=41.5" } << CheckId::deflectionWithinRange << requirement << fails
        << "0.0375 mm";
    // H − δ = 291 − 41.5375 = 249.4625 mm.
    QTest::newRow("a spring clear of its solid height holds and shows the reserve")
        << QStringList { "Hs=249.4" } << CheckId::notSolid << requirement << holds << "0.1 mm";
    QTest::newRow("a spring pressed beyond its solid height fails, by the gap in full")
        << QStringList { "Hs=249.5" } << CheckId::notSolid << requirement << fails << "0.0375 mm";
    QTest::newRow("without a solid height no verdict on solidity is given")
        << QStringList {} << CheckId::notSolid << CheckLevel::Information << Verdict::NotJudged
        << "未给出压并高度 H_s";
    QTest::newRow("a blank stiffness leaves the height left unknown")
        << QStringList { "K=" } << CheckId::notSolid << CheckLevel::Information
        << Verdict::NotJudged << "刚度 K 未填写";
    QTest::newRow("a solid height that is not a number cannot be checked")
        << QStringList { "Hs=abc" } << CheckId::notSolid << requirement << cannot
        << "减振器压并高度 H_s 不是数字";
    // fo = 2.44587 Hz, so λ = √2 lies between 207 and 208 rpm, λ = 2.5 between 366 and 367.
    QTest::newRow("just above √2 the springs isolate")
        << QStringList { "n=208" } << CheckId::isolates << requirement << holds << "η = 99.13 %";
    QTest::newRow("just below √2 the springs amplify")
        << QStringList { "n=207" } << CheckId::isolates << requirement << fails << "T = -1.03 %";
    QTest::newRow("a pump at rest gives no verdict on isolation")
        << QStringList { "n=0" } << CheckId::isolates << requirement << cannot
        << "n = 0 rpm，应大于 0";
    QTest::newRow("a pump at rest fails the range of its speed")
        << QStringList { "n=0" } << CheckId::nInRange << requirement << fails
        << "n = 0 rpm，应大于 0";
    QTest::newRow("a blank speed cannot be checked")
        << QStringList { "n=" } << CheckId::isolates << requirement << cannot
        << "设备转速 n 未填写";
    QTest::newRow("a frequency ratio just above 2.5 follows the usual practice")
        << QStringList { "n=367" } << CheckId::usualFrequencyRatio << advice << holds << "2.5";
    QTest::newRow("a frequency ratio just below 2.5 is advised against")
        << QStringList { "n=366" } << CheckId::usualFrequencyRatio << advice << fails << "更软";
    QTest::newRow("four springs are in pairs")
        << QStringList {} << CheckId::springsInPairs << advice << holds << "4 只";
    QTest::newRow("three springs are not in pairs")
        << QStringList { "N=3" } << CheckId::springsInPairs << advice << fails << "不是偶数";
    QTest::newRow("two springs are too few")
        << QStringList { "N=2" } << CheckId::springsInPairs << advice << fails << "少于 4 只";
    QTest::newRow("a fractional count is not a count")
        << QStringList { "N=4.5" } << CheckId::springsInPairs << advice << fails << "不是整数";
    QTest::newRow("a fractional count fails the range of a count, as a requirement")
        << QStringList { "N=4.5" } << CheckId::NInRange << requirement << fails
        << "应为不小于 1 的整数";
    QTest::newRow("a spring count that is not a number cannot be checked")
        << QStringList { "N=四" } << CheckId::springsInPairs << advice << cannot
        << "弹簧数量 N 不是数字";
    QTest::newRow("a base as heavy as the pump is heavy enough")
        << QStringList { "W2=1680" } << CheckId::baseHeavyEnough << advice << holds << "1.00 倍";
    QTest::newRow("a base lighter than the pump is advised against")
        << QStringList {} << CheckId::baseHeavyEnough << advice << fails << "0.98 倍";
    QTest::newRow("a lowest speed above √2 still isolates")
        << QStringList { "nmin=208" } << CheckId::isolatesAtLowestSpeed << requirement << holds
        << "< 100 %";
    QTest::newRow("a lowest speed below √2 amplifies")
        << QStringList { "nmin=207" } << CheckId::isolatesAtLowestSpeed << requirement << fails
        << "λmin ≤ √2";
    QTest::newRow("a lowest speed that is not a number cannot be checked")
        << QStringList { "nmin=slow" } << CheckId::isolatesAtLowestSpeed << requirement << cannot
        << "最低转速 nmin 不是数字";
    QTest::newRow("a lowest speed above the speed is a fault of the data")
        << QStringList { "nmin=2900" } << CheckId::lowestSpeedNotAboveSpeed << requirement << fails
        << "最低转速高于设备转速";
    QTest::newRow("a limit load below the rated load is a fault of the spring's data")
        << QStringList { "Ws=900" } << CheckId::ratedNotAboveLimit << requirement << fails
        << "自相矛盾";
    QTest::newRow("spring data with their model belong to it")
        << QStringList {} << CheckId::modelNamed << requirement << holds << "ZT-1000";
    QTest::newRow("spring data without a model are no spring anyone chose")
        << QStringList { "A=" } << CheckId::modelNamed << requirement << fails
        << "已填写弹簧数据 Wo、Ws、δmax、H，但未填写弹簧选型型号";
    // H − H_s ≥ 1.5 δ = 62.30625 mm: what is left to solid, H − δ − H_s, is then 20.77 mm.
    QTest::newRow("half the deflection left to solid holds")
        << QStringList { "Hs=228.6" } << CheckId::travelToSolid << requirement << holds
        << "压缩后至压并尚余 20.9 mm，为 δ 的 50.2 %（应不少于 50 %）";
    QTest::newRow("less than half the deflection left to solid fails, though not solid")
        << QStringList { "Hs=228.8" } << CheckId::travelToSolid << requirement << fails
        << "为 δ 的 49.7 %（应不少于 50 %）";
    QTest::newRow("the travel to solid cites the usual specification")
        << QStringList { "Hs=228.8" } << CheckId::travelToSolid << requirement << fails
        << "压并前另留静变形 50 % 的附加行程";
    QTest::newRow("a free height that is not a number leaves the travel unknown")
        << QStringList { "Hs=200", "H=abc" } << CheckId::travelToSolid << requirement << cannot
        << "减振器空载高度 H 不是数字";
    QTest::newRow("a damping ratio of 0.05 is what the standard asks")
        << QStringList { "D=0.05" } << CheckId::dampingEnough << advice << holds << "不小于 0.05";
    QTest::newRow("a damping ratio below 0.05 is advised against, citing the clause")
        << QStringList { "D=0.049" } << CheckId::dampingEnough << advice << fails
        << "GB 50463-2019 第 4.2.2 条";
    QTest::newRow("a blank damping ratio gives no verdict on it")
        << QStringList { "D=" } << CheckId::dampingEnough << advice << cannot << "阻尼比 D 未填写";
    // 0.9 Wo against W = 1000 kg: Wo = 1112 leaves room, 1111 does not.
    QTest::newRow("a mean load within 90 % of the rated load leaves room for the heaviest support")
        << (QStringList(exactly1000) << "Wo=1112") << CheckId::meanLoadMargin << advice << holds
        << "荷载为额定工作荷载的 89.9 %，不超过 90 %";
    QTest::newRow("a mean load above 90 % of it is advised against without a layout")
        << (QStringList(exactly1000) << "Wo=1111") << CheckId::meanLoadMargin << advice << fails
        << "最重支座可能超出额定工作荷载";
    // λ = 2.5 lies between 366 and 367 rpm: judged at the lowest speed where one is given.
    QTest::newRow("the usual frequency ratio is judged at the lowest speed")
        << QStringList { "nmin=366" } << CheckId::usualFrequencyRatio << advice << fails
        << "λmin 低于常用值 2.5";
    QTest::newRow("and holds there just above it")
        << QStringList { "nmin=367" } << CheckId::usualFrequencyRatio << advice << holds
        << "λmin 不低于常用值 2.5";

    // The window's set on four corners as a rigid body: its highest mode, rocking about y at
    // f6 = 4.09602 Hz, has λ6 = √2 between 347 and 348 rpm and λ6 = 2.5 between 614 and 615.
    const auto rigid = [](const QStringList& more) { return rigidBodyOnFourCorners + more; };
    QTest::newRow("at the speed every mode isolates")
        << rigid({}) << CheckId::modesIsolate << requirement << holds
        << "n = 1450 rpm 时各振型 λi ≥ 5.900 > √2";
    QTest::newRow("just above √2 at the lowest speed the highest mode still isolates")
        << rigid({ "nmin=348" }) << CheckId::modesIsolate << requirement << holds
        << "nmin = 348 rpm 时各振型 λi ≥ 1.416";
    QTest::newRow("just below √2 the rocking mode resonates, named with the speed")
        << rigid({ "nmin=347" }) << CheckId::modesIsolate << requirement << fails
        << "nmin = 347 rpm 时第 6 振型（绕横轴摇摆）λ6 = 1.412 ≤ √2";
    QTest::newRow("while the vertical calculation still isolates at that speed") << rigid(
        { "nmin=347" }) << CheckId::isolatesAtLowestSpeed << requirement << holds << "< 100 %";
    QTest::newRow("just above 2.5 every mode is in the usual range")
        << rigid({ "nmin=615" }) << CheckId::modesInUsualRange << advice << holds << "常用值 2.5";
    QTest::newRow("just below 2.5 the highest mode is advised against")
        << rigid({ "nmin=614" }) << CheckId::modesInUsualRange << advice << fails
        << "第 6 振型（绕横轴摇摆）λ6 = 2.498 < 2.5";
    QTest::newRow("a base of no length fails its range")
        << rigid({ "Bx=0" }) << CheckId::BxInRange << requirement << fails
        << "地台长度 Bx = 0 mm，应大于 0";
    QTest::newRow("and gives no modes to judge")
        << rigid({ "Bx=0" }) << CheckId::modesIsolate << requirement << cannot
        << "地台长度 Bx = 0 mm，应大于 0";
    QTest::newRow("a negative stiffness ratio fails its range")
        << rigid({ "KhK=-1" }) << CheckId::KhOverKInRange << requirement << fails << "应大于 0";
    QTest::newRow("a blank thickness cannot be checked")
        << rigid({ "Bt=" }) << CheckId::BtInRange << requirement << cannot << "地台厚度 Bt 未填写";
    QTest::newRow("and the modes name it as missing")
        << rigid({ "Bt=" }) << CheckId::modesIsolate << requirement << cannot << "缺少 Bt";
}

void CalculationSheetTest::checksAtTheirBoundaries()
{
    QFETCH(QStringList, edits);
    QFETCH(CheckId, id);
    QFETCH(CheckLevel, level);
    QFETCH(Verdict, verdict);
    QFETCH(QString, reasonHas);

    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const SheetCheck* check = checkFor(sheet, id);
    QVERIFY2(check, "no check " + nameOf(id));
    QCOMPARE(check->level, level);
    QCOMPARE(verdictText(check->verdict), verdictText(verdict));
    QVERIFY2(check->reason.contains(reasonHas), qUtf8Printable(check->reason));

    // The verdicts alone, as choosing among many springs builds them, come to the same: the same
    // checks in the same order, this one with the same level and verdict, and its title where it
    // does not hold.
    const SheetVerdicts alone = sheetVerdicts(inputsWith(edits));
    QCOMPARE(alone.checks.size(), sheet.checks.size());
    const SheetCheck& same = alone.checks[check - sheet.checks.constData()];
    QCOMPARE(same.level, level);
    QCOMPARE(verdictText(same.verdict), verdictText(verdict));
    QCOMPARE(same.id, check->id);
    QVERIFY(same.title.isEmpty() && same.condition.isEmpty() && same.reason.isEmpty());
    // A failure between values that round alike is shown in full.
    if (QTest::currentDataTag()
        == QByteArray("a deflection just beyond the working range fails "
                      "and shows both in full"))
        QCOMPARE(check->left + u" / "_s + check->right, u"δ = 41.5375 mm / δmax = 41.5 mm"_s);
}

void CalculationSheetTest::checksReadWhatTheirRowsSay_data()
{
    // A datum that no result rests on, typed as no number: exactly the checks whose rows say they
    // compare it can no longer be judged, the rest judge as before. A selection leans on this to
    // leave out the checks on a column a catalogue lacks.
    QTest::addColumn<QuantityId>("datum");
    QTest::addColumn<QString>("edit");
    QTest::newRow("the rated load") << QuantityId::Wo << u"Wo=abc"_s;
    QTest::newRow("the limit load") << QuantityId::Ws << u"Ws=abc"_s;
    QTest::newRow("the working range") << QuantityId::deltaMax << u"δmax=abc"_s;
    QTest::newRow("the free height") << QuantityId::H << u"H=abc"_s;
    QTest::newRow("the solid height") << QuantityId::Hs << u"Hs=abc"_s;
    QTest::newRow("the design requirement") << QuantityId::Treq << u"Treq=abc"_s;
    QTest::newRow("the horizontal stiffness ratio") << QuantityId::KhOverK << u"KhK=abc"_s;
}

void CalculationSheetTest::checksReadWhatTheirRowsSay()
{
    QFETCH(QuantityId, datum);
    QFETCH(QString, edit);
    // Every check a sheet can have by itself, on the two sheets: a lowest speed, a requirement, a
    // solid height and, on one, a layout whose loads hold and the rigid body's modes on it, with
    // room enough in the spring's ratings.
    const QStringList everything { "nmin=980", "Treq=85", "Hs=200", "Wo=1200", "Ws=1600",
        "δmax=60" };
    const QStringList layout { "Lx=1200", "Ly=800", "x1=100", "y1=0" };
    std::set<CheckId> found;
    for (const QStringList& base : { rigidBodyOnFourCorners + everything + layout, everything }) {
        const CalculationSheet whole = buildSheet(inputsWith(base));
        for (const SheetCheck& check : whole.checks)
            found.insert(check.id);
        // A datum of the rigid body typed into the sheet without one gives it the modes' checks:
        // that sheet is not the one to see it read.
        const SheetInputs editedInputs = inputsWith(QStringList(base) << edit);
        if (hasRigidBodyData(editedInputs) != hasRigidBodyData(inputsWith(base)))
            continue;
        const CalculationSheet edited = buildSheet(editedInputs);
        QCOMPARE(edited.checks.size(), whole.checks.size());
        for (qsizetype i = 0; i < whole.checks.size(); ++i) {
            const SheetCheck& before = whole.checks[i];
            const SheetCheck& after = edited.checks[i];
            QCOMPARE(after.id, before.id);
            if (before.verdict == Verdict::NotJudged)
                continue;
            QVERIFY2(before.verdict == Verdict::Holds || before.verdict == Verdict::Fails,
                "not judged to begin with: " + nameOf(before.id));
            const bool reads = checkRow(before.id).reads.contains(datum);
            QVERIFY2((after.verdict == Verdict::CannotCheck) == reads,
                nameOf(before.id) + (reads ? " still judges" : " no longer judges"));
        }
    }
    for (const CheckRow& row : checkTable)
        QVERIFY2(row.presence == CheckPresence::WhenNoModelQualifies || found.count(row.id) == 1,
            "neither sheet has " + nameOf(row.id));
}

void CalculationSheetTest::noLowestSpeedMeansNoLowestSpeedCheck_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("a fixed-speed pump") << QStringList {};
    QTest::newRow("a blank lowest speed, as a schedule leaves it for a fixed-speed pump")
        << QStringList { "nmin= " };
}

void CalculationSheetTest::noLowestSpeedMeansNoLowestSpeedCheck()
{
    QFETCH(QStringList, edits);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    for (const SheetCheck& check : sheet.checks)
        QVERIFY2(checkRow(check.id).presence != CheckPresence::WithLowestSpeed, nameOf(check.id));
    QVERIFY(!checkFor(sheet, CheckId::isolatesAtLowestSpeed));
    QVERIFY(!sheet.lowestSpeedResults);
    for (const SheetResultLine& line : sheet.resultLines)
        QVERIFY2(!line.symbol.contains(u"min"_s), qUtf8Printable(line.symbol));
}

void CalculationSheetTest::worstVerdictRanksRequirementsFirst_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("worst");
    // The colour it is drawn in: green, amber (a look asked for) or red.
    QTest::addColumn<uint>("rgb");
    QTest::newRow("everything holds") << QStringList { "W2=1700", "D=0.05" } << "满足" << 0x1a6e2eu;
    QTest::newRow("advice not followed: the base lighter than the pump, the damping below 0.05")
        << QStringList {} << "满足要求（有 2 条建议）" << 0xa85c00u;
    QTest::newRow("an uncheckable requirement outranks advice not followed")
        << QStringList { "Wo=" } << "无法校核" << 0xa85c00u;
    QTest::newRow("a failed requirement outranks an uncheckable one")
        << QStringList { "Wo=", "Ws=500" } << "不满足" << 0xc00000u;
}

void CalculationSheetTest::worstVerdictRanksRequirementsFirst()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, worst);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const SheetSummaryLine summary = summaryLineOf(sheet);
    QCOMPARE(worstVerdictText(summary.worst), worst);
    QFETCH(uint, rgb);
    QCOMPARE(uint(conclusionRgb(summary.worst)), rgb);
}

void CalculationSheetTest::stiffnessForATargetReachesIt_data()
{
    // A spring with room enough to deflect, so that its working range bounds no target.
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("the window's inputs") << QStringList { "δmax=1000" };
    QTest::newRow("no damping") << QStringList { "D=0", "δmax=1000" };
    QTest::newRow("heavy damping") << QStringList { "D=0.5", "δmax=1000" };
    QTest::newRow("a slow pump") << QStringList { "n=300", "δmax=1000" };
    QTest::newRow("a fast pump on many springs") << QStringList { "n=2950", "N=10", "δmax=1000" };
    QTest::newRow("a light set") << QStringList { "W1=12.5", "W2=0", "N=4", "δmax=1000" };
    QTest::newRow("a variable-speed pump, at its lowest speed")
        << QStringList { "nmin=600", "δmax=1000" };
    QTest::newRow("a requirement of its own beside the usual two")
        << QStringList { "Treq=85", "δmax=1000" };
}

void CalculationSheetTest::stiffnessForATargetReachesIt()
{
    QFETCH(QStringList, edits);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QCOMPARE(sheet.stiffnessTargets.size(), sheet.requiredT == 90.0 ? 2 : 3);
    // At the governing speed: the lowest where given.
    IsolationInputs inputs = sheet.numbers;
    inputs.n = sheet.governingSpeed;
    auto efficiencyWith = [&](double K) {
        IsolationInputs trial = inputs;
        trial.K = K;
        return computeIsolation(trial);
    };
    for (const StiffnessForTarget& target : sheet.stiffnessTargets) {
        QVERIFY2(target.K, qUtf8Printable(target.headline));
        const IsolationResults reached = efficiencyWith(*target.K);
        QVERIFY2(std::fabs(reached.T - target.targetT) <= 1e-9,
            qPrintable(QString::number(reached.T, 'g', 17)));
        QVERIFY(reached.lambda > std::sqrt(2.0)); // the isolating side, not the resonant one
        QCOMPARE(*target.delta, reached.delta);
        // The printed limits, put back, meet the target; a step beyond them at their printed
        // precision does not.
        QVERIFY(target.limitK && target.limitDelta);
        const auto printed = QRegularExpression(u"K ≤ ([0-9.]+) kg/mm"_s).match(target.headline);
        QVERIFY2(printed.hasMatch(), qUtf8Printable(target.headline));
        const QString kText = printed.captured(1);
        QCOMPARE(textToNumber(kText), *target.limitK);
        const double step = std::pow(10.0, -(kText.size() - kText.indexOf(u'.') - 1));
        QVERIFY(efficiencyWith(*target.limitK).T >= target.targetT);
        QVERIFY(efficiencyWith(*target.limitK + step).T < target.targetT);
        QVERIFY(efficiencyWith(reached.W / *target.limitDelta).T >= target.targetT);
        QVERIFY2(target.detail.contains(u"δ ≥ "_s), qUtf8Printable(target.detail));
    }
    QCOMPARE(sheet.stiffnessTargets[0].targetT, 90.0);
    QCOMPARE(sheet.stiffnessTargets[1].targetT, 95.0);
    QVERIFY(*sheet.stiffnessTargets[1].K < *sheet.stiffnessTargets[0].K); // softer isolates more
    for (const StiffnessForTarget& target : sheet.stiffnessTargets)
        QVERIFY2(
            target.headline.contains(u" = "_s + numberToText(sheet.governingSpeed) + u" rpm"_s),
            qUtf8Printable(target.headline)); // the speed it is found for
}

void CalculationSheetTest::noStiffnessWhereNoneCanReachTheTarget_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("why");
    QTest::newRow("a pump at rest") << QStringList { "n=0" } << "任何刚度都不能隔振";
    QTest::newRow("a blank speed") << QStringList { "n=" } << "设备转速 n 为 NaN";
    QTest::newRow("a damping ratio that is not a number")
        << QStringList { "D=low" } << "阻尼比 D 为 NaN";
    QTest::newRow("zero springs") << QStringList { "N=0" } << "W 为 ∞";
    QTest::newRow("no weight at all") << QStringList { "W1=0", "W2=0" } << "W 为 0";
}

void CalculationSheetTest::noStiffnessWhereNoneCanReachTheTarget()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, why);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    for (const StiffnessForTarget& target : sheet.stiffnessTargets) {
        QVERIFY(!target.K);
        QVERIFY2(target.headline.contains(why), qUtf8Printable(target.headline));
        QVERIFY(target.detail.isEmpty());
    }
}

void CalculationSheetTest::resultsReadAsTheCalculationGaveThem_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("lines"); // "symbol = substituted = value"

    // δ is carried as 41.54 and fo as 2.44587: at their reading precision (41.5, 2.446) the lines
    // below them would give 2.447 and 9.880 by hand.
    QTest::newRow("the window's inputs")
        << QStringList {}
        << QStringList { "W0 = 1680 + 1643 = 3323.0", "W = 3323.0 / 4 = 830.8",
               "δ = 3323.0 / 4 / 20 = 41.5", "f = 1450 / 60 = 24.167",
               "fo = (9800 / 41.54)^0.5 / 6.28 = 2.446", "λ = 1450 / 60 / 2.44587 = 9.881",
               "η = ((4 × 0.04² × 9.881² + 1) / ((1 − 9.881²)² + 4 × 0.04² × 9.881²))^0.5 × 100 "
               "= 1.32",
               "T = (1 − 1.32 / 100) × 100 = 98.68" };
    QTest::newRow("zero springs divide by zero, as the window shows it")
        << QStringList { "N=0" }
        << QStringList { "W0 = 1680 + 1643 = 3323.0", "W = 3323.0 / 0 = ∞",
               "δ = 3323.0 / 0 / 20 = ∞", "f = 1450 / 60 = 24.167",
               "fo = (9800 / ∞)^0.5 / 6.28 = 0.000", "λ = 1450 / 60 / 0.000 = ∞",
               "η = ((4 × 0.04² × ∞² + 1) / ((1 − ∞²)² + 4 × 0.04² × ∞²))^0.5 × 100 = NaN",
               "T = (1 − NaN / 100) × 100 = NaN" };
    QTest::newRow("a negative base weight is bracketed where it is put in")
        << QStringList { "W2=-680" }
        << QStringList { "W0 = 1680 + (-680) = 1000.0", "W = 1000.0 / 4 = 250.0",
               "δ = 1000.0 / 4 / 20 = 12.5", "f = 1450 / 60 = 24.167",
               "fo = (9800 / 12.5)^0.5 / 6.28 = 4.459", "λ = 1450 / 60 / 4.459 = 5.420",
               "η = ((4 × 0.04² × 5.420² + 1) / ((1 − 5.420²)² + 4 × 0.04² × 5.420²))^0.5 × 100 "
               "= 3.84",
               "T = (1 − 3.84 / 100) × 100 = 96.16" };
}

void CalculationSheetTest::resultsReadAsTheCalculationGaveThem()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, lines);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QStringList actual;
    for (const SheetResultLine& line : sheet.resultLines)
        actual << line.symbol + u" = "_s + line.substituted + u" = "_s + line.valueText;
    QCOMPARE(actual, lines);
    // Full precision stays in the value: the window's own figures.
    const IsolationResults direct = computeIsolation(sheet.numbers);
    QCOMPARE(
        QString::number(sheet.resultLines[7].value, 'g', 17), QString::number(direct.T, 'g', 17));
}

void CalculationSheetTest::readingPrecision_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("a whole weight gets its decimal") << 3323.0 << 1 << "3323.0";
    QTest::newRow("negative zero reads as zero") << -0.0 << 1 << "0.0";
    QTest::newRow("a tiny negative value does not read as -0.0") << -0.04 << 1 << "-0.04";
    QTest::newRow("a value that would round to zero keeps three digits, with no exponent")
        << 1.234e-5 << 2 << "0.0000123";
    QTest::newRow("infinity as the window writes it") << qInf() << 3 << "∞";
    QTest::newRow("minus infinity as the window writes it") << -qInf() << 3 << "-∞";
    QTest::newRow("NaN as the window writes it") << qQNaN() << 2 << "NaN";
    QTest::newRow("a huge value in the window's notation") << 1e20 << 1 << "1e+20";
    // Half to even, from the decimal the window shows: 1000.45 is 1000.4500000000000455 as a
    // double, and still a half.
    QTest::newRow("an exact half rounds to the even digit below") << 1000.25 << 1 << "1000.2";
    QTest::newRow("a half whose double lies just above it still rounds to even")
        << 1000.45 << 1 << "1000.4";
    QTest::newRow("an exact half rounds to the even digit above") << 1000.35 << 1 << "1000.4";
    QTest::newRow("a half that carries into the integer part") << 9.995 << 2 << "10.00";
    QTest::newRow("a negative half") << -1.25 << 1 << "-1.2";
    QTest::newRow("just past a half rounds up") << 1000.2500001 << 1 << "1000.3";
}

void CalculationSheetTest::readingPrecision()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(readingText(value, decimals), text);
}

void CalculationSheetTest::aReviewerWouldSendItBack_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<CheckId>("id"); // of the check that must say so
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("shows"); // in what the check prints
    const auto fails = Verdict::Fails;
    const auto cannot = Verdict::CannotCheck;
    // Wo 1000, Ws 1000 from the window; spring data typed over where a case needs them.
    QTest::newRow("isolating at all is not isolating well: T = 37.45 % against 90 %")
        << QStringList { "W1=2000", "W2=2000", "K=900", "D=0.05", "Ws=1350" }
        << CheckId::meetsRequirement << fails << "T = 37.45 %";
    QTest::newRow("a stiffness just short of resonance: T of a few 1e-10 % is not 满足")
        << QStringList { "W1=2000", "W2=2000", "K=1175.15924036", "D=0.05", "Ws=1350" }
        << CheckId::meetsRequirement << fails << "e-10 %";
    QTest::newRow("just above √2, η does not read as 100.00 % < 100 %")
        << QStringList { "W1=2000", "W2=2000", "K=1175.15924036", "D=0.05", "Ws=1350" }
        << CheckId::isolates << Verdict::Holds << "η = 99.99999999";
    QTest::newRow("a variable-speed pump is judged at its lowest speed")
        << QStringList { "W1=1500", "W2=2000", "N=6", "K=25", "nmin=600" }
        << CheckId::meetsRequirement << fails << "nmin = 600 rpm 时 Tmin = ";
    QTest::newRow("a free height far above the deflection says nothing of solid")
        << QStringList { "K=4.15375" } << CheckId::notSolid << Verdict::NotJudged
        << "未给出压并高度 H_s";
    QTest::newRow("a negative stiffness gives no deflection verdict")
        << QStringList { "K=-20" } << CheckId::deflectionWithinRange << cannot
        << "刚度 K = -20 kg/mm（-196.0 N/mm），应大于 0";
    QTest::newRow("a negative stiffness fails its range")
        << QStringList { "K=-20" } << CheckId::KInRange << fails << "应大于 0";
    QTest::newRow("a negative pump weight fails its range")
        << QStringList { "W1=-1500" } << CheckId::W1InRange << fails << "应大于 0";
    QTest::newRow("a negative pump weight gives no verdict on the base")
        << QStringList { "W1=-1500" } << CheckId::baseHeavyEnough << cannot << "W1 = -1500 kg";
    QTest::newRow("a negative damping ratio fails its range")
        << QStringList { "D=-0.05" } << CheckId::DInRange << fails << "应满足 0 ≤ D < 1";
    QTest::newRow("a negative damping ratio gives no verdict on the efficiency")
        << QStringList { "D=-0.05" } << CheckId::meetsRequirement << cannot << "阻尼比 D = -0.05";
    QTest::newRow("half a spring is no count")
        << QStringList { "N=4.5" } << CheckId::NInRange << fails << "应为不小于 1 的整数";
    QTest::newRow("a lowest speed above the speed is named")
        << QStringList { "nmin=2900" } << CheckId::lowestSpeedNotAboveSpeed << fails
        << "nmin = 2900 rpm";
    QTest::newRow("a requirement beyond 100 % fails its range")
        << QStringList { "Treq=120" } << CheckId::TreqInRange << fails << "应在 0 与 100 % 之间";
    QTest::newRow("a requirement written as a fraction fails its range, and says so")
        << QStringList { "Treq=0.9" } << CheckId::TreqInRange << fails
        << "像是把 90 % 写成了小数 0.9（应写 90）";
    QTest::newRow("and gives no verdict on the efficiency, for the same reason")
        << QStringList { "Treq=0.95" } << CheckId::meetsRequirement << cannot
        << "像是把 95 % 写成了小数 0.95";
    // 2000.0000000000005 + 2000 on four springs: W = 1000.0000000000001 kg, which reads 1000.0.
    QTest::newRow("a load that reads as the rated load and exceeds it prints both in full")
        << QStringList { "W1=2000.0000000000005", "W2=2000" } << CheckId::loadWithinRated << fails
        << "W = 1000.0000000000001 kg";
    // Outside its working range the deflection its stiffness gives describes no spring.
    QTest::newRow("a spring loaded beyond its limit gives no verdict on its efficiency")
        << QStringList { "Ws=800" } << CheckId::meetsRequirement << cannot
        << "弹簧超出工作范围（W = 830.8 kg > Ws = 800 kg）";
    QTest::newRow("nor on isolation at all")
        << QStringList { "Ws=800" } << CheckId::isolates << cannot << "λ、η、T 无法校核";
    QTest::newRow("a spring deflected beyond its working range gives none on λ")
        << QStringList { "δmax=40" } << CheckId::usualFrequencyRatio << cannot
        << "δ = 41.5 mm > δmax = 40 mm";
    QTest::newRow("nor does one pressed below its solid height")
        << QStringList { "Hs=250" } << CheckId::meetsRequirement << cannot
        << "H − δ = 249.5 mm < H_s = 250 mm";
    QTest::newRow("one that reads alike and holds prints them in full too")
        << QStringList { "W1=1999.9999999999995", "W2=2000" } << CheckId::loadWithinRated
        << Verdict::Holds << "W = 999.9999999999999 kg";
}

void CalculationSheetTest::aReviewerWouldSendItBack()
{
    QFETCH(QStringList, edits);
    QFETCH(CheckId, id);
    QFETCH(Verdict, verdict);
    QFETCH(QString, shows);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const SheetCheck* check = checkFor(sheet, id);
    QVERIFY2(check, "no check " + nameOf(id));
    QCOMPARE(verdictText(check->verdict), verdictText(verdict));
    const QString printed = check->left + u" | "_s + check->right + u" | "_s + check->reason;
    QVERIFY2(printed.contains(shows), qUtf8Printable(printed));
    if (verdict != Verdict::Holds && verdict != Verdict::NotJudged) {
        QVERIFY2(sheet.conclusion.contains(check->title), qUtf8Printable(sheet.conclusion));
        QVERIFY(worstVerdict(sheet.checks).verdict != Verdict::Holds);
    }
}

// With the window's loads, T = 95 % needs δ ≥ 9.53 mm: a spring of δmax = 5 mm cannot give it. The
// sheet says so, keeps the stiffness out of the results, and gives the best the spring allows:
// K ≥ 830.75 / 5 = 166.15 kg/mm, at which T is what the calculation gives for it.
// Spring data at the edge of the doubles: a working range so small that the stiffness it allows
// overflows, a stiffness so small that the deflection does. Each figure prints as ∞, or the sheet
// says why it cannot be found.
void CalculationSheetTest::figuresBeyondTheDoublesSayWhy_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("advice"); // of the usual 90 %, headline and detail
    QTest::newRow("a working range of 1e-307 mm")
        << QStringList { "δmax=1e-307" }
        << u"T ≥ 90 %（n = 1450 rpm）：需 δ ≥ 4.84 mm，超过 δmax = 1e-307 mm | δmax 过小：δ ≤ "
           u"δmax 所需的刚度超出可计算的范围"_s;
    QTest::newRow("a working range of the smallest double")
        << QStringList { "δmax=4.9e-324" }
        << u"T ≥ 90 %（n = 1450 rpm）：需 δ ≥ 4.84 mm，超过 δmax = 4.94e-324 mm | δmax 过小：δ ≤ "
           u"δmax 所需的刚度超出可计算的范围"_s;
}

void CalculationSheetTest::figuresBeyondTheDoublesSayWhy()
{
    QFETCH(QStringList, edits);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QVERIFY(!sheet.stiffnessTargets.isEmpty());
    const StiffnessForTarget& usual = sheet.stiffnessTargets[0];
    QTEST(usual.headline + u" | "_s + usual.detail, "advice");
}

void CalculationSheetTest::adviceStaysWithinTheWorkingRange()
{
    const CalculationSheet sheet = buildSheet(inputsWith({ "δmax=5" }));
    const StiffnessForTarget& usual = sheet.stiffnessTargets[0]; // 90 %: δ ≥ 4.84 mm fits
    QVERIFY(!usual.beyondWorkingRange);
    QVERIFY(usual.K);
    const StiffnessForTarget& high = sheet.stiffnessTargets[1];
    QCOMPARE(high.targetT, 95.0);
    QVERIFY(high.beyondWorkingRange);
    QVERIFY(!high.K && !high.delta);
    QVERIFY2(high.headline.contains(u"需 δ ≥ 9.53 mm，超过 δmax = 5.0 mm"_s),
        qUtf8Printable(high.headline));
    IsolationInputs atSoftest = sheet.numbers;
    atSoftest.K = 166.15;
    const QString best = readingText(computeIsolation(atSoftest).T, 2);
    QVERIFY2(high.detail.contains(u"K ≥ 166.15 kg/mm"_s) && high.detail.contains(best),
        qUtf8Printable(high.detail + u" / "_s + best));
}

// The sheet names its method, its constants and the engineer's own grounds, prints a blank as a
// blank, the requirement's default as such, and a load in kN beside its kilograms.
void CalculationSheetTest::theSheetSaysWhatItRestsOn()
{
    SheetInputs in = inputsWith({ "Wo=" });
    in.identification.basis = u"GB 50736-2012"_s;
    const CalculationSheet sheet = buildSheet(in);
    const QString basis = sheet.basis.join(u'\n');
    QVERIFY2(
        basis.contains(u"单自由度"_s) && basis.contains(u"GB 50736-2012"_s), qUtf8Printable(basis));
    QVERIFY2(basis.contains(u"9800 mm/s²"_s) && basis.contains(u"6.28"_s), qUtf8Printable(basis));
    QCOMPARE(sheet.input(QuantityId::Wo).shown, u"—（未填写）"_s);
    QCOMPARE(sheet.input(QuantityId::Treq).shown, u"90 %（默认）"_s);
    QCOMPARE(sheet.input(QuantityId::W1).shown, u"1680 kg（16.46 kN）"_s);
    QCOMPARE(sheet.input(QuantityId::K).shown, u"20 kg/mm（196.0 N/mm）"_s);
    QCOMPARE(sheet.resultLines[1].shown, u"830.8 kg（8.14 kN）"_s);
    QVERIFY2(sheet.conclusion.startsWith(u"结论：无法校核。"_s), qUtf8Printable(sheet.conclusion));
    // Without a layout the spring is checked under the mean load, and says so; with one, under
    // the heaviest support.
    QVERIFY2(sheet.loadBasis.startsWith(u"支座荷载未计算，按平均荷载校核"_s),
        qUtf8Printable(sheet.loadBasis));
    QVERIFY(buildSheet(inputsWith({ "Lx=1200", "Ly=800", "x1=300", "y1=0" })).loadBasis.isEmpty());
    // Within its working range the sheet says nothing of it; beyond it, why λ, η and T are no
    // verdict, and the summary shows them so.
    QVERIFY(sheet.workingRange.isEmpty());
    QVERIFY(!summaryLineOf(sheet).outsideWorkingRange);
    const CalculationSheet beyond = buildSheet(inputsWith({ "Ws=800" }));
    QVERIFY2(beyond.workingRange.contains(u"W = 830.8 kg > Ws = 800 kg"_s),
        qUtf8Printable(beyond.workingRange));
    QVERIFY(summaryLineOf(beyond).outsideWorkingRange);
}

// The window starts with spring figures but no model: the sheet checks them, and a requirement of
// its own says they are nobody's spring. With no spring data at all there is nothing to name.
void CalculationSheetTest::noVerdictOnDataNobodyEntered_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("hasModelCheck");
    QTest::addColumn<QString>("conclusionStarts");
    QTest::addColumn<QString>("headShows"); // the model's cell at the head of the sheet
    QTest::newRow("the window's initial texts, Wo = Ws = 1000, δmax = 50, H = 291 and no model")
        << QStringList { "A=", "W2=1700", "D=0.05", "Ws=1350" } << true << u"结论：不满足。"_s
        << u"—（未填写）"_s;
    QTest::newRow("the same with the model named holds") << QStringList { "W2=1700", "D=0.05",
        "Ws=1350" } << true << u"结论：满足。"_s << u"ZT-1000"_s;
    QTest::newRow("a solid height alone is spring data too")
        << QStringList { "A=", "Wo=", "Ws=", "δmax=", "H=", "Hs=200" } << true
        << u"结论：不满足。"_s << u"—（未填写）"_s;
    QTest::newRow("no spring data at all: its checks cannot be made, as before")
        << QStringList { "A=", "Wo=", "Ws=", "δmax=", "H=" } << false << u"结论：无法校核。"_s
        << u"—（未填写）"_s;
}

void CalculationSheetTest::noVerdictOnDataNobodyEntered()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, hasModelCheck);
    QFETCH(QString, conclusionStarts);
    QFETCH(QString, headShows);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QCOMPARE(checkFor(sheet, CheckId::modelNamed) != nullptr, hasModelCheck);
    QVERIFY2(sheet.conclusion.startsWith(conclusionStarts), qUtf8Printable(sheet.conclusion));
    QCOMPARE(sheet.input(QuantityId::A).shown, headShows);
}

// Supports listed one by one in the user's frame, the base's centre of gravity left blank: it
// stands at their centroid, and the sheet says so.
void CalculationSheetTest::theBaseOfACustomLayoutStandsOverItsSupports()
{
    const CalculationSheet sheet
        = buildSheet(inputsWith({ "points=0,0;1200,0;0,800;1200,800", "x1=600", "y1=400" }));
    QVERIFY(sheet.supports);
    const QString layout = sheet.supports->layout.join(u'\n');
    QVERIFY2(layout.contains(u"地台重心 (x2, y2) = (600.0, 400.0) mm（未填写，取支座形心）"_s),
        qUtf8Printable(layout));
    // Both at the centroid: every support carries W0 ÷ N.
    QCOMPARE(sheet.supports->loads.largestLoad.value, 3323.0 / 4.0);
    const CalculationSheet given = buildSheet(
        inputsWith({ "points=0,0;1200,0;0,800;1200,800", "x1=600", "y1=400", "x2=0", "y2=0" }));
    QVERIFY(!given.supports->layout.join(u'\n').contains(u"取支座形心"_s));
}

// Where on a sheet a text of the page stands, for the table below.
enum class PageText { Input, CheckLeft, CheckRight, SupportShare, LoadWithItsForce };

// A value prints with the same digits wherever the page shows it: an input as given, in the
// inputs' section and in the checks alike; a figure worked out keeps its places. Pi/Wo is a
// percentage, and a load too small for its kilonewtons is given in newtons, never in e-notation.
void CalculationSheetTest::oneValueReadsAlikeOnThePage_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("where");
    QTest::addColumn<CheckId>("id");
    QTest::addColumn<QuantityId>("datum");
    QTest::addColumn<double>("value"); // a load for LoadWithItsForce
    QTest::addColumn<QString>("expected");
    const auto at = [](PageText where) { return static_cast<int>(where); };
    const QStringList rated { "Wo=1250", "Ws=1688" };
    const QStringList layout { "Lx=1200", "Ly=800", "x1=300", "y1=0" };
    QTest::newRow("a rated load given as 1250 reads 1250 kg among the inputs")
        << rated << at(PageText::Input) << CheckId::loadWithinRated << QuantityId::Wo << 0.0
        << u"1250 kg（12.25 kN）"_s;
    QTest::newRow("and in the check against it, not 1250.0 kg")
        << rated << at(PageText::CheckRight) << CheckId::loadWithinRated << QuantityId::Wo << 0.0
        << u"Wo = 1250 kg（12.25 kN）"_s;
    QTest::newRow("the base's weight as given in the check on it")
        << QStringList {} << at(PageText::CheckLeft) << CheckId::baseHeavyEnough << QuantityId::W2
        << 0.0 << u"W2 = 1643 kg（16.10 kN）"_s;
    QTest::newRow("a load a file gave in newtons, converted with the places of the inputs' line")
        << QStringList { "W1=8085 N" } << at(PageText::CheckRight) << CheckId::baseHeavyEnough
        << QuantityId::W1 << 0.0 << u"W1 = 825.0 kg（8.08 kN）"_s; // 8.085 kN, half to even
    QTest::newRow("a solid height as given")
        << QStringList { "Hs=85" } << at(PageText::CheckRight) << CheckId::notSolid
        << QuantityId::Hs << 0.0 << u"H_s = 85 mm"_s;
    QTest::newRow("a limit worked out from an input keeps the places of a load")
        << rated << at(PageText::CheckRight) << CheckId::meanLoadMargin << QuantityId::Wo << 0.0
        << u"0.9 Wo = 1125.0 kg（11.02 kN）"_s;
    // 1040.75 kg on the heaviest support, the second, of a rated 1000 kg.
    QTest::newRow("a support's share of the rated load is a percentage")
        << layout << at(PageText::SupportShare) << CheckId::heaviestWithinRated << QuantityId::Wo
        << 0.0 << u"104.1"_s;
    QTest::newRow("a load below 0.01 kN is given in newtons")
        << QStringList {} << at(PageText::LoadWithItsForce) << CheckId::loadWithinRated
        << QuantityId::W << 0.01 << u"0.01 kg（0.098 N）"_s;
    QTest::newRow("however small, in no e-notation")
        << QStringList {} << at(PageText::LoadWithItsForce) << CheckId::loadWithinRated
        << QuantityId::W << 0.00001 << u"0.00001 kg（0.000098 N）"_s;
    QTest::newRow("a load of 0.01 kN and more stays in kilonewtons")
        << QStringList {} << at(PageText::LoadWithItsForce) << CheckId::loadWithinRated
        << QuantityId::W << 1.0 << u"1.0 kg（0.01 kN）"_s;
}

void CalculationSheetTest::oneValueReadsAlikeOnThePage()
{
    QFETCH(QStringList, edits);
    QFETCH(int, where);
    QFETCH(CheckId, id);
    QFETCH(QuantityId, datum);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // An edit with a unit, "W1=8085 N", is a file's cell in that unit.
    QStringList typed;
    QStringList inUnits;
    for (const QString& edit : edits)
        (edit.contains(u' ') ? inUnits : typed) << edit;
    SheetInputs in = inputsWith(typed);
    for (const QString& cell : inUnits) {
        const Quantity& column = quantity(datum);
        const QString given = cell.section(u'=', 1);
        const UnitSpelling* unit = unitSpellingFor(column, given.section(u' ', 1));
        QVERIFY(unit);
        in.*column.field = fileCellField(given.section(u' ', 0, 0), column, unit);
    }
    const CalculationSheet sheet = buildSheet(in);
    const SheetCheck* check = checkFor(sheet, id);
    QString text;
    switch (static_cast<PageText>(where)) {
    case PageText::Input:
        text = sheet.input(datum).shown;
        break;
    case PageText::CheckLeft:
        QVERIFY(check);
        text = check->left;
        break;
    case PageText::CheckRight:
        QVERIFY(check);
        text = check->right;
        break;
    case PageText::SupportShare:
        QVERIFY(sheet.supports);
        text = sheet.supports->lines.at(1).share;
        break;
    case PageText::LoadWithItsForce:
        text = printedWithUnits(datum, value);
        break;
    }
    QCOMPARE(text, expected);
}

void CalculationSheetTest::aFileInOtherUnitsIsShownAsGiven_data()
{
    QTest::addColumn<QStringList>("cells"); // "symbol=cell unit", as a file's column gives it
    QTest::addColumn<QString>("symbol"); // of the input line shown
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note"); // the one line on units under the inputs

    const QString byGravity = u"，按 g = 9.8 m/s² 即 1 kg = 9.8 N 换算。"_s;
    QTest::newRow("a pump's weight in newtons, as given and in kg")
        << QStringList { u"W1=8085 N"_s } << u"W1"_s << u"8085 N（825.0 kg）"_s
        << u"单位换算：W1 在文件中以 N 给出，已换算为 kg 参与计算（见括号内）"_s + byGravity;
    QTest::newRow("a stiffness in N/mm with a base in kN, each said once")
        << QStringList { u"W2=16.1 kN"_s, u"K=196 N/mm"_s } << u"K"_s
        << u"196 N/mm（20.00 kg/mm）"_s
        << u"单位换算：W2、K 在文件中以 kN、N/mm 给出，已换算为 kg、kg/mm 参与计算（见括号内）"_s
            + byGravity;
    QTest::newRow("tons take no g")
        << QStringList { u"W2=1.643 t"_s } << u"W2"_s << u"1.643 t（1643.0 kg）"_s
        << u"单位换算：W2 在文件中以 t 给出，已换算为 kg 参与计算（见括号内）。"_s;
    QTest::newRow("another spelling of the sheet's own unit is no conversion")
        << QStringList { u"W1=1680 KG"_s } << u"W1"_s << u"1680 kg（16.46 kN）"_s << QString();
    QTest::newRow("a cell that is no number is shown as it is, and converts nothing")
        << QStringList { u"W1=abc N"_s } << u"W1"_s << u"“abc”（不是数字）"_s << QString();
}

void CalculationSheetTest::aFileInOtherUnitsIsShownAsGiven()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, symbol);
    SheetInputs in = windowInputs();
    const auto quantityOf = [](const QString& name) -> const Quantity& {
        for (const Quantity& quantity : quantities)
            if (quantity.symbol == name && quantity.field)
                return quantity;
        qFatal("no input %s", qUtf8Printable(name));
    };
    for (const QString& cell : cells) {
        const Quantity& column = quantityOf(cell.section(u'=', 0, 0));
        const QString given = cell.section(u'=', 1);
        const UnitSpelling* unit = unitSpellingFor(column, given.section(u' ', 1));
        QVERIFY(unit);
        in.*column.field = fileCellField(given.section(u' ', 0, 0), column, unit);
    }
    const CalculationSheet sheet = buildSheet(in);
    QTEST(sheet.input(quantityOf(symbol).id).shown, "shown");
    QTEST(sheet.unitsNote, "note");
}

// The window's pump set (W0 = 3323 kg, 1680 kg of it the pump) on a layout of supports. Four
// corners of 1200 × 800 mm with the pump's centre of gravity 300 mm along x: xg = 1680 × 300 / 3323
// = 151.67 mm, and each corner carries W0/4 ± W0·xg·600 / (4 × 600²) = 830.75 ± 210 kg; the
// heavier corners deflect 1040.75 / 20 = 52.04 mm.
void CalculationSheetTest::supportsOfALayout_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<CheckId>("id");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("shows");
    const QStringList corners { "Lx=1200", "Ly=800", "x1=300", "y1=0" };
    QTest::newRow("the equal share holds where the heaviest corner does not")
        << (QStringList(corners) << "Wo=1000") << CheckId::loadWithinRated << Verdict::Holds
        << "W = 830.8 kg";
    QTest::newRow("the heaviest corner is over the rated load")
        << (QStringList(corners) << "Wo=1000") << CheckId::heaviestWithinRated << Verdict::Fails
        << "Pmax = 1040.8 kg";
    QTest::newRow("the heaviest corner within a larger spring")
        << (QStringList(corners) << "Wo=1100"
                                 << "Ws=1400")
        << CheckId::heaviestWithinRated << Verdict::Holds << "Pmax = 1040.8 kg";
    QTest::newRow("the lightest corner still carries load")
        << corners << CheckId::noSupportLiftsOff << Verdict::Holds << "Pmin = 620.8 kg";
    QTest::newRow("the largest deflection is the heaviest corner's")
        << corners << CheckId::deepestWithinRange << Verdict::Fails << "δi,max = 52.0 mm";
    QTest::newRow("with a solid height, the heaviest corner is checked against it")
        << (QStringList(corners) << "Hs=238.9") << CheckId::heaviestNotSolid << Verdict::Holds
        << "H − δi,max = 239.0 mm";
    QTest::newRow("and is found pressed solid where the equal share is not")
        << (QStringList(corners) << "Hs=239") << CheckId::heaviestNotSolid << Verdict::Fails
        << "低于压并高度 0.0375 mm";
    // ex within 5 % of Lx = 1200 mm is 60 mm: the pump 300 mm along puts xg 151.7 mm off, 100 mm
    // along 50.6 mm.
    QTest::newRow("an eccentricity beyond 5 % of the supports' extent is advised against")
        << corners << CheckId::stiffnessUnderGravity << Verdict::Fails
        << "ex 为支座纵向范围 1200 mm 的 12.6 %，超过 5 %";
    QTest::newRow("with the shift that removes it")
        << corners << CheckId::stiffnessUnderGravity << Verdict::Fails
        << "全部支座整体移动 x 151.7 mm、y 0.0 mm，可使刚度中心位于重心之下";
    QTest::newRow("and the clause it rests on") << corners << CheckId::stiffnessUnderGravity
                                                << Verdict::Fails << "GB 50463-2019 第 3.2.2 条";
    QTest::newRow("an eccentricity within 5 % each way counts as on the centre")
        << QStringList { "Lx=1200", "Ly=800", "x1=100", "y1=0" } << CheckId::stiffnessUnderGravity
        << Verdict::Holds << "ex = 50.6 mm";
    // A custom layout's extent stands for Lx and Ly: 1200 and 800 mm here, y1 = 480 puts yg
    // 1680 × 80 / 3323 = 40.4 mm off, beyond 40 mm.
    QTest::newRow("a custom layout is measured by the supports' extent")
        << QStringList { "points=0,0;1200,0;0,800;1200,800", "x1=600", "y1=480" }
        << CheckId::stiffnessUnderGravity << Verdict::Fails
        << "ey 为支座横向范围 800 mm 的 5.1 %，超过 5 %";
    QTest::newRow("with a solid height, the heaviest corner keeps half its deflection to solid")
        << (QStringList(corners) << "Hs=212.9") << CheckId::heaviestTravelToSolid << Verdict::Holds
        << "H − H_s = 78.1 mm";
    QTest::newRow("and fails where the equal share would not, 1.5 δi,max = 78.06 mm")
        << (QStringList(corners) << "Hs=213") << CheckId::heaviestTravelToSolid << Verdict::Fails
        << "1.5 δi,max = 78.1 mm";
    QTest::newRow("an offset far enough lifts a corner off")
        << QStringList { "Lx=1200", "Ly=800", "x1=900", "y1=300" } << CheckId::noSupportLiftsOff
        << Verdict::Fails << "地台将离开该支座";
    QTest::newRow("and then the loads of the others are not valid")
        << QStringList { "Lx=1200", "Ly=800", "x1=900", "y1=300" } << CheckId::heaviestWithinRated
        << Verdict::CannotCheck << "平面求得的各支座荷载无效";
    QTest::newRow("a layout left incomplete names what is missing")
        << QStringList { "Lx=1200", "x1=300" } << CheckId::heaviestWithinRated
        << Verdict::CannotCheck << "缺少 Ly、y1";
    QTest::newRow("an odd count cannot stand on the rectangle")
        << (QStringList(corners) << "N=5") << CheckId::supportsStable << Verdict::CannotCheck
        << "奇数";
    QTest::newRow("supports on one line leave the base unstable")
        << QStringList { "points=0,0;400,0;800,0;1200,0", "x1=300", "y1=0" }
        << CheckId::supportsStable << Verdict::Fails << "同一直线";
    QTest::newRow("a list of points of another count than N is named")
        << QStringList { "points=0,0;1200,0;0,800", "x1=300", "y1=0" }
        << CheckId::heaviestWithinRated << Verdict::CannotCheck
        << "支座坐标有 3 点，而弹簧数量 N = 4";
    QTest::newRow("a point that does not read is named")
        << QStringList { "points=0,0;1200,0;0,800;1200，八百", "x1=300", "y1=0" }
        << CheckId::heaviestWithinRated << Verdict::CannotCheck << "第 4 点";
    // The loads rest on the layout and the weights alone.
    QTest::newRow("a blank stiffness still gives the heaviest corner's load")
        << (QStringList(corners) << "K="
                                 << "Wo=1000")
        << CheckId::heaviestWithinRated << Verdict::Fails << "Pmax = 1040.8 kg";
    QTest::newRow("and the lightest's")
        << (QStringList(corners) << "K=") << CheckId::noSupportLiftsOff << Verdict::Holds
        << "Pmin = 620.8 kg";
    QTest::newRow("but not the deflection, and names the stiffness")
        << (QStringList(corners) << "K=") << CheckId::deepestWithinRange << Verdict::CannotCheck
        << "δi,max 为 NaN：刚度 K 未填写";
    QTest::newRow("nor with a negative stiffness")
        << (QStringList(corners) << "K=-20") << CheckId::deepestWithinRange << Verdict::CannotCheck
        << "δi,max 为 NaN：刚度 K = -20 kg/mm";
    QTest::newRow("a custom layout in the user's own frame") << QStringList {
        "points=0,0;1200,0;0,800;1200,800", "x1=900", "y1=400", "x2=600", "y2=400"
    } << CheckId::heaviestWithinRated << Verdict::Fails << "Pmax = 1040.8 kg";
    // The base's centre of gravity left blank stands at the supports' centroid, (600, 400), as a
    // rectangle's stands at its centre: the same loads as above, not those of a base at the
    // user's origin.
    QTest::newRow("a custom layout's base stands over its supports when x2, y2 are blank")
        << QStringList { "points=0,0;1200,0;0,800;1200,800", "x1=900", "y1=400" }
        << CheckId::heaviestWithinRated << Verdict::Fails << "Pmax = 1040.8 kg";
}

void CalculationSheetTest::supportsOfALayout()
{
    QFETCH(QStringList, edits);
    QFETCH(CheckId, id);
    QFETCH(Verdict, verdict);
    QFETCH(QString, shows);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QVERIFY(sheet.supports);
    const SheetCheck* check = checkFor(sheet, id);
    QVERIFY2(check, "no check " + nameOf(id));
    QCOMPARE(verdictText(check->verdict), verdictText(verdict));
    const QString printed = check->left + u" | "_s + check->right + u" | "_s + check->reason;
    QVERIFY2(printed.contains(shows), qUtf8Printable(printed));

    // Choosing a spring judges a layout by the verdicts alone, which build none of these texts:
    // the same checks come to the same, on the same heaviest support.
    const SheetVerdicts alone = sheetVerdicts(inputsWith(edits));
    QCOMPARE(alone.checks.size(), sheet.checks.size());
    for (qsizetype i = 0; i < alone.checks.size(); ++i) {
        QCOMPARE(verdictText(alone.checks[i].verdict), verdictText(sheet.checks[i].verdict));
        QCOMPARE(alone.checks[i].level, sheet.checks[i].level);
        QVERIFY(alone.checks[i].reason.isEmpty());
    }
    QCOMPARE(alone.heaviestSupport, sheet.supports->heaviestLoad());
}

// With the corners above, the heaviest corner deflects 1040.75 / K: a working range of 5 mm bounds
// the stiffness at 1040.75 / 5 = 208.15 kg/mm, not at the equal share's 830.75 / 5 = 166.15.
void CalculationSheetTest::adviceKeepsTheHeaviestSupportInItsWorkingRange()
{
    const CalculationSheet shared = buildSheet(inputsWith({ "δmax=5" }));
    const CalculationSheet layout
        = buildSheet(inputsWith({ "δmax=5", "Lx=1200", "Ly=800", "x1=300", "y1=0" }));
    QVERIFY(shared.stiffnessTargets[1].beyondWorkingRange);
    QVERIFY2(shared.stiffnessTargets[1].detail.contains(u"K ≥ 166.15 kg/mm"_s),
        qUtf8Printable(shared.stiffnessTargets[1].detail));
    QVERIFY(layout.stiffnessTargets[1].beyondWorkingRange);
    QVERIFY2(layout.stiffnessTargets[1].detail.contains(u"K ≥ 208.15 kg/mm"_s),
        qUtf8Printable(layout.stiffnessTargets[1].detail));
    // The 90 % target needs δ ≥ 4.84 mm of the equal share, within 5 mm; the heaviest corner
    // would need 1040.75 / 171.97 = 6.05 mm, beyond it.
    QVERIFY(!shared.stiffnessTargets[0].beyondWorkingRange);
    QVERIFY(layout.stiffnessTargets[0].beyondWorkingRange);
}

// The layout's problems and the loads' outcomes, which the supports' library leaves to the sheet to
// word: each has its words, and a layout without a problem has none.
void CalculationSheetTest::everyProblemOfTheSupportsIsWorded()
{
    using enum LayoutProblem;
    for (const LayoutProblem problem : { None, CountNotWhole, CountBelowFour, CountOdd,
             CountTooLarge, SideNotPositive, CountMismatch })
        QCOMPARE(layoutProblemWording(problem).isEmpty(), problem == None);
    using enum SupportLoadStatus;
    for (const SupportLoadStatus status : { Valid, LiftsOff, Unstable, NoSupports, NotFinite,
             WeightNotPositive, StiffnessNotPositive })
        QVERIFY(!loadStatusWording(status).isEmpty());
}

// One rule for the rigid body's data, as for the layout: none given, the sheet is as it was; all
// of them with a layout, the modes; anything between, the section says 无法校核 and names what is
// missing, and so do the checks of the modes.
void CalculationSheetTest::theRigidBodysDataAsGiven_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("section");
    QTest::addColumn<QString>("problem"); // empty: the modes were found

    const QStringList layout { "Lx=1800", "Ly=900", "x1=0", "y1=0" };
    QTest::newRow("a layout alone: no section, no check of the modes")
        << layout << false << QString();
    QTest::newRow("everything with a layout: the modes")
        << rigidBodyOnFourCorners << true << QString();
    QTest::newRow("a height alone names the layout and every other datum")
        << QStringList { "z1=600" } << true << u"缺少 支座布置、z2、Bx、By、Bt、ax、ay、az、Kh/K"_s;
    QTest::newRow("Kh/K alone asks for the modes too")
        << QStringList { "KhK=0.8" } << true << u"缺少 支座布置、z1、z2"_s;
    QTest::newRow("every datum but Kh/K, for which there is no default")
        << (QStringList(rigidBodyOnFourCorners) << "KhK=") << true
        << u"刚体振动数据不完整，缺少 Kh/K（"_s;
    QTest::newRow("the rigid body without its layout")
        << QStringList(rigidBodyOnFourCorners.mid(4)) << true << u"缺少 支座布置（"_s;
    QTest::newRow("a layout left incomplete says what it lacks")
        << (QStringList(rigidBodyOnFourCorners) << "Ly=") << true
        << u"支座布置：支座布置不完整，缺少 Ly"_s;
    QTest::newRow("a side that is no number") << (QStringList(rigidBodyOnFourCorners) << "ay=wide")
                                              << true << u"机组外形宽度 ay 不是数字（“wide”）"_s;
    QTest::newRow("a negative thickness") << (QStringList(rigidBodyOnFourCorners) << "Bt=-5")
                                          << true << u"地台厚度 Bt = -5 mm，应大于 0"_s;
    QTest::newRow("a blank stiffness")
        << (QStringList(rigidBodyOnFourCorners) << "K=") << true << u"刚度 K 未填写"_s;
    QTest::newRow("springs on one line cannot hold the body")
        << (QStringList(rigidBodyOnFourCorners) << "N=3"
                                                << "points=-900,0;0,0;900,0")
        << true << u"支座位于同一直线上或重合"_s;
}

void CalculationSheetTest::theRigidBodysDataAsGiven()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, section);
    QFETCH(QString, problem);

    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    QCOMPARE(sheet.modes.has_value(), section);
    const SheetCheck* isolate = findCheck(sheet.checks, CheckId::modesIsolate);
    QCOMPARE(isolate != nullptr, section);
    for (const CheckRow& row : checkTable)
        if (row.presence == CheckPresence::WithRigidBody)
            QCOMPARE(findCheck(sheet.checks, row.id) != nullptr, section);
    // The rocking the loads leave out is said to be in the modes' section where there is one.
    if (sheet.supports)
        QCOMPARE(sheet.supports->assumption.contains(u"摇摆振动未计入"_s), !section);
    if (!section) {
        QVERIFY(std::none_of(sheet.basis.begin(), sheet.basis.end(),
            [](const QString& line) { return line.contains(u"六自由度"_s); }));
        return;
    }
    const SheetModes& modes = *sheet.modes;
    QVERIFY2(modes.problem.contains(problem), qUtf8Printable(modes.problem));
    QCOMPARE(modes.found(), problem.isEmpty());
    QCOMPARE(verdictText(isolate->verdict),
        verdictText(problem.isEmpty() ? Verdict::Holds : Verdict::CannotCheck));
    QVERIFY2(isolate->reason.contains(problem), qUtf8Printable(isolate->reason));
    QCOMPARE(modes.lines.size(), problem.isEmpty() ? 6 : 0);
}

// The symmetric set's section: its modes by ascending frequency, each named by its motions with
// their shares, the lowest λi with its mode, and the inertia about G (test_rigid_body_modes has
// the closed forms: zg = 352.78 mm, Jx = 490.06, Jy = 1124.81 and Jz = 1009.38 kg·m²).
void CalculationSheetTest::theModesAsTheSectionPrintsThem()
{
    const CalculationSheet sheet
        = buildSheet(inputsWith(QStringList(rigidBodyOnFourCorners) << "nmin=980"));
    QVERIFY(sheet.modes && sheet.modes->found());
    const SheetModes& modes = *sheet.modes;
    QStringList frequencies;
    QStringList motions;
    for (const SheetModeLine& line : modes.lines) {
        frequencies << line.frequency;
        motions << line.motions.join(u'＋');
    }
    QCOMPARE(frequencies,
        (QStringList { u"1.659"_s, u"2.021"_s, u"2.446"_s, u"3.780"_s, u"3.994"_s, u"4.096"_s }));
    // The shares from another route (tests/rigid_body_reference.cpp's way, in long double):
    // 82.366 % sway along y with 17.634 % rocking about x, 94.468 % along x with 5.532 % about y.
    QCOMPARE(motions,
        (QStringList { u"横向平动 82.4 %"_s, u"纵向平动 94.5 %"_s, u"竖向平动 100.0 %"_s,
            u"绕纵轴摇摆 82.4 %"_s, u"绕竖轴扭转 100.0 %"_s, u"绕横轴摇摆 94.5 %"_s }));
    // The vertical mode is the sheet's fo, and its λ the sheet's λ.
    QCOMPARE(modes.lines[2].lambda, printedValue(QuantityId::lambda, sheet.results.lambda));
    QCOMPARE(modes.lines[5].lambda, u"5.900"_s);
    QCOMPARE(modes.lines[5].lambdaAtLowestSpeed, u"3.988"_s);
    QCOMPARE(modes.lowest,
        u"nmin = 980 rpm 时各振型中频率比最小的为第 6 振型（绕横轴摇摆）：最小振型频率比 λi,min = 3.988"_s);
    QVERIFY2(modes.centre.contains(u"(0.0, 0.0, 352.8) mm"_s), qUtf8Printable(modes.centre));
    for (const QString& moment : { u"Jx = 490.1"_s, u"Jy = 1124.8"_s, u"Jz = 1009.4 kg·m²"_s })
        QVERIFY2(modes.inertia.contains(moment), qUtf8Printable(modes.inertia));
    const SheetCheck* coupling = findCheck(sheet.checks, CheckId::verticalRockingCoupling);
    QVERIFY(coupling);
    QVERIFY2(coupling->reason.startsWith(u"重心在刚度中心之上，竖向振动不带动摇摆"_s),
        qUtf8Printable(coupling->reason));
    // The same set with its pump 200 mm along the base rocks as it bounces.
    const CalculationSheet offCentre
        = buildSheet(inputsWith(QStringList(rigidBodyOnFourCorners) << "x1=200"));
    const SheetCheck* coupled = findCheck(offCentre.checks, CheckId::verticalRockingCoupling);
    QVERIFY(coupled);
    QVERIFY2(coupled->reason.startsWith(u"重心偏离刚度中心，竖向振动带动摇摆"_s),
        qUtf8Printable(coupled->reason));
    // The summary line and a selection's verdicts have the lowest λi as well.
    QCOMPARE(summaryLineOf(sheet).lowestModeRatio, modes.lowestRatio());
    QCOMPARE(sheetVerdicts(inputsWith(QStringList(rigidBodyOnFourCorners) << "nmin=980"))
                 .lowestModeRatio,
        modes.lowestRatio());
}

void CalculationSheetTest::everyProblemOfTheModesIsWorded()
{
    using enum RigidBodyStatus;
    for (const RigidBodyStatus status :
        { Valid, NotFinite, WeightNotPositive, SizeNotPositive, StiffnessNotPositive,
            HorizontalRatioNotPositive, TooFewSprings, SpringsOnOneLine, OutOfRange, Singular })
        QCOMPARE(rigidBodyStatusWording(status).isEmpty(), status == Valid);
}

void CalculationSheetTest::curveSpansTheOperatingPoint_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<double>("lambdaTo");
    QTest::addColumn<bool>("hasOperatingPoint");
    QTest::addColumn<QString>("noteHas");
    QTest::newRow("an operating λ near 10 takes the axis a decade further")
        << QStringList {} << 100.0 << true << "";
    QTest::newRow("an operating λ of 2 keeps the axis at 10")
        << QStringList { "n=300" } << 10.0 << true << "";
    QTest::newRow("a pump at rest has no point on log axes")
        << QStringList { "n=0" } << 10.0 << false << "工作点";
    QTest::newRow("zero springs draw the curve without the point")
        << QStringList { "N=0" } << 10.0 << false << "λ = ∞";
    QTest::newRow("a blank damping ratio draws no curve")
        << QStringList { "D=" } << 100.0 << false << "阻尼比 D 为 NaN";
}

void CalculationSheetTest::curveSpansTheOperatingPoint()
{
    QFETCH(QStringList, edits);
    QFETCH(double, lambdaTo);
    QFETCH(bool, hasOperatingPoint);
    QFETCH(QString, noteHas);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const TransmissibilityCurve& curve = sheet.curve;
    QCOMPARE(curve.lambdaTo, lambdaTo);
    QCOMPARE(bool(curve.operating), hasOperatingPoint);
    QVERIFY2(curve.note.contains(noteHas), qUtf8Printable(curve.note));
    if (std::isnan(sheet.numbers.D)) {
        QVERIFY(curve.points.isEmpty());
        return;
    }
    QVERIFY(std::fabs(curve.points.first().lambda - 0.1) < 1e-12);
    QVERIFY(std::fabs(curve.points.last().lambda - lambdaTo) < 1e-9 * lambdaTo);
    // Every curve passes through η = 100 % at λ = √2, whatever the damping.
    for (qsizetype i = 1; i < curve.points.size(); ++i) {
        const CurvePoint& a = curve.points[i - 1];
        const CurvePoint& b = curve.points[i];
        if (a.lambda < std::sqrt(2.0) && b.lambda >= std::sqrt(2.0))
            QVERIFY(a.eta > 100.0 && b.eta <= 100.0);
    }
    if (!curve.operating)
        return;
    // The operating point lies on the curve: between the η of the points on either side.
    QCOMPARE(curve.operating->eta, sheet.results.eta);
    for (qsizetype i = 1; i < curve.points.size(); ++i) {
        const CurvePoint& a = curve.points[i - 1];
        const CurvePoint& b = curve.points[i];
        if (a.lambda <= curve.operating->lambda && curve.operating->lambda <= b.lambda)
            QVERIFY(b.eta <= curve.operating->eta && curve.operating->eta <= a.eta);
    }
}

QTEST_GUILESS_MAIN(CalculationSheetTest)
#include "test_calculation_sheet.moc"
