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

// A finite value rounded to `decimals` places after the point, half to even (GB/T 8170), from the
// 15-significant-digit decimal that numberToText writes for it rather than from the binary double:
// 1000.45 gives "1000.4" although its double is 1000.4500000000000455. A negative value that
// rounds to zero loses its sign. ∞, -∞ and NaN as numberToText writes them; decimals ≥ 0.
QString decimalText(double value, int decimals);

// The same with `digits` significant digits, in numberToText's notation: "1.23e-05"; ∞, -∞ and
// NaN as numberToText writes them.
QString significantText(double value, int digits);

// The shortest decimal that reads back as exactly this double, so that two values that differ
// print differently: "2.4999999999999996". "∞", "-∞" and "NaN" as numberToText writes them.
QString exactText(double value);
