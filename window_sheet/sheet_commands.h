#pragma once

// The window's door into the calculation sheet: a context menu on the form (an edit box keeps its
// own) and two shortcuts.
//   计算书… (Ctrl+P)        the sheet of the current texts in a print preview
//   复制结果 (Ctrl+Shift+C)  the inputs and the nine results to the clipboard, tab-separated
// Installing them creates two shortcuts and nothing else: the menu, the preview, the printer and
// the sheet's face are made when first asked for, so start-up and the first frame stay as they are.

#include <QWidget>

void installSheetCommands(QWidget* window);

// What the commands do, for the menu, the shortcuts and the tests alike.
void openSheetPreview(QWidget* window);
void copyFieldTable(const QWidget* window);
