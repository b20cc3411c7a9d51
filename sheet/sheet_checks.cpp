#include "sheet/sheet_checks.h"

#include "model/numbers.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// An input of the sheet with the table's wording for it.
struct InputField {
    const SheetField* field;
    const Quantity* quantity;
};

// Why a value cannot be compared: an input it rests on that is unusable, or a result that is ∞ or
// NaN, or both; or a value that could not be found at all, for the reason given (the loads on the
// supports of a layout that cannot be made). Worded only when the sheet prints it, so that a
// sheet's verdicts alone cost no text.
struct Fault {
    InputField input { nullptr, nullptr }; // the first unusable input, if any
    const Quantity* result = nullptr; // a result that is not finite, with its value
    double value = 0.0;
    bool unavailable = false; // the value was not found; `reason` says why, when worded
    QString reason = {};

    bool any() const { return input.field || result || unavailable; }
};

// One side of a comparison: a named quantity with its value, and why it cannot be compared when
// it cannot.
struct Operand {
    QStringView symbol;
    QStringView unit;
    int decimals;
    double value;
    Fault fault = {}; // none when the value can be compared
    QString display = {}; // how a constant prints, when not by its value
    bool blank = false; // nothing was typed, or nothing that reads as a number
    QuantitySet quantities = {}; // the inputs, spring data and results the value is taken from
};

QString shownValue(const Operand& operand, const QString& valueText)
{
    return operand.symbol.toString() + u" = "_s + withUnits(valueText, operand.value, operand.unit);
}

QString shown(const Operand& operand)
{
    if (!operand.display.isEmpty())
        return operand.display;
    if (operand.blank)
        return operand.symbol.toString() + u" = —"_s;
    return shownValue(operand, readingText(operand.value, operand.decimals));
}

InputField inputField(const SheetInputs& in, QuantityId id)
{
    const Quantity& input = quantity(id);
    return { &(in.*input.field), &input };
}

bool withinDomain(QuantityDomain domain, double value)
{
    switch (domain) {
    case QuantityDomain::Any:
        return true;
    case QuantityDomain::Positive:
        return value > 0.0;
    case QuantityDomain::NonNegative:
        return value >= 0.0;
    case QuantityDomain::Count:
        return value >= 1.0 && value == std::floor(value);
    case QuantityDomain::Ratio:
        return value >= 0.0 && value < 1.0;
    case QuantityDomain::Percentage:
        return value >= 1.0 && value < 100.0;
    }
    return true;
}

// A percentage given as the fraction it stands for: 0.9 for 90 %.
bool looksLikeAFraction(const Quantity& input, double value)
{
    return input.domain == QuantityDomain::Percentage && value > 0.0 && value < 1.0;
}

// What an input outside its domain should be, to follow its value: "应大于 0".
QString domainRule(const Quantity& input)
{
    switch (input.domain) {
    case QuantityDomain::Any:
        break;
    case QuantityDomain::Positive:
        return u"应大于 0"_s;
    case QuantityDomain::NonNegative:
        return u"不应为负"_s;
    case QuantityDomain::Count:
        return u"应为不小于 1 的整数"_s;
    case QuantityDomain::Ratio:
        return u"应满足 0 ≤ "_s + input.sheetSymbol.toString() + u" < 1"_s;
    case QuantityDomain::Percentage:
        return u"应在 0 与 100 % 之间"_s;
    }
    return {};
}

QString valueWithUnit(const Quantity& quantity, double value)
{
    return withUnits(numberToText(value), value, quantity.unit);
}

// Whether a verdict may rest on an input: a finite number within its domain.
bool usable(const InputField& input)
{
    const double value = input.field->value;
    return std::isfinite(value) && withinDomain(input.quantity->domain, value);
}

