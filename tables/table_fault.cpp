#include "tables/table_fault.h"

QString locatedMessage(
    const QString& fileName, int line, const QString& column, const QString& message)
{
    // One arg() call each, so that a "%1" in a file name is not taken for a place holder.
    const QString where = QString::number(line);
    if (column.isEmpty())
        return QStringLiteral("%1:%2: %3").arg(fileName, where, message);
    return QStringLiteral("%1:%2: %3: %4").arg(fileName, where, column, message);
}
