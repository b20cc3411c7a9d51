/*
 * Finds the header record of a table and reads the rows under it field by field, without turning
 * whole records into strings. findHeader moves the cursor past the record it accepts, so readRow
 * can go on from there with the same cursor and the header it returned. The header keeps its
 * columns in field order, which readRow relies on to match fields in one pass. Faults in a row are
 * noted while it is read and put into words by rowFault; a repeated column is worded by the
 * header's own fault().
 */
#include "tables/table_header.h"

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<HeaderName> columnNamedBy(const CsvField& field, const ColumnOfHeader& columnOf)
{
    // Without doubled quotes the raw view serves as it is, so no string is made; line breaks
    // inside quotes then reach columnOf as the file has them.
    if (!field.quoted || !field.raw.contains(u'"'))
        return columnOf(field.raw);
    // Measured before text() is called, so an enormous cell is never copied just to be looked up.
    if (field.length() > longestCell)
        return std::nullopt;
    return columnOf(field.text());
}

QString shownHeader(const CsvField& field)
{
    // Twice what is shown, so that its line breaks and doubled quotes can go and still leave
    // enough.
    QString shown = shortenedForList(field.raw.trimmed(), 2 * listedItemLength);
    if (field.quoted)
        shown.replace(u"\"\""_s, u"\""_s);
    shown.remove(u'\r');
    shown.remove(u'\n');
    return shortenedForList(shown.trimmed());
}

QString fieldName(qsizetype index)
{
    return u"第 %1 列"_s.arg(index + 1);
}

const TableHeader::Named* TableHeader::find(int column) const
{
    const auto found = std::find_if(columns.begin(), columns.end(),
        [column](const Named& named) { return named.column == column; });
    return found == columns.end() ? nullptr : &*found;
}

// Reads the header record again from its saved position, so text and separator must be those it
// was found with. A blank header, or an index past the record's end, gets its ordinal instead:
// index 4 gives "第 5 列".
QString TableHeader::nameOf(QStringView text, QChar separator, qsizetype index) const
{
    CsvCursor again(text, separator, position, line);
    QString name;
    again.readRecord([index, &name](const CsvField& field) {
        if (field.index == index && !field.isBlank())
            name = shownHeader(field);
    });
    return name.isEmpty() ? fieldName(index) : name;
}

std::optional<CsvSyntaxError> TableHeader::fault() const
{
    if (!duplicate)
        return std::nullopt;
    const Named& earlier = columns[duplicate->earlier];
    return CsvSyntaxError { line, duplicate->index,
        u"重复的列：与%1（%2）是同一列"_s.arg(fieldName(earlier.index), earlier.shown) };
}

namespace {

// A record read as a candidate for the header: only the columns it names and the first of the
// headers that name none are kept, so that a header of a million cells costs little more than
// its text.
std::variant<TableHeader, CsvSyntaxError> readHeaderRecord(
    CsvCursor& cursor, const ColumnOfHeader& columnOf, const std::function<bool(int)>& isRequired)
{
    TableHeader header;
    header.line = cursor.line();
    header.position = cursor.offset();
    auto fault = cursor.readRecord([&](const CsvField& field) {
        if (field.isBlank())
            return;
        // Blank fields return before this, so the width ends at the last header with text: "a,b,,"
        // has width 2.
        header.width = field.index + 1;
        const std::optional<HeaderName> named = columnNamedBy(field, columnOf);
        if (!named) {
            header.unread.add(header.unread.isFull() ? QString() : shownHeader(field));
            return;
        }
        const int column = named->column;
        if (isRequired(column))
            header.namesARequiredColumn = true;
        // The required flag is already set here, so a header whose only required column has the
        // wrong unit is still taken as the header. The column itself is left out of columns.
        if (named->wrongUnit) {
            if (!header.wrongUnit)
                header.wrongUnit = field.index;
            return;
        }
        const auto earlier = std::find_if(header.columns.begin(), header.columns.end(),
            [column](const TableHeader::Named& named) { return named.column == column; });
        // The earlier column is kept as an index, since a later push_back may move the elements.
        if (earlier == header.columns.end())
            header.columns.push_back({ field.index, column, shownHeader(field), named->unit });
        else if (!header.duplicate)
            header.duplicate = TableHeader::Duplicate { field.index,
                static_cast<std::size_t>(earlier - header.columns.begin()) };
    });
    if (fault)
        return *fault;
    return header;
}

} // namespace

std::variant<TableHeader, CsvSyntaxError, NoHeader> findHeader(CsvCursor& cursor,
    const ColumnOfHeader& columnOf, const std::function<bool(int column)>& isRequired)
{
    // Records before the header are passed over, but a syntax error in one of them ends the
    // search.
    while (!cursor.atEnd()) {
        auto record = readHeaderRecord(cursor, columnOf, isRequired);
        if (auto* fault = std::get_if<CsvSyntaxError>(&record))
            return std::move(*fault);
        if (std::get<TableHeader>(record).namesARequiredColumn)
            return std::get<TableHeader>(std::move(record));
    }
    return NoHeader {};
}

TableRow readRow(CsvCursor& cursor, const TableHeader& header,
    const std::function<void(const CsvField&, const TableHeader::Named&)>& onColumn)
{
    TableRow row;
    row.line = cursor.line();
    row.position = cursor.offset();
    auto column = header.columns.cbegin();
    row.fault = cursor.readRecord([&](const CsvField& field) {
        row.count = field.index + 1;
        if (field.isBlank())
            return;
        row.blank = false;
        if (field.index >= header.width && row.firstExtra < 0)
            row.firstExtra = field.index;
        // Both sequences ascend, so the iterator never goes back: with columns at 0, 2 and 5,
        // field 3 moves it on to 5 and matches nothing.
        while (column != header.columns.cend() && column->index < field.index)
            ++column;
        if (column == header.columns.cend() || column->index != field.index)
            return;
        if (row.tooLong < 0) {
            if (const qsizetype length = field.length(); length > longestCell) {
                row.tooLong = field.index;
                row.tooLongLength = length;
            }
        }
        // Called before the rest of the record is known, even for a field that is too long, so
        // what it collects holds only once rowFault finds nothing.
        if (onColumn)
            onColumn(field, *column);
    });
    return row;
}

std::optional<CsvSyntaxError> rowFault(const TableRow& row, qsizetype width)
{
    if (row.fault)
        return row.fault;
    // The fault is put at the first missing field: 3 fields under a width of 5 give index 3. The
    // blank flag is not consulted, so a caller that allows blank records must test it first.
    if (row.count < width)
        return CsvSyntaxError { row.line, row.count,
            u"此行只有 %1 个字段，表头有 %2 个"_s.arg(row.count).arg(width) };
    if (row.firstExtra >= 0)
        return CsvSyntaxError { row.line, row.firstExtra,
            u"此行有 %1 个字段，表头只有 %2 个"_s.arg(row.count).arg(width) };
    if (row.tooLong >= 0)
        return CsvSyntaxError {
            row.line, row.tooLong,
            u"此格有 %1 个字符，电子表格的一格最多 %2 个"_s.arg(row.tooLongLength).arg(longestCell)
        };
    return std::nullopt;
}
