/*
 * Finds the natural modes of the pump set and its base and words them for the sheet. modesOf runs
 * the steps in order: it gives nothing when there is no rigid-body data, returns early with a
 * problem text when data are missing, unusable or refused by the solver, and otherwise works out
 * the isolation ratios and lets describeModes write the texts. A returned result may therefore
 * hold no modes, which found() tells. The verdicts, the printed ηi and the lowest ratio share one
 * set of ratios, those at the governing speed, so they agree with one another.
 */
#include "sheet/sheet_modes.h"

#include "calc/isolation.h"
#include "model/numbers.h"
#include "model/quantities.h"
#include "sheet/calculation_sheet.h"
#include "sheet/sheet_checks.h"
#include "sheet/table_texts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexes motionWords by the numeric value of the motion, so the table's rows must stand in the
// order of the enum; a row out of place would give a mode another motion's name.
const MotionWords& wordsOf(RigidBodyMotion motion)
{
    return motionWords[static_cast<std::size_t>(motion)];
}

// The nine data the modes rest on beside the layout, in the order a missing one is named.
constexpr std::array<QuantityId, 9> rigidBodyData { QuantityId::z1, QuantityId::z2, QuantityId::Bx,
    QuantityId::By, QuantityId::Bt, QuantityId::ax, QuantityId::ay, QuantityId::az,
    QuantityId::KhOverK };

// A datum as the section states it: "z1 = 750 mm", "Kh/K = —" where blank, "Bx = “abc”" where it
// is no number.
QString given(const SheetInputs& in, QuantityId id)
{
    const SheetField& field = in.*quantity(id).field;
    const QString text = field.text.trimmed();
    // Blank is tested before NaN because a blank field reads as NaN too; in the other order it
    // would print as empty quotation marks instead of the dash.
    const QString value = isBlank(field) ? u"—"_s
        : std::isnan(field.value)        ? u"“"_s + text + u"”"_s
                                         : writtenWithUnit(numberToText(field.value), id);
    return symbolOf(id) + u" = "_s + value;
}

// A block's sides as the section states them: "Bx × By × Bt = 1900 × 1000 × 250 mm".
QString sides(const SheetInputs& in, std::array<QuantityId, 3> ids)
{
    bool allNumbers = true;
    for (const QuantityId id : ids)
        allNumbers = allNumbers && std::isfinite((in.*quantity(id).field).value);
    // One side that is no finite number breaks up the joined form, so that each side can show its
    // own dash or quoted text.
    if (!allNumbers)
        return given(in, ids[0]) + u"，"_s + given(in, ids[1]) + u"，"_s + given(in, ids[2]);
    QStringList values;
    for (const QuantityId id : ids)
        values << numberToText((in.*quantity(id).field).value);
    // The unit is taken from the first side, so the three ids must be quantities of one unit.
    return symbolOf(ids[0]) + u" × "_s + symbolOf(ids[1]) + u" × "_s + symbolOf(ids[2]) + u" = "_s
        + values.join(u" × "_s) + u' ' + unitOf(ids[0]);
}

QStringList inputLinesOf(const SheetInputs& in)
{
    using enum QuantityId;
    return { given(in, z1) + u"，"_s + given(in, z2) + u"（重心高度自弹簧顶面起，向上为正）"_s,
        u"惯性地台 "_s + sides(in, { Bx, By, Bt }) + u"；机组 "_s + sides(in, { ax, ay, az })
            + u"（均按均质长方体）"_s,
        quantity(KhOverK).sheetName.toString() + u' ' + given(in, KhOverK)
            + u"（各弹簧 x、y 向相同）"_s };
}

QString assumptionText()
{
    return u"按六自由度刚体计算：机组与惯性地台视为一个刚体，支承在各弹簧上；弹簧为线性，竖向刚度 "_s
        + symbolOf(QuantityId::K) + u"，水平刚度 Kh = "_s + symbolOf(QuantityId::KhOverK) + u" × "_s
        + symbolOf(QuantityId::K)
        + u"；小幅振动，求固有频率时不计阻尼。转动惯量由两块均质长方体按平行轴移至合成重心求得，"_s
        + symbolOf(QuantityId::momentOfInertia) + u" 以 "_s + unitOf(QuantityId::momentOfInertia)
        + u" 计。各振型的 ηi 均取竖向的阻尼比 "_s + symbolOf(QuantityId::D)
        + u"。管道软接头、限位器及楼板的柔性未计入。"_s;
}

