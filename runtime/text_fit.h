#pragma once

#include <QFont>
#include <QString>

// The font, narrowed just enough for text to fit width pixels: unchanged if it fits already, and
// never narrower than QFont::ExtraCondensed, below which Chinese characters stop being legible.
QFont condensedToFit(const QFont& font, const QString& text, int width);
