/*
 * Renders lists and texts cut to a limit, with "…" standing for whatever was left out.
 */
#include "tables/capped_list.h"

#include <QStringList>

QString listedInOneLine(const CappedList<QString>& list, QStringView unit)
{
    QString text = QStringList(list.kept()).join(u'，');
    if (list.omitted() > 0)
        text += QStringLiteral("…等共 %1 %2").arg(QString::number(list.count()), unit);
    return text;
}

QString shortenedForList(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text.toString();
    // With a limit of 40, an emoji straddling it leaves 39 units.
    if (length > 0 && text[length - 1].isHighSurrogate())
        --length; // not half a character
    return text.first(length).toString() + u'…';
}
