/*
 * Pairs typed text with its number, so the two agree.
 */
#include "sheet/sheet_inputs.h"

#include "runtime/numbers.h"

SheetField sheetFieldFromText(const QString& text)
{
    return { text, textToNumber(text) };
}
