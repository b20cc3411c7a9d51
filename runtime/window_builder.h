#pragma once

#include "runtime/control_layout.h"

#include <QWidget>
#include <memory>

// Creates a top-level window and its controls from a layout table: the one place where the
// program's widgets are made. The window is not shown.
//
// Beyond what a row says, every caption is tied to the value control of its row (the caption label
// on the same top edge that reaches up to or under the control's left edge): an edit box takes the
// caption as its accessible name, a value label as its accessible description. A fixed caption too
// wide for the part of its label that can be seen is condensed until it fits.
std::unique_ptr<QWidget> buildWindow(const WindowLayout& layout);
