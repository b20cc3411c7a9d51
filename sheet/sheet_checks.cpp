#include "sheet/sheet_checks.h"

#include "model/numbers.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// One side of a comparison: a named quantity with its value, and why it cannot be compared when
// it cannot.
struct Operand {
    QString symbol;
    QString unit;
    int decimals;
    double value;
    QString problem; // empty when the value can be compared
    QString display = {}; // how a constant prints, when not by its value
};

QString withUnit(const QString& text, const QString& unit)
{
    return unit.isEmpty() ? text : text + u' ' + unit;
}

QString shown(const Operand& operand)
{
    if (!operand.display.isEmpty())
        return operand.display;
    return operand.symbol + u" = "_s
        + withUnit(readingText(operand.value, operand.decimals), operand.unit);
}

// An input of the sheet with the table's wording for it.
struct InputField {
    const SheetField* field;
    QString caption;
    QString symbol;
    QString unit;
    int decimals;
};

InputField inputField(const SheetInputs& in, QuantityId id)
{
    const Quantity& input = quantity(id);
    return { &(in.*input.field), input.sheetName.toString(), input.sheetSymbol.toString(),
        input.unit.toString(), input.decimals };
}

QString fieldProblem(const InputField& input)
{
    const QString note = unreadableNote(*input.field);
    if (!note.isEmpty()) {
        const QString text = input.field->text.trimmed();
        return input.caption + u' ' + input.symbol + u' ' + note
            + (text.isEmpty() ? QString() : u"（“"_s + text + u"”）"_s);
    }
    if (!std::isfinite(input.field->value))
        return input.caption + u' ' + input.symbol + u" 为 "_s + numberToText(input.field->value);
    return {};
}

Operand inputOperand(const InputField& input)
{
    return { input.symbol, input.unit, input.decimals, input.field->value, fieldProblem(input) };
}

// A result that is ∞ or NaN: named after the first input it depends on that gives no number, or
// else after itself.
Operand resultOperand(QuantityId id, double value, std::initializer_list<InputField> dependencies)
{
    const Quantity& result = quantity(id);
    const QString caption = result.sheetName.toString();
    const QString symbol = result.sheetSymbol.toString();
    Operand operand { symbol, result.unit.toString(), result.decimals, value, {} };
    if (std::isfinite(value))
        return operand;
    for (const InputField& input : dependencies) {
        if (const QString problem = fieldProblem(input); !problem.isEmpty()) {
            operand.problem
                = caption + u' ' + symbol + u" 为 "_s + numberToText(value) + u"："_s + problem;
            return operand;
        }
    }
    operand.problem = caption + u' ' + symbol + u" 为 "_s + numberToText(value);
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

SheetCheck compare(const Comparison& comparison, const Operand& left, const Operand& right)
{
    SheetCheck check { comparison.title, comparison.condition, comparison.level,
        Verdict::CannotCheck, shown(left), shown(right), {} };
    if (!left.problem.isEmpty() || !right.problem.isEmpty()) {
        check.reason = left.problem.isEmpty() ? right.problem : left.problem;
        return check;
    }
    const bool holds = comparison.holds(left.value, right.value);
    check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    check.reason = (holds ? comparison.whyHolds : comparison.whyFails)(left.value, right.value);
    // Two values that fail but print alike are printed in full, so that the reader sees the gap.
    if (!holds
        && readingText(left.value, left.decimals) == readingText(right.value, right.decimals)) {
        check.left = withUnit(left.symbol + u" = "_s + numberToText(left.value), left.unit);
        check.right = withUnit(right.symbol + u" = "_s + numberToText(right.value), right.unit);
    }
    return check;
}

constexpr double isolationLimit = std::numbers::sqrt2;

Operand sqrtTwo()
{
    return { QStringLiteral("√2"), {}, quantity(QuantityId::lambda).decimals, isolationLimit, {},
        QStringLiteral("√2 ≈ 1.414") };
}

SheetCheck isolatesCheck(const QString& title, const QString& condition, const Operand& lambda,
    const IsolationResults& results)
{
    return compare({ title, condition, CheckLevel::Requirement, std::greater<double>(),
                       [&results](double, double) {
                           return u"η = "_s + printedValue(QuantityId::eta, results.eta)
                               + u" % < 100 %，弹簧隔振"_s;
                       },
                       [&results, &lambda](double, double) {
                           return lambda.symbol + u" ≤ √2，弹簧放大振动（η = "_s
                               + printedValue(QuantityId::eta, results.eta) + u" %，T = "_s
                               + printedValue(QuantityId::T, results.T) + u" %）"_s;
                       } },
        lambda, sqrtTwo());
}

SheetCheck springCountCheck(const InputField& springs)
{
    const double N = springs.field->value;
    SheetCheck check { QStringLiteral("支承成对布置"), QStringLiteral("N 为 ≥ 4 的偶数"),
        CheckLevel::Advice, Verdict::CannotCheck, u"N = "_s + numberToText(N),
        QStringLiteral("≥ 4 的偶数"), {} };
    if (const QString problem = fieldProblem(springs); !problem.isEmpty()) {
        check.reason = problem;
        return check;
    }
    bool holds = false;
    if (N != std::floor(N))
        check.reason = u"N = "_s + numberToText(N) + u" 不是整数"_s;
    else if (std::fmod(N, 2.0) != 0.0)
        check.reason = u"N = "_s + numberToText(N) + u" 不是偶数，支承不对称"_s;
    else if (N < 4.0)
        check.reason = u"N = "_s + numberToText(N) + u" 少于 4 只"_s;
    else {
        check.reason = numberToText(N) + u" 只，成对对称布置"_s;
        holds = true;
    }
    check.verdict = holds ? Verdict::Holds : Verdict::Fails;
    return check;
}

} // namespace

