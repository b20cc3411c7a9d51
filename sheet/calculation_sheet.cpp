/*
 * Turns one pump set's inputs into a calculation sheet: computed results first, then supports,
 * modes and checks that build on them, then the printed texts. buildSheet drives that order and
 * can stop before most of the text; sheetVerdicts calls the same calculation and check functions
 * for bare verdicts. Each step reads what earlier ones stored, so supports must exist before
 * modes, and the list of checks must be complete before the conclusion is worded. The formatting
 * functions at the end are shared by the lines built here and keep a small nonzero value from
 * printing as zero.
 */
#include "sheet/calculation_sheet.h"

#include "model/file_units.h"
#include "model/numbers.h"
#include "sheet/sheet_checks.h"
#include "sheet/stiffness_target.h"
#include "sheet/transmissibility_curve.h"
#include "sheet/worked_lines.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the places as text because the precision note puts them into a sentence; taking them from
// the quantity table keeps that note in step with printedValue.
QString decimalsOf(QuantityId id)
{
    return QString::number(quantity(id).decimals);
}

// Builds the line from the parsed number and the typed text together. The value starts as
// field.value and is replaced in two cases only: a text quantity gets NaN, and a blank required
// efficiency gets the usual one.
SheetInputLine inputLine(const Quantity& quantity, const SheetField& field)
{
    SheetInputLine line { quantity.id, quantity.sheetName.toString(),
        quantity.sheetSymbol.toString(), quantity.unit.toString(), {}, {}, field.value, {} };
    const QString typed = field.text.trimmed();
    if (quantity.type == QuantityType::Text) {
        line.value = std::nan("");
        line.valueText = typed.isEmpty() ? u"—"_s : typed;
        line.note = typed.isEmpty() ? u"未填写"_s : QString();
    } else if (quantity.id == QuantityId::Treq && typed.isEmpty()) {
        // A blank requirement is not a missing input: the usual figure takes its place. Returning
        // here keeps the note 默认 from reaching the code below, which would print it without the
        // unit.
        line.value = usualRequiredEfficiency;
        line.valueText = numberToText(usualRequiredEfficiency);
        line.note = u"默认"_s;
        line.shown = withUnits(line.valueText, line.value, quantity.unit) + u"（默认）"_s;
        return line;
    } else {
        line.note = unreadableNote(field);
        // With a note there is no usable number, so the sheet shows what was typed, in quotation
        // marks, or a dash for a blank field. Typing "abc" gives “abc” followed by the note in
        // brackets.
        line.valueText = !line.note.isEmpty() ? (typed.isEmpty() ? u"—"_s : u"“"_s + typed + u"”"_s)
                                              : numberToText(field.value);
    }
    // The note is tested before the conversion, so a field that carries both prints its fault and
    // not a converted figure.
    if (!line.note.isEmpty())
        line.shown = line.valueText + u'（' + line.note + u'）';
    else if (field.convertedFrom)
        // As the file gave it, then as the calculation takes it: 8085 N（825.0 kg）.
        line.shown = numberToText(field.convertedFrom->value) + u' '
            + field.convertedFrom->unit.toString() + u'（'
            + printedWithUnit(quantity.id, line.value) + u'）';
    else
        line.shown = withUnits(line.valueText, line.value, quantity.unit);
    return line;
}

// Every input, spring datum and condition in the table's order; the lowest speed only when given.
QList<SheetInputLine> inputLines(const SheetInputs& in)
{
    QList<SheetInputLine> lines;
    // The order of the quantity table is the order of the printed lines. A quantity without a
    // field, such as a pure result, has nothing to read through the member pointer and must be
    // skipped before it is used.
    for (const Quantity& quantity : quantities) {
        // The layout is listed with the loads support by support, the rigid body's data with its
        // modes.
        if (!quantity.field || quantity.role == QuantityRole::Layout
            || quantity.role == QuantityRole::RigidBody
            || (quantity.id == QuantityId::nMin && !hasLowestSpeed(in)))
            continue;
        lines << inputLine(quantity, in.*quantity.field);
    }
    return lines;
}

