#include "schedule/schedule_reader.h"

#include "model/table_units.h"
#include "supports/support_layout.h"
#include "tables/csv_records.h"
#include "tables/schedule_text.h"
#include "tables/table_fault.h"
#include "tables/table_header.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// What a header names, in the numbers the shared reading of a header keeps.
std::optional<HeaderName> scheduleColumnNumber(QStringView header)
{
    const std::optional<ColumnHeader> named = scheduleColumnForHeader(header);
    if (!named)
        return std::nullopt;
    return HeaderName { static_cast<int>(named->id), unitSpellingNumber(named->unit),
        named->wrongUnit.has_value() };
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

QuantityId idOf(const TableHeader::Named& named)
{
    return static_cast<QuantityId>(named.column);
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

// How many points a 支座坐标 cell lists: its parts between semicolons that are not blank, as
// the sheet reads them.
qsizetype pointsListed(QStringView cell)
{
    qsizetype points = 0;
    bool blank = true;
    for (const QChar c : cell) {
        if (c == u';' || c == u'；') {
            points += blank ? 0 : 1;
            blank = true;
        } else if (!c.isSpace() && c != u'"') {
            blank = false;
        }
    }
    return points + (blank ? 0 : 1);
}

} // namespace

// What the reader needs to know of a row below the header. Its fields are looked at where they
// stand and none is copied.
struct Schedule::RowRecord {
    TableRow row;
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
    qsizetype supportPoints = 0; // the points its 支座坐标 lists, where it has that column

    bool repeatsHeader() const { return onlyOwnColumnNames && namesItsColumn && row.tooLong < 0; }
    bool isPumpSet() const { return !row.blank && !repeatsHeader() && !totals; }
};

QString ScheduleError::text() const
{
    return locatedMessage(fileName, line, column, message);
}

QString Schedule::headerOf(QuantityId column) const
{
    if (const TableHeader::Named* named = header_.find(static_cast<int>(column)))
        return named->shown;
    return quantity(column).symbol.toString();
}

const UnitSpelling* Schedule::unitOf(QuantityId quantity) const
{
    const TableHeader::Named* named = header_.find(static_cast<int>(quantity));
    return named ? unitSpellingNumbered(named->unit) : nullptr;
}

QList<QuantityId> Schedule::columnsRead() const
{
    QList<QuantityId> ids;
    for (const TableHeader::Named& named : header_.columns)
        ids << idOf(named);
    return ids;
}

Schedule::RowRecord Schedule::readRow(CsvCursor& cursor) const
{
    RowRecord record;
    record.row = ::readRow(
        cursor, header_, [&record](const CsvField& field, const TableHeader::Named& column) {
            const QuantityId id = idOf(column);
            if ((id == QuantityId::tag || id == QuantityId::equipmentName) && !record.totals)
                record.totals = totalsWordOf(field.raw);
            if (id == QuantityId::supportPoints)
                record.supportPoints = pointsListed(field.raw);
            // Once a cell names no column of its own the row is no repeated header, and the
            // headers' spellings need not be looked up for the rest of it.
            if (!record.onlyOwnColumnNames)
                return;
            const std::optional<HeaderName> named = columnNamedBy(field, scheduleColumnNumber);
            if (named && named->column == column.column)
                record.namesItsColumn = true;
            else
                record.onlyOwnColumnNames = false;
        });
    return record;
}

Schedule::RowStart Schedule::startOf(qsizetype index) const
{
    const RowStart& mark = marks_[static_cast<std::size_t>(index / rowsPerMark)];
    CsvCursor cursor(text_, separator, mark.position, mark.line);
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
    CsvCursor cursor(text_, separator, start.position, start.line);
    // A column the schedule lacks stays blank, as a blank cell would read.
    SheetInputs inputs {};
    auto column = header_.columns.cbegin();
    cursor.readRecord([this, &inputs, &column](const CsvField& field) {
        while (column != header_.columns.cend() && column->index < field.index)
            ++column;
        if (column != header_.columns.cend() && column->index == field.index)
            assignField(inputs, idOf(*column), field.text(), unitSpellingNumbered(column->unit));
    });
    return inputs;
}

std::optional<ScheduleError> Schedule::readRows(CsvCursor& cursor, const QString& fileName)
{
    auto error = [&fileName, this](const CsvSyntaxError& fault) {
        return ScheduleError { fileName, fault.line, header_.nameOf(text_, separator, fault.field),
            fault.message };
    };
    while (!cursor.atEnd()) {
        const RowRecord record = readRow(cursor);
        const TableRow& row = record.row;
        if (row.fault)
            return error(*row.fault);
        if (row.blank)
            continue;
        if (record.repeatsHeader()) {
            repeatedHeaderLines.add(row.line);
            continue;
        }
        if (record.totals) {
            totalsRows.add({ row.line, *record.totals });
            continue;
        }
        if (const auto fault = rowFault(row, header_.width))
            return error(*fault);
        if (record.supportPoints > maxSupportCount)
            return ScheduleError { fileName, row.line, headerOf(QuantityId::supportPoints),
                QStringLiteral("列出 %1 个支座，计算书最多列出 %2 个")
                    .arg(record.supportPoints)
                    .arg(maxSupportCount) };
        if (rows_ % rowsPerMark == 0)
            marks_.push_back({ row.position, row.line });
        ++rows_;
    }
    if (rows_ == 0)
        return ScheduleError { fileName, header_.line, {}, QStringLiteral("表头之后没有数据行") };
    return std::nullopt;
}

namespace {

// The header of a schedule, read and checked, with the cursor left on the row below it.
std::variant<TableHeader, ScheduleError> readScheduleHeader(CsvCursor& cursor, QStringView text,
    QChar separator, const QString& fileName, std::span<const QuantityId> required)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return ScheduleError { fileName, line, column, message };
    };
    // The header is the first record that names a required column: a spreadsheet's title rows
    // and blank rows above it are passed over.
    auto found = findHeader(cursor, scheduleColumnNumber, [required](int column) {
        return required.empty()
            || std::find(required.begin(), required.end(), static_cast<QuantityId>(column))
            != required.end();
    });
    if (const auto* fault = std::get_if<CsvSyntaxError>(&found))
        return error(fault->line, fieldName(fault->field), fault->message);
    if (std::holds_alternative<NoHeader>(found))
        return error(1, {}, noHeaderMessage(required));
    TableHeader header = std::get<TableHeader>(std::move(found));
    // How an error names the column of a field: by its header as written, or by its position.
    auto columnName = [&](qsizetype index) { return header.nameOf(text, separator, index); };
    if (const auto fault = wrongUnitFault(header, text, separator, scheduleColumnForHeader))
        return error(fault->line, columnName(fault->field), fault->message);
    if (const auto fault = header.fault())
        return error(fault->line, columnName(fault->field), fault->message);
    for (const QuantityId column : required) {
        if (!header.find(static_cast<int>(column)))
            return error(header.line, quantity(column).symbol.toString(),
                requiredColumnMessage(quantity(column)));
    }
    return header;
}

