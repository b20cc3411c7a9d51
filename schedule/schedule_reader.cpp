#include "schedule/schedule_reader.h"

#include "tables/csv_records.h"
#include "tables/schedule_text.h"
#include "tables/table_fault.h"
#include "tables/table_header.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A spreadsheet's cell holds at most 32,767 characters. A longer field in a column that is read
// comes from no spreadsheet, and is refused rather than copied into every sheet that shows it.
constexpr qsizetype longestCell = 32767;

// A header as messages show it: without line breaks or surrounding spaces, and cut short when
// long. Only the start of a long field is copied, twice what is shown, so that its line breaks
// and doubled quotes can go and still leave enough.
QString shownHeader(const CsvField& field)
{
    QString shown = shortenedForList(field.raw.trimmed(), 2 * listedItemLength);
    if (field.quoted)
        shown.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    shown.remove(u'\r');
    shown.remove(u'\n');
    return shortenedForList(shown.trimmed());
}

// The column a field names as a header. A field is made into a string only when it holds a
// doubled quote: without one, its text differs from its raw view at most in its line breaks,
// which do not count in a header.
std::optional<ColumnHeader> columnNamedBy(const CsvField& field)
{
    if (!field.quoted || !field.raw.contains(u'"'))
        return scheduleColumnForHeader(field.raw);
    if (field.length() > longestCell)
        return std::nullopt;
    return scheduleColumnForHeader(field.text());
}

// The words that make a row one of totals where the tag or the name is one of them.
constexpr std::array<QStringView, 3> totalsWords { u"合计", u"小计", u"总计" };

// Which of totalsWords a cell is, spaces apart ("合  计", as a short word is spaced out to the
// width of a column).
std::optional<QStringView> totalsWordOf(QStringView cell)
{
    // Every word ends in 计, which few tags and names hold: most cells are told at once.
    constexpr qsizetype longest = 16;
    if (cell.size() > longest || !cell.contains(u'计'))
        return std::nullopt;
    QString compact;
    for (const QChar c : cell)
        if (!c.isSpace())
            compact += c;
    for (const QStringView word : totalsWords)
        if (compact == word)
            return word;
    return std::nullopt;
}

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

// A record read as a candidate for the header. Only the columns it names and the first of the
// headers that name none are kept, so that a header of a million cells costs little more than
// its text.
struct HeaderRecord {
    struct Named {
        qsizetype index;
        QuantityId id;
        QString shown;
        const UnitSpelling* unit;
    };
    struct WrongUnit {
        qsizetype index;
        QString shown;
        QuantityId id;
        QString unit;
    };
    struct Duplicate {
        qsizetype index;
        QString shown;
        std::size_t earlier; // in columns
    };

    int line = 0;
    qsizetype position = 0;
    std::vector<Named> columns; // each column once, in the order of their fields
    std::optional<Duplicate> duplicate; // the first header that names a column named before
    std::optional<WrongUnit> wrongUnit; // the first that names one with a unit not its own
    CappedList<QString> unread;
    qsizetype width = 0; // up to its last cell that is not blank
    bool namesARequiredColumn = false;
};

std::variant<HeaderRecord, CsvSyntaxError> readHeaderRecord(
    CsvCursor& cursor, std::span<const QuantityId> required)
{
    HeaderRecord header;
    header.line = cursor.line();
    header.position = cursor.offset();
    header.columns.reserve(scheduleColumns().size());
    auto fault = cursor.readRecord([&header, required](const CsvField& field) {
        if (field.isBlank())
            return;
        header.width = field.index + 1;
        const std::optional<ColumnHeader> named = columnNamedBy(field);
        if (!named) {
            header.unread.add(header.unread.isFull() ? QString() : shownHeader(field));
            return;
        }
        const QuantityId column = named->id;
        if (required.empty()
            || std::find(required.begin(), required.end(), column) != required.end())
            header.namesARequiredColumn = true;
        if (named->wrongUnit) {
            if (!header.wrongUnit)
                header.wrongUnit = HeaderRecord::WrongUnit { field.index, shownHeader(field),
                    column, *named->wrongUnit };
            return;
        }
        const auto earlier = std::find_if(header.columns.begin(), header.columns.end(),
            [column](const HeaderRecord::Named& named) { return named.id == column; });
        if (earlier == header.columns.end())
            header.columns.push_back({ field.index, column, shownHeader(field), named->unit });
        else if (!header.duplicate)
            header.duplicate = HeaderRecord::Duplicate { field.index, shownHeader(field),
                static_cast<std::size_t>(earlier - header.columns.begin()) };
    });
    if (fault)
        return *fault;
    return header;
}

} // namespace

