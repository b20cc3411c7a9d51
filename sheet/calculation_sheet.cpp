#include "sheet/calculation_sheet.h"

#include "model/numbers.h"
#include "sheet/sheet_checks.h"
#include "sheet/stiffness_target.h"
#include "sheet/transmissibility_curve.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QString decimalsOf(QuantityId id)
{
    return QString::number(quantity(id).decimals);
}

SheetInputLine inputLine(const Quantity& quantity, const SheetField& field)
{
    SheetInputLine line { quantity.id, quantity.sheetName.toString(),
        quantity.sheetSymbol.toString(), quantity.unit.toString(), {}, {}, field.value };
    if (quantity.type == QuantityType::Text) {
        line.valueText = field.text.trimmed();
        line.note = line.valueText.isEmpty() ? QStringLiteral("未填写") : QString();
        line.value = std::nan("");
    } else {
        line.valueText = numberToText(field.value);
        line.note = unreadableNote(field);
    }
    return line;
}

// Every input, spring datum and condition in the table's order; the lowest speed only when given.
QList<SheetInputLine> inputLines(const SheetInputs& in)
{
    QList<SheetInputLine> lines;
    for (const Quantity& quantity : quantities) {
        if (!quantity.field || (quantity.id == QuantityId::nMin && !hasLowestSpeed(in)))
            continue;
        lines << inputLine(quantity, in.*quantity.field);
    }
    return lines;
}

// An input as it is put into a formula: as read, in brackets when negative.
QString put(double value)
{
    const QString text = numberToText(value);
    return value < 0 ? u'(' + text + u')' : text;
}

// A result as it is carried into a later formula: at its reading precision.
QString carried(QuantityId id, double value)
{
    const QString text = printedValue(id, value);
    return value < 0 ? u'(' + text + u')' : text;
}

SheetResultLine resultLine(
    QuantityId id, const QString& formula, const QString& substituted, const IsolationResults& r)
{
    const Quantity& result = quantity(id);
    const double value = r.*result.result;
    return { result.sheetName.toString(), result.sheetSymbol.toString(), result.unit.toString(),
        formula, substituted, value, result.decimals, printedValue(id, value) };
}

QList<SheetResultLine> resultLines(const IsolationInputs& in, const IsolationResults& r)
{
    const QString W0 = carried(QuantityId::W0, r.W0);
    const QString delta = carried(QuantityId::delta, r.delta);
    const QString fo = carried(QuantityId::fo, r.fo);
    const QString D = put(in.D);
    const QString lambda = carried(QuantityId::lambda, r.lambda);
    const QString damping = u"4 × "_s + D + u"² × "_s + lambda + u"²"_s;
    return {
        resultLine(QuantityId::W0, u"W1 + W2"_s, put(in.W1) + u" + "_s + put(in.W2), r),
        resultLine(QuantityId::W, u"W0 / N"_s, W0 + u" / "_s + put(in.N), r),
        resultLine(QuantityId::delta, u"W0 / N / K"_s,
            W0 + u" / "_s + put(in.N) + u" / "_s + put(in.K), r),
        resultLine(QuantityId::f, u"n / 60"_s, put(in.n) + u" / 60"_s, r),
        resultLine(QuantityId::fo, u"(9800 / δ)^0.5 / 6.28"_s,
            u"(9800 / "_s + delta + u")^0.5 / 6.28"_s, r),
        resultLine(QuantityId::lambda, u"n / 60 / fo"_s, put(in.n) + u" / 60 / "_s + fo, r),
        resultLine(QuantityId::eta, u"((4·D²·λ² + 1) / ((1 − λ²)² + 4·D²·λ²))^0.5 × 100"_s,
            u"(("_s + damping + u" + 1) / ((1 − "_s + lambda + u"²)² + "_s + damping
                + u"))^0.5 × 100"_s,
            r),
        resultLine(QuantityId::T, u"(1 − η / 100) × 100"_s,
            u"(1 − "_s + carried(QuantityId::eta, r.eta) + u" / 100) × 100"_s, r),
    };
}

int severity(Verdict verdict, CheckLevel level)
{
    const int base = verdict == Verdict::Fails ? 2 : verdict == Verdict::CannotCheck ? 1 : 0;
    return base == 0 ? 0 : base + (level == CheckLevel::Requirement ? 2 : 0);
}

} // namespace

QString printedValue(QuantityId id, double value)
{
    const int decimals = quantity(id).decimals;
    return decimals < 0 ? numberToText(value) : readingText(value, decimals);
}

QString readingText(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return numberToText(value);
    const double smallest = 0.5 * std::pow(10.0, -decimals);
    if (value != 0.0 && std::fabs(value) < smallest)
        return QString::number(value, 'g', 3); // would read as zero, and is not
    if (std::fabs(value) < smallest)
        value = 0.0; // no "-0.0"
    return QString::number(value, 'f', decimals);
}

CalculationSheet buildSheet(const SheetInputs& in)
{
    CalculationSheet sheet;
    sheet.identification = in.identification;
    sheet.inputs = inputLines(in);
    sheet.numbers = { in.W1.value, in.W2.value, in.N.value, in.K.value, in.D.value, in.n.value };
    sheet.results = computeIsolation(sheet.numbers);
    if (hasLowestSpeed(in)) {
        IsolationInputs lowest = sheet.numbers;
        lowest.n = in.nMin.value;
        sheet.lowestSpeedResults = computeIsolation(lowest);
    }
    sheet.resultLines = resultLines(sheet.numbers, sheet.results);
    sheet.checks = checkSheet(in, sheet.results, sheet.lowestSpeedResults);
    for (const double target : { 90.0, 95.0 })
        sheet.stiffnessTargets << stiffnessForTarget(sheet.numbers, target);
    sheet.curve = transmissibilityCurve(sheet.numbers, sheet.results, sheet.lowestSpeedResults);
    sheet.precisionNote
        = u"数值修约：kg、mm 保留 %1 位小数，Hz 与 λ 保留 %2 位，η、T 保留 %3 位，kg/mm 保留 %4 "
          u"位；校核按未修约的数值比较。"_s.arg(decimalsOf(QuantityId::W),
              decimalsOf(QuantityId::fo), decimalsOf(QuantityId::T), decimalsOf(QuantityId::K));
    return sheet;
}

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

WorstVerdict worstVerdict(std::span<const SheetCheck> checks)
{
    WorstVerdict worst { Verdict::Holds, CheckLevel::Advice };
    for (const SheetCheck& check : checks)
        if (severity(check.verdict, check.level) > severity(worst.verdict, worst.level))
            worst = { check.verdict, check.level };
    return worst;
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Holds:
        return QStringLiteral("满足");
    case Verdict::Fails:
        return QStringLiteral("不满足");
    case Verdict::CannotCheck:
        return QStringLiteral("无法校核");
    }
    return {};
}

QString levelText(CheckLevel level)
{
    return level == CheckLevel::Requirement ? QStringLiteral("要求") : QStringLiteral("建议");
}

QString worstVerdictText(WorstVerdict worst)
{
    if (worst.verdict == Verdict::Holds || worst.level == CheckLevel::Requirement)
        return verdictText(worst.verdict);
    return verdictText(worst.verdict) + u"（建议）"_s;
}

SheetSummaryLine summaryLineOf(const CalculationSheet& sheet)
{
    return { sheet.identification.tag, sheet.identification.equipmentName, sheet.results.W,
        sheet.results.delta, sheet.results.fo, sheet.results.lambda, sheet.results.T,
        worstVerdict(sheet.checks) };
}
