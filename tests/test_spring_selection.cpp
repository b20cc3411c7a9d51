// Choosing a spring from a catalogue: the rule over catalogues with traps (a model that is just
// too small, too short, too low, just under the target), and what a catalogue does to a set's
// sheet (chooses, completes, or leaves it as given).
#include "selection/catalogue_reader.h"
#include "selection/spring_selection.h"
#include "selection/spring_sheet.h"
#include "test_support.h"

#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;

// The check a candidate fails first, if any.
using MaybeCheck = std::optional<CheckId>;
Q_DECLARE_METATYPE(SpringSource)
Q_DECLARE_METATYPE(MaybeCheck)

namespace {

// The set both tables try their catalogues for: W = (2000 + 2000) / 4 = 1000 kg per spring.
const QStringList thousandPerSpring { u"W1=2000"_s, u"W2=2000"_s, u"N=4"_s, u"D=0.04"_s,
    u"n=1450"_s, u"nmin="_s, u"Treq="_s, u"Hs="_s };

SpringCatalogue catalogueOf(const QString& text)
{
    auto read = readCatalogue(text.toUtf8(), u"traps.csv"_s);
    if (const auto* fault = std::get_if<CatalogueError>(&read))
        qFatal("the test's catalogue does not read: %s", qUtf8Printable(fault->text()));
    return std::get<SpringCatalogue>(std::move(read));
}

// The same set with its pump 500 mm off the centre of a 2000 × 1000 mm base.
const QStringList heavierAtOneEnd { u"Lx=2000"_s, u"Ly=1000"_s, u"x1=500"_s, u"y1=0"_s };

// A model that qualifies for the set, with a larger Wo than any trap: K = 20 gives δ = 50 mm,
// T = 98.86 % at 1450 rpm and 91.96 % at 500 rpm.
const QString right = u"RIGHT,1200,1620,20,60,150,60\n"_s;
const QString header = u"A,Wo,Ws,K,δmax,H,H_s\n"_s;

// The set as a rigid body on four corners of 1300 × 1000 mm, centred, its pump set's centre of
// gravity 750 mm above the springs. On TRAP (K = 25, Kh/K = 1.2) its highest mode, rocking about
// x at 4.478 Hz, has λ6 = 1.340 at 360 rpm, though the vertical λmin = 2.408 still gives T above
// 75 %; on RIGHT (K = 20, Kh/K = 0.6) the highest is 3.267 Hz, λ6 = 1.837.
const QStringList rigidBody { u"Lx=1300"_s, u"Ly=1000"_s, u"x1=0"_s, u"y1=0"_s, u"z1=750"_s,
    u"z2=125"_s, u"Bx=1900"_s, u"By=1000"_s, u"Bt=250"_s, u"ax=1500"_s, u"ay=600"_s, u"az=900"_s,
    u"nmin=360"_s, u"Treq=75"_s };
const QString withRatios = u"A,Wo,Ws,K,δmax,H,H_s,Kh/K\nTRAP,1000,1400,25,60,150,60,1.2\n"
                           u"RIGHT,1200,1620,20,60,150,60,0.6\n"_s;

} // namespace

class SpringSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void theRuleRecommends_data();
    void theRuleRecommends();
    void aCatalogueCompletesOrChoosesTheSpring_data();
    void aCatalogueCompletesOrChoosesTheSpring();
    void theHeaviestSupportsLoadIsTheShareShown();
    void aSpringOutsideItsWorkingRangeShowsNoT();
    void manyModelsOnWorkersComeOutAsOnOneThread();
    void everyChoiceOnWorkersEnds();
};