// Why an input gives no verdict that rests on it: blank, not a number, not finite, or outside the
// values for which the calculation means anything. Empty when it is usable.
QString fieldProblem(const InputField& input)
{
    const SheetField& field = *input.field;
    const QString name = sheetNameAndSymbol(*input.quantity);
    const QString note = unreadableNote(field);
    if (!note.isEmpty()) {
        const QString text = field.text.trimmed();
        return name + u' ' + note + (text.isEmpty() ? QString() : u"（“"_s + text + u"”）"_s);
    }
    if (!std::isfinite(field.value))
        return name + u" 为 "_s + numberToText(field.value);
    if (looksLikeAFraction(*input.quantity, field.value))
        return name + u" = "_s + valueWithUnit(*input.quantity, field.value)
            + u"，小于 1 %，像是把 "_s + numberToText(field.value * 100.0) + u" % 写成了小数 "_s
            + numberToText(field.value) + u"（应写 "_s + numberToText(field.value * 100.0)
            + u"）"_s;
    if (!withinDomain(input.quantity->domain, field.value))
        return name + u" = "_s + valueWithUnit(*input.quantity, field.value) + u"，"_s
            + domainRule(*input.quantity);
    return {};
}

// A fault as the sheet words it: the result that is ∞ or NaN, then the input that made it so.
QString faultText(const Fault& fault)
{
    if (fault.unavailable)
        return fault.reason;
    QString infinite = fault.result
        ? sheetNameAndSymbol(*fault.result) + u" 为 "_s + numberToText(fault.value)
        : QString();
    if (!fault.input.field)
        return infinite;
    const QString problem = fieldProblem(fault.input);
    return infinite.isEmpty() ? problem : infinite + u"："_s + problem;
}

Operand inputOperand(const InputField& input)
{
    const Quantity& q = *input.quantity;
    Operand operand { q.sheetSymbol, q.unit, q.decimals, input.field->value };
    if (!usable(input))
        operand.fault.input = input;
    operand.blank = std::isnan(input.field->value);
    operand.quantities.add(q.id);
    return operand;
}

// A result: named, when an input it rests on is unusable, after the first such input; when it is
// ∞ or NaN for no fault of an input, after itself.
Operand resultOperand(QuantityId id, double value, std::initializer_list<InputField> dependencies)
{
    const Quantity& result = quantity(id);
    Operand operand { result.sheetSymbol, result.unit, result.decimals, value };
    operand.quantities.add(id);
    if (!std::isfinite(value)) {
        operand.fault.result = &result;
        operand.fault.value = value;
    }
    for (const InputField& input : dependencies) {
        if (!usable(input)) {
            operand.fault.input = input;
            break;
        }
    }
    return operand;
}

QString percent(double value)
{
    return readingText(value, 1) + u" %"_s;
}

using Reason = std::function<QString(double, double)>;

struct Comparison {
    QString title;
    QString condition;
    CheckLevel level;
    std::function<bool(double, double)> holds;
    Reason whyHolds;
    Reason whyFails;
};

SheetCheck compare(const Comparison& comparison, const Operand& left, const Operand& right,
    CheckWording wording = CheckWording::Full)
{
    SheetCheck check { comparison.title, comparison.condition, comparison.level,
        Verdict::CannotCheck, {}, {}, {} };
    check.compares = left.quantities;
    check.compares |= right.quantities;
    const bool worded = wording == CheckWording::Full;
    if (worded) {
        check.left = shown(left);
        check.right = shown(right);
    }
    if (left.fault.any() || right.fault.any()) {
        if (worded)
            check.reason = faultText(left.fault.any() ? left.fault : right.fault);
        return check;
    }
    const bool holds = comparison.holds(left.value, right.value);
    check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    if (!worded)
        return check;
    check.reason = (holds ? comparison.whyHolds : comparison.whyFails)(left.value, right.value);
    // Two values that print alike are printed in full, so that the reader sees why the verdict
    // goes the way it does: 2.4999999999999996 against 2.5.
    if (textToNumber(readingText(left.value, left.decimals))
        == textToNumber(readingText(right.value, right.decimals))) {
        check.left = shownValue(left, exactText(left.value));
        check.right = shownValue(right, exactText(right.value));
    }
    return check;
}