// One line for the inputs a file gave in other units, where any did: which, in what, into what,
// and by which g.
QString unitsNoteOf(const SheetInputs& in)
{
    QStringList symbols;
    QStringList given;
    QStringList into;
    bool byGravity = false;
    for (const Quantity& quantity : quantities) {
        if (!quantity.field)
            continue;
        const SheetField& field = in.*quantity.field;
        // A field whose conversion left no number is not announced as converted.
        if (!field.convertedFrom || std::isnan(field.value))
            continue;
        symbols << quantity.sheetSymbol.toString();
        const QStringView spelling = field.convertedFrom->unit;
        // Symbols are listed one by one, but each unit only once: two loads in N and a stiffness
        // in N/mm give three symbols and the units N、N/mm.
        if (!given.contains(spelling.toString()))
            given << spelling.toString();
        if (!into.contains(quantity.unit.toString()))
            into << quantity.unit.toString();
        // One unit converted by way of g is enough to add the sentence on g; a note on purely
        // geometric units, such as m to mm, goes without it.
        if (const UnitSpelling* unit = unitSpellingFor(quantity, spelling); unit && unit->byGravity)
            byGravity = true;
    }
    if (symbols.isEmpty())
        return {};
    QString note = u"单位换算：%1 在文件中以 %2 给出，已换算为 %3 参与计算（见括号内）"_s.arg(
        symbols.join(u"、"_s), given.join(u"、"_s), into.join(u"、"_s));
    // %1 appears twice in the text and is filled both times by the same argument, so g and the
    // newtons of one unit of load cannot disagree.
    if (byGravity)
        note += u"，按 g = %1 m/s² 即 1 %2 = %1 N 换算"_s.arg(
            numberToText(newtonsPerKilogram), quantity(QuantityId::W).unit);
    return note + u'。';
}

// The spring data that came from a catalogue say so where the sheet lists them.
void markWhatTheCatalogueFilled(QList<SheetInputLine>& lines, const SheetSelection& selection)
{
    // Appends to the finished text, so the lines must be built first. 型录选型 is kept for the model
    // when the rule chose it; data filled in beside it read 取自型录.
    for (SheetInputLine& line : lines) {
        if (selection.filled.contains(line.quantity))
            line.shown += selection.selected && line.quantity == QuantityId::A ? u"（型录选型）"_s
                                                                               : u"（取自型录）"_s;
    }
}

// The targets the stiffness is found for: the usual 90 % and 95 %, and the design's own where it
// asks for something else.
QList<StiffnessForTarget> stiffnessTargets(const SheetInputs& in, const IsolationInputs& numbers,
    const IsolationResults& results, const std::optional<SheetSupports>& supports, bool worded)
{
    // Works on a copy with the governing speed put in, so the sheet's own numbers keep the rated
    // speed.
    IsolationInputs atGoverning = numbers;
    atGoverning.n = governingSpeed(in).value;
    const Quantity& speed = quantity(hasLowestSpeed(in) ? QuantityId::nMin : QuantityId::n);
    // The working range bounds the largest deflection: the heaviest support's, where the loads
    // are known support by support.
    const double deflectionLoad
        = supports && supports->heaviestLoad() ? *supports->heaviestLoad() : results.W;
    // targetT and isRequirement are placeholders here; both must be set again before each call,
    // since the one question is reused for every target.
    StiffnessQuestion question { 0.0, false, speed.sheetSymbol.toString(),
        sheetNameAndSymbol(speed), in.deltaMax.value, deflectionLoad, worded };
    const double required = requiredEfficiency(in);
    QList<StiffnessForTarget> targets;
    // The comparison is exact: a requirement of 90 marks the usual 90 target as the design's own
    // and adds no third entry, while 92 leaves both usual targets unmarked and is appended below.
    for (const double usual : usualTargetEfficiencies) {
        question.targetT = usual;
        question.isRequirement = usual == required;
        targets << stiffnessForTarget(atGoverning, question);
    }
    // A requirement that is NaN, zero or less, or 100 and more gets no target of its own; the
    // usual ones still stand.
    if (std::ranges::find(usualTargetEfficiencies, required) == usualTargetEfficiencies.end()
        && std::isfinite(required) && required > 0.0 && required < 100.0) {
        question.targetT = required;
        question.isRequirement = true;
        targets << stiffnessForTarget(atGoverning, question);
    }
    return targets;
}

