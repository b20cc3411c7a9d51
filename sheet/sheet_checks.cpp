#include "sheet/sheet_checks.h"

#include "model/numbers.h"
#include "sheet/table_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// A share as the sheet prints one, at the precision of a load's share of its rating: "83.1 %".
QString share(double percent)
{
    return printedWithUnit(QuantityId::loadShare, percent);
}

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

// The places of a value printed as given: all its digits, as the inputs' section prints it.
constexpr int asGiven = -1;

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
    // The symbol as printed where it is no quantity's own: "1.5 δ", "0.9 Wo"; worded only.
    QString symbolText = {};
    bool constant = false; // a figure of the method, printed as it is written
};

QString shownValue(const Operand& operand, const QString& valueText)
{
    const QString symbol
        = operand.symbolText.isEmpty() ? operand.symbol.toString() : operand.symbolText;
    return symbol + u" = "_s + withUnits(valueText, operand.value, operand.unit);
}

// A figure of the method that a value is compared with, printed as its row writes it: "2.5".
Operand constantOperand(const CheckRow& row, int decimals)
{
    Operand operand { {}, {}, decimals, row.limit, {}, checkLimitText(row) };
    operand.constant = true;
    return operand;
}

QString shown(const Operand& operand)
{
    if (!operand.display.isEmpty())
        return operand.display;
    if (operand.blank)
        return (operand.symbolText.isEmpty() ? operand.symbol.toString() : operand.symbolText)
            + u" = —"_s;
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
    if (looksLikeAFraction(*input.quantity, field.value)) {
        const QString percent = input.quantity->unit.toString();
        const QString meant = numberToText(field.value * 100.0);
        return name + u" = "_s + valueWithUnit(*input.quantity, field.value) + u"，小于 1 "_s
            + percent + u"，像是把 "_s + meant + u' ' + percent + u" 写成了小数 "_s
            + numberToText(field.value) + u"（应写 "_s + meant + u"）"_s;
    }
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

// An input prints as the inputs' section shows it, so that one value reads alike wherever it
// stands on the page: as given (1250 kg, not 1250.0 kg), or where a file gave it in another unit,
// converted with its quantity's places (8085 N is 825.0 kg).
Operand inputOperand(const InputField& input)
{
    const Quantity& q = *input.quantity;
    const int places = input.field->convertedFrom ? q.decimals : asGiven;
    Operand operand { q.sheetSymbol, q.unit, places, input.field->value };
    if (!usable(input))
        operand.fault.input = input;
    operand.blank = std::isnan(input.field->value);
    return operand;
}

// A result: named, when an input it rests on is unusable, after the first such input; when it is
// ∞ or NaN for no fault of an input, after itself.
Operand resultOperand(QuantityId id, double value, std::initializer_list<InputField> dependencies)
{
    const Quantity& result = quantity(id);
    Operand operand { result.sheetSymbol, result.unit, result.decimals, value };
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

// A check as its row words it, before it is judged.
SheetCheck startCheck(const CheckRow& row, CheckWording wording, bool atLowestSpeed = false)
{
    SheetCheck check { row.id, row.level, Verdict::CannotCheck, {}, {}, {}, {}, {} };
    if (wording == CheckWording::Full) {
        check.title = checkTitle(row);
        check.condition = checkCondition(row, atLowestSpeed);
    }
    return check;
}

using Reason = std::function<QString(double, double)>;
using Measure = std::function<double(double, double)>;

struct Comparison {
    std::function<bool(double, double)> holds;
    Reason whyHolds;
    Reason whyFails;
    // How far a failing pair misses its limit (SheetCheck::miss); none where it has no measure.
    Measure miss = {};
    // The fault alone, where whyFails says what to do about it as well; whyFails where empty.
    Reason fault = {};
};

// How far a value beyond a limit that it must not exceed misses it, as a share of the limit.
double beyondLimit(double value, double limit)
{
    return value / limit - 1.0;
}

// How far a value short of a limit that it must reach misses it.
double shortOfLimit(double value, double limit)
{
    return limit / value - 1.0;
}

SheetCheck compare(SheetCheck check, const Comparison& comparison, const Operand& left,
    const Operand& right, CheckWording wording)
{
    const bool worded = wording == CheckWording::Full;
    if (worded) {
        check.left = shown(left);
        check.right = shown(right);
    }
    if (left.fault.any() || right.fault.any()) {
        if (worded) {
            check.reason = faultText(left.fault.any() ? left.fault : right.fault);
            check.fault = check.reason;
        }
        return check;
    }
    const bool holds = comparison.holds(left.value, right.value);
    check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    if (!holds && comparison.miss)
        check.miss = comparison.miss(left.value, right.value);
    if (!worded)
        return check;
    check.reason = (holds ? comparison.whyHolds : comparison.whyFails)(left.value, right.value);
    if (!holds)
        check.fault = comparison.fault ? comparison.fault(left.value, right.value) : check.reason;
    // Two values that print alike are printed in full, so that the reader sees why the verdict
    // goes the way it does: 2.4999999999999996 against 2.5.
    if (textToNumber(readingText(left.value, left.decimals))
        == textToNumber(readingText(right.value, right.decimals))) {
        check.left = left.constant ? left.display : shownValue(left, exactText(left.value));
        check.right = right.constant ? right.display : shownValue(right, exactText(right.value));
    }
    return check;
}

// The words that tell the loads the spring's ratings are checked under apart: the load per spring
// and its deflection, or the heaviest support's and the largest deflection.
struct LoadingWords {
    QStringView loadShare; // what carries the share of Wo: "荷载为额定工作荷载的 83.1 %"
    QStringView exceeding; // what exceeds a rating: "最重支座超出额定工作荷载 …"
    QStringView overloadAdvice; // what to do about a load above Wo
    QStringView deflectionShare; // what takes the share of δmax
    QStringView heightLeft; // the symbol of the height left above the deflection
};

constexpr LoadingWords perSpringWords { u"荷载", u"", u"，应换用更大规格或增加弹簧", u"变形",
    u"H − δ" };
constexpr LoadingWords heaviestSupportWords { u"最重支座荷载", u"最重支座",
    u"，宜调整支座布置或换用更大规格", quantity(QuantityId::deepestSupport).sheetName,
    u"H − δi,max" };

// The load a spring carries and the deflection it takes, as its ratings are checked against them.
struct Loading {
    Operand load;
    Operand deflection;
    const LoadingWords* words;
};

// What the checks of a layout of the supports rest on: whether the loads were found, whether they
// hold (no support lifts off), and why not.
struct SupportFacts {
    const SheetSupports& supports;
    bool computed;
    bool valid;
    QString why; // why the loads give no value, when worded
    Loading heaviest;
};

// What the checks of one sheet compare, found once for all of them.
struct SheetFacts {
    const SheetInputs& in;
    const IsolationResults& results;
    const std::optional<IsolationResults>& lowestSpeed;
    CheckWording wording;
    Operand lambda;
    Loading perSpring;
    std::optional<SupportFacts> supports;
    // Where the spring is outside its working range, why: the δ its stiffness gives then describes
    // no spring, and nothing that rests on λ can be judged.
    WorkingRange workingRange;
    const std::optional<SheetModes>& modes;

    bool worded() const { return wording == CheckWording::Full; }
    InputField input(QuantityId id) const { return inputField(in, id); }

    // A frequency ratio or an efficiency, which rest on δ: outside the working range they cannot
    // be judged, for that reason, unless an input they rest on already says why not.
    Operand restingOnDeflection(Operand operand) const
    {
        if (workingRange.outside && !operand.fault.any()) {
            operand.fault.unavailable = true;
            operand.fault.reason = workingRange.why;
        }
        return operand;
    }
};

SupportFacts supportFactsOf(
    const SheetInputs& in, const SheetSupports& supports, CheckWording wording)
{
    const SupportLoads& loads = supports.loads;
    const bool computed = supports.problem.isEmpty() && loads.hasLoads();
    const bool valid = computed && loads.status == SupportLoadStatus::Valid;
    QString why = supports.problem;
    if (wording == CheckWording::Full && computed && !valid)
        why = u"第 "_s + QString::number(loads.smallestLoad.number) + u" 号支座 Pi = "_s
            + printedWithUnit(QuantityId::lightestSupport, loads.smallestLoad.value)
            + u"，地台将离开该支座，按平面求得的各支座荷载无效"_s;
    // A support's result, or why the loads give none.
    auto result = [&](QuantityId id, double value) {
        const Quantity& found = quantity(id);
        Operand operand { found.sheetSymbol, found.unit, found.decimals, value };
        if (!valid) {
            operand.value = std::nan("");
            operand.blank = true;
            operand.fault.unavailable = true;
            operand.fault.reason = why;
        }
        return operand;
    };
    // The loads hold without a stiffness; the deflections rest on K as well.
    Loading heaviest { result(QuantityId::heaviestSupport, loads.largestLoad.value),
        valid && !loads.hasDeflections()
            ? resultOperand(QuantityId::deepestSupport, loads.largestDeflection.value,
                { inputField(in, QuantityId::K) })
            : result(QuantityId::deepestSupport, loads.largestDeflection.value),
        &heaviestSupportWords };
    return { supports, computed, valid, std::move(why), std::move(heaviest) };
}

SheetFacts factsOf(const SheetInputs& in, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, const std::optional<SheetModes>& modes,
    CheckWording wording)
{
    const InputField W1 = inputField(in, QuantityId::W1);
    const InputField W2 = inputField(in, QuantityId::W2);
    const InputField N = inputField(in, QuantityId::N);
    const InputField K = inputField(in, QuantityId::K);
    const InputField n = inputField(in, QuantityId::n);
    SheetFacts facts { in, results, lowestSpeed, wording,
        resultOperand(QuantityId::lambda, results.lambda, { n, W1, W2, N, K }),
        { resultOperand(QuantityId::W, results.W, { W1, W2, N }),
            resultOperand(QuantityId::delta, results.delta, { W1, W2, N, K }), &perSpringWords },
        std::nullopt, workingRangeOf(in, results, wording), modes };
    if (supports)
        facts.supports.emplace(supportFactsOf(in, *supports, wording));
    return facts;
}

// An input against the values for which the calculation means anything.
SheetCheck domainCheck(const CheckRow& row, const SheetFacts& facts)
{
    const InputField input = facts.input(*row.rangeOf);
    const Operand operand = inputOperand(input);
    SheetCheck check = startCheck(row, facts.wording);
    check.verdict = operand.blank ? Verdict::CannotCheck
        : operand.fault.any()     ? Verdict::Fails
                                  : Verdict::Holds;
    if (!facts.worded())
        return check;
    const Quantity& q = *input.quantity;
    check.left = shown(operand);
    check.right = domainBound(q.domain);
    if (check.verdict != Verdict::Holds) {
        check.reason = faultText(operand.fault);
    } else {
        check.left = q.sheetSymbol.toString() + u" = "_s + valueWithUnit(q, input.field->value);
        check.reason = u"在计算适用的范围内"_s;
    }
    return check;
}

// The ratings of a spring that a load is checked against.
enum class Rating {
    RatedLoad, // the load within Wo
    LimitLoad, // within Ws
    WorkingRange, // its deflection within δmax
    Solid, // the height left above it not below H_s
};

// The free height less a deflection: what is left of the spring above that load. It cannot be
// compared when H is unusable, nor when the deflection cannot.
Operand heightLeftAbove(const Loading& loading, const InputField& H)
{
    const Operand& deflection = loading.deflection;
    Operand heightLeft { loading.words->heightLeft, H.quantity->unit, H.quantity->decimals,
        H.field->value - deflection.value };
    if (!usable(H))
        heightLeft.fault.input = H;
    else
        heightLeft.fault = deflection.fault;
    return heightLeft;
}

// Without the height at solid, the height left is shown with no verdict, since the free height says
// nothing of where the coils close.
SheetCheck heightLeftShown(const CheckRow& row, const Operand& heightLeft, const SheetFacts& facts)
{
    SheetCheck check = startCheck(row, facts.wording);
    check.level = CheckLevel::Information;
    check.verdict = Verdict::NotJudged;
    if (!facts.worded())
        return check;
    check.left = shown(heightLeft);
    check.right = symbolOf(QuantityId::Hs) + u" = —"_s;
    check.reason = !heightLeft.fault.any() ? u"未给出压并高度 "_s + symbolOf(QuantityId::Hs)
            + u"，不判断是否压并；压缩后余高 "_s + check.left
                                           : faultText(heightLeft.fault);
    if (heightLeft.fault.any())
        check.left = heightLeft.symbol.toString() + u" = —"_s;
    return check;
}

// The spring under a load against one of its ratings: one function for the load per spring and for
// the heaviest support, whose reasons differ only in what they name.
SheetCheck ratingCheck(
    const CheckRow& row, Rating rating, const Loading& loading, const SheetFacts& facts)
{
    const LoadingWords& words = *loading.words;
    const SheetCheck check = startCheck(row, facts.wording);
    switch (rating) {
    case Rating::RatedLoad:
        return compare(check,
            { std::less_equal<double>(),
                [&words](double load, double rated) {
                    return words.loadShare.toString() + u"为"_s + nameOf(QuantityId::Wo) + u"的 "_s
                        + share(load / rated * 100.0);
                },
                [&words](double load, double rated) {
                    return words.exceeding.toString() + u"超出"_s + nameOf(QuantityId::Wo) + u' '
                        + printedWithUnits(QuantityId::W, load - rated)
                        + words.overloadAdvice.toString();
                },
                beyondLimit,
                [&words](double load, double rated) {
                    return words.exceeding.toString() + u"超出"_s + nameOf(QuantityId::Wo) + u' '
                        + printedWithUnit(QuantityId::W, load - rated);
                } },
            loading.load, inputOperand(facts.input(QuantityId::Wo)), facts.wording);
    case Rating::LimitLoad:
        return compare(check,
            { std::less_equal<double>(),
                [](double load, double limit) {
                    return u"距"_s + nameOf(QuantityId::Ws) + u"尚余 "_s
                        + printedWithUnits(QuantityId::W, limit - load);
                },
                [&words](double load, double limit) {
                    return words.exceeding.toString() + u"超出"_s + nameOf(QuantityId::Ws) + u' '
                        + printedWithUnits(QuantityId::W, load - limit) + u"，弹簧会损坏"_s;
                },
                beyondLimit,
                [&words](double load, double limit) {
                    return words.exceeding.toString() + u"超出"_s + nameOf(QuantityId::Ws) + u' '
                        + printedWithUnit(QuantityId::W, load - limit);
                } },
            loading.load, inputOperand(facts.input(QuantityId::Ws)), facts.wording);
    case Rating::WorkingRange:
        return compare(check,
            { std::less_equal<double>(),
                [&words](double delta, double most) {
                    return words.deflectionShare.toString() + u"为"_s + nameOf(QuantityId::deltaMax)
                        + u"的 "_s + share(delta / most * 100.0);
                },
                [](double delta, double most) {
                    return u"超出"_s + nameOf(QuantityId::deltaMax) + u' '
                        + printedWithUnit(QuantityId::delta, delta - most);
                },
                beyondLimit },
            loading.deflection, inputOperand(facts.input(QuantityId::deltaMax)), facts.wording);
    case Rating::Solid:
        break;
    }
    const Operand heightLeft = heightLeftAbove(loading, facts.input(QuantityId::H));
    if (isBlank(facts.in.Hs))
        return heightLeftShown(row, heightLeft, facts);
    // As a limit on the deflection: δ ≤ H − H_s.
    const double H = facts.in.H.value;
    return compare(check,
        { std::greater_equal<double>(),
            [](double left, double solid) {
                return u"压缩后余高高出压并高度 "_s + printedWithUnit(QuantityId::H, left - solid);
            },
            [](double left, double solid) {
                return u"压缩后余高低于压并高度 "_s + printedWithUnit(QuantityId::H, solid - left)
                    + u"，弹簧被压并"_s;
            },
            [H](double left, double solid) { return beyondLimit(H - left, H - solid); } },
        heightLeft, inputOperand(facts.input(QuantityId::Hs)), facts.wording);
}

// What is left to solid under the load, H − δ − H_s, at least what the row's factor on δ leaves
// above the deflection itself: H − H_s ≥ 1.5 δ leaves half of δ again before the coils close.
SheetCheck travelCheck(const CheckRow& row, const Loading& loading, const SheetFacts& facts)
{
    const InputField H = facts.input(QuantityId::H);
    const InputField Hs = facts.input(QuantityId::Hs);
    const Operand& deflection = loading.deflection;
    Operand travel { {}, H.quantity->unit, H.quantity->decimals, H.field->value - Hs.field->value };
    if (!usable(H))
        travel.fault.input = H;
    else if (!usable(Hs))
        travel.fault.input = Hs;
    Operand needed { deflection.symbol, deflection.unit, deflection.decimals,
        row.limit * deflection.value, deflection.fault };
    if (facts.worded()) {
        travel.symbolText = symbolOf(QuantityId::H) + u" − "_s + symbolOf(QuantityId::Hs);
        needed.symbolText = checkLimitText(row) + u' ' + deflection.symbol.toString();
    }
    const double factor = row.limit;
    const double delta = deflection.value;
    // "为 δ 的 62.0 %，不少于 50 %"
    auto reserve = [factor, delta, &deflection](double travelled) {
        const QString percent = unitOf(QuantityId::loadShare);
        return u"压缩后至压并尚余 "_s + printedWithUnit(QuantityId::H, travelled - delta)
            + u"，为 "_s + deflection.symbol.toString() + u" 的 "_s
            + share((travelled - delta) / delta * 100.0) + u"（应不少于 "_s
            + numberToText((factor - 1.0) * 100.0) + u' ' + percent + u"）"_s;
    };
    return compare(startCheck(row, facts.wording),
        { std::greater_equal<double>(),
            [reserve](double travelled, double) { return reserve(travelled); },
            [reserve](double travelled, double) {
                return reserve(travelled) + u"，启停与振动时可能压并，宜选行程更大的弹簧"_s;
            },
            shortOfLimit, [reserve](double travelled, double) { return reserve(travelled); } },
        travel, needed, facts.wording);
}

// The usual ratio as a figure of the method, printed as the program writes a number: "2.5".
QString usualRatioText()
{
    return numberToText(usualFrequencyRatio);
}

Operand usualRatio()
{
    Operand ratio { {}, {}, 1, usualFrequencyRatio, {}, usualRatioText() };
    ratio.symbolText = ratio.display;
    return ratio;
}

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

// Whether the springs isolate at all at a speed: λ above √2, where η falls below 100 %.
SheetCheck isolatesCheck(const CheckRow& row, const Operand& lambda,
    const IsolationResults& results, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording),
        { std::greater<double>(),
            [&results](double, double) {
                const QString percent = unitOf(QuantityId::eta);
                return symbolOf(QuantityId::eta) + u" = "_s + transmissibilityText(results.eta)
                    + u' ' + percent + u" < 100 "_s + percent + u"，弹簧隔振"_s;
            },
            [&results, &lambda](double, double) {
                return lambda.symbol.toString() + u" ≤ √2，弹簧放大振动（"_s
                    + symbolOf(QuantityId::eta) + u" = "_s + transmissibilityText(results.eta)
                    + u' ' + unitOf(QuantityId::eta) + u"，"_s + symbolOf(QuantityId::T) + u" = "_s
                    + printedWithUnit(QuantityId::T, results.T) + u"）"_s;
            },
            shortOfLimit },
        facts.restingOnDeflection(lambda), sqrtTwo(), facts.wording);
}

