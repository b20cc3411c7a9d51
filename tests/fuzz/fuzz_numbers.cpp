// Arbitrary bytes through the number conversions. Read as UTF-8 and as UTF-16, any text converts
// to a double without crashing. Read as a double, any finite value writes as at most 15
// significant digits, which read back as the value rounded to 15 significant digits (C's "%.15g"
// and strtod, independently of the program's own code).
#include "model/numbers.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int significantDigits(const QString& text)
{
    int digits = 0;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u'e' || c == u'E')
            break;
        if (!c.isDigit())
            continue;
        if (leading && c == u'0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

void checkRoundTrip(double value)
{
    if (!std::isfinite(value))
        return;
    const QString text = numberToText(value);
    if (significantDigits(text) > 15)
        std::abort();
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.15g", value);
    const double expected = std::strtod(rounded, nullptr);
    if (textToNumber(text) != expected) // -0 writes as "0": equal as numbers, as it must be
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    volatile double fromUtf8 = textToNumber(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    volatile double fromUtf16
        = textToNumber(QStringView(units.data(), static_cast<qsizetype>(units.size())));
    (void)fromUtf8;
    (void)fromUtf16;

    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkRoundTrip(value);
    }
    return 0;
}