void SpringSelectionTest::theRuleRecommends_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("edits"); // of the set, beyond thousandPerSpring
    QTest::addColumn<QString>("recommended"); // empty for none
    QTest::addColumn<QStringList>("order"); // the candidates as listed
    QTest::addColumn<int>("qualifying");
    QTest::addColumn<MaybeCheck>("trapFails"); // the first requirement the last candidate fails

    // K = 25 gives δ = 40 mm and T = 98.6394 % at 1450 rpm, 89.83 % at 500 rpm.
    QTest::newRow("a model overloaded by 1 kg is passed over for a larger one")
        << header + u"TRAP,999,1400,25,60,150,60\n"_s + right << QStringList {} << u"RIGHT"_s
        << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1 << MaybeCheck { CheckId::loadWithinRated };
    QTest::newRow("a model loaded to exactly its rating is the least oversized")
        << header + u"EXACT,1000,1400,25,60,150,60\n"_s + right << QStringList {} << u"EXACT"_s
        << QStringList { u"EXACT"_s, u"RIGHT"_s } << 2 << MaybeCheck {};
    QTest::newRow("a working range 0.1 mm short of the deflection is passed over")
        << header + u"TRAP,1000,1400,25,39.9,150,60\n"_s + right << QStringList {} << u"RIGHT"_s
        << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1
        << MaybeCheck { CheckId::deflectionWithinRange };
    QTest::newRow("a spring whose height left falls 0.1 mm short of solid is passed over")
        << header + u"TRAP,1000,1400,25,60,150,110.1\n"_s + right << QStringList {} << u"RIGHT"_s
        << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1 << MaybeCheck { CheckId::notSolid };
    QTest::newRow("a catalogue without an H_s column does not judge solidity")
        << u"A,Wo,Ws,K,δmax,H\nTRAP,1000,1400,25,60,100\nRIGHT,1200,1620,20,60,150\n"_s
        << QStringList {} << u"TRAP"_s << QStringList { u"TRAP"_s, u"RIGHT"_s } << 2
        << MaybeCheck {};
    QTest::newRow("T just under the target is passed over for a softer spring")
        << header + u"TRAP,1000,1400,25,60,150,60\n"_s + right << QStringList { u"Treq=98.64"_s }
        << u"RIGHT"_s << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1
        << MaybeCheck { CheckId::meetsRequirement };
    QTest::newRow("T met at the speed but not at the lowest one is passed over")
        << header + u"TRAP,1000,1400,25,60,150,60\n"_s + right << QStringList { u"nmin=500"_s }
        << u"RIGHT"_s << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1
        << MaybeCheck { CheckId::meetsRequirement };
    QTest::newRow("a spring with less than half its deflection left to solid is passed over")
        << header + u"TRAP,1000,1400,25,60,150,90.1\n"_s + right << QStringList {} << u"RIGHT"_s
        << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1 << MaybeCheck { CheckId::travelToSolid };
    // K = 400 gives δ = 2.5 mm and λ = 2.42, below the usual 2.5, with T = 79.1 %; K = 20 with
    // δmax = 55 mm uses 50 / 55 = 91 % of its working range, against 80 % of Wo for either.
    QTest::newRow("of two models tied on Wo the one following more advice wins over more margin")
        << header + u"STIFF,1250,1700,400,60,150,60\nSOFT,1250,1700,20,55,150,60\n"_s
        << QStringList { u"Treq=70"_s } << u"SOFT"_s << QStringList { u"SOFT"_s, u"STIFF"_s } << 2
        << MaybeCheck {};
    // Both 80 % of Wo; ROOMY takes 40 / 60 of its working range, TIGHT 50 / 55, though it has
    // the larger T.
    QTest::newRow("of two models tied on Wo and advice the one with more margin wins over T")
        << header + u"TIGHT,1250,1700,20,55,150,60\nROOMY,1250,1700,25,60,150,60\n"_s
        << QStringList {} << u"ROOMY"_s << QStringList { u"ROOMY"_s, u"TIGHT"_s } << 2
        << MaybeCheck {};
    QTest::newRow("of two models tied on Wo and margin the one with the larger T wins, whatever "
                  "their order")
        << header + u"STIFF,1000,1400,25,60,150,60\nSOFT,1000,1400,20,60,150,60\n"_s
        << QStringList {} << u"SOFT"_s << QStringList { u"SOFT"_s, u"STIFF"_s } << 2
        << MaybeCheck {};
    QTest::newRow("of two models alike in Wo and T the catalogue's first wins")
        << header + u"FIRST,1000,1400,25,60,150,60\nSECOND,1000,1400,25,60,150,60\n"_s
        << QStringList {} << u"FIRST"_s << QStringList { u"FIRST"_s, u"SECOND"_s } << 2
        << MaybeCheck {};
    QTest::newRow("a blank Ws cell keeps its model from being shown to qualify")
        << header + u"TRAP,1000,,25,60,150,60\n"_s + right << QStringList {} << u"RIGHT"_s
        << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1 << MaybeCheck { CheckId::ratedNotAboveLimit };
    QTest::newRow("a catalogue without a Ws column does not count the checks on Ws")
        << u"A,Wo,K,δmax,H,H_s\nTRAP,1000,25,60,150,60\nRIGHT,1200,20,60,150,60\n"_s
        << QStringList {} << u"TRAP"_s << QStringList { u"TRAP"_s, u"RIGHT"_s } << 2
        << MaybeCheck {};
    QTest::newRow("advice not followed does not keep a model from qualifying")
        << header + u"TRAP,1000,1400,25,60,150,60\n"_s + right
        << QStringList { u"W1=2500"_s, u"W2=1500"_s } << u"TRAP"_s
        << QStringList { u"TRAP"_s, u"RIGHT"_s } << 2 << MaybeCheck {};
    // NEAR misses T_req = 98.8 % by (98.8 − 98.64) ÷ 98.8 = 0.16 %; FAR, the softer, is overloaded
    // by 1000 ÷ 990 − 1 = 1.0 %.
    QTest::newRow("of models that fail, the one that misses by less comes first, whatever its T")
        << header + u"FAR,990,1400,10,120,250,60\nNEAR,1200,1620,25,60,150,60\n"_s
        << QStringList { u"Treq=98.8"_s } << QString() << QStringList { u"NEAR"_s, u"FAR"_s } << 0
        << MaybeCheck { CheckId::loadWithinRated };
    QTest::newRow("where none qualifies none is recommended and the one missing least comes first")
        << header
            + u"STIFF,1000,1400,25,60,150,60\nSOFTEST,1000,1400,10,120,250,60\n"
              u"SOFT,1000,1400,20,60,150,60\n"_s
        << QStringList { u"Treq=99.5"_s } << QString()
        << QStringList { u"SOFTEST"_s, u"SOFT"_s, u"STIFF"_s } << 0
        << MaybeCheck { CheckId::meetsRequirement };
    // The pump's centre of gravity 500 mm along a 2000 × 1000 mm base: W0 = 4000 kg at
    // xg = 2000 · 500 / 4000 = 250 mm, so the two supports at x = +1000 mm carry
    // 1000 + 4000 · 250 · 1000 / (4 · 1000²) = 1250 kg each, although W = 1000 kg.
    QTest::newRow(
        "with a layout, a model rated for W but not for the heaviest support is passed over")
        << header + u"EQUAL,1000,1400,25,60,150,60\nBIG,1300,1750,26,60,150,60\n"_s
        << heavierAtOneEnd << u"BIG"_s << QStringList { u"BIG"_s, u"EQUAL"_s } << 1
        << MaybeCheck { CheckId::heaviestWithinRated };
    // The heaviest support's 1250 kg deflects K = 26 by 48.08 mm: H − H_s must be 72.1 mm.
    QTest::newRow("with a layout, the heaviest support's travel to solid counts")
        << header + u"SHORT,1300,1750,26,60,150,78.1\nLONG,1300,1750,26,60,150,60\n"_s
        << heavierAtOneEnd << u"LONG"_s << QStringList { u"LONG"_s, u"SHORT"_s } << 1
        << MaybeCheck { CheckId::heaviestTravelToSolid };
    QTest::newRow("with a layout, a working range short of the deepest support is passed over")
        << header + u"SHORT,1300,1750,26,45,150,60\nLONG,1300,1750,26,60,150,60\n"_s
        << heavierAtOneEnd << u"LONG"_s << QStringList { u"LONG"_s, u"SHORT"_s } << 1
        << MaybeCheck { CheckId::deepestWithinRange };
    QTest::newRow("a model whose rocking mode resonates at the lowest speed is passed over")
        << withRatios << rigidBody << u"RIGHT"_s << QStringList { u"RIGHT"_s, u"TRAP"_s } << 1
        << MaybeCheck { CheckId::modesIsolate };
    QTest::newRow("without the rigid body's data the same model qualifies, Kh/K or not")
        << withRatios << rigidBody.mid(12) << u"TRAP"_s << QStringList { u"TRAP"_s, u"RIGHT"_s }
        << 2 << MaybeCheck {};
    QTest::newRow("a catalogue without a Kh/K column does not count the modes' checks")
        << header + u"TRAP,1000,1400,25,60,150,60\n"_s + right << rigidBody << u"TRAP"_s
        << QStringList { u"TRAP"_s, u"RIGHT"_s } << 2 << MaybeCheck {};
    QTest::newRow("a damping ratio out of its range leaves no model to qualify")
        << header + u"TRAP,1000,1400,25,60,150,60\n"_s + right << QStringList { u"D=1.2"_s }
        << QString() << QStringList { u"RIGHT"_s, u"TRAP"_s } << 0
        << MaybeCheck { CheckId::DInRange };
}

