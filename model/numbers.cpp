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
