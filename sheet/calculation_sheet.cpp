#include "sheet/calculation_sheet.h"

#include "runtime/numbers.h"
#include "sheet/sheet_checks.h"
#include "sheet/stiffness_target.h"
#include "sheet/transmissibility_curve.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reading precision of each kind of quantity, as the sheet states it.
constexpr int kgDecimals = 1;
constexpr int mmDecimals = 1;
constexpr int hzDecimals = 3;
constexpr int ratioDecimals = 3;
constexpr int percentDecimals = 2;

SheetInputLine numberLine(
    const QString& caption, const QString& symbol, const QString& unit, const SheetField& field)
{
    return { caption, symbol, unit, numberToText(field.value), unreadableNote(field), field.value };
}

QList<SheetInputLine> inputLines(const SheetInputs& in)
{
    const QString kg = QStringLiteral("kg");
    const QString mm = QStringLiteral("mm");
    QList<SheetInputLine> lines {
        numberLine(QStringLiteral("水泵工作重量"), QStringLiteral("W1"), kg, in.W1),
        numberLine(QStringLiteral("惯性地台重量"), QStringLiteral("W2"), kg, in.W2),
        numberLine(QStringLiteral("弹簧数量"), QStringLiteral("N"), QStringLiteral("只"), in.N),
        numberLine(QStringLiteral("刚度"), QStringLiteral("K"), QStringLiteral("kg/mm"), in.K),
        numberLine(QStringLiteral("阻尼比"), QStringLiteral("D"), {}, in.D),
        numberLine(QStringLiteral("设备转速"), QStringLiteral("n"), QStringLiteral("rpm"), in.n),
        { QStringLiteral("弹簧选型型号"), QStringLiteral("A"), {}, in.A.trimmed(),
            in.A.trimmed().isEmpty() ? QStringLiteral("未填写") : QString(), std::nan("") },
        numberLine(QStringLiteral("额定工作荷载"), QStringLiteral("Wo"), kg, in.Wo),
        numberLine(QStringLiteral("极限工作荷载"), QStringLiteral("Ws"), kg, in.Ws),
        numberLine(QStringLiteral("最大工作变形量"), QStringLiteral("δmax"), mm, in.deltaMax),
        numberLine(QStringLiteral("减振器空载高度"), QStringLiteral("H"), mm, in.H),
    };
    if (hasLowestSpeed(in))
        lines << numberLine(
            QStringLiteral("最低转速"), QStringLiteral("nmin"), QStringLiteral("rpm"), *in.nMin);
    return lines;
}

// An input as it is put into a formula: as read, in brackets when negative.
QString put(double value)
{
    const QString text = numberToText(value);
    return value < 0 ? u'(' + text + u')' : text;
}

// A result as it is carried into a later formula: at its reading precision.
QString carried(double value, int decimals)
{
    const QString text = readingText(value, decimals);
    return value < 0 ? u'(' + text + u')' : text;
}

QList<SheetResultLine> resultLines(const IsolationInputs& in, const IsolationResults& r)
{
    const QString W0 = carried(r.W0, kgDecimals);
    const QString delta = carried(r.delta, mmDecimals);
    const QString fo = carried(r.fo, hzDecimals);
    const QString D = put(in.D);
    const QString lambda = carried(r.lambda, ratioDecimals);
    const QString damping = u"4 × "_s + D + u"² × "_s + lambda + u"²"_s;
    auto line
        = [](const QString& caption, const QString& symbol, const QString& unit,
              const QString& formula, const QString& substituted, double value, int decimals) {
              return SheetResultLine { caption, symbol, unit, formula, substituted, value, decimals,
                  readingText(value, decimals) };
          };
    return {
        line(u"总重量"_s, u"W0"_s, u"kg"_s, u"W1 + W2"_s, put(in.W1) + u" + "_s + put(in.W2), r.W0,
            kgDecimals),
        line(u"每个弹簧工作荷载"_s, u"W"_s, u"kg"_s, u"W0 / N"_s, W0 + u" / "_s + put(in.N), r.W,
            kgDecimals),
        line(u"弹簧压缩深度"_s, u"δ"_s, u"mm"_s, u"W0 / N / K"_s,
            W0 + u" / "_s + put(in.N) + u" / "_s + put(in.K), r.delta, mmDecimals),
        line(u"振动源干扰频率"_s, u"f"_s, u"Hz"_s, u"n / 60"_s, put(in.n) + u" / 60"_s, r.f,
            hzDecimals),
        line(u"减振器固有频率"_s, u"fo"_s, u"Hz"_s, u"(9800 / δ)^0.5 / 6.28"_s,
            u"(9800 / "_s + delta + u")^0.5 / 6.28"_s, r.fo, hzDecimals),
        line(u"频率比"_s, u"λ"_s, u""_s, u"n / 60 / fo"_s, put(in.n) + u" / 60 / "_s + fo, r.lambda,
            ratioDecimals),
        line(u"传递率"_s, u"η"_s, u"%"_s, u"((4·D²·λ² + 1) / ((1 − λ²)² + 4·D²·λ²))^0.5 × 100"_s,
            u"(("_s + damping + u" + 1) / ((1 − "_s + lambda + u"²)² + "_s + damping
                + u"))^0.5 × 100"_s,
            r.eta, percentDecimals),
        line(u"隔振效率"_s, u"T"_s, u"%"_s, u"(1 − η / 100) × 100"_s,
            u"(1 − "_s + carried(r.eta, percentDecimals) + u" / 100) × 100"_s, r.T,
            percentDecimals),
    };
}

int severity(Verdict verdict, CheckLevel level)
{
    const int base = verdict == Verdict::Fails ? 2 : verdict == Verdict::CannotCheck ? 1 : 0;
    return base == 0 ? 0 : base + (level == CheckLevel::Requirement ? 2 : 0);
}

} // namespace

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
        lowest.n = in.nMin->value;
        sheet.lowestSpeedResults = computeIsolation(lowest);
    }
    sheet.resultLines = resultLines(sheet.numbers, sheet.results);
    sheet.checks = checkSheet(in, sheet.results, sheet.lowestSpeedResults);
    for (const double target : { 90.0, 95.0 })
        sheet.stiffnessTargets << stiffnessForTarget(sheet.numbers, target);
    sheet.curve = transmissibilityCurve(sheet.numbers, sheet.results, sheet.lowestSpeedResults);
    sheet.precisionNote = QStringLiteral("数值修约：kg、mm 保留 1 位小数，Hz 与 λ 保留 3 位，η、T "
                                         "保留 2 位，kg/mm 保留 2 位；校核按未修约的数值比较。");
    return sheet;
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