void SpringSelectionTest::theRuleRecommends()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, edits);
    QFETCH(QString, recommended);
    QFETCH(QStringList, order);
    QFETCH(int, qualifying);
    QFETCH(MaybeCheck, trapFails);

    const SpringCatalogue models = catalogueOf(catalogue);
    const SpringSelection selection = chooseSpring(inputsWith(thousandPerSpring + edits), models);
    const SpringCandidate* best = selection.recommended();
    QCOMPARE(best ? models.models[best->model].name() : QString(), recommended);
    QStringList listed;
    for (const SpringCandidate& candidate : selection.candidates)
        listed << models.models[candidate.model].name();
    QCOMPARE(listed, order);
    QCOMPARE(int(selection.qualifying), qualifying);
    const SpringCandidate& last = selection.candidates.last();
    QVERIFY(last.qualifies != last.failing.has_value());
    QVERIFY2(last.failing == trapFails,
        qUtf8Printable(last.failing ? checkTitle(checkRow(*last.failing)) : u"none"_s));
}

void SpringSelectionTest::aCatalogueCompletesOrChoosesTheSpring_data()
{
    QTest::addColumn<QStringList>("edits"); // of the set, beyond thousandPerSpring
    QTest::addColumn<SpringSource>("source");
    QTest::addColumn<QString>("model"); // on the sheet
    QTest::addColumn<QString>("K"); // as the sheet lists it
    QTest::addColumn<QString>("Ws");
    QTest::addColumn<QString>("worst"); // the sheet's worst verdict
    QTest::addColumn<bool>("section"); // whether the sheet has the section 弹簧选型

    const QStringList blankSpring { u"A="_s, u"K="_s, u"Wo="_s, u"Ws="_s, u"δmax="_s, u"H="_s };
    // With D = 0.04 every sheet here leaves the advice on damping open; with W = 1000 kg on a
    // Wo of 1000 kg, that on the mean load's margin too.
    QTest::newRow("no model and no stiffness: the rule chooses, and its model's data are used")
        << blankSpring << SpringSource::Selected << u"TRAP"_s
        << u"25 kg/mm（245.0 N/mm）（取自型录）"_s << u"1400 kg（13.72 kN）（取自型录）"_s
        << u"满足要求（有 2 条建议）"_s << true;
    QTest::newRow("a model of the catalogue has its blanks filled and keeps what it gives")
        << QStringList { u"A=RIGHT"_s, u"K=19"_s, u"Wo="_s, u"Ws="_s, u"δmax="_s, u"H="_s }
        << SpringSource::Filled << u"RIGHT"_s << u"19 kg/mm（186.2 N/mm）"_s
        << u"1620 kg（15.88 kN）（取自型录）"_s << u"满足要求（有 1 条建议）"_s << true;
    QTest::newRow("a model of the catalogue with every datum given is as given")
        << QStringList { u"A=RIGHT"_s, u"Hs=60"_s } << SpringSource::AsGiven << u"RIGHT"_s
        << u"20 kg/mm（196.0 N/mm）"_s << u"1000 kg（9.80 kN）"_s << u"满足要求（有 2 条建议）"_s
        << true;
    QTest::newRow("a model the catalogue lacks keeps its own data, with no section")
        << QStringList { u"A=ZT-1000"_s, u"K="_s } << SpringSource::AsGiven << u"ZT-1000"_s
        << u"—（未填写）"_s << u"1000 kg（9.80 kN）"_s << u"无法校核"_s << false;
    QTest::newRow("a stiffness given without a model is not chosen for, and is no spring chosen")
        << QStringList { u"A="_s } << SpringSource::AsGiven << u"—"_s << u"20 kg/mm（196.0 N/mm）"_s
        << u"1000 kg（9.80 kN）"_s << u"不满足"_s << false;
    QTest::newRow("with the rigid body's data Kh/K is completed too, and the section shows λi,min")
        << blankSpring + rigidBody + QStringList { u"KhK="_s } << SpringSource::Selected
        << u"RIGHT"_s << u"20 kg/mm（196.0 N/mm）（取自型录）"_s
        << u"1620 kg（15.88 kN）（取自型录）"_s << u"满足要求（有 2 条建议）"_s << true;
    QTest::newRow("where no model qualifies the closest, failing fewest requirements, is shown")
        << blankSpring + QStringList { u"Treq=99.5"_s } << SpringSource::Selected << u"RIGHT"_s
        << u"20 kg/mm（196.0 N/mm）（取自型录）"_s << u"1620 kg（15.88 kN）（取自型录）"_s
        << u"不满足"_s << true;
}