// What the reader needs to know of a row below the header. Its fields are looked at where they
// stand and none is copied.
struct Schedule::RowRecord {
    int line = 0;
    qsizetype count = 0; // of its fields
    bool blank = true;
    qsizetype firstExtra = -1; // the first field beyond the header's width that is not blank
    qsizetype tooLong = -1; // the first field of a column read that is longer than a cell can be
    qsizetype tooLongLength = 0;
    // Whether the row repeats the header: each cell of a column read is blank or names that same
    // column (in any of its spellings: a schedule pasted under its own header twice, or a header
    // repeated on every page), and at least one names it. The other cells are not looked at: the
    // reader does not read them, and a remark cannot tell a header from a pump set. A row with a
    // number under any column read is a pump set; so is a row that names its tag column only when
    // a number stands beside it, such as "设备编号,1680,…".
    bool onlyOwnColumnNames = true;
    bool namesItsColumn = false;
    // The word where the tag or the name is 合计, 小计 or 总计: a row of totals, no pump set.
    std::optional<QStringView> totals;

    std::optional<CsvSyntaxError> fault;

    bool repeatsHeader() const { return onlyOwnColumnNames && namesItsColumn && tooLong < 0; }
    bool isPumpSet() const { return !blank && !repeatsHeader() && !totals; }
};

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

const UnitSpelling* Schedule::unitOf(QuantityId quantity) const
{
    for (const Column& column : columns)
        if (column.id == quantity)
            return column.unit;
    return nullptr;
}

QList<QuantityId> Schedule::columnsRead() const
{
    QList<QuantityId> ids;
    for (const Column& column : columns)
        ids << column.id;
    return ids;
}

Schedule::RowRecord Schedule::readRow(CsvCursor& cursor) const
{
    RowRecord row;
    row.line = cursor.line();
    auto column = columns.cbegin();
    row.fault = cursor.readRecord([&](const CsvField& field) {
        row.count = field.index + 1;
        if (field.isBlank())
            return;
        row.blank = false;
        if (field.index >= width && row.firstExtra < 0)
            row.firstExtra = field.index;
        while (column != columns.cend() && column->index < field.index)
            ++column;
        if (column == columns.cend() || column->index != field.index)
            return;
        const qsizetype length = field.length();
        if (length > longestCell && row.tooLong < 0) {
            row.tooLong = field.index;
            row.tooLongLength = length;
        }
        const std::optional<ColumnHeader> named = columnNamedBy(field);
        if (named && named->id == column->id)
            row.namesItsColumn = true;
        else
            row.onlyOwnColumnNames = false;
        if ((column->id == QuantityId::tag || column->id == QuantityId::equipmentName)
            && !row.totals)
            row.totals = totalsWordOf(field.raw);
    });
    return row;
}

Schedule::RowStart Schedule::startOf(qsizetype index) const
{
    const RowStart& mark = marks[static_cast<std::size_t>(index / rowsPerMark)];
    CsvCursor cursor(text, separator, mark.position, mark.line);
    // The rows after the mark, blank and repeated header rows passed over as when they were first
    // read, which they were without a fault.
    for (qsizetype row = index - index % rowsPerMark; !cursor.atEnd();) {
        const RowStart start { cursor.offset(), cursor.line() };
        if (readRow(cursor).isPumpSet() && row++ == index)
            return start;
    }
    Q_ASSERT_X(false, "Schedule::startOf", "a row that was read is no longer there");
    return mark;
}

SheetInputs Schedule::row(qsizetype index) const
{
    const RowStart start = startOf(index);
    CsvCursor cursor(text, separator, start.position, start.line);
    // A column the schedule lacks stays blank, as a blank cell would read.
    SheetInputs inputs {};
    auto column = columns.begin();
    cursor.readRecord([this, &inputs, &column](const CsvField& field) {
        while (column != columns.end() && column->index < field.index)
            ++column;
        if (column != columns.end() && column->index == field.index)
            assignField(inputs, column->id, field.text(), column->unit);
    });
    return inputs;
}