// An input against the values for which the calculation means anything. Without its wording, a
// check that holds has no title either: nothing asks for it.
SheetCheck domainCheck(const InputField& input, CheckWording wording)
{
    const Operand operand = inputOperand(input);
    const Verdict verdict = operand.blank ? Verdict::CannotCheck
        : operand.fault.any()             ? Verdict::Fails
                                          : Verdict::Holds;
    SheetCheck check { {}, {}, CheckLevel::Requirement, verdict, {}, {}, {}, true,
        operand.quantities };
    const bool worded = wording == CheckWording::Full;
    if (!worded && verdict == Verdict::Holds)
        return check;
    const Quantity& q = *input.quantity;
    const QString symbol = q.sheetSymbol.toString();
    QString title = q.sheetName.toString();
    QString condition;
    QString bound;
    switch (q.domain) {
    case QuantityDomain::Any:
        break;
    case QuantityDomain::Positive:
        title += u"为正"_s;
        condition = symbol + u" > 0"_s;
        bound = u"0"_s;
        break;
    case QuantityDomain::NonNegative:
        title += u"不为负"_s;
        condition = symbol + u" ≥ 0"_s;
        bound = u"0"_s;
        break;
    case QuantityDomain::Count:
        title += u"为正整数"_s;
        condition = symbol + u" 为 ≥ 1 的整数"_s;
        bound = u"≥ 1 的整数"_s;
        break;
    case QuantityDomain::Ratio:
        title += u"在 0 与 1 之间"_s;
        condition = u"0 ≤ "_s + symbol + u" < 1"_s;
        bound = u"[0, 1)"_s;
        break;
    case QuantityDomain::Percentage:
        title += u"在 0 与 100 % 之间"_s;
        condition = u"0 < "_s + symbol + u" < 100 %"_s;
        bound = u"(0, 100) %"_s;
        break;
    }
    check.title = title;
    if (!worded)
        return check;
    check.condition = condition;
    check.left = shown(operand);
    check.right = bound;
    if (verdict != Verdict::Holds) {
        check.reason = faultText(operand.fault);
    } else {
        check.left = symbol + u" = "_s + valueWithUnit(q, input.field->value);
        check.reason = u"在计算适用的范围内"_s;
    }
    return check;
}

constexpr double isolationLimit = std::numbers::sqrt2;

Operand sqrtTwo()
{
    return { u"√2", {}, quantity(QuantityId::lambda).decimals, isolationLimit, {},
        QStringLiteral("√2 ≈ 1.414") };
}

// η as a reason prints it; just under 100 % it would print as 100.00, which reads as no isolation.
QString transmissibilityText(double eta)
{
    const QString text = printedValue(QuantityId::eta, eta);
    return textToNumber(text) == 100.0 && eta != 100.0 ? exactText(eta) : text;
}

SheetCheck isolatesCheck(const QString& title, const QString& condition, const Operand& lambda,
    const IsolationResults& results, CheckWording wording)
{
    return compare({ title, condition, CheckLevel::Requirement, std::greater<double>(),
                       [&results](double, double) {
                           return u"η = "_s + transmissibilityText(results.eta)
                               + u" % < 100 %，弹簧隔振"_s;
                       },
                       [&results, &lambda](double, double) {
                           return lambda.symbol.toString() + u" ≤ √2，弹簧放大振动（η = "_s
                               + transmissibilityText(results.eta) + u" %，T = "_s
                               + printedValue(QuantityId::T, results.T) + u" %）"_s;
                       } },
        lambda, sqrtTwo(), wording);
}