// λ at the lowest speed, where one is given.
Operand lowestSpeedRatio(const SheetFacts& facts)
{
    return resultOperand(QuantityId::lambdaAtLowestSpeed,
        facts.lowestSpeed ? facts.lowestSpeed->lambda : std::nan(""),
        { facts.input(QuantityId::nMin), facts.input(QuantityId::W1), facts.input(QuantityId::W2),
            facts.input(QuantityId::N), facts.input(QuantityId::K) });
}

SheetCheck isolatesAtLowestSpeedCheck(const CheckRow& row, const SheetFacts& facts)
{
    const IsolationResults atLowest = facts.lowestSpeed.value_or(IsolationResults {});
    return isolatesCheck(row, lowestSpeedRatio(facts), atLowest, facts);
}

// The isolation the design asks for, at the governing speed.
SheetCheck requirementCheck(const CheckRow& row, const SheetFacts& facts)
{
    const SheetInputs& in = facts.in;
    const bool variableSpeed = hasLowestSpeed(in);
    const InputField W1 = facts.input(QuantityId::W1);
    const InputField W2 = facts.input(QuantityId::W2);
    const InputField N = facts.input(QuantityId::N);
    const InputField K = facts.input(QuantityId::K);
    const InputField D = facts.input(QuantityId::D);
    const Operand efficiency = variableSpeed ? resultOperand(QuantityId::TAtLowestSpeed,
                                   facts.lowestSpeed.value_or(IsolationResults {}).T,
                                   { facts.input(QuantityId::nMin), W1, W2, N, K, D })
                                             : resultOperand(QuantityId::T, facts.results.T,
                                                 { facts.input(QuantityId::n), W1, W2, N, K, D });
    const double speed = governingSpeed(in).value;

    const Quantity& required = quantity(QuantityId::Treq);
    Operand requirement { required.sheetSymbol, required.unit, quantity(QuantityId::T).decimals,
        requiredEfficiency(in) };
    // As stated, not at T's decimals: "T_req = 90 %".
    if (facts.worded())
        requirement.display = required.sheetSymbol.toString() + u" = "_s
            + withUnits(numberToText(requirement.value), requirement.value, required.unit);
    if (isBlank(in.Treq)) {
        if (facts.worded())
            requirement.display += u"（默认）"_s;
    } else if (const InputField field = facts.input(QuantityId::Treq); !usable(field)) {
        requirement.fault.input = field;
    }
    if (facts.worded() && std::isnan(requirement.value))
        requirement.display = required.sheetSymbol.toString() + u" = —"_s;
    // "n = 1450 rpm 时 T = ", worded when a reason is.
    const QuantityId speedId = variableSpeed ? QuantityId::nMin : QuantityId::n;
    auto at = [speed, speedId, &efficiency] {
        return symbolOf(speedId) + u" = "_s + numberToText(speed) + u' ' + unitOf(speedId)
            + u" 时 "_s + efficiency.symbol.toString() + u" = "_s;
    };
    auto below = [&efficiency](double T, double required) {
        return efficiency.symbol.toString() + u" = "_s + printedWithUnit(QuantityId::T, T)
            + u"，低于设计要求 "_s
            + withUnits(numberToText(required), required, unitOf(QuantityId::Treq));
    };
    return compare(startCheck(row, facts.wording, variableSpeed),
        { std::greater_equal<double>(),
            [&at](double T, double) {
                return at() + printedWithUnit(QuantityId::T, T) + u"，满足设计要求"_s;
            },
            [&at](double T, double required) {
                return at() + printedWithUnit(QuantityId::T, T) + u"，低于设计要求 "_s
                    + withUnits(numberToText(required), required, unitOf(QuantityId::Treq))
                    + u"，宜选更软的弹簧"_s;
            },
            [](double T, double required) { return (required - T) / required; }, below },
        facts.restingOnDeflection(efficiency), requirement, facts.wording);
}

