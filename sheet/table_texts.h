#pragma once

// The words of the table of quantities as the sheet's texts are built from them. The table's
// texts are literals, which last as long as the program: a QString of one copies nothing, and a
// sheet words every check and mode it has.

#include "model/quantities.h"

#include <QString>
#include <QStringView>

inline QString tableText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

// A quantity's symbol as the sheet prints it: "δmax".
inline QString symbolOf(QuantityId id)
{
    return tableText(quantity(id).sheetSymbol);
}

inline QString unitOf(QuantityId id)
{
    return tableText(quantity(id).unit);
}

// A quantity's name as the sheet prints it.
inline QString nameOf(QuantityId id)
{
    return tableText(quantity(id).sheetName);
}