SheetCheck springCountCheck(const InputField& springs, CheckWording wording)
{
    const double N = springs.field->value;
    SheetCheck check { QStringLiteral("支承成对布置"), QStringLiteral("N 为 ≥ 4 的偶数"),
        CheckLevel::Advice, Verdict::CannotCheck, {}, {}, {}, false, { QuantityId::N } };
    const bool worded = wording == CheckWording::Full;
    if (worded) {
        check.left = u"N = "_s + numberToText(N);
        check.right = QStringLiteral("≥ 4 的偶数");
    }
    if (std::isnan(N)) {
        if (worded)
            check.reason = fieldProblem(springs);
        return check;
    }
    const bool whole = std::isfinite(N) && N == std::floor(N);
    const bool holds = whole && std::fmod(N, 2.0) == 0.0 && N >= 4.0;
    check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    if (!worded)
        return check;
    if (!std::isfinite(N))
        check.reason = u"N 为 "_s + numberToText(N);
    else if (N != std::floor(N))
        check.reason = u"N = "_s + numberToText(N) + u" 不是整数"_s;
    else if (std::fmod(N, 2.0) != 0.0)
        check.reason = u"N = "_s + numberToText(N) + u" 不是偶数，支承不对称"_s;
    else if (N < 4.0)
        check.reason = u"N = "_s + numberToText(N) + u" 少于 4 只"_s;
    else
        check.reason = numberToText(N) + u" 只，成对对称布置"_s;
    return check;
}

// The free height less a deflection: what is left of the spring above that load. It cannot be
// compared when H is unusable, nor when the deflection cannot.
Operand heightLeftAbove(QStringView symbol, const Operand& deflection, const InputField& H)
{
    Operand heightLeft { symbol, u"mm", quantity(QuantityId::H).decimals,
        H.field->value - deflection.value };
    heightLeft.quantities = deflection.quantities;
    heightLeft.quantities.add(QuantityId::H);
    if (!usable(H))
        heightLeft.fault.input = H;
    else
        heightLeft.fault = deflection.fault;
    return heightLeft;
}

// The spring against solid: with the height at solid, a requirement; without it, the height left
// is shown, with no verdict, since the free height says nothing of where the coils close.
SheetCheck solidCheck(const SheetInputs& in, const Operand& deflection, const InputField& H,
    const InputField& Hs, CheckWording wording)
{
    constexpr int mmDecimals = quantity(QuantityId::H).decimals;
    const Operand heightLeft = heightLeftAbove(u"H − δ", deflection, H);
    if (isBlank(in.Hs)) {
        SheetCheck check { QStringLiteral("弹簧未被压并"), QStringLiteral("H − δ ≥ H_s"),
            CheckLevel::Information, Verdict::NotJudged, {}, {}, {} };
        check.compares = heightLeft.quantities;
        check.compares.add(QuantityId::Hs);
        if (wording == CheckWording::VerdictsOnly)
            return check;
        check.left = shown(heightLeft);
        check.right = u"H_s = —"_s;
        check.reason = !heightLeft.fault.any()
            ? u"未给出压并高度 H_s，不判断是否压并；压缩后余高 "_s + check.left
            : faultText(heightLeft.fault);
        if (heightLeft.fault.any())
            check.left = u"H − δ = —"_s;
        return check;
    }
    return compare({ QStringLiteral("弹簧未被压并"), QStringLiteral("H − δ ≥ H_s"),
                       CheckLevel::Requirement, std::greater_equal<double>(),
                       [](double left, double solid) {
                           return u"压缩后余高高出压并高度 "_s
                               + readingText(left - solid, mmDecimals) + u" mm"_s;
                       },
                       [](double left, double solid) {
                           return u"压缩后余高低于压并高度 "_s
                               + readingText(solid - left, mmDecimals) + u" mm，弹簧被压并"_s;
                       } },
        heightLeft, inputOperand(Hs), wording);
}

