#pragma once

#include <QString>
#include <QStringView>

// Conversions between the texts of the window's fields and doubles. Both are independent of the
// locale: a German or Chinese desktop reads and writes "0.04" exactly as a C one does.

// Reads a plain decimal numeral: optional sign, digits with an optional point and fraction
// (".5" and "5." included), optional exponent. Surrounding Unicode white space is ignored, and the
// fullwidth digits, signs, point and exponent letters that a Chinese input method types are read
// as their ASCII forms. Correctly rounded; too large a numeral gives ±∞, too small the nearest
// double. Every other text, the empty and the blank one included, gives NaN, so that a mistyped
// field shows up as NaN in exactly the results that depend on it.
double textToNumber(QStringView text);

// The text of C's "%.15g", with "0" for negative zero, "∞" and "-∞" for the infinities and "NaN".
QString numberToText(double value);
