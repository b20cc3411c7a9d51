#pragma once

// The main window's fields as the calculation sheet and the clipboard see them: read through the
// same path as 计算 (getControlText, then textToNumber), and listed with their captions and units.

#include "model/sheet_inputs.h"

#include <QString>
#include <QWidget>

// The six inputs and the five spring fields of the window as they stand, typed but not computed
// included; no identification and no lowest speed, which the window does not hold.
SheetInputs sheetInputsOf(const QWidget* window);

// The eleven inputs and then the nine results, one line each: caption, text and unit separated by
// tabs, so that they paste into a spreadsheet as a table of three columns.
QString fieldTable(const QWidget* window);
