#include "runtime/text_fit.h"

#include <QFontMetrics>
#include <algorithm>

QFont condensedToFit(const QFont& font, const QString& text, int width)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= width)
        return font;
    // Most fonts have no condensed faces, so the toolkit scales the glyphs, and its rounding makes
    // the width step unevenly with the stretch. Each stretch measured costs a font engine of its
    // own, which is most of what start-up spends here: start one above the proportional guess, then
    // walk to the widest stretch that fits, which is usually one step away.
    QFont condensed = font;
    const auto fits = [&](int stretch) {
        condensed.setStretch(stretch);
        return QFontMetrics(condensed).horizontalAdvance(text) <= width;
    };
    int stretch = std::clamp(QFont::Unstretched * width / natural + 1, int(QFont::ExtraCondensed),
        QFont::Unstretched - 1);
    if (fits(stretch)) {
        while (stretch + 1 < QFont::Unstretched && fits(stretch + 1))
            ++stretch;
    } else {
        do
            --stretch;
        while (stretch > QFont::ExtraCondensed && !fits(stretch));
    }
    condensed.setStretch(stretch);
    return condensed;
}
