#pragma once

#include <QStringView>
#include <array>
#include <optional>
#include <span>

// A window described as data: the builder creates exactly the controls listed here, so a row of
// such a table is the only way a control comes into being.

struct Rgb {
    int red;
    int green;
    int blue;
};

struct FontDescription {
    QStringView family;
    int pixelSize;
    int weight; // 400 is normal
};

enum class ControlKind { Label, EditBox, PushButton };

// What a label does with a text wider than the part of it that can be seen.
enum class Overflow {
    Condense, // a fixed caption: drawn just narrow enough to be read in full
    Elide, // a changing value: cut with "…" at its end, the full text shown as its tooltip
};

// Unset members take the platform's default.
struct ControlStyle {
    std::optional<Rgb> textColour {};
    std::optional<Rgb> background {};
    std::optional<std::array<Rgb, 3>> gradient {}; // value labels only; top to bottom
    std::optional<FontDescription> font {};
    Overflow overflow = Overflow::Condense;
};

using ClickHandler = void (*)();

struct ControlLayout {
    QStringView name; // the control's object name, by which the handlers address it
    ControlKind kind;
    int left; // relative to the top-left corner of the client area
    int top;
    int width;
    int height;
    QStringView text;
    const ControlStyle* style;
    ClickHandler onClick = nullptr; // push buttons only
};

// Controls are created in table order, so a later row lies above an earlier one where they overlap,
// and the keyboard focus follows the table's order.
struct WindowLayout {
    QStringView title;
    int left; // of the frame, on the screen
    int top;
    int outerWidth; // frame and title bar included, where the window system reports them
    int outerHeight;
    int minimumClientWidth; // the controls reach this far
    int minimumClientHeight;
    std::span<const ControlLayout> controls;
};