QString unreadableNote(const SheetField& field)
{
    if (!std::isnan(field.value))
        return {};
    return field.text.trimmed().isEmpty() ? QStringLiteral("未填写") : QStringLiteral("不是数字");
}

QList<SheetCheck> checkSheet(const SheetInputs& in, const IsolationResults& results,
    const std::optional<IsolationResults>& lowestSpeed)
{
    const InputField W1 = inputField(in, QuantityId::W1);
    const InputField W2 = inputField(in, QuantityId::W2);
    const InputField N = inputField(in, QuantityId::N);
    const InputField K = inputField(in, QuantityId::K);
    const InputField n = inputField(in, QuantityId::n);
    const InputField Wo = inputField(in, QuantityId::Wo);
    const InputField Ws = inputField(in, QuantityId::Ws);
    const InputField deltaMax = inputField(in, QuantityId::deltaMax);
    const InputField H = inputField(in, QuantityId::H);

    const Operand load = resultOperand(QuantityId::W, results.W, { W1, W2, N });
    const Operand deflection = resultOperand(QuantityId::delta, results.delta, { W1, W2, N, K });
    const Operand lambda = resultOperand(QuantityId::lambda, results.lambda, { n, W1, W2, N, K });
    // Differences and shares print at the precision of the quantities they are taken from.
    constexpr int kgDecimals = quantity(QuantityId::W).decimals;
    constexpr int mmDecimals = quantity(QuantityId::delta).decimals;

    QList<SheetCheck> checks;
    checks << compare({ QStringLiteral("荷载不超过额定工作荷载"), QStringLiteral("W ≤ Wo"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double w, double rated) {
                              return u"荷载为额定工作荷载的 "_s + percent(w / rated * 100.0);
                          },
                          [](double w, double rated) {
                              return u"超出额定工作荷载 "_s + readingText(w - rated, kgDecimals)
                                  + u" kg，应换用更大规格或增加弹簧"_s;
                          } },
        load, inputOperand(Wo));
    checks << compare({ QStringLiteral("荷载不超过极限工作荷载"), QStringLiteral("W ≤ Ws"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double w, double limit) {
                              return u"距极限工作荷载尚余 "_s + readingText(limit - w, kgDecimals)
                                  + u" kg"_s;
                          },
                          [](double w, double limit) {
                              return u"超出极限工作荷载 "_s + readingText(w - limit, kgDecimals)
                                  + u" kg，弹簧会损坏"_s;
                          } },
        load, inputOperand(Ws));
    checks << compare({ QStringLiteral("变形不超过最大工作变形量"), QStringLiteral("δ ≤ δmax"),
                          CheckLevel::Requirement, std::less_equal<double>(),
                          [](double delta, double most) {
                              return u"变形为最大工作变形量的 "_s + percent(delta / most * 100.0);
                          },
                          [](double delta, double most) {
                              return u"超出最大工作变形量 "_s
                                  + readingText(delta - most, mmDecimals) + u" mm"_s;
                          } },
        deflection, inputOperand(deltaMax));
    checks << compare({ QStringLiteral("弹簧未被压实"), QStringLiteral("δ < H"),
                          CheckLevel::Requirement, std::less<double>(),
                          [](double delta, double height) {
                              return u"压缩后余高 H − δ = "_s
                                  + readingText(height - delta, mmDecimals) + u" mm"_s;
                          },
                          [](double delta, double height) {
                              return u"H − δ = "_s + readingText(height - delta, mmDecimals)
                                  + u" mm，弹簧被压到底"_s;
                          } },
        deflection, inputOperand(H));
    checks << isolatesCheck(QStringLiteral("隔振有效"), QStringLiteral("λ > √2"), lambda, results);
    checks << compare(
        { QStringLiteral("频率比在常用范围内"), QStringLiteral("λ ≥ 2.5"), CheckLevel::Advice,
            std::greater_equal<double>(),
            [](double, double) { return QStringLiteral("λ 不低于常用值 2.5"); },
            [](double, double) { return QStringLiteral("λ 低于常用值 2.5，宜选更软的弹簧"); } },
        lambda, Operand { QStringLiteral("2.5"), {}, 1, 2.5, {}, QStringLiteral("2.5") });
    checks << springCountCheck(N);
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
        inputOperand(W2), inputOperand(W1));
    if (hasLowestSpeed(in)) {
        const InputField nMin = inputField(in, QuantityId::nMin);
        const Operand lowest = resultOperand(QuantityId::lambdaAtLowestSpeed,
            lowestSpeed ? lowestSpeed->lambda : std::nan(""), { nMin, W1, W2, N, K });
        checks << isolatesCheck(QStringLiteral("最低转速下仍隔振"), QStringLiteral("λmin > √2"),
            lowest, lowestSpeed.value_or(IsolationResults {}));
    }
    return checks;
}