std::variant<Schedule, ScheduleError> readSchedule(
    QByteArray bytes, const QString& fileName, std::span<const QuantityId> required)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return ScheduleError { fileName, line, column, message };
    };

    Schedule schedule;
    auto decoded = decodeScheduleText(bytes);
    bytes = {}; // the text is kept instead
    if (const auto* undecodable = std::get_if<UndecodableLine>(&decoded))
        return error(undecodable->line, {}, undecodableMessage(undecodable->fault));
    schedule.text = std::move(std::get<ScheduleText>(decoded).text);
    schedule.separator = detectSeparator(schedule.text);

    CsvCursor cursor(schedule.text, schedule.separator);
    if (cursor.atEnd())
        return error(1, {}, QStringLiteral("文件是空的，没有表头"));

    // The header is the first record that names a required column: a spreadsheet's title rows
    // and blank rows above it are passed over.
    HeaderRecord header;
    while (true) {
        if (cursor.atEnd())
            return error(1, {}, noHeaderMessage(required));
        auto record = readHeaderRecord(cursor, required);
        if (const auto* fault = std::get_if<CsvSyntaxError>(&record))
            return error(fault->line, fieldName(fault->field), fault->message);
        header = std::get<HeaderRecord>(std::move(record));
        if (header.namesARequiredColumn)
            break;
    }
    schedule.headerLine = header.line;
    if (header.wrongUnit)
        return error(header.line, header.wrongUnit->shown,
            wrongUnitMessage(quantity(header.wrongUnit->id), header.wrongUnit->unit));
    if (header.duplicate) {
        const HeaderRecord::Named& earlier = header.columns[header.duplicate->earlier];
        return error(header.line, header.duplicate->shown,
            QStringLiteral("重复的列：与%1（%2）是同一列")
                .arg(fieldName(earlier.index), earlier.shown));
    }
    for (const QuantityId column : required) {
        const bool named = std::any_of(header.columns.begin(), header.columns.end(),
            [column](const HeaderRecord::Named& named) { return named.id == column; });
        if (!named)
            return error(header.line, quantity(column).symbol.toString(),
                requiredColumnMessage(quantity(column)));
    }
    for (const HeaderRecord::Named& named : header.columns) {
        schedule.columns.push_back({ named.index, named.id, named.unit });
        schedule.headers.append({ named.id, named.shown });
    }
    schedule.ignoredHeaders = std::move(header.unread);

    // How an error names the column of a field: by its header as written, or by its position when
    // the header has no name there. The header is read again for it, since it is not kept.
    auto columnName = [&schedule, &header](qsizetype index) {
        CsvCursor again(schedule.text, schedule.separator, header.position, header.line);
        QString name;
        again.readRecord([index, &name](const CsvField& field) {
            if (field.index == index && !field.isBlank())
                name = shownHeader(field);
        });
        return name.isEmpty() ? fieldName(index) : name;
    };

    // A row of units directly under the header gives its columns their units.
    {
        CsvCursor units = cursor;
        const int line = units.line();
        UnitsRowReading reading;
        auto column = schedule.columns.cbegin();
        const auto fault = units.readRecord([&](const CsvField& field) {
            while (column != schedule.columns.cend() && column->index < field.index)
                ++column;
            if (column == schedule.columns.cend() || column->index != field.index || field.isBlank()
                || field.length() > longestCell)
                return;
            reading.add(field.index, quantity(column->id), field.text(), column->unit);
        });
        if (!fault && reading.isUnitsRow()) {
            if (const auto& wrong = reading.fault())
                return error(line, columnName(wrong->column), wrong->message);
            for (const auto& [index, unit] : reading.units())
                for (Schedule::Column& read : schedule.columns)
                    if (read.index == index)
                        read.unit = unit;
            schedule.unitsLine = line;
            cursor = units;
        }
    }

    schedule.width = header.width;
    const qsizetype width = header.width;
    while (!cursor.atEnd()) {
        const qsizetype position = cursor.offset();
        const Schedule::RowRecord row = schedule.readRow(cursor);
        if (row.fault)
            return error(row.fault->line, columnName(row.fault->field), row.fault->message);
        if (row.blank)
            continue;
        if (row.repeatsHeader()) {
            schedule.repeatedHeaderLines.add(row.line);
            continue;
        }
        if (row.totals) {
            schedule.totalsRows.add({ row.line, *row.totals });
            continue;
        }
        if (row.count < width)
            return error(row.line, columnName(row.count),
                QStringLiteral("此行只有 %1 个字段，表头有 %2 个").arg(row.count).arg(width));
        if (row.firstExtra >= 0)
            return error(row.line, fieldName(row.firstExtra),
                QStringLiteral("此行有 %1 个字段，表头只有 %2 个").arg(row.count).arg(width));
        if (row.tooLong >= 0)
            return error(row.line, columnName(row.tooLong),
                QStringLiteral("此格有 %1 个字符，电子表格的一格最多 %2 个")
                    .arg(row.tooLongLength)
                    .arg(longestCell));
        if (schedule.rows % Schedule::rowsPerMark == 0)
            schedule.marks.push_back({ position, row.line });
        ++schedule.rows;
    }
    if (schedule.rows == 0)
        return error(header.line, {}, QStringLiteral("表头之后没有数据行"));

    const QString headerLine = QString::number(schedule.headerLine);
    if (!schedule.ignoredHeaders.isEmpty())
        schedule.warnings << QStringLiteral("%1:%2: 未读取的列：%3")
                                 .arg(fileName, headerLine,
                                     listedInOneLine(schedule.ignoredHeaders, u"列"));
    for (const int line : schedule.repeatedHeaderLines.kept())
        schedule.warnings
            << QStringLiteral("%1:%2: 重复的表头行，已跳过").arg(fileName, QString::number(line));
    if (schedule.repeatedHeaderLines.omitted() > 0)
        schedule.warnings << QStringLiteral("%1: %2").arg(
            fileName, omittedSummary(schedule.repeatedHeaderLines, u"重复的表头行", u"行"));
    for (const auto& [line, word] : schedule.totalsRows.kept())
        schedule.warnings << QStringLiteral("%1:%2: “%3”行不是水泵，已跳过")
                                 .arg(fileName, QString::number(line), word.toString());
    if (schedule.totalsRows.omitted() > 0)
        schedule.warnings << QStringLiteral("%1: %2").arg(
            fileName, omittedSummary(schedule.totalsRows, u"合计、小计、总计行", u"行"));
    return schedule;
}
