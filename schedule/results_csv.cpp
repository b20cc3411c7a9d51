#include "schedule/results_csv.h"

#include "runtime/numbers.h"
#include "schedule/schedule_columns.h"

#include <QtGlobal>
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

// A number as the window writes it; nothing for a field that was left blank.
QString numberCell(const SheetField& field)
{
    return field.text.trimmed().isEmpty() ? QString() : numberToText(field.value);
}

QString optionalCell(const std::optional<double>& value)
{
    return value ? numberToText(*value) : QString();
}

QString withSymbol(const QString& caption, const QString& symbol)
{
    return caption + u'（' + symbol + u'）';
}

// A sheet that has every check, the lowest speed's included, for the column headers.
CalculationSheet sheetWithEveryCheck()
{
    SheetInputs inputs {};
    inputs.nMin = SheetField { u"1"_s, 1.0 };
    return buildSheet(inputs);
}

QString stiffnessHeader(double targetT)
{
    return u"T = "_s + numberToText(targetT) + u" % 所需刚度（K）"_s;
}

QString deflectionHeader(double targetT)
{
    return u"T = "_s + numberToText(targetT) + u" % 时压缩深度（δ）"_s;
}

const QString lowestSpeedPrefix = u"最低转速时"_s;

} // namespace

ResultsCsv::ResultsCsv()
{
    const CalculationSheet probe = sheetWithEveryCheck();
    for (const SheetCheck& check : probe.checks)
        checkTitles << check.title;
    for (const SheetResultLine& result : probe.resultLines)
        resultHeaders << withSymbol(result.caption, result.symbol);
    for (const char16_t* result : { u"频率比（λ）", u"传递率（η）", u"隔振效率（T）" })
        resultHeaders << lowestSpeedPrefix + QString::fromUtf16(result);
    for (const StiffnessForTarget& target : probe.stiffnessTargets)
        resultHeaders << stiffnessHeader(target.targetT) << deflectionHeader(target.targetT);
}

QByteArray ResultsCsv::header() const
{
    QStringList fields;
    for (const ScheduleColumnInfo& column : scheduleColumns())
        fields << column.caption;
    fields << resultHeaders << checkTitles << u"结论"_s;
    return "\xEF\xBB\xBF" + csvLine(fields);
}

QByteArray ResultsCsv::line(const SheetInputs& inputs, const CalculationSheet& sheet) const
{
    QStringList fields;
    const SheetIdentification& id = inputs.identification;
    for (const ScheduleColumnInfo& column : scheduleColumns()) {
        if (const auto field = numberFieldOf(column.column)) {
            fields << numberCell(inputs.*field);
            continue;
        }
        switch (column.column) {
        case ScheduleColumn::A:
            fields << inputs.A;
            break;
        case ScheduleColumn::nMin:
            fields << (inputs.nMin ? numberCell(*inputs.nMin) : QString());
            break;
        case ScheduleColumn::tag:
            fields << id.tag;
            break;
        case ScheduleColumn::equipmentName:
            fields << id.equipmentName;
            break;
        case ScheduleColumn::projectName:
            fields << id.projectName;
            break;
        case ScheduleColumn::calculatedBy:
            fields << id.calculatedBy;
            break;
        default: // the columns of numbers, written above
            break;
        }
    }

    for (const SheetResultLine& result : sheet.resultLines)
        fields << numberToText(result.value);
    if (const auto& lowest = sheet.lowestSpeedResults)
        fields << numberToText(lowest->lambda) << numberToText(lowest->eta)
               << numberToText(lowest->T);
    else
        fields << QString() << QString() << QString();
    for (const StiffnessForTarget& target : sheet.stiffnessTargets)
        fields << optionalCell(target.K) << optionalCell(target.delta);

    for (const QString& title : checkTitles) {
        QString verdict;
        for (const SheetCheck& check : sheet.checks) {
            if (check.title == title)
                verdict = verdictText(check.verdict);
        }
        fields << verdict;
    }
    fields << worstVerdictText(worstVerdict(sheet.checks));
    return csvLine(fields);
}
