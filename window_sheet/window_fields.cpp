#include "window_sheet/window_fields.h"

#include "model/numbers.h"
#include "model/quantities.h"
#include "runtime/runtime.h"
#include "tables/spreadsheet_text.h"

#include <cmath>

namespace {

QString textOf(const QWidget* window, QStringView control)
{
    return getControlText(window, control).value_or(QString());
}

bool isEntry(const Quantity& quantity)
{
    return quantity.field && !quantity.box.isEmpty();
}

// One line of the table: caption, text and unit. A tab or line break typed into a field would
// split the table's cells. A text a spreadsheet would take for a formula is pasted as text: a
// model's name, or what was typed into a number's box and is no number.
QString tableLine(const Quantity& quantity, const QString& text)
{
    QString value = text;
    value.replace(u'\t', u' ').replace(u'\n', u' ');
    if (quantity.type == QuantityType::Text || std::isnan(textToNumber(value)))
        value = spreadsheetTextCell(value);
    return quantity.caption.toString() + u'\t' + value + u'\t' + quantity.unit.toString() + u'\n';
}

} // namespace

SheetInputs sheetInputsOf(const QWidget* window)
{
    SheetInputs in;
    for (const Quantity& quantity : quantities) {
        if (isEntry(quantity))
            in.*quantity.field = sheetFieldFromText(textOf(window, quantity.box));
    }
    return in;
}

QString fieldTable(const QWidget* window)
{
    // The inputs as the window lays them out, down the left column and then the right; then the
    // results in the order 计算 writes them.
    QString table;
    for (const QObject* control : window->children()) {
        const Quantity* quantity = quantityInBox(control->objectName());
        if (quantity && isEntry(*quantity))
            table += tableLine(*quantity, textOf(window, quantity->box));
    }
    for (const Quantity& quantity : quantities) {
        if (quantity.role == QuantityRole::Result && !quantity.box.isEmpty())
            table += tableLine(quantity, textOf(window, quantity.box));
    }
    return table;
}