void SpringSelectionTest::aCatalogueCompletesOrChoosesTheSpring()
{
    QFETCH(QStringList, edits);
    QFETCH(SpringSource, source);
    QFETCH(QString, model);
    QFETCH(QString, K);
    QFETCH(QString, Ws);
    QFETCH(QString, worst);
    QFETCH(bool, section);

    // TINY is the softest, and so has the largest T, but it is rated for 60 kg alone.
    const SpringCatalogue catalogue = catalogueOf(withRatios + u"TINY,60,81,1.2,60,140,50,0.5\n"_s);
    const SheetInputs set = inputsWith(thousandPerSpring + edits);
    const CatalogueInputs applied = applyCatalogue(set, catalogue, true);
    QCOMPARE(applied.source, source);
    const CalculationSheet sheet = buildCatalogueSheet(applied, catalogue);
    // Kh/K comes from the catalogue only for a set that asks for the modes, and only then does the
    // section show their lowest ratio.
    const bool modes = hasRigidBodyData(set);
    QCOMPARE(
        applied.filled.contains(QuantityId::KhOverK), modes && source != SpringSource::AsGiven);
    QCOMPARE(isBlank(applied.inputs.KhOverK), !modes || source == SpringSource::AsGiven);
    if (sheet.selection) {
        QCOMPARE(sheet.selection->modesHeading.isEmpty(), !modes);
        QCOMPARE(sheet.selection->lines.front().lowestModeRatio.isEmpty(), !modes);
        QCOMPARE(sheet.selection->notes.join(u'\n').contains(u"Kh/K"_s), modes);
    }
    QCOMPARE(sheet.input(QuantityId::A).valueText, model);
    QCOMPARE(sheet.input(QuantityId::K).shown, K);
    QCOMPARE(sheet.input(QuantityId::Ws).shown, Ws);
    QCOMPARE(worstVerdictText(worstVerdict(sheet.checks)), worst);
    QCOMPARE(sheet.selection.has_value(), section);
    if (sheet.selection)
        QCOMPARE(sheet.selection->source, springSourceText(source));
}

