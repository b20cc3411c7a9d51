/*
 * Applies the units a table file states to its header's columns, or reports one that does not fit.
 * Both functions read through a cursor of their own. The first goes back over the header; the
 * second tries the row below it and moves the caller's cursor only on success.
 */
#include "model/table_units.h"

#include "model/file_units.h"
#include "model/quantities.h"

std::optional<CsvSyntaxError> wrongUnitFault(
    const TableHeader& header, QStringView text, QChar separator, const ColumnHeaderOf& columnOf)
{
    if (!header.wrongUnit)
        return std::nullopt;
    std::optional<ColumnHeader> named;
    // Starts from the position and line kept in the header, so text must be the one the header was
    // read from.
    CsvCursor again(text, separator, header.position, header.line);
    again.readRecord([&](const CsvField& field) {
        if (field.index == *header.wrongUnit)
            named = columnOf(field.text());
    });
    if (!named || !named->wrongUnit)
        return std::nullopt;
    return CsvSyntaxError { header.line, *header.wrongUnit,
        wrongUnitMessage(quantity(named->id), *named->wrongUnit) };
}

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
    // A row that cannot be read ends here too, with the caller's cursor still before it for
    // another reading.
    if (row.fault || !reading.isUnitsRow())
        return {};
    if (const auto& wrong = reading.fault())
        return { 0, CsvSyntaxError { line, wrong->column, wrong->message } };
    for (const auto& [index, unit] : reading.units())
        for (TableHeader::Named& read : header.columns)
            if (read.index == index)
                read.unit = unitSpellingNumber(unit);
    cursor = units;
    return { line, std::nullopt };
}