SheetCheck springCountCheck(const CheckRow& row, const SheetFacts& facts)
{
    const InputField springs = facts.input(QuantityId::N);
    const double N = springs.field->value;
    SheetCheck check = startCheck(row, facts.wording);
    if (!std::isnan(N)) {
        const bool whole = std::isfinite(N) && N == std::floor(N);
        const bool holds = whole && std::fmod(N, 2.0) == 0.0 && N >= 4.0;
        check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    }
    if (!facts.worded())
        return check;
    const QString symbol = symbolOf(QuantityId::N);
    const QString pieces = unitOf(QuantityId::N);
    check.left = symbol + u" = "_s + numberToText(N);
    check.right = QStringLiteral("≥ 4 的偶数");
    if (std::isnan(N))
        check.reason = fieldProblem(springs);
    else if (!std::isfinite(N))
        check.reason = symbol + u" 为 "_s + numberToText(N);
    else if (N != std::floor(N))
        check.reason = symbol + u" = "_s + numberToText(N) + u" 不是整数"_s;
    else if (std::fmod(N, 2.0) != 0.0)
        check.reason = symbol + u" = "_s + numberToText(N) + u" 不是偶数，支承不对称"_s;
    else if (N < 4.0)
        check.reason = symbol + u" = "_s + numberToText(N) + u" 少于 4 "_s + pieces;
    else
        check.reason = numberToText(N) + u' ' + pieces + u"，成对对称布置"_s;
    return check;
}

