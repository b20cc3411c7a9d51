#include "tables/table_header.h"

#include <algorithm>

std::variant<CsvRecord, CsvSyntaxError, NoHeader> findHeader(
    CsvCursor& cursor, const std::function<bool(QStringView)>& namesAColumn)
{
    while (!cursor.atEnd()) {
        auto record = cursor.next();
        if (auto* fault = std::get_if<CsvSyntaxError>(&record))
            return std::move(*fault);
        const auto& found = std::get<CsvRecord>(record);
        if (std::any_of(found.fields.begin(), found.fields.end(), namesAColumn))
            return std::get<CsvRecord>(std::move(record));
    }
    return NoHeader {};
}

QString fieldName(qsizetype index)
{
    return QStringLiteral("第 %1 列").arg(index + 1);
}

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

bool allBlank(const QList<QString>& fields, qsizetype from)
{
    return std::all_of(fields.begin() + std::min(from, fields.size()), fields.end(),
        [](const QString& field) { return field.trimmed().isEmpty(); });
}

std::optional<CsvSyntaxError> widthFault(const CsvRecord& row, qsizetype width)
{
    const qsizetype count = row.fields.size();
    if (count < width)
        return CsvSyntaxError { row.line, count,
            QStringLiteral("此行只有 %1 个字段，表头有 %2 个").arg(count).arg(width) };
    if (allBlank(row.fields, width))
        return std::nullopt;
    const auto extra = std::find_if(row.fields.begin() + width, row.fields.end(),
        [](const QString& field) { return !field.trimmed().isEmpty(); });
    return CsvSyntaxError { row.line, extra - row.fields.begin(),
        QStringLiteral("此行有 %1 个字段，表头只有 %2 个").arg(count).arg(width) };
}
