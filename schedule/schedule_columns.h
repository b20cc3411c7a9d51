#pragma once

#include "model/file_headers.h"
#include "model/quantities.h"

#include <QString>
#include <span>

// The columns a pump schedule may have, each one a field of the table of quantities, found by its
// header (columnHeaderFor): the symbol, the window's caption or the field's name, with a unit where
// the quantity takes one.

// Every column, in the order a schedule's help and results table list them.
std::span<const QuantityId> scheduleColumns();

// The columns without which a schedule cannot be read: the six inputs of the calculation.
std::span<const QuantityId> scheduleRequiredColumns();
// The same beside a spring catalogue, which chooses or completes K where a row leaves it blank.
std::span<const QuantityId> scheduleRequiredColumnsBesideACatalogue();
bool isRequiredColumn(QuantityId column);

// The column a header names, if it is a column of a schedule, with the unit it gives.
std::optional<ColumnHeader> scheduleColumnForHeader(QStringView header);

// Whether a column holds text (a name, a model, an identifier) rather than a number.
bool isTextColumn(QuantityId column);

// Puts a field's text where that column belongs in the inputs of a sheet: a number as a file's cell
// reads (fileCellField) in the column's unit (nullptr: the quantity's own), a name or a model
// without the spaces around it, and without the apostrophe a results table writes before a text
// that a spreadsheet would take for a formula.
void assignField(SheetInputs& inputs, QuantityId column, const QString& text,
    const UnitSpelling* unit = nullptr);

// The text of a column as a results table writes it back: a name as given, a number as the window
// writes it, nothing for a field left blank.
QString cellOf(const SheetInputs& inputs, QuantityId column);
