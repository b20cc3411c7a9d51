#pragma once

// The row of units a table file may have directly under its header ("kg,kg,只,mm"), read the same
// way for a schedule and for a catalogue: both readers number their columns by QuantityId.

#include "tables/csv_records.h"
#include "tables/table_header.h"

#include <optional>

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
