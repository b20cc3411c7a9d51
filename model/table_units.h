#pragma once

// The units a table file's header gives its columns ("W1 (kg)") and the row of units it may have
// directly under it ("kg,kg,只,mm"), read the same way for a schedule and for a catalogue: both
// readers number their columns by QuantityId.

#include "model/file_headers.h"
#include "tables/csv_records.h"
#include "tables/table_header.h"

#include <QStringView>
#include <functional>
#include <optional>

// How a reader tells the column a header names, with the unit the header writes.
using ColumnHeaderOf = std::function<std::optional<ColumnHeader>(QStringView header)>;

// The fault of a header that names a column with a unit that is none of the column's
// (TableHeader::wrongUnit), at that field: "单位“m”不是水泵工作重量 W1 的单位（…）". The field is
// read again from the text, for the unit it writes, since the header keeps no field. None where the
// header has no such field.
std::optional<CsvSyntaxError> wrongUnitFault(
    const TableHeader& header, QStringView text, QChar separator, const ColumnHeaderOf& columnOf);

// What the row under the header turned out to be.
struct UnitsRowRead {
    int line = 0; // the line of the row of units; 0 where the row is a data row, or has a fault
    // A cell of a row that is otherwise one of units and cannot stand, at its field.
    std::optional<CsvSyntaxError> fault;
};

// Reads the row at the cursor, as UnitsRowReading tells a row of units from a data row. Where it
// is one of units, the header's columns take the units it gives and the cursor moves past it;
// where it is a data row, or the row has a fault, neither changes. A cell longer than a
// spreadsheet's says nothing of the row here.
UnitsRowRead readUnitsRow(CsvCursor& cursor, TableHeader& header);
