#pragma once

#include "sheet/calculation_sheet.h"

#include <QByteArray>
#include <QStringList>

// The results of a schedule as a spreadsheet table, one pump set a row: every input, every result
// at full precision (as the window writes it), every verdict, where the spring data came from
// (型录选型, 型录补全, 按表填写), then the rigid body's modes: their inputs, the six
// frequencies by ascending order, the lowest λi among them and their checks' verdicts, and last the
// verdicts of the checks added after them; each came after the rest and stands after them, so that
// a table kept from before still lines up. UTF-8 with a byte order mark, comma-separated, CRLF, so
// that a Chinese spreadsheet opens it with its characters intact. The inputs carry the headers the
// schedule reader takes, so a results file reads back as a schedule; a text cell that a
// spreadsheet would take for a formula is written with an apostrophe before it
// (spreadsheetTextCell), which the reader drops again.
class ResultsCsv {
public:
    ResultsCsv();

    // The byte order mark and the header line.
    QByteArray header() const;
    QByteArray line(const SheetInputs& inputs, const CalculationSheet& sheet) const;

private:
    // The titles of the checks that have a column, in the order of the table of checks: before
    // 结论, and those added after the modes, last.
    QStringList checkTitles_;
    QStringList laterCheckTitles_;
    QStringList resultHeaders_;
    QStringList modeHeaders_; // the modes' inputs, frequencies and lowest ratio
    QStringList modeCheckTitles_;
};
