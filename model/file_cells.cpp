#include "model/file_cells.h"

#include "model/numbers.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The ASCII character that c stands for in a number with thousands separators, or 0.
char separatedNumeralCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || u == u',' || u == u'.')
        return static_cast<char>(u);
    if (u >= u'０' && u <= u'９')
        return static_cast<char>(u'0' + (u - u'０'));
    if (u == u'，')
        return ',';
    if (u == u'．')
        return '.';
    return 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number with its thousands separated as a spreadsheet writes them,
// [1-9][0-9]{0,2}(,[0-9]{3})+(\.[0-9]+)?, and nothing else: a comma anywhere else could be a
// decimal comma ("1,5", "0,050"), which is not read.
double thousandsSeparatedNumber(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char character = separatedNumeralCharacter(c);
        if (character == 0)
            return notANumber;
        ascii += character;
    }
    std::size_t position = 0;
    while (position < ascii.size() && isDigit(ascii[position]))
        ++position;
    if (position == 0 || position > 3 || ascii[0] == '0')
        return notANumber;
    std::string digits = ascii.substr(0, position);
    int groups = 0;
    while (position < ascii.size() && ascii[position] == ',') {
        if (position + 4 > ascii.size())
            return notANumber;
        for (std::size_t i = position + 1; i < position + 4; ++i)
            if (!isDigit(ascii[i]))
                return notANumber;
        digits += ascii.substr(position + 1, 3);
        position += 4;
        ++groups;
    }
    if (groups == 0)
        return notANumber;
    if (position < ascii.size()) {
        if (ascii[position] != '.' || position + 1 == ascii.size())
            return notANumber;
        for (std::size_t i = position + 1; i < ascii.size(); ++i)
            if (!isDigit(ascii[i]))
                return notANumber;
        digits += ascii.substr(position);
    }
    return textToNumber(QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size())));
}

bool isPercentage(const Quantity& quantity)
{
    return quantity.domain == QuantityDomain::Percentage;
}

} // namespace

double fileCellNumber(QStringView cell, const Quantity& quantity)
{
    QStringView text = cell.trimmed();
    if (isPercentage(quantity) && !text.isEmpty() && (text.back() == u'%' || text.back() == u'％'))
        text = text.chopped(1).trimmed();
    const double number = textToNumber(text);
    if (!std::isnan(number) || text.isEmpty())
        return number;
    return thousandsSeparatedNumber(text);
}

SheetField fileCellField(const QString& cell, const Quantity& quantity, const UnitSpelling* unit)
{
    const double number = fileCellNumber(cell, quantity);
    if (std::isnan(number))
        return { cell, number };
    if (unit && unit->converts()) {
        // The 15 digits the window shows of the product, so that what the file gave in round
        // figures stays round: 8085 N is 825 kg.
        const double product = number * unit->factor;
        const QString text = numberToText(product);
        const double value = std::isfinite(product) ? textToNumber(text) : product;
        return { text, value, ConvertedFrom { number, unit->spelling } };
    }
    if (textToNumber(cell) == number)
        return { cell, number };
    // The shortest text that reads back as the very number: "1680" for "1,680".
    return { exactText(number), number };
}