// What is missing for the modes: the layout and the data left blank; empty when nothing is.
QStringList missingOf(const SheetInputs& in, const std::optional<SheetSupports>& supports)
{
    QStringList missing;
    if (!supports)
        missing << u"支座布置"_s;
    // Blanks alone count as missing. A text such as “abc” is present but no number, and is left to
    // unusableOf.
    for (const QuantityId id : rigidBodyData)
        if (isBlank(in.*quantity(id).field))
            missing << symbolOf(id);
    return missing;
}

// Why the modes cannot be found from what was given: an input that is not usable (the weights,
// K and the rigid body's data), or a layout that cannot be made. Empty when they can.
QString unusableOf(const SheetInputs& in, const SheetSupports& supports)
{
    using enum QuantityId;
    // The first problem in this order is the one reported. W1, W2 and K stand here beside the nine
    // data because the modes need the masses and the stiffness as well.
    for (const QuantityId id : { W1, W2, K, z1, z2, Bx, By, Bt, ax, ay, az, KhOverK })
        if (QString problem = inputProblem(in, id); !problem.isEmpty())
            return problem;
    // A problem with the supports stops the modes here when it also leaves the centres unknown;
    // with the centres at hand, the layout's points decide in the next test.
    if (!supports.problem.isEmpty() && !supports.loads.hasCentres())
        return u"支座布置："_s + supports.problem;
    if (supports.points.problem != LayoutProblem::None)
        return layoutProblemWording(supports.points.problem);
    return {};
}

// Lets x2 and y2 be left blank, which counts as 0. A text that is no number stays NaN and is not
// taken for zero.
double orZero(const SheetField& field)
{
    return isBlank(field) ? 0.0 : field.value;
}

// The values are matched to the members of RigidBodyInputs by position: first the pump set, then
// the base, then the springs. They are all doubles, so a changed order would still compile and
// give wrong modes.
RigidBodyInputs bodyOf(const SheetInputs& in)
{
    return { in.W1.value, in.x1.value, in.y1.value, in.z1.value, in.ax.value, in.ay.value,
        in.az.value, in.W2.value, orZero(in.x2), orZero(in.y2), in.z2.value, in.Bx.value,
        in.By.value, in.Bt.value, in.K.value, in.KhOverK.value };
}

// Each motion of share ≥ 20 %, with its share: "纵向平动 74.1 %", "绕横轴摇摆 25.8 %".
QStringList motionsWithShares(const RigidBodyMode& mode)
{
    QStringList parts;
    // share() is a fraction and the sheet prints percent: 0.741 becomes 74.1.
    for (const RigidBodyMotion motion : dominantMotions(mode))
        parts << tableText(wordsOf(motion).name) + u' '
                + printedWithUnit(QuantityId::loadShare, mode.share(motion) * 100.0);
    return parts;
}

// A mode's ratio at the governing speed against √2, then against the usual 2.5.
std::pair<Verdict, CheckLevel> judged(double lambda)
{
    // NaN must be caught first: it fails every comparison, so the negated tests below would report
    // it as a failed requirement. As examples, 1.3 fails the requirement, 2.0 passes √2 but fails
    // the advice, and 2.5 exactly holds.
    if (std::isnan(lambda))
        return { Verdict::CannotCheck, CheckLevel::Requirement };
    if (!(lambda > isolationLimit))
        return { Verdict::Fails, CheckLevel::Requirement };
    if (!(lambda >= usualFrequencyRatio))
        return { Verdict::Fails, CheckLevel::Advice };
    return { Verdict::Holds, CheckLevel::Requirement };
}

QString speedText(QuantityId speed, double value)
{
    return symbolOf(speed) + u" = "_s + writtenWithUnit(numberToText(value), speed);
}

