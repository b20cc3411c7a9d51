#include "runtime/text_fit.h"

#include <QFontMetrics>
#include <algorithm>

QFont condensedToFit(const QFont& font, const QString& text, int width)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= width)
        return font;
    // Most fonts have no condensed faces, so the toolkit scales the glyphs, and its rounding makes
    // the width step unevenly with the stretch. Start just above the proportional guess and measure
    // downwards: each stretch tried costs a font engine of its own.
    const int guess = QFont::Unstretched * width / natural + 2;
    QFont condensed = font;
    for (int stretch = std::min(guess, QFont::Unstretched - 1); stretch >= QFont::ExtraCondensed;
         --stretch) {
        condensed.setStretch(stretch);
        if (QFontMetrics(condensed).horizontalAdvance(text) <= width)
            break;
    }
    return condensed;
}
