/*
 * Converts between clipboard text and rows of cells. Reading tries the quoted form first and, on a
 * syntax error, starts again on the whole text with a plain split. Writing guards text cells
 * against being taken for formulas, then quotes where needed. A cell counts as a number when
 * fileCellNumber gives a finite value, both here and in the test for a header row.
 */
#include "schedule/cell_block.h"

#include "model/file_cells.h"
#include "schedule/schedule_columns.h"
#include "tables/csv_records.h"
#include "tables/spreadsheet_text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

CellRows plainCells(QStringView text)
{
    CellRows rows;
    QString normalised = text.toString();
    // CRLF goes first, or each would become two line breaks. Only one final break is dropped:
    // "a\n\n" still gives a second, empty row.
    normalised.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    for (const QString& line : normalised.split(u'\n'))
        rows << line.split(u'\t');
    return rows;
}

} // namespace

CellRows readCellBlock(QStringView text)
{
    CellRows rows;
    CsvCursor cursor(text, u'\t');
    while (!cursor.atEnd()) {
        auto record = cursor.next();
        if (std::holds_alternative<CsvSyntaxError>(record))
            return plainCells(text);
        rows << std::get<CsvRecord>(std::move(record)).fields;
    }
    return rows;
}

bool namesColumns(const QStringList& row)
{
    bool names = false;
    for (const QString& cell : row) {
        // One number settles it, even after a cell that named a column.
        if (std::isfinite(fileCellNumber(cell, quantity(QuantityId::W1))))
            return false;
        if (scheduleColumnForHeader(cell))
            names = true;
    }
    return names;
}

QString cellForSpreadsheet(const QString& text)
{
    // A file's cell may hold the apostrophe already, which its reader drops: it is put back once.
    return spreadsheetTextCell(textOfSpreadsheetCell(text));
}

QString cellBlockText(const CellRows& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += u'\t';
            QString cell = row[i];
            if (!std::isfinite(fileCellNumber(cell, quantity(QuantityId::W1))))
                cell = cellForSpreadsheet(cell);
            if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r')
                || cell.contains(u'"')) {
                // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
                cell.replace(u'"', u"\"\""_s);
                cell = u'"' + cell + u'"';
            }
            text += cell;
        }
        text += u"\r\n"_s;
    }
    return text;
}
