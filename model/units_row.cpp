/*
 * Tries the row under a header as a row of units, on a copy of the cursor, and changes the
 * caller's cursor and header only when the whole row stands.
 */
#include "model/units_row.h"

#include "model/file_units.h"
#include "model/quantities.h"

UnitsRowRead readUnitsRow(CsvCursor& cursor, TableHeader& header)
{
    CsvCursor units = cursor;
    const int line = units.line();
    UnitsRowReading reading;
    const TableRow row
        = readRow(units, header, [&](const CsvField& field, const TableHeader::Named& column) {
              if (field.length() <= longestCell)
                  reading.add(field.index, quantity(static_cast<QuantityId>(column.column)),
                      field.text(), unitSpellingNumbered(column.unit));
          });
    if (row.fault || !reading.isUnitsRow())
        return {};
    if (const auto& wrong = reading.fault())
        return { 0, CsvSyntaxError { line, wrong->column, wrong->message } };
    // Columns are matched by field index, not by quantity; one without an entry here keeps the
    // unit it had.
    for (const auto& [index, unit] : reading.units())
        for (TableHeader::Named& read : header.columns)
            if (read.index == index)
                read.unit = unitSpellingNumber(unit);
    cursor = units;
    return { line, std::nullopt };
}
