#include "runtime/text_fit.h"

#include <QFontMetrics>

QFont condensedToFit(const QFont& font, const QString& text, int width)
{
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    // Most fonts have no condensed faces, so the toolkit scales the glyphs; its rounding makes the
    // width step unevenly with the stretch, hence measuring each step instead of computing one.
    QFont condensed = font;
    for (int stretch = QFont::Unstretched - 1; stretch >= QFont::ExtraCondensed; --stretch) {
        condensed.setStretch(stretch);
        if (QFontMetrics(condensed).horizontalAdvance(text) <= width)
            break;
    }
    return condensed;
}
