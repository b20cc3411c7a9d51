#include "schedule/results_csv.h"

#include "model/numbers.h"
#include "schedule/row_sheet.h"
#include "schedule/schedule_columns.h"
#include "selection/spring_sheet.h"
#include "sheet/sheet_modes.h"
#include "tables/spreadsheet_text.h"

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

// The stiffness columns of a target, "T = 90 % 所需刚度（K）" and "T = 90 % 时压缩深度（δ）", or of
// the design's own requirement, headed "设计要求".
void addStiffnessHeaders(QStringList& headers, const QString& target)
{
    headers << target + headerOf(quantity(QuantityId::stiffnessForTarget)).toString()
            << target + headerOf(quantity(QuantityId::deflectionForTarget)).toString();
}

QString targetHeading(double targetT)
{
    const Quantity& T = quantity(QuantityId::T);
    return T.sheetSymbol.toString() + u" = "_s + numberToText(targetT) + u' ' + T.unit.toString()
        + u' ';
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

// The rigid body's inputs and checks, whose columns stand at the end of the table.
bool isModesColumn(QuantityId column)
{
    return quantity(column).role == QuantityRole::RigidBody;
}

bool isModesCheck(const CheckRow& row)
{
    return row.presence == CheckPresence::WithRigidBody;
}

// The verdict of each check of the rows that `which` takes, in the order of the table of checks;
// nothing where the sheet does not have it.
void addVerdicts(QStringList& fields, const CalculationSheet& sheet, bool (*which)(const CheckRow&))
{
    std::array<const SheetCheck*, checkCount> byId {};
    for (const SheetCheck& check : sheet.checks)
        byId[static_cast<std::size_t>(check.id)] = &check;
    for (const CheckRow& row : checkTable) {
        if (!row.inResultsTable || !which(row))
            continue;
        const SheetCheck* check = byId[static_cast<std::size_t>(row.id)];
        fields << (check ? verdictText(check->verdict) : QString());
    }
}

// The six frequencies and the lowest ratio, where the modes were found; nothing otherwise.
void addModes(QStringList& fields, const CalculationSheet& sheet)
{
    const bool found = sheet.modes && sheet.modes->found();
    for (std::size_t i = 0; i < rigidBodyMotionCount; ++i)
        fields << (found ? numberToText(sheet.modes->modes.modes[i].f) : QString());
    fields << (found ? optionalCell(sheet.modes->lowestRatio()) : QString());
}

} // namespace

ResultsCsv::ResultsCsv()
{
    for (const CheckRow& row : checkTable)
        if (hasColumnAtTheEnd(row))
            laterCheckTitles_ << checkTitle(row);
        else if (row.inResultsTable)
            (isModesCheck(row) ? modeCheckTitles_ : checkTitles_) << checkTitle(row);
    for (const QuantityId column : scheduleColumns())
        if (isModesColumn(column))
            modeHeaders_ << headerOf(quantity(column)).toString();
    // "刚体振型频率（f1）" … "（f6）", from the row's name and symbol.
    const Quantity& frequency = quantity(QuantityId::modeFrequency);
    for (std::size_t i = 0; i < rigidBodyMotionCount; ++i)
        modeHeaders_ << frequency.sheetName.toString() + u'（'
                + modeSymbol(QuantityId::modeFrequency, i) + u'）';
    modeHeaders_ << headerOf(quantity(QuantityId::lowestModeRatio)).toString();
    for (const Quantity& result : quantities) {
        if (isTableResult(result) || result.role == QuantityRole::SupportResult)
            resultHeaders_ << headerOf(result).toString();
    }
    for (const double targetT : usualTargetEfficiencies)
        addStiffnessHeaders(resultHeaders_, targetHeading(targetT));
    addStiffnessHeaders(resultHeaders_, u"设计要求"_s);
}

QByteArray ResultsCsv::header() const
{
    QStringList fields;
    for (const QuantityId column : scheduleColumns())
        if (!isModesColumn(column))
            fields << headerOf(quantity(column)).toString();
    fields << resultHeaders_ << checkTitles_ << u"结论"_s
           << headerOf(quantity(QuantityId::springSource)).toString() << modeHeaders_
           << modeCheckTitles_ << laterCheckTitles_;
    return "\xEF\xBB\xBF" + csvLine(fields);
}

QByteArray ResultsCsv::line(const SheetInputs& inputs, const CalculationSheet& sheet) const
{
    QStringList fields;
    for (const QuantityId column : scheduleColumns()) {
        if (isModesColumn(column))
            continue;
        const QString cell = cellOf(inputs, column);
        fields << (isTextColumn(column) ? spreadsheetTextCell(cell) : cell);
    }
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
    for (const double targetT : usualTargetEfficiencies)
        addStiffness(fields, targetFor(sheet, targetT));
    addStiffness(fields, requirementTarget(sheet));

    addVerdicts(fields, sheet,
        [](const CheckRow& row) { return !isModesCheck(row) && !hasColumnAtTheEnd(row); });
    fields << worstVerdictText(worstVerdict(sheet.checks));
    fields << springSourceOf(sheet);
    for (const QuantityId column : scheduleColumns())
        if (isModesColumn(column))
            fields << cellOf(inputs, column);
    addModes(fields, sheet);
    addVerdicts(fields, sheet,
        [](const CheckRow& row) { return isModesCheck(row) && !hasColumnAtTheEnd(row); });
    addVerdicts(fields, sheet, hasColumnAtTheEnd);
    return csvLine(fields);
}
