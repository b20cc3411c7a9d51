#pragma once

#include "runtime/control_layout.h"

#include <QString>
#include <QStringView>
#include <QWidget>
#include <optional>

// The program's side of the toolkit: the operations that start-up and the click handlers call.
// The toolkit owns the windows; the program reaches them through these functions and keeps no
// pointer of its own. A text handed out here is a value the caller owns and releases by letting it
// go out of scope; "no text" is an empty optional, distinct from the empty text.

// Builds the start window from its layout, places it and shows it. The window deletes itself when
// it is closed through the window system.
void loadStartWindow(const WindowLayout& layout);

// The window that loadStartWindow showed, until it has been destroyed; otherwise nullptr.
QWidget* startWindow();

// Dispatches events, one click handler at a time, until the start window no longer exists.
// flags: none are defined; pass 0.
int runMessageLoop(int flags);

// Releases what is left of the window and returns the process's exit status, for main to return.
[[nodiscard]] int endProgram();

// The content of an edit box or the caption of a label or button, looked up by its name among the
// window's controls; no text when the window or the control does not exist.
std::optional<QString> getControlText(const QWidget* window, QStringView control);

// Shows a copy of text in the named control; does nothing when there is no such control.
void setControlText(QWidget* window, QStringView control, QStringView text);

// Removes the window from the screen at once and deletes it with its controls as soon as control
// returns to the event loop, so that a click handler of one of its own buttons may call this. The
// window is sent a close event first; one that is ignored keeps it.
void destroyWindow(QWidget* window);
