#include "model/quantities.h"

#include <QString>

std::optional<QuantityId> fieldForHeader(QStringView header)
{
    QString name = header.toString();
    name.remove(u'\n');
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const Quantity& quantity : quantities) {
        if (quantity.role == QuantityRole::Result || quantity.role == QuantityRole::SupportResult)
            continue;
        if (name == quantity.symbol || name == quantity.caption)
            return quantity.id;
        for (const QStringView other : quantity.otherHeaders)
            if (name == other)
                return quantity.id;
    }
    return std::nullopt;
}

const Quantity* quantityInBox(QStringView box)
{
    for (const Quantity& quantity : quantities)
        if (!quantity.box.isEmpty() && quantity.box == box)
            return &quantity;
    return nullptr;
}

std::optional<ForceUnit> forceUnitFor(QStringView unit)
{
    if (unit == u"kg")
        return ForceUnit { u"kN", 9.8 / 1000.0, 2 };
    if (unit == u"kg/mm")
        return ForceUnit { u"N/mm", 9.8, 1 };
    return std::nullopt;
}

QString sheetNameAndSymbol(const Quantity& quantity)
{
    return quantity.sheetName.toString() + u' ' + quantity.sheetSymbol.toString();
}