// The isolation the design asks for, at the governing speed.
SheetCheck requirementCheck(
    const SheetInputs& in, const Operand& efficiency, double speed, CheckWording wording)
{
    const Quantity& required = quantity(QuantityId::Treq);
    Operand requirement { required.sheetSymbol, required.unit, quantity(QuantityId::T).decimals,
        requiredEfficiency(in) };
    requirement.quantities.add(QuantityId::Treq);
    const bool worded = wording == CheckWording::Full;
    // As stated, not at T's decimals: "T_req = 90 %".
    if (worded)
        requirement.display = u"T_req = "_s + numberToText(requirement.value) + u" %"_s;
    if (isBlank(in.Treq)) {
        if (worded)
            requirement.display += u"（默认）"_s;
    } else if (const InputField field = inputField(in, QuantityId::Treq); !usable(field)) {
        requirement.fault.input = field;
    }
    if (worded && std::isnan(requirement.value))
        requirement.display = u"T_req = —"_s;
    // "n = 1450 rpm 时 T = ", worded when a reason is.
    auto at = [&in, speed, &efficiency] {
        return (hasLowestSpeed(in) ? u"nmin"_s : u"n"_s) + u" = "_s + numberToText(speed)
            + u" rpm 时 "_s + efficiency.symbol.toString() + u" = "_s;
    };
    return compare({ QStringLiteral("隔振效率满足设计要求"),
                       worded ? efficiency.symbol.toString() + u" ≥ T_req"_s : QString(),
                       CheckLevel::Requirement, std::greater_equal<double>(),
                       [&at](double T, double) {
                           return at() + printedValue(QuantityId::T, T) + u" %，满足设计要求"_s;
                       },
                       [&at](double T, double required) {
                           return at() + printedValue(QuantityId::T, T) + u" %，低于设计要求 "_s
                               + numberToText(required) + u" %，宜选更软的弹簧"_s;
                       } },
        efficiency, requirement, wording);
}