SheetCheck lowestSpeedCheck(const CheckRow& row, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording),
        { std::less_equal<double>(),
            [](double lowest, double speed) {
                return u"最低转速为设备转速的 "_s + share(lowest / speed * 100.0);
            },
            [](double, double) { return QStringLiteral("最低转速高于设备转速，转速数据有误"); } },
        inputOperand(facts.input(QuantityId::nMin)), inputOperand(facts.input(QuantityId::n)),
        facts.wording);
}

SheetCheck springDataCheck(const CheckRow& row, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording),
        { std::less_equal<double>(),
            [](double rated, double limit) {
                return u"极限工作荷载为额定工作荷载的 "_s + readingText(limit / rated, 2)
                    + u" 倍"_s;
            },
            [](double, double) {
                return QStringLiteral("极限工作荷载低于额定工作荷载，弹簧数据自相矛盾");
            } },
        inputOperand(facts.input(QuantityId::Wo)), inputOperand(facts.input(QuantityId::Ws)),
        facts.wording);
}

// At the governing speed: the lowest where one is given, as the design requirement is.
SheetCheck usualRatioCheck(const CheckRow& row, const SheetFacts& facts)
{
    const bool variableSpeed = hasLowestSpeed(facts.in);
    const Operand lambda = variableSpeed ? lowestSpeedRatio(facts) : facts.lambda;
    const QString said = lambda.symbol.toString() + u" 低于常用值 "_s + checkLimitText(row);
    return compare(startCheck(row, facts.wording, variableSpeed),
        { std::greater_equal<double>(),
            [&lambda, &row](double, double) {
                return lambda.symbol.toString() + u" 不低于常用值 "_s + checkLimitText(row);
            },
            [&said](double, double) { return said + u"，宜选更软的弹簧"_s; }, shortOfLimit,
            [&said](double, double) { return QString(said); } },
        facts.restingOnDeflection(lambda),
        constantOperand(row, quantity(QuantityId::lambda).decimals), facts.wording);
}