// The rule's work shared among threads in shares of a large catalogue gives the very outcome of
// one thread: the same candidates in the same order, with the same verdicts.
// With a layout the load a spring carries is the heaviest support's: the share the section and
// the dialog show is Pmax ÷ Wo, and the sheet says what the choice rested on.
void SpringSelectionTest::theHeaviestSupportsLoadIsTheShareShown()
{
    const SpringCatalogue models
        = catalogueOf(header + u"EQUAL,1000,1400,25,60,150,60\nBIG,1300,1750,26,60,150,60\n"_s);
    const SheetInputs set = inputsWith(thousandPerSpring + heavierAtOneEnd
        + QStringList { u"A="_s, u"K="_s, u"Wo="_s, u"Ws="_s, u"δmax="_s, u"H="_s });
    const CatalogueInputs applied = applyCatalogue(set, models, true);
    QVERIFY(applied.selection);
    QVERIFY(applied.selection->byHeaviestSupport);
    QCOMPARE(applied.selection->loadShareSymbol(), u"Pmax/Wo"_s);
    const SpringCandidate* best = applied.selection->recommended();
    QVERIFY(best);
    QCOMPARE(best->load, 1250.0);
    QCOMPARE(best->loadShare, 1250.0 / 1300.0 * 100.0);

    const CalculationSheet sheet = buildCatalogueSheet(applied, models);
    QVERIFY(sheet.selection);
    QCOMPARE(sheet.selection->loadShareHeading, u"Pmax/Wo"_s);
    QCOMPARE(sheet.selection->lines.front().loadShare, u"96.2 %"_s);
    QVERIFY2(sheet.selection->outcome.contains(u"Pmax/Wo = 96.2 %"_s),
        qUtf8Printable(sheet.selection->outcome));
    QVERIFY(sheet.selection->notes.front().contains(u"最重支座 Pmax"_s));
    // Its deflection column is the heaviest support's, 1250 kg on K = 26 kg/mm, and says so.
    QCOMPARE(sheet.selection->deflectionHeading, u"δi,max"_s);
    QCOMPARE(sheet.selection->lines.front().deflection, u"48.1 mm"_s);
    QVERIFY2(sheet.selection->notes.front().contains(u"表中变形为最大支座变形 δi,max"_s),
        qUtf8Printable(sheet.selection->notes.front()));

    // Without the layout the same catalogue's smaller model does for W = 1000 kg.
    const SpringSelection centred = chooseSpring(inputsWith(thousandPerSpring), models);
    QVERIFY(!centred.byHeaviestSupport);
    QCOMPARE(centred.loadShareSymbol(), u"W/Wo"_s);
    QCOMPARE(models.models[centred.recommended()->model].name(), u"EQUAL"_s);
}