// What is worth saying about a schedule read through: the headers not read, the repeated header
// rows and the rows of totals skipped.
QStringList warningsOf(const Schedule& schedule, const QString& fileName)
{
    QStringList warnings;
    const QString headerLine = QString::number(schedule.headerLine);
    if (!schedule.ignoredHeaders.isEmpty())
        warnings << QStringLiteral("%1:%2: 未读取的列：%3")
                        .arg(fileName, headerLine, listedInOneLine(schedule.ignoredHeaders, u"列"));
    for (const int line : schedule.repeatedHeaderLines.kept())
        warnings
            << QStringLiteral("%1:%2: 重复的表头行，已跳过").arg(fileName, QString::number(line));
    if (schedule.repeatedHeaderLines.omitted() > 0)
        warnings << QStringLiteral("%1: %2").arg(
            fileName, omittedSummary(schedule.repeatedHeaderLines, u"重复的表头行", u"行"));
    for (const auto& [line, word] : schedule.totalsRows.kept())
        warnings << QStringLiteral("%1:%2: “%3”行不是水泵，已跳过")
                        .arg(fileName, QString::number(line), word.toString());
    if (schedule.totalsRows.omitted() > 0)
        warnings << QStringLiteral("%1: %2").arg(
            fileName, omittedSummary(schedule.totalsRows, u"合计、小计、总计行", u"行"));
    return warnings;
}

} // namespace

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
    schedule.text_ = std::move(std::get<ScheduleText>(decoded).text);
    schedule.separator = detectSeparator(schedule.text_);

    CsvCursor cursor(schedule.text_, schedule.separator);
    if (cursor.atEnd())
        return error(1, {}, QStringLiteral("文件是空的，没有表头"));
    auto header
        = readScheduleHeader(cursor, schedule.text_, schedule.separator, fileName, required);
    if (auto* fault = std::get_if<ScheduleError>(&header))
        return std::move(*fault);
    schedule.header_ = std::get<TableHeader>(std::move(header));
    schedule.headerLine = schedule.header_.line;
    schedule.ignoredHeaders = schedule.header_.unread;

    // A row of units directly under the header gives its columns their units.
    const UnitsRowRead units = readUnitsRow(cursor, schedule.header_);
    if (units.fault)
        return error(units.fault->line,
            schedule.header_.nameOf(schedule.text_, schedule.separator, units.fault->field),
            units.fault->message);
    schedule.unitsLine = units.line;

    if (auto fault = schedule.readRows(cursor, fileName))
        return std::move(*fault);
    schedule.warnings = warningsOf(schedule, fileName);
    return schedule;
}