// Keeps the order of the checks. The conclusion asks for requirements and advice only, so
// information is not named there.
QStringList titlesOf(std::span<const SheetCheck> checks, Verdict verdict, CheckLevel level)
{
    QStringList titles;
    for (const SheetCheck& check : checks)
        if (check.verdict == verdict && check.level == level)
            titles << check.title;
    return titles;
}

// 结论: the worst verdict, then the requirements that failed or could not be checked, and the
// advice not followed, by name.
QString conclusionOf(std::span<const SheetCheck> checks)
{
    // The opening verdict comes from the same worstVerdict the summary uses. A group without
    // titles is left out, and when no group has one the text ends after the verdict.
    QString text = u"结论："_s + worstVerdictText(worstVerdict(checks)) + u'。';
    const std::pair<QStringList, QString> parts[] = {
        { titlesOf(checks, Verdict::Fails, CheckLevel::Requirement), u"不满足的要求"_s },
        { titlesOf(checks, Verdict::CannotCheck, CheckLevel::Requirement), u"无法校核的要求"_s },
        { titlesOf(checks, Verdict::Fails, CheckLevel::Advice), u"未满足的建议"_s },
        { titlesOf(checks, Verdict::CannotCheck, CheckLevel::Advice), u"无法校核的建议"_s },
    };
    QStringList said;
    for (const auto& [titles, heading] : parts)
        if (!titles.isEmpty())
            said << heading + u"："_s + titles.join(u"、"_s);
    if (!said.isEmpty())
        text += said.join(u"；"_s) + u'。';
    return text;
}

QStringList basisOf(const SheetIdentification& id)
{
    QStringList basis {
        u"计算依据：按单自由度粘性阻尼质量—弹簧体系计算竖向振动，W0 由 N 只相同弹簧均分；"_s
        + sheetNameAndSymbol(quantity(QuantityId::eta)) + u" 与"_s
        + sheetNameAndSymbol(quantity(QuantityId::T)) + u" 按下列公式。"_s
    };
    // At this point last() is still the method's entry, because the constants are added
    // afterwards. buildSheet relies on the method staying first when it appends the sentence on
    // the six modes.
    if (!id.basis.trimmed().isEmpty())
        basis.last() += u"另据："_s + id.basis.trimmed() + u'。';
    // g in m/s² is the calculation's g in mm/s² over a thousand: 9.8.
    basis << u"常数：重力加速度 g 取 "_s + numberToText(gravity) + u" mm/s²，2π 取 "_s
            + numberToText(twoPi<>) + u"；kN、N/mm 按 1 kg = "_s + numberToText(gravity / 1000.0)
            + u" N 换算。"_s;
    return basis;
}

// The values are placed by position, so their order must match the members of IsolationInputs.
// Blank or unreadable fields are passed on as they are, without a check.
IsolationInputs isolationInputsOf(const SheetInputs& in)
{
    return { in.W1.value, in.W2.value, in.N.value, in.K.value, in.D.value, in.n.value };
}

std::optional<IsolationResults> lowestSpeedResultsOf(
    const SheetInputs& in, const IsolationInputs& numbers)
{
    if (!hasLowestSpeed(in))
        return std::nullopt;
    // Only the speed differs from the main calculation; loads, spring count, stiffness and damping
    // are the same.
    IsolationInputs atLowest = numbers;
    atLowest.n = in.nMin.value;
    return computeIsolation(atLowest);
}

// Ranks a check for worstVerdict: failed requirement 4, requirement that cannot be checked 3,
// failed advice 2, advice that cannot be checked 1. Whatever holds, is not judged or is
// information ranks 0, so it can never displace another result.
int severity(Verdict verdict, CheckLevel level)
{
    if (level == CheckLevel::Information)
        return 0;
    const int base = verdict == Verdict::Fails ? 2 : verdict == Verdict::CannotCheck ? 1 : 0;
    return base == 0 ? 0 : base + (level == CheckLevel::Requirement ? 2 : 0);
}

} // namespace

QString printedValue(QuantityId id, double value)
{
    // Takes the places from the quantity table, so a value reads the same wherever it is printed
    // by its id.
    return readingText(value, quantity(id).decimals);
}