// A model loaded beyond its limit load, W = 1000 kg > Ws = 900 kg: its δ describes no spring, so
// its T is no figure, and it ranks by how far it misses, 1000 ÷ 700 − 1 = 43 %.
void SpringSelectionTest::aSpringOutsideItsWorkingRangeShowsNoT()
{
    const SpringCatalogue models
        = catalogueOf(header + u"BROKEN,700,900,25,60,150,60\nSMALL,950,1300,25,60,150,60\n"_s);
    const SheetInputs set = inputsWith(thousandPerSpring
        + QStringList { u"A="_s, u"K="_s, u"Wo="_s, u"Ws="_s, u"δmax="_s, u"H="_s });
    const CatalogueInputs applied = applyCatalogue(set, models, true);
    const SpringSelection& selection = *applied.selection;
    QCOMPARE(selection.qualifying, 0);
    QCOMPARE(models.models[selection.candidates[0].model].name(), u"SMALL"_s);
    const SpringCandidate& broken = selection.candidates[1];
    QVERIFY(broken.outsideWorkingRange);
    QVERIFY(!selection.candidates[0].outsideWorkingRange);
    QCOMPARE(broken.miss, 1000.0 / 700.0 - 1.0);
    const CalculationSheet sheet = buildCatalogueSheet(applied, models);
    QCOMPARE(sheet.selection->lines[1].efficiency, u"—"_s);
    QCOMPARE(sheet.selection->lines[0].efficiency, u"98.64 %"_s);
}