// The damping of the isolators against the least that the standard asks of a rotating machine's.
SheetCheck dampingCheck(const CheckRow& row, const SheetFacts& facts)
{
    const QString least = checkLimitText(row);
    return compare(startCheck(row, facts.wording),
        { std::greater_equal<double>(),
            [&least](double, double) { return symbolOf(QuantityId::D) + u" 不小于 "_s + least; },
            [&least](double, double) {
                return symbolOf(QuantityId::D) + u" 小于 "_s + least
                    + u"，宜选用带阻尼的隔振器或另加阻尼器"_s;
            },
            shortOfLimit,
            [&least](double, double) { return symbolOf(QuantityId::D) + u" 小于 "_s + least; } },
        inputOperand(facts.input(QuantityId::D)), constantOperand(row, 2), facts.wording);
}

// Without a layout, the mean load per spring against a share of the rated load: the heaviest
// support of a set whose centre of gravity is off the springs' carries more.
SheetCheck meanLoadCheck(const CheckRow& row, const SheetFacts& facts)
{
    const Operand rated = inputOperand(facts.input(QuantityId::Wo));
    Operand allowed { rated.symbol, rated.unit, quantity(QuantityId::Wo).decimals,
        row.limit * rated.value, rated.fault };
    allowed.blank = rated.blank;
    if (facts.worded())
        allowed.symbolText = checkLimitText(row) + u' ' + symbolOf(QuantityId::Wo);
    const QString ofRated = nameOf(QuantityId::Wo) + u"的 "_s;
    const QString limit = numberToText(row.limit * 100.0) + u' ' + unitOf(QuantityId::loadShare);
    return compare(startCheck(row, facts.wording),
        { std::less_equal<double>(),
            [&](double load, double) {
                return u"荷载为"_s + ofRated + share(load / rated.value * 100.0) + u"，不超过 "_s
                    + limit;
            },
            [&](double load, double) {
                return u"荷载为"_s + ofRated + share(load / rated.value * 100.0) + u"，超过 "_s
                    + limit
                    + u"：支座荷载未计算，重心偏离弹簧中心时最重支座可能超出额定工作荷载，宜给出支座布置复核"_s;
            },
            beyondLimit,
            [&](double load, double) {
                return u"荷载为"_s + ofRated + share(load / rated.value * 100.0) + u"，超过 "_s
                    + limit;
            } },
        facts.perSpring.load, allowed, facts.wording);
}

// Spring data with no model: no spring anyone chose, whatever its checks say.
SheetCheck modelNamedCheck(const CheckRow& row, const SheetFacts& facts)
{
    SheetCheck check = startCheck(row, facts.wording);
    const bool named = !isBlank(facts.in.A);
    check.verdict = named ? Verdict::Holds : Verdict::Fails;
    if (!facts.worded())
        return check;
    const QString model = facts.in.A.text.trimmed();
    check.left = symbolOf(QuantityId::A) + u" = "_s + (named ? model : u"—"_s);
    QStringList given;
    for (const QuantityId datum :
        { QuantityId::Wo, QuantityId::Ws, QuantityId::deltaMax, QuantityId::H, QuantityId::Hs })
        if (!isBlank(facts.in.*quantity(datum).field))
            given << symbolOf(datum);
    if (named) {
        check.reason = nameOf(QuantityId::A) + u' ' + model + u"，弹簧数据按此型号校核"_s;
        return check;
    }
    check.fault = u"未填写"_s + nameOf(QuantityId::A);
    check.reason = u"已填写弹簧数据 "_s + given.join(u"、"_s) + u"，但未填写"_s
        + nameOf(QuantityId::A)
        + u"：这些数据不属于任何选定的弹簧，各项校核只说明所填数据，不能代表所用弹簧"_s;
    return check;
}

SheetCheck baseWeightCheck(const CheckRow& row, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording),
        { std::greater_equal<double>(),
            [](double base, double pump) {
                return u"地台重量为水泵的 "_s + readingText(base / pump, 2) + u" 倍"_s;
            },
            [](double base, double pump) {
                return u"地台重量仅为水泵的 "_s + readingText(base / pump, 2)
                    + u" 倍，宜不小于 1 倍"_s;
            } },
        inputOperand(facts.input(QuantityId::W2)), inputOperand(facts.input(QuantityId::W1)),
        facts.wording);
}

// The supports not on one line: otherwise the base tips, and no loads can be found.
SheetCheck stableCheck(const CheckRow& row, const SheetFacts& facts)
{
    const SupportFacts& support = *facts.supports;
    const SupportLoadStatus status = support.supports.loads.status;
    SheetCheck check = startCheck(row, facts.wording);
    if (status == SupportLoadStatus::Unstable)
        check.verdict = Verdict::Fails;
    else if (support.computed)
        check.verdict = Verdict::Holds;
    if (facts.worded()) {
        check.left = symbolOf(QuantityId::N) + u" = "_s + numberToText(facts.in.N.value);
        check.reason = status == SupportLoadStatus::Unstable ? loadStatusWording(status)
            : support.computed ? u"支座成面布置，地台稳定"_s
                               : support.supports.problem;
    }
    return check;
}

// No support lifts off: where one would carry a negative load, the plane solution does not hold.
SheetCheck liftOffCheck(const CheckRow& row, const SheetFacts& facts)
{
    const SupportFacts& support = *facts.supports;
    const SupportExtreme& lightest = support.supports.loads.smallestLoad;
    SheetCheck check = startCheck(row, facts.wording);
    if (support.computed)
        check.verdict = support.valid ? Verdict::Holds : Verdict::Fails;
    if (!facts.worded())
        return check;
    const QString symbol = symbolOf(QuantityId::lightestSupport);
    check.left = support.computed
        ? symbol + u" = "_s + printedWithUnits(QuantityId::lightestSupport, lightest.value)
        : symbol + u" = —"_s;
    check.right = u"0"_s;
    check.reason = !support.computed ? support.supports.problem
        : support.valid
        ? u"最轻的第 "_s + QString::number(lightest.number) + u" 号支座仍受压，无支座脱开"_s
        : support.why;
    return check;
}

