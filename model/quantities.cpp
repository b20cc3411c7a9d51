#include "model/quantities.h"

#include <QString>
#include <algorithm>
#include <array>

namespace {

constexpr char16_t openingBracket = u'（';
constexpr char16_t closingBracket = u'）';

bool isBracket(char16_t c)
{
    return c == openingBracket || c == closingBracket;
}

// A symbol followed by its unit in brackets, "K（kg/mm）", as a header writes a column of numbers.
constexpr qsizetype symbolWithUnitSize(const Quantity& quantity)
{
    return quantity.symbol.size() + quantity.unit.size() + 2;
}

// The longest header a file may use for a field, so that a longer text is known to name nothing
// before it has been read to its end.
constexpr qsizetype longestHeader()
{
    qsizetype longest = 0;
    for (const Quantity& quantity : quantities) {
        if (!namedByFiles(quantity))
            continue;
        longest = std::max({ longest, quantity.caption.size(), symbolWithUnitSize(quantity) });
        for (const QStringView other : quantity.otherHeaders)
            longest = std::max(longest, other.size());
    }
    return longest;
}

// A header in the form the table writes headers in: without line breaks (a spreadsheet keeps
// the ones typed into a cell), without spaces around it or beside a bracket, and with the ASCII
// brackets an English keyboard types turned into the fullwidth ones of the captions. Empty when
// the header is longer than any header in the table, and so names nothing.
class CanonicalHeader {
public:
    explicit CanonicalHeader(QStringView header)
    {
        qsizetype spaces = 0; // held back until what follows them is known
        for (const QChar character : header) {
            char16_t c = character.unicode();
            if (c == u'\n' || c == u'\r')
                continue;
            if (character.isSpace()) {
                if (size > 0 && !isBracket(text[static_cast<std::size_t>(size - 1)]))
                    ++spaces;
                continue;
            }
            if (c == u'(')
                c = openingBracket;
            else if (c == u')')
                c = closingBracket;
            if (isBracket(c))
                spaces = 0;
            if (size + spaces + 1 > longestHeader()) {
                size = 0;
                return;
            }
            for (; spaces > 0; --spaces)
                text[static_cast<std::size_t>(size++)] = u' ';
            text[static_cast<std::size_t>(size++)] = c;
        }
    }

    QStringView view() const { return QStringView(text.data(), size); }

private:
    std::array<char16_t, longestHeader()> text {};
    qsizetype size = 0;
};

// Whether a header of the table begins with the character: most cells a file holds are numbers,
// which begin as no header does, and are told so before they are put in canonical form.
bool beginsAHeader(QChar first)
{
    const auto begins
        = [first](QStringView header) { return !header.isEmpty() && header.front() == first; };
    for (const Quantity& quantity : quantities) {
        if (!namedByFiles(quantity))
            continue;
        if (begins(quantity.symbol) || begins(quantity.caption))
            return true;
        for (const QStringView other : quantity.otherHeaders)
            if (begins(other))
                return true;
    }
    return false;
}

bool isSymbolWithItsUnit(QStringView name, const Quantity& quantity)
{
    const QStringView symbol = quantity.symbol;
    const QStringView unit = quantity.unit;
    return !symbol.isEmpty() && !unit.isEmpty() && name.size() == symbolWithUnitSize(quantity)
        && name.startsWith(symbol) && name[symbol.size()] == openingBracket
        && name.sliced(symbol.size() + 1, unit.size()) == unit && name.back() == closingBracket;
}

} // namespace

std::optional<QuantityId> fieldForHeader(QStringView header)
{
    const auto first
        = std::find_if(header.begin(), header.end(), [](QChar c) { return !c.isSpace(); });
    if (first == header.end() || !beginsAHeader(*first))
        return std::nullopt;
    const CanonicalHeader canonical(header);
    const QStringView name = canonical.view();
    if (name.isEmpty())
        return std::nullopt;
    for (const Quantity& quantity : quantities) {
        if (!namedByFiles(quantity))
            continue;
        if (name == quantity.symbol || name == quantity.caption
            || isSymbolWithItsUnit(name, quantity))
            return quantity.id;
        for (const QStringView other : quantity.otherHeaders)
            if (name == other)
                return quantity.id;
    }
    return std::nullopt;
}

const Quantity* quantityInBox(QStringView box)
{
    for (const Quantity& quantity : quantities)
        if (!quantity.box.isEmpty() && quantity.box == box)
            return &quantity;
    return nullptr;
}

std::optional<ForceUnit> forceUnitFor(QStringView unit)
{
    // A kilogram weighs g newtons, g in m/s² being the calculation's g in mm/s² over a thousand.
    constexpr double newtonsPerKilogram = gravity / 1000.0;
    if (unit == quantity(QuantityId::W).unit)
        return ForceUnit { u"kN", newtonsPerKilogram / 1000.0, 2 };
    if (unit == quantity(QuantityId::K).unit)
        return ForceUnit { u"N/mm", newtonsPerKilogram, 1 };
    return std::nullopt;
}

QString sheetNameAndSymbol(const Quantity& quantity)
{
    return quantity.sheetName.toString() + u' ' + quantity.sheetSymbol.toString();
}

QString writtenWithUnit(const QString& text, QuantityId id)
{
    const QStringView unit = quantity(id).unit;
    return unit.isEmpty() ? text : text + u' ' + unit.toString();
}
