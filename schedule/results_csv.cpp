#include "schedule/results_csv.h"

#include "model/numbers.h"
#include "schedule/row_sheet.h"
#include "schedule/schedule_columns.h"
#include "selection/spring_sheet.h"

#include <QtGlobal>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')
        && !field.contains(u'\r'))
        return field;
    QString doubled = field;
    doubled.replace(u'"', u"\"\""_s);
    return u'"' + doubled + u'"';
}

QByteArray csvLine(const QStringList& fields)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (const QString& field : fields)
        cells << quoted(field);
    return (cells.join(u',') + u"\r\n"_s).toUtf8();
}

QString optionalCell(const std::optional<double>& value)
{
    return value ? numberToText(*value) : QString();
}

// A sheet that has every check, the lowest speed's included, for the column headers.
CalculationSheet sheetWithEveryCheck()
{
    SheetInputs inputs {};
    inputs.nMin = SheetField { u"1"_s, 1.0 };
    inputs.Treq = SheetField { u"90"_s, 90.0 };
    inputs.Hs = SheetField { u"1"_s, 1.0 };
    for (SheetField* field : { &inputs.Lx, &inputs.Ly, &inputs.x1, &inputs.y1 })
        *field = SheetField { u"1"_s, 1.0 };
    return buildSheet(inputs);
}

// The results that a table gives beside the inputs: each of the calculation's once, as the sheet
// lists them, and those at the lowest speed.
bool isTableResult(const Quantity& quantity)
{
    return quantity.role == QuantityRole::Result && quantity.id != QuantityId::sigma;
}

// The loads support by support where a layout gives them and they hold; nothing otherwise.
QString supportCell(const CalculationSheet& sheet, QuantityId result)
{
    if (!sheet.supports || sheet.supports->loads.status != SupportLoadStatus::Valid)
        return {};
    const SupportLoads& loads = sheet.supports->loads;
    switch (result) {
    case QuantityId::heaviestSupport:
        return numberToText(loads.largestLoad.value);
    case QuantityId::lightestSupport:
        return numberToText(loads.smallestLoad.value);
    case QuantityId::deepestSupport:
        return numberToText(loads.largestDeflection.value);
    default:
        return {};
    }
}

// The stiffness columns: for the usual 90 % and 95 %, and for the design's own requirement.
constexpr std::array<double, 2> usualTargets { 90.0, 95.0 };

QString stiffnessHeader(double targetT)
{
    return u"T = "_s + numberToText(targetT) + u" % 所需刚度（K）"_s;
}

QString deflectionHeader(double targetT)
{
    return u"T = "_s + numberToText(targetT) + u" % 时压缩深度（δ）"_s;
}

const StiffnessForTarget* targetFor(const CalculationSheet& sheet, double targetT)
{
    for (const StiffnessForTarget& target : sheet.stiffnessTargets)
        if (target.targetT == targetT)
            return &target;
    return nullptr;
}

const StiffnessForTarget* requirementTarget(const CalculationSheet& sheet)
{
    for (const StiffnessForTarget& target : sheet.stiffnessTargets)
        if (target.isRequirement)
            return &target;
    return nullptr;
}

// A stiffness and the deflection it gives, at full precision; nothing where none reaches the
// target or the deflection needed lies beyond the spring's working range.
void addStiffness(QStringList& fields, const StiffnessForTarget* target)
{
    fields << (target ? optionalCell(target->K) : QString())
           << (target ? optionalCell(target->delta) : QString());
}

} // namespace

ResultsCsv::ResultsCsv()
{
    const CalculationSheet probe = sheetWithEveryCheck();
    for (const SheetCheck& check : probe.checks)
        checkTitles << check.title;
    for (const Quantity& result : quantities) {
        if (isTableResult(result) || result.role == QuantityRole::SupportResult)
            resultHeaders << headerOf(result).toString();
    }
    for (const double targetT : usualTargets)
        resultHeaders << stiffnessHeader(targetT) << deflectionHeader(targetT);
    resultHeaders << u"设计要求所需刚度（K）"_s << u"设计要求时压缩深度（δ）"_s;
}

QByteArray ResultsCsv::header() const
{
    QStringList fields;
    for (const QuantityId column : scheduleColumns())
        fields << headerOf(quantity(column)).toString();
    fields << resultHeaders << checkTitles << u"结论"_s
           << headerOf(quantity(QuantityId::springSource)).toString();
    return "\xEF\xBB\xBF" + csvLine(fields);
}

QByteArray ResultsCsv::line(const SheetInputs& inputs, const CalculationSheet& sheet) const
{
    QStringList fields;
    for (const QuantityId column : scheduleColumns())
        fields << cellOf(inputs, column);
    for (const Quantity& result : quantities) {
        if (result.role == QuantityRole::SupportResult) {
            fields << supportCell(sheet, result.id);
            continue;
        }
        if (!isTableResult(result))
            continue;
        if (!result.atLowestSpeed)
            fields << numberToText(sheet.results.*result.result);
        else if (sheet.lowestSpeedResults)
            fields << numberToText((*sheet.lowestSpeedResults).*result.result);
        else
            fields << QString();
    }
    for (const double targetT : usualTargets)
        addStiffness(fields, targetFor(sheet, targetT));
    addStiffness(fields, requirementTarget(sheet));

    for (const QString& title : checkTitles) {
        QString verdict;
        for (const SheetCheck& check : sheet.checks) {
            if (check.title == title)
                verdict = verdictText(check.verdict);
        }
        fields << verdict;
    }
    fields << worstVerdictText(worstVerdict(sheet.checks));
    fields << springSourceOf(sheet);
    return csvLine(fields);
}