// Needs the modes found and the ratios already filled in: it dereferences the inertia without a
// test and reads both sets of ratios.
void describeModes(SheetModes& modes, const SheetInputs& in)
{
    const RigidBodyInertia& J = *modes.modes.inertia;
    const QString mm = unitOf(QuantityId::Lx);
    modes.centre = u"合成重心 (xg, yg, zg) = ("_s + printedValue(QuantityId::Lx, J.xg) + u", "_s
        + printedValue(QuantityId::Lx, J.yg) + u", "_s + printedValue(QuantityId::Lx, J.zg)
        + u") "_s + mm + u"，质量 m = "_s + symbolOf(QuantityId::W0) + u" = "_s
        + printedWithUnit(QuantityId::W0, J.m);
    const auto moment
        = [](double value) { return printedValue(QuantityId::momentOfInertia, value); };
    const QString unit = unitOf(QuantityId::momentOfInertia);
    const QString J0 = symbolOf(QuantityId::momentOfInertia);
    modes.inertia = u"绕过重心的 x、y、z 轴："_s + J0 + u"x = "_s + moment(J.Jx) + u"，"_s + J0
        + u"y = "_s + moment(J.Jy) + u"，"_s + J0 + u"z = "_s + moment(J.Jz) + u' ' + unit
        + u"；惯性积 "_s + J0 + u"xy = "_s + moment(J.Jxy) + u"，"_s + J0 + u"xz = "_s
        + moment(J.Jxz) + u"，"_s + J0 + u"yz = "_s + moment(J.Jyz) + u' ' + unit;

    const std::array<ModeIsolation, rigidBodyMotionCount>& governing = modes.atGoverningSpeed();
    // The two λ columns show n and nmin, while ηi and the verdict come from the governing speed.
    // For a variable-speed pump the verdict may thus rest on the second λ column, not the first.
    for (std::size_t i = 0; i < rigidBodyMotionCount; ++i) {
        const RigidBodyMode& mode = modes.modes.modes[i];
        const auto [verdict, level] = judged(governing[i].lambda);
        modes.lines << SheetModeLine { int(i + 1), printedValue(QuantityId::modeFrequency, mode.f),
            motionsWithShares(mode), printedValue(QuantityId::lambda, modes.atSpeed[i].lambda),
            modes.atLowestSpeed ? printedValue(QuantityId::lambda, (*modes.atLowestSpeed)[i].lambda)
                                : u"—"_s,
            printedValue(QuantityId::eta, governing[i].eta), verdict, level };
    }
    // Must choose the same speed as modes.governingSpeed, or the text would put one speed's symbol
    // beside the other's value.
    const QuantityId speed = hasLowestSpeed(in) ? QuantityId::nMin : QuantityId::n;
    // With no usable ratio there is no lowest mode, and this sentence stays empty.
    if (const std::optional<std::size_t> lowest = modes.lowestMode())
        modes.lowest = speedText(speed, modes.governingSpeed) + u" 时各振型中频率比最小的为"_s
            + modeNamed(modes, *lowest) + u"："_s
            + sheetNameAndSymbol(quantity(QuantityId::lowestModeRatio)) + u" = "_s
            + printedValue(QuantityId::lowestModeRatio, governing[*lowest].lambda);
    modes.note = u"λi = f / fi，f 为干扰频率；ηi 按 "_s + symbolOf(QuantityId::D) + u" = "_s
        + numberToText(in.D.value) + u" 计；表中 ηi 与结论按 "_s
        + speedText(speed, modes.governingSpeed) + u"，结论先按 λi > √2，再按常用的 λi ≥ "_s
        + numberToText(usualFrequencyRatio) + u"。"_s;
}

} // namespace

std::optional<std::size_t> SheetModes::lowestMode() const
{
    if (!found())
        return std::nullopt;
    const std::array<ModeIsolation, rigidBodyMotionCount>& ratios = atGoverningSpeed();
    std::optional<std::size_t> lowest;
    // NaN ratios are passed over, and the strict comparison keeps the first of equals: 4.1, 3.0,
    // 3.0 gives index 1.
    for (std::size_t i = 0; i < ratios.size(); ++i)
        if (!std::isnan(ratios[i].lambda) && (!lowest || ratios[i].lambda < ratios[*lowest].lambda))
            lowest = i;
    return lowest;
}

// Keeps three outcomes apart: nothing when there are no modes, NaN when there are modes but no
// usable ratio, and otherwise the lowest λi. A caller must test for NaN as well as for absence.
std::optional<double> SheetModes::lowestRatio() const
{
    const std::optional<std::size_t> lowest = lowestMode();
    if (!lowest)
        return found() ? std::optional<double>(std::nan("")) : std::nullopt;
    return atGoverningSpeed()[*lowest].lambda;
}

QString modeName(const RigidBodyMode& mode)
{
    QStringList parts;
    for (const RigidBodyMotion motion : dominantMotions(mode))
        parts << tableText(wordsOf(motion).name);
    return parts.join(u"＋"_s);
}

QString modeNamed(const SheetModes& modes, std::size_t index)
{
    // The index counts from 0 and the printed number from 1.
    return u"第 "_s + QString::number(index + 1) + u" 振型（"_s + modeName(modes.modes.modes[index])
        + u"）"_s;
}

QString modeSymbol(QuantityId perMode, std::size_t index)
{
    // The table writes the symbol with i for the mode's number: fi, λi, ηi.
    QString symbol = symbolOf(perMode);
    if (symbol.endsWith(u'i'))
        symbol.chop(1);
    return symbol + QString::number(index + 1);
}