// How far the centre of gravity is off the centre of stiffness, against the row's share of the
// supports' extent each way (Lx and Ly of a rectangle), with the shift of the supports that puts
// the one under the other.
SheetCheck centredCheck(const CheckRow& row, const SheetFacts& facts)
{
    const SheetSupports& supports = facts.supports->supports;
    const SupportLoads& loads = supports.loads;
    SheetCheck check = startCheck(row, facts.wording);
    const double share = row.limit / 100.0;
    const bool measured = loads.hasCentres() && loads.exShare && loads.eyShare;
    double worst = 0.0;
    if (measured) {
        worst = std::max(std::fabs(*loads.exShare), std::fabs(*loads.eyShare)) / share;
        check.verdict = worst <= 1.0 ? Verdict::Holds : Verdict::Fails;
        if (check.verdict == Verdict::Fails)
            check.miss = worst - 1.0;
    }
    if (!facts.worded())
        return check;
    const QString percent = unitOf(QuantityId::loadShare);
    check.left = loads.hasCentres() ? u"ex = "_s + printedWithUnit(QuantityId::Lx, loads.ex)
            + u"，ey = "_s + printedWithUnit(QuantityId::Lx, loads.ey)
                                    : u"ex, ey = —"_s;
    if (!measured) {
        check.right = checkLimitText(row) + u' ' + percent;
        check.reason
            = !supports.problem.isEmpty() ? supports.problem : loadStatusWording(loads.status);
        check.fault = check.reason;
        return check;
    }
    check.right = u"≤ "_s + printedWithUnit(QuantityId::Lx, share * loads.extentX) + u"，≤ "_s
        + printedWithUnit(QuantityId::Lx, share * loads.extentY);
    const QString limitText = checkLimitText(row) + u' ' + percent;
    // "ex 为支座纵向范围 1200.0 mm 的 12.6 %，超过 5 %", each way.
    QStringList measures;
    QStringList beyond;
    for (const auto& [symbol, extentName, extent, ratio] :
        { std::tuple { u"ex"_s, u"支座纵向范围 "_s, loads.extentX, *loads.exShare },
            std::tuple { u"ey"_s, u"支座横向范围 "_s, loads.extentY, *loads.eyShare } }) {
        // The extent is Lx or Ly as given, or the span of the points as given: printed so.
        QString measure = symbol + u" 为"_s + extentName
            + writtenWithUnit(numberToText(extent), QuantityId::Lx) + u" 的 "_s
            + printedWithUnit(QuantityId::loadShare, std::fabs(ratio) * 100.0);
        if (std::fabs(ratio) > share) {
            measure += u"，超过 "_s + limitText;
            beyond << measure;
        }
        measures << measure;
    }
    const SupportPoint shift = loads.shiftToRemoveEccentricity();
    if (check.verdict == Verdict::Holds) {
        check.reason = measures.join(u"；"_s) + u"，均不超过 "_s + limitText + u"，视为对准"_s;
    } else {
        check.fault = beyond.join(u"；"_s);
        check.reason = measures.join(u"；"_s) + u"；全部支座整体移动 x "_s
            + printedWithUnit(QuantityId::Lx, shift.x) + u"、y "_s
            + printedWithUnit(QuantityId::Lx, shift.y) + u"，可使刚度中心位于重心之下"_s;
    }
    return check;
}

// The spring's data beside its model, any of which makes the sheet a check of some spring.
constexpr std::array<QuantityId, 5> springData { QuantityId::Wo, QuantityId::Ws,
    QuantityId::deltaMax, QuantityId::H, QuantityId::Hs };

// The speed the modes are judged at: the lowest where given, since λi is lowest there.
QuantityId governingSpeedOf(const SheetInputs& in)
{
    return hasLowestSpeed(in) ? QuantityId::nMin : QuantityId::n;
}

// "nmin = 500 rpm 时", the speed a reason about the modes speaks of.
QString atGoverningSpeed(const SheetFacts& facts)
{
    const QuantityId speed = governingSpeedOf(facts.in);
    return symbolOf(speed) + u" = "_s
        + writtenWithUnit(numberToText(facts.modes->governingSpeed), speed) + u" 时"_s;
}

// The lowest λi among the modes at the governing speed, or why there is none: the modes' own
// problem, or the speed it rests on.
Operand lowestModeOperand(const SheetFacts& facts)
{
    const SheetModes& modes = *facts.modes;
    if (!modes.found()) {
        const Quantity& lowest = quantity(QuantityId::lowestModeRatio);
        Operand operand { lowest.sheetSymbol, lowest.unit, lowest.decimals, std::nan("") };
        operand.blank = true;
        operand.fault.unavailable = true;
        operand.fault.reason = modes.problem;
        return operand;
    }
    return resultOperand(QuantityId::lowestModeRatio, modes.lowestRatio().value_or(std::nan("")),
        { facts.input(governingSpeedOf(facts.in)) });
}

// The modes whose λi at the governing speed falls short, the lowest first.
QList<std::size_t> modesShortOf(const SheetModes& modes, bool (*holds)(double))
{
    const auto& ratios = modes.atGoverningSpeed();
    QList<std::size_t> short_;
    for (std::size_t i = 0; i < ratios.size(); ++i)
        if (!holds(ratios[i].lambda))
            short_ << i;
    std::stable_sort(short_.begin(), short_.end(),
        [&ratios](std::size_t a, std::size_t b) { return ratios[a].lambda < ratios[b].lambda; });
    return short_;
}

// The lowest of the modes that fall short, named with its λi and ηi, and the others by their
// numbers.
QString modesShortText(const SheetModes& modes, QList<std::size_t> short_,
    const QString& comparison, const QString& consequence)
{
    const std::size_t lowest = short_.takeFirst();
    const ModeIsolation& at = modes.atGoverningSpeed()[lowest];
    QString text = modeNamed(modes, lowest) + modeSymbol(QuantityId::lambda, lowest) + u" = "_s
        + printedValue(QuantityId::lambda, at.lambda) + comparison + u"（"_s
        + modeSymbol(QuantityId::eta, lowest) + u" = "_s + transmissibilityText(at.eta) + u' '
        + unitOf(QuantityId::eta) + u"），"_s + consequence;
    if (!short_.isEmpty()) {
        std::sort(short_.begin(), short_.end());
        QStringList others;
        for (const std::size_t other : std::as_const(short_))
            others << QString::number(other + 1);
        text += u"；另有第 "_s + others.join(u"、"_s) + u" 振型 λi"_s + comparison;
    }
    return text;
}

// Every mode isolated at the governing speed: λi > √2 for the highest too.
SheetCheck modesIsolateCheck(const CheckRow& row, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording, hasLowestSpeed(facts.in)),
        { std::greater<double>(),
            [&facts](double lowest, double) {
                return atGoverningSpeed(facts) + u"各振型 λi ≥ "_s
                    + printedValue(QuantityId::lambda, lowest) + u" > √2，均隔振"_s;
            },
            [&facts](double, double) {
                const QList<std::size_t> short_ = modesShortOf(
                    *facts.modes, [](double lambda) { return lambda > isolationLimit; });
                return atGoverningSpeed(facts)
                    + modesShortText(*facts.modes, short_, u" ≤ √2"_s, u"该振型共振放大"_s);
            } },
        lowestModeOperand(facts), sqrtTwo(), facts.wording);
}

