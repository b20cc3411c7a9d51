/*
 * Finds table rows by window control, gives the force unit for a kilogram unit, and joins names
 * and values with symbols and units for printing.
 */
#include "model/quantities.h"

#include <QString>

const Quantity* quantityInBox(QStringView box)
{
    // Quantities without a window field have an empty box; unguarded, an empty name would find Hs,
    // the first of them.
    for (const Quantity& quantity : quantities)
        if (!quantity.box.isEmpty() && quantity.box == box)
            return &quantity;
    return nullptr;
}

std::optional<ForceUnit> forceUnitFor(QStringView unit)
{
    // Compared by unit, so any load in kg qualifies, not W alone: 1000 kg becomes 9.8 kN.
    if (unit == quantity(QuantityId::W).unit)
        return ForceUnit { u"kN", newtonsPerKilogram / 1000.0, 2 };
    if (unit == quantity(QuantityId::K).unit)
        return ForceUnit { u"N/mm", newtonsPerKilogram, 1 };
    return std::nullopt;
}

QString sheetNameAndSymbol(const Quantity& quantity)
{
    return quantity.sheetName.toString() + u' ' + quantity.sheetSymbol.toString();
}

QString writtenWithUnit(const QString& text, QuantityId id)
{
    const QStringView unit = quantity(id).unit;
    return unit.isEmpty() ? text : text + u' ' + unit.toString();
}