QString rigidBodyStatusWording(RigidBodyStatus status)
{
    using enum QuantityId;
    switch (status) {
    case RigidBodyStatus::Valid:
        return {};
    case RigidBodyStatus::NotFinite:
        return u"重量、尺寸、重心高度、刚度、水平刚度比或支座坐标不是有限数"_s;
    case RigidBodyStatus::WeightNotPositive:
        return sheetNameAndSymbol(quantity(W1)) + u" 不为正，或"_s
            + sheetNameAndSymbol(quantity(W2)) + u" 为负"_s;
    case RigidBodyStatus::SizeNotPositive:
        return u"地台或机组的外形尺寸不为正"_s;
    case RigidBodyStatus::StiffnessNotPositive:
        return sheetNameAndSymbol(quantity(K)) + u" 不为正"_s;
    case RigidBodyStatus::HorizontalRatioNotPositive:
        return sheetNameAndSymbol(quantity(KhOverK)) + u" 不为正，水平方向无约束"_s;
    case RigidBodyStatus::TooFewSprings:
        return u"支座少于 3 个，惯性地台不稳定"_s;
    case RigidBodyStatus::SpringsOnOneLine:
        return u"支座位于同一直线上或重合，惯性地台不稳定"_s;
    case RigidBodyStatus::OutOfRange:
        return u"输入数值超出计算范围"_s;
    case RigidBodyStatus::Singular:
        return u"质量或刚度矩阵奇异或接近奇异（各振型频率相差过大），振型不可信"_s;
    }
    // Reached by a value outside the cases above. The text is then empty, so found() tests the
    // status too and does not rely on the problem text alone.
    return {};
}

std::optional<SheetModes> modesOf(
    const SheetInputs& in, const std::optional<SheetSupports>& supports, ModesWording wording)
{
    if (!hasRigidBodyData(in))
        return std::nullopt;
    const bool worded = wording == ModesWording::Full;
    SheetModes modes;
    // Worded before the early returns below, so that a sheet without modes still states the data
    // given and the model beside the problem.
    if (worded) {
        modes.inputs = inputLinesOf(in);
        modes.assumption = assumptionText();
    }
    modes.governingSpeed = governingSpeed(in).value;
    // Also set ahead of the early returns, as it needs no layout. For example, W0 = 2400 kg on 6
    // springs of 20 kg/mm puts 400 kg on each, which sinks 20 mm; with H = 150 mm the height is
    // 130 mm. A NaN in H carries through to the result.
    modes.springHeight
        = in.H.value - staticDeflection((in.W1.value + in.W2.value) / in.N.value, in.K.value);
    // Must come before unusableOf: an absent layout counts as missing, so the dereference of
    // supports further down is reached only when there is one.
    if (const QStringList missing = missingOf(in, supports); !missing.isEmpty()) {
        modes.problem = u"刚体振动数据不完整，缺少 "_s + missing.join(u"、"_s)
            + u"（需支座布置及 z1、z2、Bx、By、Bt、ax、ay、az、Kh/K）"_s;
        return modes;
    }
    if (const QString problem = unusableOf(in, *supports); !problem.isEmpty()) {
        modes.problem = problem;
        return modes;
    }
    modes.body = bodyOf(in);
    modes.springs = supports->points.points;
    modes.modes = rigidBodyModes(modes.body, modes.springs);
    if (modes.modes.status != RigidBodyStatus::Valid) {
        modes.problem = rigidBodyStatusWording(modes.modes.status);
        return modes;
    }
    // Both sets of ratios use the same modes and the same D and differ in speed alone.
    // atLowestSpeed stays absent for a fixed-speed pump, and that absence makes atGoverningSpeed()
    // fall back to n.
    for (std::size_t i = 0; i < rigidBodyMotionCount; ++i)
        modes.atSpeed[i] = modeIsolation(modes.modes.modes[i], in.n.value, in.D.value);
    if (hasLowestSpeed(in)) {
        std::array<ModeIsolation, rigidBodyMotionCount> atLowest {};
        for (std::size_t i = 0; i < rigidBodyMotionCount; ++i)
            atLowest[i] = modeIsolation(modes.modes.modes[i], in.nMin.value, in.D.value);
        modes.atLowestSpeed = atLowest;
    }
    // Comes last because the texts read the ratios filled in above. RatiosOnly skips it, leaving
    // the lines and texts empty while the numbers are complete.
    if (worded)
        describeModes(modes, in);
    return modes;
}
