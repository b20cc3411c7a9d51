#pragma once

// The number in a cell of a file (a pump schedule, a spring catalogue, or a schedule edited in a
// table), which a spreadsheet may have written otherwise than a person types into the window.
// Every reader of a file's cells reads them through fileCellField, so that the batch tool, the
// catalogue and a schedule shown in a window agree on every cell; the window's own fields are read
// by textToNumber, as typed.

#include "model/file_units.h"
#include "model/quantities.h"
#include "model/sheet_inputs.h"

#include <QString>
#include <QStringView>

// The number a cell writes, in the unit of its column, as the window would read it (textToNumber)
// and besides:
// - a trailing "%" or "％" where the quantity is a percentage (T_req): "90%" is 90; on any other
//   quantity the cell is no number;
// - thousands separated by commas as a spreadsheet writes them, exactly
//   [1-9][0-9]{0,2}(,[0-9]{3})+(\.[0-9]+)?, in ASCII or fullwidth digits, commas and point:
//   "1,680" and "１，６８０" are 1680, while "0,050", "1,5" and "1,68" are no numbers (a decimal
//   comma is not read, and these would read as one).
// NaN for a blank cell and for any other text.
double fileCellNumber(QStringView cell, const Quantity& quantity);

// The field of a sheet's inputs that a cell of a number column fills, the cell's column in `unit`
// (nullptr: in the quantity's own unit). This is the one function that turns a file's cell into a
// field; call it for every number column, whatever the file.
//
// The field's value is in the quantity's own unit and its text what the window would read as that
// value, so that a field read from a file can be written into the window or a results table as it
// stands:
// - a cell the window reads as this very number keeps its text as written ("１６８０", " 1680 ");
// - a cell that only a file's reading gives a number ("1,680", "90%") takes the number's text
//   (numberToText);
// - a number in a unit that converts (N, kN, t, N/mm, kN/m, kg/cm) is multiplied by the unit's
//   factor and taken as the 15-significant-digit decimal of the product, the digits the window
//   shows (8085 N is 825 kg, not 824.9999999999999); its text is that decimal, and convertedFrom
//   keeps the number as the file gave it and the unit, for the sheet to print beside it;
// - a cell that is no number keeps its text, with the value NaN, as the window would read it.
SheetField fileCellField(const QString& cell, const Quantity& quantity, const UnitSpelling* unit);
