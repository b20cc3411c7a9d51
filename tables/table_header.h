#pragma once

// The header of a table file as a spreadsheet saves it, and the rows under it: which record is the
// header, how a message names one of its fields, and a row that does not fit under it.

#include "tables/csv_records.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <variant>

// No record of the file names a column.
struct NoHeader { };

// The header: the first record with a field that names a column, as namesAColumn says. Title rows
// and blank rows above it are passed over; the cursor is left after it.
std::variant<CsvRecord, CsvSyntaxError, NoHeader> findHeader(
    CsvCursor& cursor, const std::function<bool(QStringView)>& namesAColumn);

// A field by its position, for a message: "第 3 列" for index 2.
QString fieldName(qsizetype index);

// How a message names the column of a field: by its header as written, or by its position when the
// header has no name there.
QString columnName(const QList<QString>& headers, qsizetype index);

// A row under a header of `width` fields that has fewer fields, or more that are not blank; the
// field it names is where the row stops short, or its first extra field.
std::optional<CsvSyntaxError> widthFault(const CsvRecord& row, qsizetype width);

// Whether every field from `from` on is blank.
bool allBlank(const QList<QString>& fields, qsizetype from = 0);
