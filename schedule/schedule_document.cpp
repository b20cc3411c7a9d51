/*
 * Keeps a pump schedule as an editable table of records, with columns_ and rows_ telling which
 * fields and records the program works on. Reading runs the schedule reader for its checks, then
 * parses the same bytes into records and matches the two by line number. Records go by ids, which
 * hold while positions shift, so a row index is turned into an id, and that into a position, just
 * before use. write, insertRows and removeRows each work through a Recording, which has to save a
 * state before it is altered; apply replays the resulting ScheduleChange in either direction.
 */
#include "schedule/schedule_document.h"

#include "schedule/schedule_columns.h"
#include "tables/schedule_text.h"
#include "tables/table_header.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A header as a column not read is shown: on one line, without the spaces around it.
QString shownHeader(QString header)
{
    header.replace(u'\n', u' ');
    // Runs of spaces inside the header shrink to one as well, so a header broken over two lines
    // with an indent reads as one phrase.
    return header.simplified();
}

} // namespace

// What a change touches, kept as it was when first touched, so that the change can be undone.
struct ScheduleDocument::Recording {
    ScheduleDocument& document;
    ScheduleChange change;
    std::optional<QList<ScheduleColumn>> columnsBefore;
    std::optional<std::vector<RecordId>> rowsBefore;
    std::optional<std::vector<RecordId>> orderBefore;

    // Call before editing the record. Only the first call for a record saves anything: a cell
    // going from 5 to 6 to 7 within one change leaves 5 in before and 7 in after, so a single undo
    // goes all the way back.
    void touch(RecordId record)
    {
        if (!change.before.contains(record))
            change.before.insert(record, document.table_.editOf(record));
    }
    // Call before rows_ or the table's order changes. Both are saved together, which is why finish
    // can read orderBefore whenever rowsBefore is set.
    void reshaping()
    {
        if (!rowsBefore) {
            rowsBefore = document.rows_;
            orderBefore = document.table_.order();
        }
    }
    // Call once, after the last edit: the end states are read from the table here, and the saved
    // ones are moved out.
    ScheduleChange finish()
    {
        for (auto it = change.before.cbegin(); it != change.before.cend(); ++it)
            change.after.insert(it.key(), document.table_.editOf(it.key()));
        if (columnsBefore)
            change.columns.emplace(std::move(*columnsBefore), document.columns_);
        if (rowsBefore) {
            change.rows.emplace(std::move(*rowsBefore), document.rows_);
            change.order.emplace(std::move(*orderBefore), document.table_.order());
        }
        document.rowsChanged();
        return std::move(change);
    }
};

std::variant<ScheduleDocument, ScheduleError> ScheduleDocument::read(
    QByteArray bytes, const QString& fileName)
{
    // The reader checks the whole file first, with its own wording for every fault; the rows it
    // reads are the rows here.
    const auto checked = readSchedule(bytes, fileName, scheduleRequiredColumnsBesideACatalogue());
    if (const auto* fault = std::get_if<ScheduleError>(&checked))
        return *fault;
    const Schedule& schedule = std::get<Schedule>(checked);

    auto decoded = decodeScheduleText(bytes);
    if (!std::holds_alternative<ScheduleText>(decoded))
        return ScheduleError { fileName, 1, {}, u"无法识别的编码"_s };
    ScheduleText text = std::get<ScheduleText>(std::move(decoded));
    auto parsed = CsvDocument::parse(std::move(bytes), std::move(text.text), text.encoding);
    if (auto* fault = std::get_if<CsvSyntaxError>(&parsed))
        return ScheduleError { fileName, fault->line, fieldName(fault->field), fault->message };
    ScheduleDocument document(std::get<CsvDocument>(std::move(parsed)));
    document.fileName_ = fileName;
    document.warnings_ = schedule.warnings;

    const CsvDocument& table = document.table_;
    qsizetype position = 0;
    while (position < table.recordCount()
        && table.lineAsRead(table.record(position)) != schedule.headerLine)
        ++position;
    document.header_ = table.record(position);
    // A blank header cell gets no entry, so a place in columns_ is not a field number: a header
    // with cells A, blank, B gives columns 0 and 1 with fields 0 and 2.
    for (qsizetype field = 0; field < table.width(document.header_); ++field) {
        if (table.isBlank(document.header_, field))
            continue;
        const QString header = table.text(document.header_, field);
        ScheduleColumn column;
        column.field = field;
        if (const auto named = scheduleColumnForHeader(header)) {
            column.quantity = named->id;
            // Asked of the schedule rather than of the header alone, since a row of units may give
            // the unit.
            column.unit = schedule.unitOf(named->id);
        }
        column.header = shownHeader(header);
        document.columns_.append(column);
    }

    // The rows are the records the reader took for pump sets, found by the lines they start on.
    document.rows_.reserve(std::size_t(schedule.rowCount()));
    qsizetype row = 0;
    for (++position; position < table.recordCount() && row < schedule.rowCount(); ++position) {
        const RecordId record = table.record(position);
        if (table.lineAsRead(record) == schedule.line(row)) {
            document.rows_.push_back(record);
            ++row;
        }
    }
    document.rowsChanged();
    return document;
}

