#pragma once

// The header of a table file as a spreadsheet saves it, and the rows under it, read the way every
// reader of the program reads them: each field is looked at where it stands in the text and none
// is copied while the file is checked, so that a header or a row of a million cells costs no more
// than its separators. Only the columns a reader knows are kept, with the first of the headers it
// does not, and a reader copies the cells it takes itself.

#include "tables/capped_list.h"
#include "tables/csv_records.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// A spreadsheet's cell holds at most 32,767 characters. A longer field in a column that is read
// comes from no spreadsheet, and is refused rather than copied into every sheet that shows it.
inline constexpr qsizetype longestCell = 32767;

// What a header's text names, in a reader's own numbers: the column, and the unit the header gives
// it (-1 for none), or that it names the column with a unit that is none of the column's.
struct HeaderName {
    int column;
    int unit = -1;
    bool wrongUnit = false;
};

// How a reader knows its columns: what a header's text names, or nothing for a header it does not
// read.
using ColumnOfHeader = std::function<std::optional<HeaderName>(QStringView header)>;

// What a field names as a header. The field is made into a string only when it holds a doubled
// quote: without one its text differs from its view at most in its line breaks, which do not count
// in a header.
std::optional<HeaderName> columnNamedBy(const CsvField& field, const ColumnOfHeader& columnOf);

// A header as messages show it: without line breaks or surrounding spaces, and cut short when
// long, only the start of a long field being copied.
QString shownHeader(const CsvField& field);

// A field by its position, for a message: "第 3 列" for index 2.
QString fieldName(qsizetype index);

struct TableHeader {
    struct Named {
        qsizetype index; // of its field
        int column; // the reader's number for it
        QString shown; // the header as written, shortened
        int unit; // the reader's number for the unit the header gives, -1 for none
    };
    struct Duplicate {
        qsizetype index;
        std::size_t earlier; // in columns
    };

    int line = 0;
    qsizetype position = 0; // where it starts in the text
    std::vector<Named> columns; // each column once, in the order of their fields
    std::optional<Duplicate> duplicate; // the first header that names a column named before
    // The field of the first header that names a column with a unit that is none of its own, which
    // is a fault of the header before any other: it names the column and cannot be read.
    std::optional<qsizetype> wrongUnit;
    CappedList<QString> unread; // the headers that name no column, shortened
    qsizetype width = 0; // up to its last cell that is not blank
    bool namesARequiredColumn = false;

    const Named* find(int column) const;
    // How a message names the column of a field: by its header as written (shortened), or by its
    // position where the header has no name there. The header is read again from the text for
    // it, since its fields are not kept.
    QString nameOf(QStringView text, QChar separator, qsizetype index) const;
    // The header naming a column twice, "重复的列：与第 1 列（A）是同一列", at the second.
    std::optional<CsvSyntaxError> fault() const;
};

// No record of the file names a required column.
struct NoHeader { };

// The header: the first record with a field that names a column isRequired accepts. Title rows
// and blank rows above it are passed over, even when they name columns that are not required, as
// "工程名称,某大厦" does; the cursor is left after it.
std::variant<TableHeader, CsvSyntaxError, NoHeader> findHeader(CsvCursor& cursor,
    const ColumnOfHeader& columnOf, const std::function<bool(int column)>& isRequired);

// What a reader needs to know of a row below the header, none of its fields copied.
struct TableRow {
    int line = 0;
    qsizetype position = 0; // where it starts in the text
    qsizetype count = 0; // of its fields
    bool blank = true;
    qsizetype firstExtra = -1; // the first field beyond the header's width that is not blank
    qsizetype tooLong = -1; // the first field of a column read longer than a cell can be
    qsizetype tooLongLength = 0;
    std::optional<CsvSyntaxError> fault; // its syntax error; the cursor is not to be used after it
};

// Reads the record at the cursor as a row under the header, calling onColumn(field, named) for
// each field that is not blank under a column the header names.
TableRow readRow(CsvCursor& cursor, const TableHeader& header,
    const std::function<void(const CsvField&, const TableHeader::Named&)>& onColumn = {});

// What makes a row that is not blank unusable under a header of `width` fields: its syntax
// error, fewer fields than the header, more that are not blank, or a cell read longer than a
// spreadsheet's. The field it names is where the fault is.
std::optional<CsvSyntaxError> rowFault(const TableRow& row, qsizetype width);
