#include "schedule/schedule_reader.h"

#include "tables/csv_records.h"
#include "tables/schedule_text.h"

#include <algorithm>

namespace {

QString fieldName(qsizetype index)
{
    return QStringLiteral("第 %1 列").arg(index + 1);
}

// How an error names the column of a field: by its header as written, or by its position when the
// header has no name there.
QString columnName(const QList<QString>& headers, qsizetype index)
{
    if (index < headers.size()) {
        QString header = headers[index];
        header.remove(u'\n');
        header = header.trimmed();
        if (!header.isEmpty())
            return header;
    }
    return fieldName(index);
}

bool allBlank(const QList<QString>& fields, qsizetype from = 0)
{
    return std::all_of(fields.begin() + std::min(from, fields.size()), fields.end(),
        [](const QString& field) { return field.trimmed().isEmpty(); });
}

QString requiredColumnMessage(const Quantity& column)
{
    return QStringLiteral("缺少必需的列（表头写 %1 或 %2）").arg(column.symbol, column.caption);
}

QString encodingMessage(UndecodableLine::Fault fault)
{
    switch (fault) {
    case UndecodableLine::Neither:
        break;
    case UndecodableLine::Mixed:
        return QStringLiteral("编码不一致：此行是 GB18030/GBK，别的行是 UTF-8");
    case UndecodableLine::NotUtf8:
        return QStringLiteral("无法识别的编码：不是 UTF-8");
    case UndecodableLine::NotUtf16:
        return QStringLiteral("无法识别的编码：文件标明是 UTF-16，此行不是");
    }
    return QStringLiteral("无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK");
}

QString noHeaderMessage()
{
    QStringList symbols;
    for (const QuantityId column : scheduleColumns()) {
        if (isRequiredColumn(column))
            symbols << quantity(column).symbol.toString();
    }
    return QStringLiteral("找不到表头：没有一行写有 %1 等列名").arg(symbols.join(u"、"));
}

} // namespace

QString ScheduleError::text() const
{
    // One arg() call each, so that a "%1" in a file name is not taken for a place holder.
    const QString where = QString::number(line);
    if (column.isEmpty())
        return QStringLiteral("%1:%2: %3").arg(fileName, where, message);
    return QStringLiteral("%1:%2: %3: %4").arg(fileName, where, column, message);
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

std::variant<Schedule, ScheduleError> readSchedule(QByteArrayView bytes, const QString& fileName)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return ScheduleError { fileName, line, column, message };
    };

    Schedule schedule;
    auto decoded = decodeScheduleText(bytes);
    if (const auto* undecodable = std::get_if<UndecodableLine>(&decoded))
        return error(undecodable->line, {}, encodingMessage(undecodable->fault));
    schedule.text = std::move(std::get<ScheduleText>(decoded).text);
    schedule.separator = detectSeparator(schedule.text);

    CsvCursor cursor(schedule.text, schedule.separator);
    if (cursor.atEnd())
        return error(1, {}, QStringLiteral("文件是空的，没有表头"));

    // The header is the first record that names a column: a spreadsheet's title rows and blank
    // rows above it are passed over.
    CsvRecord headerRecord;
    while (true) {
        if (cursor.atEnd())
            return error(1, {}, noHeaderMessage());
        auto record = cursor.next();
        if (const auto* fault = std::get_if<CsvSyntaxError>(&record))
            return error(fault->line, fieldName(fault->field), fault->message);
        headerRecord = std::get<CsvRecord>(std::move(record));
        if (std::any_of(headerRecord.fields.begin(), headerRecord.fields.end(),
                [](const QString& field) { return scheduleColumnForHeader(field).has_value(); }))
            break;
    }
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
    for (const QuantityId column : scheduleColumns()) {
        if (isRequiredColumn(column) && !schedule.columns.contains(column))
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
        const qsizetype count = record.fields.size();
        if (count < width)
            return error(record.line, columnName(headers, count),
                QStringLiteral("此行只有 %1 个字段，表头有 %2 个").arg(count).arg(width));
        if (!allBlank(record.fields, width)) {
            const auto extra = std::find_if(record.fields.begin() + width, record.fields.end(),
                [](const QString& field) { return !field.trimmed().isEmpty(); });
            return error(record.line, fieldName(extra - record.fields.begin()),
                QStringLiteral("此行有 %1 个字段，表头只有 %2 个").arg(count).arg(width));
        }
        schedule.rows.push_back({ position, record.line });
    }
    if (schedule.rows.empty())
        return error(headerRecord.line, {}, QStringLiteral("表头之后没有数据行"));
    return schedule;
}