// The checks on the heaviest support, where a layout is given: its load against the spring's
// ratings, its deflection against the working range and the solid height, no support lifting off,
// the supports not on one line; and, with no verdict, how far the centre of gravity is off the
// centre of stiffness. When the loads cannot be found, each says why.
QList<SheetCheck> supportChecks(
    const SheetInputs& in, const SheetSupports& supports, CheckWording wording)
{
    const bool worded = wording == CheckWording::Full;
    const SupportLoads& loads = supports.loads;
    const bool computed = supports.problem.isEmpty() && loads.hasLoads();
    const bool valid = computed && loads.status == SupportLoadStatus::Valid;
    QString why = supports.problem;
    if (worded && computed && !valid)
        why = u"第 "_s + QString::number(loads.smallestLoad.number) + u" 号支座 Pi = "_s
            + printedValue(QuantityId::W, loads.smallestLoad.value)
            + u" kg，地台将离开该支座，按平面求得的各支座荷载无效"_s;
    // A support's result, or why the loads give none.
    auto result = [&](QuantityId id, double value) {
        const Quantity& found = quantity(id);
        Operand operand { found.sheetSymbol, found.unit, found.decimals, value };
        operand.quantities.add(id);
        if (!valid) {
            operand.value = std::nan("");
            operand.blank = true;
            operand.fault.unavailable = true;
            operand.fault.reason = why;
        }
        return operand;
    };
    constexpr int kgDecimals = quantity(QuantityId::W).decimals;
    constexpr int mmDecimals = quantity(QuantityId::delta).decimals;
    const Operand heaviest = result(QuantityId::heaviestSupport, loads.largestLoad.value);
    const Operand deepest = result(QuantityId::deepestSupport, loads.largestDeflection.value);

    QList<SheetCheck> checks;
    SheetCheck stable { QStringLiteral("支座布置稳定"), QStringLiteral("支座不在一条直线上"),
        CheckLevel::Requirement, Verdict::CannotCheck, {}, {}, {} };
    if (loads.status == SupportLoadStatus::Unstable)
        stable.verdict = Verdict::Fails;
    else if (computed)
        stable.verdict = Verdict::Holds;
    if (worded) {
        stable.left = u"N = "_s + numberToText(in.N.value);
        stable.reason = loads.status == SupportLoadStatus::Unstable
            ? QString::fromUtf8(supportLoadStatusText(loads.status))
            : computed ? u"支座成面布置，地台稳定"_s
                       : supports.problem;
    }
    checks << stable;

    SheetCheck liftOff { QStringLiteral("各支座均受压"), QStringLiteral("Pmin > 0"),
        CheckLevel::Requirement, Verdict::CannotCheck, {}, {}, {} };
    if (computed)
        liftOff.verdict = valid ? Verdict::Holds : Verdict::Fails;
    if (worded) {
        liftOff.left = computed ? u"Pmin = "_s
                + withUnits(printedValue(QuantityId::W, loads.smallestLoad.value),
                    loads.smallestLoad.value, u"kg")
                                : u"Pmin = —"_s;
        liftOff.right = u"0"_s;
        liftOff.reason = !computed ? supports.problem
            : valid                ? u"最轻的第 "_s + QString::number(loads.smallestLoad.number)
                + u" 号支座仍受压，无支座脱开"_s
                    : why;
    }
    checks << liftOff;

    checks << compare(
        { QStringLiteral("最重支座不超过额定工作荷载"), QStringLiteral("Pmax ≤ Wo"),
            CheckLevel::Requirement, std::less_equal<double>(),
            [](double load, double rated) {
                return u"最重支座荷载为额定工作荷载的 "_s + percent(load / rated * 100.0);
            },
            [](double load, double rated) {
                return u"最重支座超出额定工作荷载 "_s
                    + withUnits(readingText(load - rated, kgDecimals), load - rated, u"kg")
                    + u"，宜调整支座布置或换用更大规格"_s;
            } },
        heaviest, inputOperand(inputField(in, QuantityId::Wo)), wording);
    checks << compare(
        { QStringLiteral("最重支座不超过极限工作荷载"), QStringLiteral("Pmax ≤ Ws"),
            CheckLevel::Requirement, std::less_equal<double>(),
            [](double load, double limit) {
                return u"距极限工作荷载尚余 "_s
                    + withUnits(readingText(limit - load, kgDecimals), limit - load, u"kg");
            },
            [](double load, double limit) {
                return u"最重支座超出极限工作荷载 "_s
                    + withUnits(readingText(load - limit, kgDecimals), load - limit, u"kg")
                    + u"，弹簧会损坏"_s;
            } },
        heaviest, inputOperand(inputField(in, QuantityId::Ws)), wording);
    checks << compare(
        { QStringLiteral("最大支座变形不超过最大工作变形量"), QStringLiteral("δi,max ≤ δmax"),
            CheckLevel::Requirement, std::less_equal<double>(),
            [](double delta, double most) {
                return u"最大支座变形为最大工作变形量的 "_s + percent(delta / most * 100.0);
            },
            [](double delta, double most) {
                return u"超出最大工作变形量 "_s + readingText(delta - most, mmDecimals) + u" mm"_s;
            } },
        deepest, inputOperand(inputField(in, QuantityId::deltaMax)), wording);
    if (!isBlank(in.Hs)) {
        const Operand heightLeft
            = heightLeftAbove(u"H − δi,max", deepest, inputField(in, QuantityId::H));
        checks << compare(
            { QStringLiteral("最重支座弹簧未被压并"), QStringLiteral("H − δi,max ≥ H_s"),
                CheckLevel::Requirement, std::greater_equal<double>(),
                [](double left, double solid) {
                    return u"压缩后余高高出压并高度 "_s + readingText(left - solid, mmDecimals)
                        + u" mm"_s;
                },
                [](double left, double solid) {
                    return u"压缩后余高低于压并高度 "_s + readingText(solid - left, mmDecimals)
                        + u" mm，弹簧被压并"_s;
                } },
            heightLeft, inputOperand(inputField(in, QuantityId::Hs)), wording);
    }
    SheetCheck centred { QStringLiteral("刚度中心对准重心"), QStringLiteral("ex = ey = 0"),
        CheckLevel::Information, Verdict::NotJudged, {}, {}, {} };
    if (worded) {
        centred.left = loads.hasCentres() ? u"ex = "_s + printedValue(QuantityId::Lx, loads.ex)
                + u" mm，ey = "_s + printedValue(QuantityId::Lx, loads.ey) + u" mm"_s
                                          : u"ex, ey = —"_s;
        centred.right = u"0"_s;
        centred.reason = loads.hasCentres() ? supports.eccentricity : supports.problem;
    }
    checks << centred;
    return checks;
}

} // namespace

