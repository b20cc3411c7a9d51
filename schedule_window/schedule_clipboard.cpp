/*
 * Turns a rectangle of shown cells into text, and a pasted block into a plan of cell writes,
 * without changing the document itself. planPaste goes one of two ways: a first row that names
 * columns decides the columns by header, and otherwise the block is laid over the shown rows and
 * columns from the current cell. In both ways rows past the schedule's end are numbered on from
 * its row count.
 */
#include "schedule_window/schedule_clipboard.h"

#include "schedule/schedule_columns.h"
#include "schedule_window/schedule_table_model.h"

#include <functional>

QString copiedCells(const ScheduleTableModel& model, const std::vector<int>& rows,
    const std::vector<int>& columns, const std::function<bool(int, int)>& isSelected)
{
    CellRows block;
    QStringList header;
    for (const int column : columns)
        header << model.headerText(column);
    block << header;
    for (const int row : rows) {
        QStringList cells;
        // An unselected cell still takes its place as an empty string, or the cells after it would
        // slide under the wrong headers.
        for (const int column : columns)
            cells << (isSelected(row, column) ? model.cellText(row, column) : QString());
        block << cells;
    }
    return cellBlockText(block);
}

namespace {

// No unit counts as a factor of 1, so it matches a unit whose factor is 1.
double factorOf(const UnitSpelling* unit)
{
    return unit ? unit->factor : 1.0;
}

// The column a header of a pasted block names: a quantity of the schedule, or a column of the file
// that is not read, by its header. A quantity in another unit than the file's column (or, for a
// column the file lacks, than the quantity's own) is not taken: its numbers would be read wrong.
std::optional<std::variant<QuantityId, qsizetype>> columnNamed(
    const ScheduleDocument& document, const QString& header)
{
    if (const auto named = scheduleColumnForHeader(header)) {
        const auto column = document.columnOf(named->id);
        const UnitSpelling* unit = column ? document.columns()[*column].unit : nullptr;
        // Factors are compared, not spellings. A mismatch ends the search here, and the header is
        // reported as not matched.
        if (factorOf(named->unit) != factorOf(unit))
            return std::nullopt;
        return named->id;
    }
    // Line breaks and runs of spaces become single spaces before the exact comparison; of several
    // unread columns with the same header, the first is taken.
    const QString shown = QString(header).replace(u'\n', u' ').simplified();
    for (qsizetype i = 0; i < document.columns().size(); ++i)
        if (!document.columns()[i].quantity && document.columns()[i].header == shown)
            return i;
    return std::nullopt;
}

} // namespace

PastePlan planPaste(const ScheduleTableModel& model, const CellRows& block,
    const std::vector<int>& selectedRows, const std::vector<int>& rowsFromCurrent,
    const std::vector<int>& columnsFromCurrent)
{
    PastePlan plan;
    const ScheduleDocument& document = *model.document();
    const qsizetype rowCount = document.rowCount();
    if (block.isEmpty())
        return plan;

    if (namesColumns(block.first())) {
        std::vector<std::optional<std::variant<QuantityId, qsizetype>>> columns;
        for (const QString& header : block.first()) {
            // Unmatched headers keep an empty entry, so that index c means the same column here
            // and in the rows below.
            columns.push_back(columnNamed(document, header));
            if (!columns.back() && !header.trimmed().isEmpty())
                plan.notMatched << header;
        }
        const qsizetype values = block.size() - 1;
        // With 10 rows in the schedule, 3 selected and 5 pasted, over is 3 and 2 rows are added,
        // numbered 10 and 11. With 5 selected and 2 pasted, the last 3 selected rows stay as they
        // are.
        const qsizetype over = std::min<qsizetype>(qsizetype(selectedRows.size()), values);
        plan.rowsAdded = values - over;
        for (qsizetype i = 0; i < values; ++i) {
            const qsizetype row = i < over ? selectedRows[std::size_t(i)] : rowCount + (i - over);
            const QStringList& cells = block[i + 1];
            // Rows may be uneven: cells past the header's width are dropped, and a short row
            // writes nothing to its remaining columns.
            for (qsizetype c = 0; c < cells.size() && c < qsizetype(columns.size()); ++c)
                if (columns[std::size_t(c)])
                    plan.cells << CellWrite { row, *columns[std::size_t(c)], cells[c] };
        }
        return plan;
    }

    qsizetype beyond = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        qsizetype row = 0;
        // Once the shown rows run out, each further row takes the next number past the end: with a
        // row count of 10, the first is 10, the next 11.
        if (i < qsizetype(rowsFromCurrent.size()))
            row = rowsFromCurrent[std::size_t(i)];
        else
            row = rowCount + beyond++;
        const QStringList& cells = block[i];
        for (qsizetype c = 0; c < cells.size() && c < qsizetype(columnsFromCurrent.size()); ++c) {
            // A cell under a result or a verdict is not the schedule's, and is dropped.
            const ScheduleTableModel::Column& shown
                = model.columnAt(columnsFromCurrent[std::size_t(c)]);
            if (shown.kind == ScheduleTableModel::Kind::Input
                || shown.kind == ScheduleTableModel::Kind::NotRead)
                plan.cells << CellWrite { row, shown.field, cells[c] };
        }
    }
    plan.rowsAdded = beyond;
    return plan;
}
