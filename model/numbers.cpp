#include "model/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The ASCII character that c stands for in a numeral, or 0 if it cannot be part of one.
char numeralCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'e' || u == u'E')
        return static_cast<char>(u);
    if (u >= u'０' && u <= u'９')
        return static_cast<char>(u'0' + (u - u'０'));
    switch (u) {
    case u'＋':
        return '+';
    case u'－':
        return '-';
    case u'．':
        return '.';
    case u'ｅ':
        return 'e';
    case u'Ｅ':
        return 'E';
    default:
        return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view takeDigits(std::string_view text, std::size_t& position)
{
    const std::size_t start = position;
    while (position < text.size() && isDigit(text[position]))
        ++position;
    return text.substr(start, position - start);
}

// from_chars reports a numeral beyond the range of double without a value. Beyond the range means
// either above the largest double or below half the smallest one, so the decimal exponent of the
// first significant digit tells which of the two it is.
double outOfRangeMagnitude(std::string_view integer, std::string_view fraction,
    std::string_view exponentDigits, bool negativeExponent)
{
    constexpr long long saturation = 1'000'000'000;
    long long exponent = 0;
    for (const char digit : exponentDigits)
        exponent = std::min(exponent * 10 + (digit - '0'), saturation);
    if (negativeExponent)
        exponent = -exponent;

    long long leadingDigitExponent = 0;
    if (const auto first = integer.find_first_not_of('0'); first != std::string_view::npos)
        leadingDigitExponent = static_cast<long long>(integer.size() - first) - 1;
    else
        leadingDigitExponent = -static_cast<long long>(fraction.find_first_not_of('0')) - 1;
    return leadingDigitExponent + exponent >= 0 ? infinity : 0.0;
}

double parseDecimalNumeral(std::string_view text)
{
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const std::size_t magnitudeStart = position;
    const std::string_view integer = takeDigits(text, position);
    std::string_view fraction;
    if (position < text.size() && text[position] == '.') {
        ++position;
        fraction = takeDigits(text, position);
    }
    if (integer.empty() && fraction.empty())
        return notANumber;

    std::string_view exponentDigits;
    bool negativeExponent = false;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            negativeExponent = text[position] == '-';
            ++position;
        }
        exponentDigits = takeDigits(text, position);
        if (exponentDigits.empty())
            return notANumber;
    }
    if (position != text.size())
        return notANumber;

    // from_chars takes no leading sign of its own; the sign is applied afterwards, which also keeps
    // "-0" negative zero.
    double magnitude = 0.0;
    const auto [end, error]
        = std::from_chars(text.data() + magnitudeStart, text.data() + text.size(), magnitude);
    if (error == std::errc::result_out_of_range)
        magnitude = outOfRangeMagnitude(integer, fraction, exponentDigits, negativeExponent);
    else if (error != std::errc() || end != text.data() + text.size())
        return notANumber;
    return negative ? -magnitude : magnitude;
}

// A finite double as numberToText sees it: up to 15 significant digits and the decimal exponent
// of the first, 0.d1 d2 … d15 × 10^(exponent + 1).
struct Decimal {
    bool negative;
    std::string digits; // 15 of them, the first nonzero unless the value is zero
    int exponent;
};

Decimal decimalOf(double value)
{
    std::array<char, 32> buffer {};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
        std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(
        buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    Decimal decimal { std::signbit(value), {}, 0 };
    for (const char c : text.substr(0, e))
        if (isDigit(c))
            decimal.digits += c;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
        decimal.exponent);
    return decimal;
}

// The first `kept` digits of the decimal as a whole number, the dropped ones rounded half to even,
// so that the decimal is about that number times 10^(exponent + 1 − kept). A carry out of the
// first digit gives one digit more ("999" rounds to "1000"); keeping none gives "1" or "0".
std::string roundedDigits(const Decimal& decimal, int kept)
{
    const auto count = static_cast<int>(decimal.digits.size());
    if (kept >= count)
        return decimal.digits + std::string(static_cast<std::size_t>(kept - count), '0');
    if (kept < 0)
        return "0";
    std::string digits = decimal.digits.substr(0, static_cast<std::size_t>(kept));
    const char next = decimal.digits[static_cast<std::size_t>(kept)];
    const bool restNonZero
        = decimal.digits.find_first_not_of('0', static_cast<std::size_t>(kept) + 1)
        != std::string::npos;
    const bool lastOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
    if (!(next > '5' || (next == '5' && (restNonZero || lastOdd))))
        return digits.empty() ? "0" : digits;
    int i = kept - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
        digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0)
        ++digits[static_cast<std::size_t>(i)];
    else
        digits.insert(digits.begin(), '1');
    return digits;
}

} // namespace

double textToNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    std::string numeral;
    numeral.reserve(static_cast<std::size_t>(trimmed.size()));
    for (const QChar c : trimmed) {
        const char ascii = numeralCharacter(c);
        if (ascii == 0)
            return notANumber;
        numeral += ascii;
    }
    return parseDecimalNumeral(numeral);
}

QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    if (value == 0.0)
        return QStringLiteral("0");

    // to_chars with a precision is printf's %.*g in the C locale, whatever the process locale is.
    std::array<char, 32> buffer {};
    const auto written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

QString decimalText(double value, int decimals)
{
    // A figure beyond the doubles (a quotient that overflowed) has no digits to round.
    if (!std::isfinite(value))
        return numberToText(value);
    const Decimal decimal = decimalOf(value);
    // The digits from the first significant one down to the last decimal place, as a whole number
    // of units of that place.
    std::string units = roundedDigits(decimal, decimal.exponent + 1 + decimals);
    if (units.size() <= static_cast<std::size_t>(decimals))
        units.insert(0, static_cast<std::size_t>(decimals) + 1 - units.size(), '0');
    const std::size_t point = units.size() - static_cast<std::size_t>(decimals);
    std::string text = units.substr(0, point);
    if (decimals > 0)
        text += '.' + units.substr(point);
    if (decimal.negative && units.find_first_not_of('0') != std::string::npos)
        text.insert(0, 1, '-');
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString significantText(double value, int digits)
{
    if (!std::isfinite(value))
        return numberToText(value);
    if (value == 0.0)
        return QStringLiteral("0");
    const Decimal decimal = decimalOf(value);
    std::string kept = roundedDigits(decimal, digits);
    int exponent = decimal.exponent;
    if (kept.size() > static_cast<std::size_t>(digits)) { // 9.99… rounded up to 10.0…
        kept.pop_back();
        ++exponent;
    }
    // Read back and written as %.*g writes it; the digits are exact decimals, so they stay.
    const std::string numeral = kept + 'e' + std::to_string(exponent - digits + 1);
    const QString sign = decimal.negative ? QStringLiteral("-") : QString();
    double rounded = 0.0;
    const auto read = std::from_chars(numeral.data(), numeral.data() + numeral.size(), rounded);
    if (read.ec == std::errc::result_out_of_range) {
        // Rounded up past the largest double (1.797… to 1.8e+308), which %.*g would write in its
        // exponent form: the first digit, the others without their trailing zeros, the exponent.
        const std::size_t last = kept.find_last_not_of('0');
        const std::string fraction = last > 0 ? "." + kept.substr(1, last) : std::string();
        return sign + QChar::fromLatin1(kept[0]) + QString::fromLatin1(fraction)
            + QStringLiteral("e+") + QString::number(exponent);
    }
    std::array<char, 32> buffer {};
    const auto written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::general, digits);
    return sign + QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

QString exactText(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return numberToText(value);
    std::array<char, 32> buffer {};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}