QString unreadableNote(const SheetField& field)
{
    if (!std::isnan(field.value))
        return {};
    return field.text.trimmed().isEmpty() ? QStringLiteral("未填写") : QStringLiteral("不是数字");
}

QList<SheetCheck> checkSheet(const SheetInputs& in, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, CheckWording wording)
{
    const InputField W1 = inputField(in, QuantityId::W1);
    const InputField W2 = inputField(in, QuantityId::W2);
    const InputField N = inputField(in, QuantityId::N);
    const InputField K = inputField(in, QuantityId::K);
    const InputField D = inputField(in, QuantityId::D);
    const InputField n = inputField(in, QuantityId::n);
    const InputField nMin = inputField(in, QuantityId::nMin);
    const InputField Wo = inputField(in, QuantityId::Wo);
    const InputField Ws = inputField(in, QuantityId::Ws);
    const InputField deltaMax = inputField(in, QuantityId::deltaMax);
    const InputField H = inputField(in, QuantityId::H);
    const InputField Hs = inputField(in, QuantityId::Hs);
    const bool variableSpeed = hasLowestSpeed(in);

    const Operand load = resultOperand(QuantityId::W, results.W, { W1, W2, N });
    const Operand deflection = resultOperand(QuantityId::delta, results.delta, { W1, W2, N, K });
    const Operand lambda = resultOperand(QuantityId::lambda, results.lambda, { n, W1, W2, N, K });
    // Differences and shares print at the precision of the quantities they are taken from.
    constexpr int kgDecimals = quantity(QuantityId::W).decimals;
    constexpr int mmDecimals = quantity(QuantityId::delta).decimals;

    QList<SheetCheck> checks;
    checks.reserve(20);
    for (const InputField& input : { W1, W2, N, K, D, n })
        checks << domainCheck(input, wording);
    if (variableSpeed) {
        checks << domainCheck(nMin, wording);
        checks << compare({ QStringLiteral("最低转速不高于设备转速"), QStringLiteral("nmin ≤ n"),
                              CheckLevel::Requirement, std::less_equal<double>(),
                              [](double lowest, double speed) {
                                  return u"最低转速为设备转速的 "_s
                                      + percent(lowest / speed * 100.0);
                              },
                              [](double, double) {
                                  return QStringLiteral("最低转速高于设备转速，转速数据有误");
                              } },
            inputOperand(nMin), inputOperand(n), wording);
        checks.last().aboutInputs = true;
    }
    if (!isBlank(in.Treq))
        checks << domainCheck(inputField(in, QuantityId::Treq), wording);
    checks << compare({ QStringLiteral("额定荷载不超过极限荷载"), QStringLiteral("Wo ≤ Ws"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double rated, double limit) {
                              return u"极限工作荷载为额定工作荷载的 "_s
                                  + readingText(limit / rated, 2) + u" 倍"_s;
                          },
                          [](double, double) {
                              return QStringLiteral(
                                  "极限工作荷载低于额定工作荷载，弹簧数据自相矛盾");
                          } },
        inputOperand(Wo), inputOperand(Ws), wording);
    checks.last().aboutInputs = true;

    checks << compare({ QStringLiteral("荷载不超过额定工作荷载"), QStringLiteral("W ≤ Wo"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double w, double rated) {
                              return u"荷载为额定工作荷载的 "_s + percent(w / rated * 100.0);
                          },
                          [](double w, double rated) {
                              return u"超出额定工作荷载 "_s
                                  + withUnits(readingText(w - rated, kgDecimals), w - rated, u"kg")
                                  + u"，应换用更大规格或增加弹簧"_s;
                          } },
        load, inputOperand(Wo), wording);
    checks << compare({ QStringLiteral("荷载不超过极限工作荷载"), QStringLiteral("W ≤ Ws"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double w, double limit) {
                              return u"距极限工作荷载尚余 "_s
                                  + withUnits(readingText(limit - w, kgDecimals), limit - w, u"kg");
                          },
                          [](double w, double limit) {
                              return u"超出极限工作荷载 "_s
                                  + withUnits(readingText(w - limit, kgDecimals), w - limit, u"kg")
                                  + u"，弹簧会损坏"_s;
                          } },
        load, inputOperand(Ws), wording);
    checks << compare({ QStringLiteral("变形不超过最大工作变形量"), QStringLiteral("δ ≤ δmax"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double delta, double most) {
                              return u"变形为最大工作变形量的 "_s + percent(delta / most * 100.0);
                          },
                          [](double delta, double most) {
                              return u"超出最大工作变形量 "_s
                                  + readingText(delta - most, mmDecimals) + u" mm"_s;
                          } },
        deflection, inputOperand(deltaMax), wording);
    checks << solidCheck(in, deflection, H, Hs, wording);
    if (supports)
        checks << supportChecks(in, *supports, wording);

    checks << isolatesCheck(
        QStringLiteral("隔振有效"), QStringLiteral("λ > √2"), lambda, results, wording);
    const IsolationResults atLowest = lowestSpeed.value_or(IsolationResults {});
    if (variableSpeed) {
        const Operand lowest = resultOperand(QuantityId::lambdaAtLowestSpeed,
            lowestSpeed ? lowestSpeed->lambda : std::nan(""), { nMin, W1, W2, N, K });
        checks << isolatesCheck(QStringLiteral("最低转速下仍隔振"), QStringLiteral("λmin > √2"),
            lowest, atLowest, wording);
    }
    const Operand efficiency = variableSpeed
        ? resultOperand(QuantityId::TAtLowestSpeed, atLowest.T, { nMin, W1, W2, N, K, D })
        : resultOperand(QuantityId::T, results.T, { n, W1, W2, N, K, D });
    checks << requirementCheck(in, efficiency, governingSpeed(in).value, wording);

    checks << compare(
        { QStringLiteral("频率比在常用范围内"), QStringLiteral("λ ≥ 2.5"), CheckLevel::Advice,
            std::greater_equal<double>(),
            [](double, double) { return QStringLiteral("λ 不低于常用值 2.5"); },
            [](double, double) { return QStringLiteral("λ 低于常用值 2.5，宜选更软的弹簧"); } },
        lambda, Operand { u"2.5", {}, 1, 2.5, {}, QStringLiteral("2.5") }, wording);
    checks << springCountCheck(N, wording);
    checks << compare({ QStringLiteral("惯性地台足够重"), QStringLiteral("W2 ≥ W1"),
                          CheckLevel::Advice, std::greater_equal<double>(),
                          [](double base, double pump) {
                              return u"地台重量为水泵的 "_s + readingText(base / pump, 2)
                                  + u" 倍"_s;
                          },
                          [](double base, double pump) {
                              return u"地台重量仅为水泵的 "_s + readingText(base / pump, 2)
                                  + u" 倍，宜不小于 1 倍"_s;
                          } },
        inputOperand(W2), inputOperand(W1), wording);
    return checks;
}

SheetCheck noModelQualifiesCheck(const SheetSelection& selection)
{
    return { QStringLiteral("型录中有满足要求的型号"), QStringLiteral("满足全部要求的型号 ≥ 1"),
        CheckLevel::Requirement, Verdict::Fails, u"0 种"_s, u"≥ 1 种"_s, selection.outcome };
}
