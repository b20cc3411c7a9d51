#include "model/file_headers.h"

#include <algorithm>
#include <array>

namespace {

constexpr char16_t openingBracket = u'（';
constexpr char16_t closingBracket = u'）';
// A byte order mark written a second time (one program's mark before another's) stays in the
// text as this invisible character at the head of the first header.
constexpr char16_t zeroWidthNoBreakSpace = u'\uFEFF';

bool isBracket(char16_t c)
{
    return c == openingBracket || c == closingBracket;
}

// The most characters a header's brackets may hold to be taken for a unit, the longest spelling
// (r/min, kg/mm) with room to spare: a longer text there is a remark, and the header names no
// column.
constexpr qsizetype longestUnit = 8;

// The longest header a file may use for a field, so that a longer text is known to name nothing
// before it has been read to its end.
constexpr qsizetype longestHeader()
{
    qsizetype longest = 0;
    for (const Quantity& quantity : quantities) {
        if (!isReadFromFiles(quantity))
            continue;
        longest = std::max({ longest, quantity.caption.size(), quantity.symbol.size() });
        for (const QStringView other : quantity.otherHeaders)
            longest = std::max(longest, other.size());
    }
    return longest + 2 + longestUnit;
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
            if (c == u'\n' || c == u'\r' || c == zeroWidthNoBreakSpace)
                continue;
            if (character.isSpace()) {
                if (size_ > 0 && !isBracket(text_[static_cast<std::size_t>(size_ - 1)]))
                    ++spaces;
                continue;
            }
            if (c == u'(')
                c = openingBracket;
            else if (c == u')')
                c = closingBracket;
            if (isBracket(c))
                spaces = 0;
            if (size_ + spaces + 1 > longestHeader()) {
                size_ = 0;
                return;
            }
            for (; spaces > 0; --spaces)
                text_[static_cast<std::size_t>(size_++)] = u' ';
            text_[static_cast<std::size_t>(size_++)] = c;
        }
    }

    QStringView view() const { return QStringView(text_.data(), size_); }

private:
    std::array<char16_t, longestHeader()> text_ {};
    qsizetype size_ = 0;
};

// The caption without its bracketed symbol: "额定工作荷载" of "额定工作荷载（Wo）".
QStringView captionName(const Quantity& quantity)
{
    const qsizetype bracket = quantity.caption.indexOf(openingBracket);
    return bracket < 0 ? quantity.caption : quantity.caption.first(bracket);
}

// Whether a header of the table begins with the character: most cells a file holds are numbers,
// which begin as no header does, and are told so before they are put in canonical form.
bool beginsAHeader(QChar first)
{
    const auto begins
        = [first](QStringView header) { return !header.isEmpty() && header.front() == first; };
    for (const Quantity& quantity : quantities) {
        if (!isReadFromFiles(quantity))
            continue;
        // The caption's name begins as the caption does.
        if (begins(quantity.symbol) || begins(quantity.caption))
            return true;
        for (const QStringView other : quantity.otherHeaders)
            if (begins(other))
                return true;
    }
    return false;
}

// The quantity a name in canonical form stands for, without a unit.
const Quantity* quantityNamed(QStringView name)
{
    for (const Quantity& quantity : quantities) {
        if (!isReadFromFiles(quantity))
            continue;
        if (name == quantity.symbol || name == quantity.caption || name == captionName(quantity))
            return &quantity;
        for (const QStringView other : quantity.otherHeaders)
            if (name == other)
                return &quantity;
    }
    return nullptr;
}

} // namespace

std::optional<ColumnHeader> columnHeaderFor(QStringView header)
{
    const auto first = std::find_if(header.begin(), header.end(),
        [](QChar c) { return !c.isSpace() && c != zeroWidthNoBreakSpace; });
    if (first == header.end() || !beginsAHeader(*first))
        return std::nullopt;
    const CanonicalHeader canonical(header);
    const QStringView name = canonical.view();
    if (name.isEmpty())
        return std::nullopt;
    if (const Quantity* named = quantityNamed(name))
        return ColumnHeader { named->id };

    // A name followed by a unit in brackets: the last brackets, so that a caption may carry one
    // too ("刚度（K）（N/mm）").
    if (name.back() != closingBracket)
        return std::nullopt;
    const qsizetype opening = name.lastIndexOf(openingBracket);
    if (opening <= 0)
        return std::nullopt;
    const QStringView unit = name.sliced(opening + 1, name.size() - opening - 2);
    const Quantity* named = quantityNamed(name.first(opening));
    if (!named || !takesAUnit(*named) || unit.contains(closingBracket) || unit.size() > longestUnit)
        return std::nullopt;
    if (const UnitSpelling* spelling = unitSpellingFor(*named, unit))
        return ColumnHeader { named->id, spelling };
    return ColumnHeader { named->id, nullptr, unit.toString() };
}
