#pragma once

// A text cell as a table the program writes holds it, and as its readers take it back. A
// spreadsheet takes a cell that begins with =, +, - or @ for a formula (a tab or a carriage return
// before one of them may be dropped on the way in), so that a model named "=1+1" would show as 2,
// and "=HYPERLINK(…)" as a link. Such a cell is written with a leading apostrophe, which a
// spreadsheet reads as "this is text"; the program's readers drop it again, and only there, so
// that a text that begins with an apostrophe of its own keeps it.

#include <QString>
#include <QStringView>

// The text as a text cell of a table is written: with an apostrophe before it when it begins with
// =, +, -, @, a tab or a carriage return, or with apostrophes and then one of them (so that it
// too reads back as it was). Never for a number's cell: "-5" is a number.
QString spreadsheetTextCell(const QString& text);

// A text cell as written back into the text it stands for: without the apostrophe that
// spreadsheetTextCell put before such a text; any other text, one that begins with an apostrophe
// of its own included, as it is.
QString textOfSpreadsheetCell(const QString& cell);