void SpringSelectionTest::manyModelsOnWorkersComeOutAsOnOneThread()
{
    QString text = header;
    for (int model = 0; model < 1500; ++model) {
        // Loads around the set's 1000 kg and stiffnesses that meet the target or not, in an order
        // that no sort leaves as it is; every tenth model with Wo and T alike its neighbour's.
        const int rated = 900 + (model * 37) % 400 - (model % 10 == 0 ? 0 : model % 7);
        const int stiffness = 10 + (model * 53) % 150;
        text
            += u"M%1,%2,%3,%4,60,250,60\n"_s.arg(model).arg(rated).arg(rated * 1.35).arg(stiffness);
    }
    const SpringCatalogue catalogue = catalogueOf(text);
    const SheetInputs set = inputsWith(thousandPerSpring + QStringList { u"Treq=98"_s });
    QThreadPool workers;
    workers.setMaxThreadCount(7);
    const SpringSelection alone = chooseSpring(set, catalogue);
    const SpringSelection shared = chooseSpring(set, catalogue, &workers);
    QVERIFY(alone.qualifying > 0 && alone.qualifying < alone.candidates.size());
    QCOMPARE(shared.qualifying, alone.qualifying);
    QCOMPARE(shared.candidates.size(), alone.candidates.size());
    for (qsizetype i = 0; i < alone.candidates.size(); ++i) {
        QCOMPARE(shared.candidates[i].model, alone.candidates[i].model);
        QVERIFY(shared.candidates[i].failing == alone.candidates[i].failing);
        QCOMPARE(shared.candidates[i].efficiency, alone.candidates[i].efficiency);
    }
}

// The caller waits for the workers' shares of each choice. A wait that can miss the last share's
// signal (as the MinGW build's std::latch can: it checks the count outside its lock) hangs one
// choice in some thousands, so many small choices are made in a row, each of a few shares.
void SpringSelectionTest::everyChoiceOnWorkersEnds()
{
    QString text = header;
    for (int model = 0; model < 300; ++model)
        text += u"M%1,%2,1600,%3,60,250,60\n"_s.arg(model).arg(1000 + model).arg(15 + model % 20);
    const SpringCatalogue catalogue = catalogueOf(text);
    const SheetInputs set = inputsWith(thousandPerSpring);
    QThreadPool workers;
    workers.setMaxThreadCount(3);
    const SpringSelection alone = chooseSpring(set, catalogue);
    for (int choice = 0; choice < 2000; ++choice) {
        const SpringSelection shared = chooseSpring(set, catalogue, &workers);
        QCOMPARE(shared.candidates.size(), alone.candidates.size());
        QCOMPARE(shared.candidates.front().model, alone.candidates.front().model);
    }
}

QTEST_GUILESS_MAIN(SpringSelectionTest)
#include "test_spring_selection.moc"