QString printedWithUnit(QuantityId id, double value)
{
    QString text = printedValue(id, value);
    const QStringView unit = quantity(id).unit;
    // Room for the text, one space and the unit, so that appending needs no second allocation.
    text.reserve(text.size() + 1 + unit.size());
    return text.append(u' ').append(unit);
}

namespace {
// Three significant digits, written out in full where %g would turn to its exponent (a page has no
// e-notation) down to a billionth; below that, far outside any pump set, as the window writes it.
QString smallText(double value)
{
    QString significant = significantText(value, 3);
    if (!significant.contains(u'e') || std::fabs(value) >= 1.0 || std::fabs(value) < 1e-9)
        return significant;
    // The exponent sets the places that leave three significant digits: 0.0000981 has exponent -5,
    // so 2 + 5 = 7 places print it in full.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    QString text = decimalText(value, 2 - exponent);
    // Without the trailing zeros that %g leaves out as well.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
} // namespace

// Rounds for reading only; the checks compare unrounded values. The rounded text is read back to
// find a value that vanished: 0.004 at one place gives 0.0, so it is printed as 0.004 instead.
QString readingText(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15 || decimals < 0)
        return numberToText(value); // beyond the places a decimal can hold, or never rounded
    QString rounded = decimalText(value, decimals);
    // A value that would read as zero, and is not, keeps three significant digits.
    if (value != 0.0 && textToNumber(rounded) == 0.0)
        return smallText(value);
    return rounded;
}

// Fills the sheet in order of dependence. The selection is taken by value and read several times
// on the way, so it may be moved into the sheet only at the very end of either path.
CalculationSheet buildSheet(
    const SheetInputs& in, std::optional<SheetSelection> selection, SheetContent content)
{
    const bool whole = content == SheetContent::Whole;
    CalculationSheet sheet;
    sheet.identification = in.identification;
    sheet.numbers = isolationInputsOf(in);
    sheet.results = computeIsolation(sheet.numbers);
    sheet.requiredT = requiredEfficiency(in);
    sheet.governingSpeed = governingSpeed(in).value;
    sheet.lowestSpeedResults = lowestSpeedResultsOf(in, sheet.numbers);
    sheet.supports
        = supportsOf(in, sheet.results, whole ? SupportsWording::Full : SupportsWording::LoadsOnly);
    sheet.modes
        = modesOf(in, sheet.supports, whole ? ModesWording::Full : ModesWording::RatiosOnly);
    // The mark goes on the last of the modes' input texts, so the stiffness ratio has to remain
    // the last entry there.
    if (whole && sheet.modes && selection && selection->filled.contains(QuantityId::KhOverK))
        sheet.modes->inputs.last() += u"（取自型录）"_s;
    sheet.checks = checkSheet(in, sheet.results, sheet.lowestSpeedResults, sheet.supports,
        sheet.modes, whole ? CheckWording::Full : CheckWording::VerdictsOnly);
    // Added in both kinds of sheet, and before the conclusion is worded, so that it counts in the
    // worst verdict. sheetVerdicts takes no selection and therefore never has this check.
    if (selection && selection->selected && selection->qualifying == 0)
        sheet.checks << noModelQualifiesCheck(*selection);
    sheet.stiffnessTargets
        = stiffnessTargets(in, sheet.numbers, sheet.results, sheet.supports, whole);
    // A table's sheet ends here with its numbers, checks, targets and selection; the input lines,
    // worked lines, curve and conclusion stay empty.
    if (!whole) {
        sheet.curve = {}; // not drawn from a table's sheet
        sheet.selection = std::move(selection);
        return sheet;
    }
    sheet.inputs = inputLines(in);
    sheet.unitsNote = unitsNoteOf(in);
    if (selection)
        markWhatTheCatalogueFilled(sheet.inputs, *selection);
    std::optional<LowestSpeed> lowest;
    if (sheet.lowestSpeedResults)
        lowest = LowestSpeed { in.nMin.value, *sheet.lowestSpeedResults };
    sheet.resultLines = workedLines(sheet.numbers, sheet.results, lowest);
    if (!sheet.supports)
        sheet.loadBasis = u"支座荷载未计算，按平均荷载校核："_s
            + sheetNameAndSymbol(quantity(QuantityId::W)) + u" = W0 ÷ N。"_s;
    sheet.workingRange = workingRangeOf(in, sheet.results).why;
    if (!sheet.workingRange.isEmpty())
        sheet.workingRange += u'。';
    sheet.curve = transmissibilityCurve(sheet.numbers, sheet.results, sheet.lowestSpeedResults);
    sheet.precisionNote
        = u"数值修约：kg、mm 保留 %1 位小数，Hz 与 λ 保留 %2 位，η、T 保留 %3 位，kg/mm 保留 %4 "
          u"位，四舍六入五成双（GB/T "
          u"8170）；代入下一行的中间值按需多保留位数，使每行按所列数值可以复算；"
          u"校核按未修约的数值比较。"_s.arg(decimalsOf(QuantityId::W), decimalsOf(QuantityId::fo),
              decimalsOf(QuantityId::T), decimalsOf(QuantityId::K));
    // Must come after the last check is added, or the conclusion would miss it.
    sheet.conclusion = conclusionOf(sheet.checks);
    sheet.basis = basisOf(in.identification);
    if (sheet.modes)
        sheet.basis.first()
            += u"机组与地台作为刚体的六个振型另按六自由度计算，见“刚体振动（六自由度）”一节。"_s;
    sheet.selection = std::move(selection);
    return sheet;
}