int ScheduleDocument::headerLine() const
{
    return table_.lineAt(table_.positionOf(header_));
}

qsizetype ScheduleDocument::headerWidth() const
{
    qsizetype width = 0;
    for (const ScheduleColumn& column : columns_)
        width = std::max(width, column.field + 1);
    return width;
}

qsizetype ScheduleDocument::nextColumnField() const
{
    // A row the reader passes over (a header repeated on each page, a row of totals) may have
    // cells beyond the header, which the reader does not look at. Under a column it reads, such a
    // cell would be read: a repeated header whose cell there names another column is a pump set.
    qsizetype field = headerWidth();
    // With a header of 5 fields and a row of totals filled up to its seventh, the new column gets
    // field 7, leaving fields 5 and 6 without a header.
    for (qsizetype position = table_.positionOf(header_) + 1; position < table_.recordCount();
         ++position)
        field = std::max(field, table_.filledWidth(table_.record(position)));
    return field;
}

std::optional<qsizetype> ScheduleDocument::columnOf(QuantityId quantity) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].quantity == quantity)
            return i;
    return std::nullopt;
}

void ScheduleDocument::rowsChanged()
{
    rowPositions_.clear();
}

qsizetype ScheduleDocument::rowOf(RecordId id) const
{
    // Rebuilt at the first question after rowsChanged has emptied it, so whatever alters rows_
    // must call that. Ids index the list directly: rows with ids 4, 7 and 5 give 8 entries, where
    // entry 7 holds row 1 and entry 6 holds -1. With no rows it still gets one entry of -1.
    if (rowPositions_.empty()) {
        RecordId last = 0;
        for (const RecordId row : rows_)
            last = std::max(last, row);
        rowPositions_.assign(std::size_t(last) + 1, -1);
        for (std::size_t row = 0; row < rows_.size(); ++row)
            rowPositions_[std::size_t(rows_[row])] = qsizetype(row);
    }
    return id >= 0 && std::size_t(id) < rowPositions_.size() ? rowPositions_[std::size_t(id)] : -1;
}

int ScheduleDocument::lineOf(qsizetype row) const
{
    return table_.lineAt(table_.positionOf(rowId(row)));
}

QString ScheduleDocument::cell(qsizetype row, qsizetype column) const
{
    return table_.text(rowId(row), columns_[column].field);
}

bool ScheduleDocument::isEdited(qsizetype row, qsizetype column) const
{
    return table_.isEdited(rowId(row), columns_[column].field);
}

SheetInputs ScheduleDocument::inputs(qsizetype row) const
{
    // A column the schedule lacks stays blank, as a blank cell would read.
    SheetInputs inputs {};
    const RecordId record = rowId(row);
    for (const ScheduleColumn& column : columns_) {
        if (column.quantity)
            assignField(inputs, *column.quantity, table_.text(record, column.field), column.unit);
    }
    return inputs;
}