SheetCheck modesInUsualRangeCheck(const CheckRow& row, const SheetFacts& facts)
{
    return compare(startCheck(row, facts.wording, hasLowestSpeed(facts.in)),
        { std::greater_equal<double>(),
            [&facts](double, double) {
                return atGoverningSpeed(facts) + u"各振型 λi 不低于常用值 "_s + usualRatioText();
            },
            [&facts](double, double) {
                const QList<std::size_t> short_ = modesShortOf(
                    *facts.modes, [](double lambda) { return lambda >= usualFrequencyRatio; });
                return atGoverningSpeed(facts)
                    + modesShortText(
                        *facts.modes, short_, u" < "_s + usualRatioText(), u"宜选更软的弹簧"_s);
            } },
        lowestModeOperand(facts), usualRatio(), facts.wording);
}

// A check of the modes shown with no verdict: the modes' problem where there are none.
SheetCheck modesInformation(const CheckRow& row, const SheetFacts& facts)
{
    SheetCheck check = startCheck(row, facts.wording);
    check.verdict = Verdict::NotJudged;
    if (facts.worded() && !facts.modes->found()) {
        check.left = u"—"_s;
        check.reason = facts.modes->problem;
    }
    return check;
}

// How much of the bounce is rocking: none while the centre of gravity stands over the centre of
// stiffness, more the further off it is.
SheetCheck couplingCheck(const CheckRow& row, const SheetFacts& facts)
{
    SheetCheck check = modesInformation(row, facts);
    const SheetModes& modes = *facts.modes;
    if (!facts.worded() || !modes.found())
        return check;
    const auto& all = modes.modes.modes;
    const auto vertical = std::max_element(
        all.begin(), all.end(), [](const RigidBodyMode& a, const RigidBodyMode& b) {
            return a.share(RigidBodyMotion::Z) < b.share(RigidBodyMotion::Z);
        });
    const auto index = static_cast<std::size_t>(vertical - all.begin());
    const SupportLoads& loads = facts.supports->supports.loads;
    check.left = u"ex = "_s + printedWithUnit(QuantityId::Lx, loads.ex) + u"，ey = "_s
        + printedWithUnit(QuantityId::Lx, loads.ey);
    check.right = u"0"_s;
    const double rocking
        = vertical->share(RigidBodyMotion::RotationX) + vertical->share(RigidBodyMotion::RotationY);
    const auto share = [&](RigidBodyMotion motion) {
        return motionWords[static_cast<std::size_t>(motion)].name.toString() + u' '
            + printedWithUnit(QuantityId::loadShare, vertical->share(motion) * 100.0);
    };
    // A weak coupling is one whose rocking is a small part of the bounce.
    constexpr double weakCoupling = 0.05;
    const QString shares = u"第 "_s + QString::number(index + 1) + u" 振型以竖向为主："_s
        + share(RigidBodyMotion::Z) + u"，"_s + share(RigidBodyMotion::RotationX) + u"，"_s
        + share(RigidBodyMotion::RotationY);
    if (loads.ex == 0.0 && loads.ey == 0.0)
        check.reason = u"重心在刚度中心之上，竖向振动不带动摇摆；"_s + shares;
    else
        check.reason = u"重心偏离刚度中心，竖向振动带动摇摆"_s
            + (rocking < weakCoupling ? u"（耦合较弱）；"_s : u"（耦合明显）；"_s) + shares;
    return check;
}

// The highest mode, whose λi is the lowest at any speed, against the vertical calculation's λ.
SheetCheck highestModeCheck(const CheckRow& row, const SheetFacts& facts)
{
    SheetCheck check = modesInformation(row, facts);
    const SheetModes& modes = *facts.modes;
    if (!facts.worded() || !modes.found())
        return check;
    const std::size_t highest = rigidBodyMotionCount - 1;
    const double lambda = modes.atSpeed[highest].lambda;
    const double vertical = facts.results.lambda;
    const QString symbol = modeSymbol(QuantityId::lambda, highest);
    check.left = symbol + u" = "_s + printedValue(QuantityId::lambda, lambda);
    check.right
        = symbolOf(QuantityId::lambda) + u" = "_s + printedValue(QuantityId::lambda, vertical);
    check.reason = modeNamed(modes, highest) + modeSymbol(QuantityId::modeFrequency, highest)
        + u" = "_s + printedWithUnit(QuantityId::modeFrequency, modes.modes.modes[highest].f)
        + u"，"_s + symbolOf(QuantityId::n) + u" = "_s
        + writtenWithUnit(numberToText(facts.in.n.value), QuantityId::n) + u" 时 "_s + symbol
        + u" 为竖向的 "_s + share(lambda / vertical * 100.0);
    return check;
}

// Whether a sheet has the check of a row.
bool present(const CheckRow& row, const SheetFacts& facts)
{
    switch (row.presence) {
    case CheckPresence::Always:
        return true;
    case CheckPresence::WithLowestSpeed:
        return hasLowestSpeed(facts.in);
    case CheckPresence::WithRequirement:
        return !isBlank(facts.in.Treq);
    case CheckPresence::WithLayout:
        return facts.supports.has_value();
    case CheckPresence::WithLayoutAndSolidHeight:
        return facts.supports.has_value() && !isBlank(facts.in.Hs);
    case CheckPresence::WithoutLayout:
        return !facts.supports.has_value();
    case CheckPresence::WithSpringData:
        return std::ranges::any_of(springData,
            [&facts](QuantityId datum) { return !isBlank(facts.in.*quantity(datum).field); });
    case CheckPresence::WithHeights:
        return !isBlank(facts.in.H) && !isBlank(facts.in.Hs);
    case CheckPresence::WithLayoutAndHeights:
        return facts.supports.has_value() && !isBlank(facts.in.H) && !isBlank(facts.in.Hs);
    case CheckPresence::WhenNoModelQualifies:
        return false; // the selection's, which buildSheet adds
    case CheckPresence::WithRigidBody:
        return facts.modes.has_value();
    }
    return false;
}