// Repeats buildSheet's sequence with the lightest wording at each step. A change to what
// buildSheet computes or hands to checkSheet has to be made here too, or a candidate would be
// judged differently from its printed sheet.
SheetVerdicts sheetVerdicts(const SheetInputs& in)
{
    SheetVerdicts verdicts;
    const IsolationInputs numbers = isolationInputsOf(in);
    verdicts.results = computeIsolation(numbers);
    verdicts.lowestSpeedResults = lowestSpeedResultsOf(in, numbers);
    const std::optional<SheetSupports> supports
        = supportsOf(in, verdicts.results, SupportsWording::LoadsOnly);
    const std::optional<SheetModes> modes = modesOf(in, supports, ModesWording::RatiosOnly);
    verdicts.checks = checkSheet(in, verdicts.results, verdicts.lowestSpeedResults, supports, modes,
        CheckWording::VerdictsOnly);
    if (supports) {
        verdicts.heaviestSupport = supports->heaviestLoad();
        verdicts.deepestSupport = supports->deepestDeflection();
    }
    if (modes && modes->found())
        verdicts.lowestModeRatio = modes->lowestRatio();
    verdicts.outsideWorkingRange
        = workingRangeOf(in, verdicts.results, CheckWording::VerdictsOnly).outside;
    return verdicts;
}

// The lowest-speed results exist only where a lowest speed is given, so their presence alone
// decides which T counts.
double governingEfficiency(
    const IsolationResults& results, const std::optional<IsolationResults>& lowestSpeedResults)
{
    return lowestSpeedResults ? lowestSpeedResults->T : results.T;
}

// Searches the list and returns a reference into it, valid only while the sheet and its list stay
// unchanged. It needs a whole sheet, as one built for results alone lists no inputs.
const SheetInputLine& CalculationSheet::input(QuantityId quantity) const
{
    for (const SheetInputLine& line : inputs)
        if (line.quantity == quantity)
            return line;
    // Only the lowest speed is ever left out, and nothing asks for it without checking first.
    Q_ASSERT_X(false, "CalculationSheet::input", "an input that the sheet does not list");
    static const SheetInputLine none { quantity, {}, {}, {}, {}, {}, std::nan("") };
    return none;
}

// Starts from advice that holds, which is also the answer for an empty list. Open advice is
// counted whatever the worst verdict turns out to be.
WorstVerdict worstVerdict(std::span<const SheetCheck> checks)
{
    WorstVerdict worst { Verdict::Holds, CheckLevel::Advice };
    int openAdvice = 0;
    for (const SheetCheck& check : checks) {
        if (check.level == CheckLevel::Advice && check.verdict != Verdict::Holds
            && check.verdict != Verdict::NotJudged)
            ++openAdvice;
        // Strictly greater, so of equally severe checks the first stands.
        if (severity(check.verdict, check.level) > severity(worst.verdict, worst.level))
            worst = { check.verdict, check.level };
    }
    worst.openAdvice = openAdvice;
    return worst;
}