// Appends a column under the quantity's caption and returns its place in columns_. The columns are
// saved only for the first one added, so that undoing a write that adds several removes them
// together. The new column has no unit spelling, so its cells are read in the quantity's own unit.
qsizetype ScheduleDocument::addColumn(QuantityId quantity, Recording& recording)
{
    if (!recording.columnsBefore)
        recording.columnsBefore = columns_;
    ScheduleColumn column;
    column.field = nextColumnField();
    column.quantity = quantity;
    column.header = ::quantity(quantity).caption.toString();
    column.appended = true;
    recording.touch(header_);
    table_.setText(header_, column.field, column.header);
    // Every row gets its blank cell, so that it stays as wide as the header.
    for (const RecordId row : rows_) {
        if (table_.width(row) <= column.field) {
            recording.touch(row);
            table_.widen(row, column.field + 1);
        }
    }
    columns_.append(column);
    return columns_.size() - 1;
}

ScheduleChange ScheduleDocument::write(const QList<CellWrite>& cells)
{
    Recording recording { *this, {}, {}, {}, {} };
    for (const CellWrite& cell : cells) {
        qsizetype column = 0;
        if (const auto* index = std::get_if<qsizetype>(&cell.column)) {
            column = *index;
        } else {
            const QuantityId quantity = std::get<QuantityId>(cell.column);
            // Looked up for each cell, so two cells for the same lacking quantity add one column.
            // Added columns go to the end of columns_, which keeps the places given by other cells
            // valid.
            column = columnOf(quantity).value_or(-1);
            if (column < 0)
                column = addColumn(quantity, recording);
        }
        const RecordId record = rowId(cell.row);
        // An unchanged cell leaves its record untouched, and a write of such cells alone gives an
        // empty change. A blank text for a lacking quantity still adds the column above.
        if (table_.text(record, columns_[column].field) == cell.text)
            continue;
        recording.touch(record);
        table_.setText(record, columns_[column].field, cell.text);
    }
    return recording.finish();
}

ScheduleChange ScheduleDocument::insertRows(qsizetype position, qsizetype count)
{
    Recording recording { *this, {}, {}, {}, {} };
    recording.reshaping();
    qsizetype at = 0;
    // Inserting before a row puts the records directly above it, below any passed-over record that
    // precedes it. Past the last row they go right after that row, so they stay above totals at
    // the foot; with no rows they follow the header.
    if (position < rowCount())
        at = table_.positionOf(rowId(position));
    else if (!rows_.empty())
        at = table_.positionOf(rows_.back()) + 1;
    else
        at = table_.positionOf(header_) + 1;
    const qsizetype width = headerWidth();
    for (qsizetype i = 0; i < count; ++i) {
        const RecordId record = table_.insertRecord(at + i, width);
        rows_.insert(rows_.begin() + position + i, record);
    }
    return recording.finish();
}

ScheduleChange ScheduleDocument::removeRows(QList<qsizetype> rows)
{
    Recording recording { *this, {}, {}, {}, {} };
    recording.reshaping();
    // Removed from the last row up, so that the indexes still to come do not shift: for 1 and 3,
    // row 3 goes first. Duplicates are dropped, since a second removal at the same index would
    // take the row that moved up into it.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const qsizetype row : rows) {
        table_.removeAt(table_.positionOf(rowId(row)));
        rows_.erase(rows_.begin() + row);
    }
    return recording.finish();
}

// The change holds whole states, not differences, so changes must be undone latest first and
// redone in their original order. Parts the change did not save are left as they are.
void ScheduleDocument::apply(const ScheduleChange& change, bool forward)
{
    const auto& edits = forward ? change.after : change.before;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        table_.restoreEdit(it.key(), it.value());
    if (change.columns)
        columns_ = forward ? change.columns->second : change.columns->first;
    if (change.rows)
        rows_ = forward ? change.rows->second : change.rows->first;
    if (change.order)
        table_.setOrder(forward ? change.order->second : change.order->first);
    rowsChanged();
}

std::variant<QByteArray, ScheduleError> ScheduleDocument::encoded() const
{
    auto bytes = table_.encoded();
    if (const auto* fault = std::get_if<CsvWriteFault>(&bytes))
        return ScheduleError { fileName_, fault->line, {}, fault->message };
    return std::get<QByteArray>(std::move(bytes));
}
