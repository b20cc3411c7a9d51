#pragma once

// The window's door into the calculation sheet and spring selection: a context menu on the form
// (an edit box keeps its own) and three shortcuts.
//   计算书… (Ctrl+P)        the sheet of the current texts in a print preview
//   弹簧选型… (Ctrl+L)      the models of the catalogue in use tried for the current texts
//   复制结果 (Ctrl+Shift+C)  the inputs and the nine results to the clipboard, tab-separated
// Installing them creates three shortcuts and the selection's session, which reads nothing until
// asked: the menu, the preview, the dialog, the printer, the catalogue and the sheet's face are
// made when first asked for, so start-up and the first frame stay as they are.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// A command that start-up adds to the menu after these, with its shortcut, for a door the window's
// commands do not see.
struct WindowCommand {
    QString text;
    QKeySequence key;
    std::function<void()> run;
};

// compute is what 计算 runs; the selection dialog runs it after writing a chosen model into the
// window. The handler lives with the application, which this library does not see, so start-up
// hands it over, with the commands it adds.
void installSheetCommands(
    QWidget* window, std::function<void()> compute, QList<WindowCommand> more = {});

// What the commands do, for the menu, the shortcuts and the tests alike.
void openSheetPreview(QWidget* window);
void openSelectionDialog(QWidget* window);
void copyFieldTable(const QWidget* window);
