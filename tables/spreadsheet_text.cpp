#include "tables/spreadsheet_text.h"

namespace {

bool isFormulaStart(QChar c)
{
    switch (c.unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

// Whether the text is apostrophes (none or more) and then a character that starts a formula: the
// texts a cell guards, so that a text that is itself an apostrophe and a formula's start also
// reads back as it was.
bool needsGuard(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'')
        ++i;
    return i < text.size() && isFormulaStart(text[i]);
}

} // namespace

QString spreadsheetTextCell(const QString& text)
{
    return needsGuard(text) ? u'\'' + text : text;
}

QString textOfSpreadsheetCell(const QString& cell)
{
    if (cell.startsWith(u'\'') && needsGuard(QStringView(cell).sliced(1)))
        return cell.sliced(1);
    return cell;
}