// The switch has no default, which lets a compiler warn when a new verdict lacks its word; the
// empty text is for a value outside the enumeration.
QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Holds:
        return QStringLiteral("满足");
    case Verdict::Fails:
        return QStringLiteral("不满足");
    case Verdict::CannotCheck:
        return QStringLiteral("无法校核");
    case Verdict::NotJudged:
        return QStringLiteral("—");
    }
    return {};
}

QString levelText(CheckLevel level)
{
    switch (level) {
    case CheckLevel::Requirement:
        return QStringLiteral("要求");
    case CheckLevel::Advice:
        return QStringLiteral("建议");
    case CheckLevel::Information:
        return QStringLiteral("参考");
    }
    return {};
}

QString worstVerdictText(WorstVerdict worst)
{
    // Past this test only open advice is left as the worst, which means the requirements hold. One
    // failed and one uncheckable piece of advice read 满足要求（有 2 条建议）.
    if (worst.verdict == Verdict::Holds || worst.level == CheckLevel::Requirement)
        return verdictText(worst.verdict);
    return u"满足要求（有 %1 条建议）"_s.arg(worst.openAdvice);
}

// Copies figures from a finished sheet and computes no new results.
SheetSummaryLine summaryLineOf(const CalculationSheet& sheet)
{
    std::optional<double> TAtLowestSpeed;
    if (sheet.lowestSpeedResults)
        TAtLowestSpeed = sheet.lowestSpeedResults->T;
    std::optional<double> heaviestSupport;
    if (sheet.supports)
        heaviestSupport = sheet.supports->heaviestLoad();
    std::optional<double> lowestModeRatio;
    if (sheet.modes && sheet.modes->found())
        lowestModeRatio = sheet.modes->lowestRatio();
    const SheetIdentification& id = sheet.identification;
    // Filled by position: the order must follow the members of SheetSummaryLine, where several
    // neighbours share a type and a swap would still compile. The page count starts at 1.
    return { id.tag, id.equipmentName, sheet.results.W, sheet.results.delta, sheet.results.fo,
        sheet.results.lambda, sheet.results.T, TAtLowestSpeed, heaviestSupport,
        !sheet.workingRange.isEmpty(), worstVerdict(sheet.checks), lowestModeRatio, 1,
        id.projectName, id.date, id.calculatedBy, id.checkedBy, id.approvedBy };
}

// The pointer refers to the caller's storage, so the list of checks must outlive it.
const SheetCheck* findCheck(std::span<const SheetCheck> checks, CheckId id)
{
    for (const SheetCheck& check : checks)
        if (check.id == id)
            return &check;
    return nullptr;
}

// Unlike printedWithUnit, this adds the force in brackets where the unit has one.
QString printedWithUnits(QuantityId id, double value)
{
    return withUnits(printedValue(id, value), value, quantity(id).unit);
}

QString withUnits(const QString& valueText, double value, QStringView unit)
{
    if (unit.isEmpty())
        return valueText;
    QString text;
    text.reserve(valueText.size() + unit.size() + 24);
    text.append(valueText).append(u' ').append(unit);
    // An infinite or NaN value gets its unit but no force, since there is nothing to convert.
    const auto force = std::isfinite(value) ? forceUnitFor(unit) : std::nullopt;
    if (!force)
        return text;
    // Converts the full value and not the rounded text, so rounding happens once: 3323 kg gives
    // 3323 × 9.8 ÷ 1000 = 32.57 kN.
    QString forceText = readingText(value * force->perKilogram, force->decimals);
    QStringView forceUnitText = force->unit;
    // A load that reads as no kilonewton with its places, 0.01 kg, is given in newtons, in three
    // significant digits: 0.098 N, not 9.8e-05 kN.
    if (unit == quantity(QuantityId::W).unit && value != 0.0
        && textToNumber(decimalText(value * force->perKilogram, force->decimals)) == 0.0) {
        forceText = smallText(value * newtonsPerKilogram);
        forceUnitText = u"N";
    }
    return text.append(u'（').append(forceText).append(u' ').append(forceUnitText).append(u'）');
}
