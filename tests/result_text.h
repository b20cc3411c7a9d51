#pragma once

#include "runtime/numbers.h"

#include <QString>
#include <cmath>

// Whether text is one that numberToText can write: "∞", "-∞", "NaN", or a numeral that reads back
// as a number numberToText writes exactly so.
inline bool isWrittenByNumberToText(const QString& text)
{
    if (text == u"∞" || text == u"-∞")
        return true;
    const double value = textToNumber(text);
    if (std::isnan(value))
        return text == u"NaN";
    return !std::isinf(value) && numberToText(value) == text;
}