SheetCheck evaluate(const CheckRow& row, const SheetFacts& facts)
{
    switch (row.id) {
    case CheckId::W1InRange:
    case CheckId::W2InRange:
    case CheckId::NInRange:
    case CheckId::KInRange:
    case CheckId::DInRange:
    case CheckId::nInRange:
    case CheckId::nMinInRange:
    case CheckId::TreqInRange:
    case CheckId::BxInRange:
    case CheckId::ByInRange:
    case CheckId::BtInRange:
    case CheckId::axInRange:
    case CheckId::ayInRange:
    case CheckId::azInRange:
    case CheckId::KhOverKInRange:
        return domainCheck(row, facts);
    case CheckId::lowestSpeedNotAboveSpeed:
        return lowestSpeedCheck(row, facts);
    case CheckId::ratedNotAboveLimit:
        return springDataCheck(row, facts);
    case CheckId::loadWithinRated:
        return ratingCheck(row, Rating::RatedLoad, facts.perSpring, facts);
    case CheckId::loadWithinLimit:
        return ratingCheck(row, Rating::LimitLoad, facts.perSpring, facts);
    case CheckId::deflectionWithinRange:
        return ratingCheck(row, Rating::WorkingRange, facts.perSpring, facts);
    case CheckId::notSolid:
        return ratingCheck(row, Rating::Solid, facts.perSpring, facts);
    case CheckId::supportsStable:
        return stableCheck(row, facts);
    case CheckId::noSupportLiftsOff:
        return liftOffCheck(row, facts);
    case CheckId::heaviestWithinRated:
        return ratingCheck(row, Rating::RatedLoad, facts.supports->heaviest, facts);
    case CheckId::heaviestWithinLimit:
        return ratingCheck(row, Rating::LimitLoad, facts.supports->heaviest, facts);
    case CheckId::deepestWithinRange:
        return ratingCheck(row, Rating::WorkingRange, facts.supports->heaviest, facts);
    case CheckId::heaviestNotSolid:
        return ratingCheck(row, Rating::Solid, facts.supports->heaviest, facts);
    case CheckId::stiffnessUnderGravity:
        return centredCheck(row, facts);
    case CheckId::isolates:
        return isolatesCheck(row, facts.lambda, facts.results, facts);
    case CheckId::isolatesAtLowestSpeed:
        return isolatesAtLowestSpeedCheck(row, facts);
    case CheckId::meetsRequirement:
        return requirementCheck(row, facts);
    case CheckId::usualFrequencyRatio:
        return usualRatioCheck(row, facts);
    case CheckId::springsInPairs:
        return springCountCheck(row, facts);
    case CheckId::baseHeavyEnough:
        return baseWeightCheck(row, facts);
    case CheckId::modelQualifies:
        break; // never present in checkSheet
    case CheckId::modelNamed:
        return modelNamedCheck(row, facts);
    case CheckId::travelToSolid:
        return travelCheck(row, facts.perSpring, facts);
    case CheckId::heaviestTravelToSolid:
        return travelCheck(row, facts.supports->heaviest, facts);
    case CheckId::dampingEnough:
        return dampingCheck(row, facts);
    case CheckId::meanLoadMargin:
        return meanLoadCheck(row, facts);
    case CheckId::modesIsolate:
        return modesIsolateCheck(row, facts);
    case CheckId::modesInUsualRange:
        return modesInUsualRangeCheck(row, facts);
    case CheckId::verticalRockingCoupling:
        return couplingCheck(row, facts);
    case CheckId::highestModeRatio:
        return highestModeCheck(row, facts);
    }
    return startCheck(row, facts.wording);
}

} // namespace

WorkingRange workingRangeOf(
    const SheetInputs& in, const IsolationResults& results, CheckWording wording)
{
    const double W = results.W;
    const double delta = results.delta;
    const double Ws = in.Ws.value;
    const double most = in.deltaMax.value;
    const double H = in.H.value;
    const double Hs = in.Hs.value;
    auto finite = [](std::initializer_list<double> values) {
        return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
    };
    const bool overLimit = finite({ W, Ws }) && W > Ws;
    const bool overTravel = finite({ delta, most }) && delta > most;
    const bool solid = finite({ delta, H, Hs }) && H - delta < Hs;
    WorkingRange range { overLimit || overTravel || solid, {} };
    if (!range.outside || wording != CheckWording::Full)
        return range;
    // "W = 1050.0 kg > Ws = 1000 kg", both in full where they print alike.
    auto beyond
        = [](QuantityId id, double value, const QString& symbol, double limit, QuantityId limitId) {
              const bool alike = textToNumber(printedValue(id, value)) == limit;
              return symbolOf(id) + u" = "_s
                  + (alike ? exactText(value) + u' ' + unitOf(id) : printedWithUnit(id, value))
                  + u" > "_s + symbol + u" = "_s + writtenWithUnit(numberToText(limit), limitId);
          };
    QStringList said;
    if (overLimit)
        said << beyond(QuantityId::W, W, symbolOf(QuantityId::Ws), Ws, QuantityId::Ws);
    if (overTravel)
        said << beyond(
            QuantityId::delta, delta, symbolOf(QuantityId::deltaMax), most, QuantityId::deltaMax);
    if (solid)
        said << symbolOf(QuantityId::H) + u" − "_s + symbolOf(QuantityId::delta) + u" = "_s
                + printedWithUnit(QuantityId::H, H - delta) + u" < "_s + symbolOf(QuantityId::Hs)
                + u" = "_s + writtenWithUnit(numberToText(Hs), QuantityId::Hs);
    range.why = u"弹簧超出工作范围（"_s + said.join(u"，"_s) + u"）：按刚度求得的 "_s
        + symbolOf(QuantityId::delta) + u" 不再代表弹簧的变形，"_s + symbolOf(QuantityId::lambda)
        + u"、"_s + symbolOf(QuantityId::eta) + u"、"_s + symbolOf(QuantityId::T) + u" 无法校核"_s;
    return range;
}

QString unreadableNote(const SheetField& field)
{
    if (!std::isnan(field.value))
        return {};
    return field.text.trimmed().isEmpty() ? QStringLiteral("未填写") : QStringLiteral("不是数字");
}

QString inputProblem(const SheetInputs& inputs, QuantityId input)
{
    const InputField field = inputField(inputs, input);
    return usable(field) ? QString() : fieldProblem(field);
}

QList<SheetCheck> checkSheet(const SheetInputs& in, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed,
    const std::optional<SheetSupports>& supports, const std::optional<SheetModes>& modes,
    CheckWording wording)
{
    const SheetFacts facts = factsOf(in, results, lowestSpeed, supports, modes, wording);
    QList<SheetCheck> checks;
    checks.reserve(static_cast<qsizetype>(checkCount));
    for (const CheckId id : checksInPrintedOrder) {
        const CheckRow& row = checkRow(id);
        if (!present(row, facts))
            continue;
        checks << evaluate(row, facts);
        // The clause or specification a check follows, after what it found.
        if (facts.worded() && !row.source.isEmpty())
            checks.last().reason += u"（"_s + tableText(row.source) + u"）"_s;
    }
    return checks;
}

SheetCheck noModelQualifiesCheck(const SheetSelection& selection)
{
    SheetCheck check = startCheck(checkRow(CheckId::modelQualifies), CheckWording::Full);
    check.verdict = Verdict::Fails;
    check.left = u"0 种"_s;
    check.right = u"≥ 1 种"_s;
    check.reason = selection.outcome;
    return check;
}
