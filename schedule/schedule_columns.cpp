/*
 * Fixes which quantities a schedule may have as columns and moves a cell's text into and out of
 * SheetInputs. The table of quantities says where each column lives: a text of the identification,
 * a SheetField holding text, or a SheetField holding a number. assignField and cellOf test these
 * three cases in the same order and have to stay in step, so that a column is written back from
 * the place it was read into.
 */
#include "schedule/schedule_columns.h"

#include "model/file_cells.h"
#include "model/numbers.h"
#include "tables/spreadsheet_text.h"

#include <algorithm>
#include <array>

namespace {

using enum QuantityId;
// The columns a results table has always had come first, in their old order, so that a table kept
// from before still lines up; later ones follow.
constexpr std::array columns { tag, equipmentName, W1, W2, N, K, D, n, nMin, A, Wo, Ws, deltaMax, H,
    projectName, calculatedBy, Hs, Treq, checkedBy, approvedBy, date, revision, basis, Lx, Ly, x1,
    y1, x2, y2, supportPoints, z1, z2, Bx, By, Bt, ax, ay, az, KhOverK };
constexpr std::array requiredColumns { W1, W2, N, K, D, n };
constexpr std::array requiredBesideACatalogue { W1, W2, N, D, n };

} // namespace

std::span<const QuantityId> scheduleColumns()
{
    return columns;
}

std::span<const QuantityId> scheduleRequiredColumns()
{
    return requiredColumns;
}

std::span<const QuantityId> scheduleRequiredColumnsBesideACatalogue()
{
    return requiredBesideACatalogue;
}

// Tests against the stricter list, so K counts as required here even when a catalogue is in use.
bool isRequiredColumn(QuantityId column)
{
    return std::find(requiredColumns.begin(), requiredColumns.end(), column)
        != requiredColumns.end();
}

std::optional<ColumnHeader> scheduleColumnForHeader(QStringView header)
{
    std::optional<ColumnHeader> field = columnHeaderFor(header);
    // A header may name a quantity that is no schedule column; it then gets the same answer as an
    // unknown header.
    if (field && std::find(columns.begin(), columns.end(), field->id) != columns.end())
        return field;
    return std::nullopt;
}

bool isTextColumn(QuantityId column)
{
    const Quantity& field = quantity(column);
    return field.text || field.type == QuantityType::Text;
}

void assignField(
    SheetInputs& inputs, QuantityId column, const QString& text, const UnitSpelling* unit)
{
    const Quantity& field = quantity(column);
    // The first trim brings a leading apostrophe to the front for textOfSpreadsheetCell, the
    // second drops spaces left once it is gone. A field of text type gets no number of its own,
    // even for a model that reads like one, such as 25.
    if (field.text)
        inputs.identification.*field.text = textOfSpreadsheetCell(text.trimmed()).trimmed();
    else if (field.type == QuantityType::Text)
        inputs.*field.field
            = { textOfSpreadsheetCell(text.trimmed()).trimmed(), textToNumber(QString()) };
    else
        inputs.*field.field = fileCellField(text, field, unit);
}

QString cellOf(const SheetInputs& inputs, QuantityId column)
{
    const Quantity& field = quantity(column);
    if (field.text)
        return inputs.identification.*field.text;
    const SheetField& value = inputs.*field.field;
    if (field.type == QuantityType::Text)
        return value.text;
    // Written from the value, not from the text as typed; a blank field has to be caught first, or
    // its value would be written as a number.
    return isBlank(value) ? QString() : numberToText(value.value);
}
