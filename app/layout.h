#pragma once

#include "runtime/control_layout.h"

#include <array>

// The styles of the main window's controls.
extern const ControlStyle captionStyle;
extern const ControlStyle unitStyle;
extern const ControlStyle resultLabelStyle;
extern const ControlStyle headingStyle;
extern const ControlStyle inputBoxStyle;
extern const ControlStyle resultBoxStyle;
extern const ControlStyle buttonStyle;

// Every control of the main window, in the order they are created: the heading, the left column
// row by row (caption, value, unit), the right column likewise, then the buttons. That order puts
// each value control above the caption that reaches under it and makes the keyboard focus run down
// the left column, down the right one, then along the buttons.
extern const std::array<ControlLayout, 61> mainWindowLayout;

// The main window: its title, place and size, and the controls above.
extern const WindowLayout mainWindow;
