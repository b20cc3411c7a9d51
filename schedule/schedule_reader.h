#pragma once

#include "model/sheet_inputs.h"
#include "schedule/schedule_columns.h"
#include "tables/capped_list.h"
#include "tables/table_header.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// The first fault that makes a schedule unusable, where it is and what is wrong.
struct ScheduleError {
    QString fileName;
    int line;
    QString column; // the header as written, a symbol, "第 N 列", or empty when no column applies
    QString message;

    // "FILE:LINE: column: what is wrong", or "FILE:LINE: what is wrong" without a column.
    QString text() const;
};

// A pump schedule that has been read through to its end and found sound: one pump set a row. It
// keeps the decoded text and where every fourth row starts, and reads a row's fields when asked,
// so that a schedule of many thousand rows holds little more than its text.
class Schedule {
public:
    qsizetype rowCount() const { return rows_; }
    // The inputs of the sheet for a row, 0-based; the date is left for the caller to set.
    SheetInputs row(qsizetype index) const;
    // The line of the file on which a row starts.
    int line(qsizetype index) const { return startOf(index).line; }
    // The columns that the header names, in the file's order.
    QList<QuantityId> columnsRead() const;

    int headerLine = 1; // the line of the header, below any title rows
    QChar separator;
    // Headers that name no column, in the file's order and shortened for a list; their fields are
    // not read.
    CappedList<QString> ignoredHeaders;
    // The lines of the rows that repeat the header, which are skipped.
    CappedList<int> repeatedHeaderLines;
    // The rows of totals (合计, 小计, 总计 as the tag or the name), which are skipped: their lines
    // and the word.
    CappedList<std::pair<int, QStringView>> totalsRows;
    // The line of a row of units directly under the header, 0 where there is none.
    int unitsLine = 0;
    // What is worth saying about a sound schedule, a line each as "FILE:LINE: what": the headers
    // not read, the repeated header rows and rows of totals skipped, each list capped.
    QStringList warnings;

    // The header of a column as the file writes it, for messages about its cells.
    QString headerOf(QuantityId column) const;
    // The unit the file gives a column in, by its header or its row of units; nullptr for the
    // quantity's own, and for a column the file lacks.
    const UnitSpelling* unitOf(QuantityId quantity) const;

private:
    friend std::variant<Schedule, ScheduleError> readSchedule(
        QByteArray bytes, const QString& fileName, std::span<const QuantityId> required);

    struct RowStart {
        qsizetype position;
        int line;
    };
    struct RowRecord;

    // A row of the shortest kind, "1,,,,,", takes 7 bytes of the file: marking every fourth row's
    // start, in blocks rather than in one array that doubles, costs at most 4 bytes a row, and
    // finding a row costs reading at most three before it again.
    static constexpr qsizetype rowsPerMark = 4;

    QString text_;
    // The columns read, each with its header as written, the field it is in and its unit (as the
    // header or the units row gives it), the header's width and where it stands; the reader's
    // number for a column is its QuantityId, for a unit its place in unitSpellings.
    TableHeader header_;
    std::deque<RowStart> marks_; // of rows 0, 4, 8, …
    qsizetype rows_ = 0;

    // Reads the record at the cursor as a row below the header, without copying any field.
    RowRecord readRow(CsvCursor& cursor) const;
    // Reads every row from the cursor to the end, keeping where the pump sets start and the rows
    // passed over; the first fault of a row, or that there is no pump set, if either.
    std::optional<ScheduleError> readRows(CsvCursor& cursor, const QString& fileName);
    RowStart startOf(qsizetype index) const;
};

// Reads a whole schedule: decodes it, finds the columns by the header and checks every row after
// it. The header is the first row that names one of the required columns (any column, if none is
// required), so that title rows above it are passed over even when they name a column of their
// own, as "工程名称,某大厦" does. A header's empty cells at the end of its row do not count. A
// header that names a column with a unit that is not one of its own ("W1 (m)") is a fault. A row of
// units directly under the header (readUnitsRow) gives the columns their units, and is no pump
// set. Rows whose fields are all blank are skipped, as spreadsheets write them, and so are rows
// that repeat the header and rows of totals (合计, 小计, 总计 as the tag or the name), with a
// warning. A value that is not a number or out of range is no fault here: it reads as a file's cell
// reads (fileCellField), and the sheet shows what follows from it.
//
// The required columns are those of a pump schedule unless given: a schedule read with a spring
// catalogue does not require K. Each must be one of scheduleColumns().
//
// Memory: the bytes are let go once decoded when they are passed by move, so that reading takes
// the bytes and the text (two bytes a character) while decoding, and then the text, 4 bytes a
// row at most and a few strings, however many fields a row has: a field is made into a string
// only when it is a header that is listed, an error names it or its row is read.
std::variant<Schedule, ScheduleError> readSchedule(QByteArray bytes, const QString& fileName,
    std::span<const QuantityId> required = scheduleRequiredColumns());
