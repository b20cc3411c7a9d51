#include "schedule/schedule_reader.h"

#include "tables/csv_records.h"
#include "tables/schedule_text.h"
#include "tables/table_fault.h"
#include "tables/table_header.h"

#include <algorithm>

namespace {

QString requiredColumnMessage(const Quantity& column)
{
    return QStringLiteral("缺少必需的列（表头写 %1 或 %2）").arg(column.symbol, column.caption);
}

QString noHeaderMessage(std::span<const QuantityId> required)
{
    QStringList symbols;
    for (const QuantityId column : required)
        symbols << quantity(column).symbol.toString();
    return QStringLiteral("找不到表头：没有一行写有 %1 等列名").arg(symbols.join(u"、"));
}

} // namespace

QString ScheduleError::text() const
{
    return locatedMessage(fileName, line, column, message);
}

QString Schedule::headerOf(QuantityId column) const
{
    for (const auto& [found, header] : headers)
        if (found == column)
            return header;
    return quantity(column).symbol.toString();
}

SheetInputs Schedule::row(qsizetype index) const
{
    const RowStart& start = rows[static_cast<std::size_t>(index)];
    CsvCursor cursor(text, separator, start.position, start.line);
    // Every row was read once already, so it reads again without a fault.
    const auto record = std::get<CsvRecord>(cursor.next());
    // A column the schedule lacks stays blank, as a blank cell would read.
    SheetInputs inputs {};
    for (qsizetype i = 0; i < columns.size() && i < record.fields.size(); ++i) {
        if (columns[i])
            assignField(inputs, *columns[i], record.fields[i]);
    }
    return inputs;
}

std::variant<Schedule, ScheduleError> readSchedule(
    QByteArrayView bytes, const QString& fileName, std::span<const QuantityId> required)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return ScheduleError { fileName, line, column, message };
    };

    Schedule schedule;
    auto decoded = decodeScheduleText(bytes);
    if (const auto* undecodable = std::get_if<UndecodableLine>(&decoded))
        return error(undecodable->line, {}, undecodableMessage(undecodable->fault));
    schedule.text = std::move(std::get<ScheduleText>(decoded).text);
    schedule.separator = detectSeparator(schedule.text);

    CsvCursor cursor(schedule.text, schedule.separator);
    if (cursor.atEnd())
        return error(1, {}, QStringLiteral("文件是空的，没有表头"));

    // The header is the first record that names a column: a spreadsheet's title rows and blank
    // rows above it are passed over.
    auto found = findHeader(
        cursor, [](QStringView field) { return scheduleColumnForHeader(field).has_value(); });
    if (const auto* fault = std::get_if<CsvSyntaxError>(&found))
        return error(fault->line, fieldName(fault->field), fault->message);
    if (std::holds_alternative<NoHeader>(found))
        return error(1, {}, noHeaderMessage(required));
    const CsvRecord headerRecord = std::get<CsvRecord>(std::move(found));
    const QList<QString>& headers = headerRecord.fields;
    schedule.headerLine = headerRecord.line;

    for (qsizetype i = 0; i < headers.size(); ++i) {
        const auto column = scheduleColumnForHeader(headers[i]);
        if (column) {
            const qsizetype earlier = schedule.columns.indexOf(column);
            if (earlier >= 0)
                return error(headerRecord.line, columnName(headers, i),
                    QStringLiteral("重复的列：与%1（%2）是同一列")
                        .arg(fieldName(earlier), columnName(headers, earlier)));
            schedule.headers.append({ *column, columnName(headers, i) });
        } else if (!headers[i].trimmed().isEmpty()) {
            schedule.ignoredHeaders << columnName(headers, i);
        }
        schedule.columns << column;
    }
    for (const QuantityId column : required) {
        if (!schedule.columns.contains(column))
            return error(headerRecord.line, quantity(column).symbol.toString(),
                requiredColumnMessage(quantity(column)));
    }

    const qsizetype width = headers.size();
    while (!cursor.atEnd()) {
        const qsizetype position = cursor.offset();
        auto next = cursor.next();
        if (const auto* fault = std::get_if<CsvSyntaxError>(&next))
            return error(fault->line, columnName(headers, fault->field), fault->message);
        const CsvRecord& record = std::get<CsvRecord>(next);
        if (allBlank(record.fields))
            continue;
        if (const auto fault = widthFault(record, width))
            return error(fault->line, columnName(headers, fault->field), fault->message);
        schedule.rows.push_back({ position, record.line });
    }
    if (schedule.rows.empty())
        return error(headerRecord.line, {}, QStringLiteral("表头之后没有数据行"));
    return schedule;
}
