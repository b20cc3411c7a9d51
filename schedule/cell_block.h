#pragma once

// A block of cells as a spreadsheet puts it on the clipboard and takes it from there: rows of
// cells separated by tabs, each row ending in CRLF, a cell that holds a tab, a line break or a
// quote written in double quotes with its quotes doubled.

#include "model/quantities.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

using CellRows = QList<QStringList>;

// The rows of a block as a spreadsheet copies it. A text that does not read as quoted cells (a
// quote that is never closed) is taken cell by cell as it stands, split at tabs and line breaks.
CellRows readCellBlock(QStringView text);

// Whether the block's first row names columns rather than giving values: one of its cells at
// least names a column of a schedule, by the reader's header rule, and none is a number.
bool namesColumns(const QStringList& row);

// The block as a spreadsheet pastes it as a table; its text cells (those that are no number) as
// cellForSpreadsheet gives them.
QString cellBlockText(const CellRows& rows);

// A text cell as it goes into a copy that a spreadsheet pastes as a table: a text that a
// spreadsheet would take for a formula (=, +, -, @, a tab or a CR first) with an apostrophe before
// it, as every table the program writes has it (tables/spreadsheet_text.h).
QString cellForSpreadsheet(const QString& text);
