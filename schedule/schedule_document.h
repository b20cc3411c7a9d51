#pragma once

// A pump schedule opened to be edited and saved back: read and checked by the schedule reader as
// the batch tool reads it, and kept as the file it was (tables/csv_document.h), so that what the
// program does not read — title rows, columns it does not know, the column order, the encoding,
// the separator, line breaks and quoting — is written back as it was, byte for byte, and an edited
// cell changes only that cell's bytes.
//
// Every change returns what it changed (ScheduleChange), which puts the schedule back as it was
// or forward again, for an undo.

#include "schedule/schedule_reader.h"
#include "tables/csv_document.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

// A column of the file: one the table of quantities knows, or one the reader does not read.
struct ScheduleColumn {
    qsizetype field = 0; // of the records
    std::optional<QuantityId> quantity; // none for a column not read
    // The unit the file gives it in, by its header or its row of units; nullptr for its own.
    const UnitSpelling* unit = nullptr;
    QString header; // as the file writes it, for a column not read: without line breaks
    bool appended = false; // added since the file was read
};

// One cell to write: the row (by position) and the column (by its quantity, added to the file
// when it has none, or by its place in columns()).
struct CellWrite {
    qsizetype row = 0;
    std::variant<QuantityId, qsizetype> column;
    QString text;
};

// What a change did, to undo and redo it.
struct ScheduleChange {
    QHash<RecordId, std::optional<RecordEdit>> before;
    QHash<RecordId, std::optional<RecordEdit>> after;
    // The columns, the rows and the records' order before and after, where they changed.
    std::optional<std::pair<QList<ScheduleColumn>, QList<ScheduleColumn>>> columns;
    std::optional<std::pair<std::vector<RecordId>, std::vector<RecordId>>> rows;
    std::optional<std::pair<std::vector<RecordId>, std::vector<RecordId>>> order;

    bool isEmpty() const { return before.isEmpty() && !columns && !rows && !order; }
};

class ScheduleDocument {
public:
    // Reads a whole schedule as the batch tool reads one beside a catalogue (K may be blank),
    // with the same faults: FILE:LINE: column: what.
    static std::variant<ScheduleDocument, ScheduleError> read(
        QByteArray bytes, const QString& fileName);

    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    // The reader's warnings on the file as it was read: columns not read, repeated header rows.
    const QStringList& warnings() const { return warnings_; }
    TextEncoding encoding() const { return table_.encoding(); }
    int headerLine() const;

    // The columns in the file's order, those added since after them.
    const QList<ScheduleColumn>& columns() const { return columns_; }
    // The place of the column of a quantity in columns(), if the file has one.
    std::optional<qsizetype> columnOf(QuantityId quantity) const;

    qsizetype rowCount() const { return static_cast<qsizetype>(rows_.size()); }
    // A row's id, which stays its own while rows are inserted and removed around it.
    RecordId rowId(qsizetype row) const { return rows_[std::size_t(row)]; }
    // The row of an id, -1 when it is not in the schedule.
    qsizetype rowOf(RecordId id) const;
    // The line of the file a row starts on as it would be written now, as messages name it.
    int lineOf(qsizetype row) const;

    // A cell's text as the file holds it (its quotes taken off).
    QString cell(qsizetype row, qsizetype column) const;
    bool isEdited(qsizetype row, qsizetype column) const;
    // A row's inputs as the reader reads them, each cell by the file's rules.
    SheetInputs inputs(qsizetype row) const;

    // Writes cells, adding to the header row (after its last column, under the quantity's caption)
    // each column the file lacks, with blank cells in every other row.
    ScheduleChange write(const QList<CellWrite>& cells);
    // Blank rows at a position, as many as `count`.
    ScheduleChange insertRows(qsizetype position, qsizetype count);
    // The rows at the positions given, in any order.
    ScheduleChange removeRows(QList<qsizetype> rows);
    // Puts the schedule as it was before a change (forward = false) or after it.
    void apply(const ScheduleChange& change, bool forward);

    // The file as it stands: the very bytes read when nothing changed.
    std::variant<QByteArray, ScheduleError> encoded() const;

private:
    ScheduleDocument(CsvDocument table)
        : table_(std::move(table))
    {
    }

    struct Recording;

    CsvDocument table_;
    QString fileName_;
    QStringList warnings_;
    RecordId header_ = 0;
    QList<ScheduleColumn> columns_;
    std::vector<RecordId> rows_; // the records of the pump sets, in the file's order

    // The fields of the header up to its last cell that is not blank.
    qsizetype headerWidth() const;
    // Where a column added goes: after the header's last cell, and after every filled cell of
    // the records below it.
    qsizetype nextColumnField() const;
    qsizetype addColumn(QuantityId quantity, Recording& recording);
    void rowsChanged();
    mutable std::vector<qsizetype> rowPositions_; // the row of each record, -1 for none
};
