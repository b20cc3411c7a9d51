/*
 * Turns a layout table into a window in one loop and two passes. The loop makes a widget for each
 * row, places and styles it, and stores it in a vector at the row's own index, so that the passes
 * can read a row and its widget side by side. The first pass ties captions to the controls beside
 * them; the second narrows captions by measuring them in their styled fonts, so it must follow the
 * styling. The window, as parent, owns the controls; the vector only borrows them.
 */
#include "runtime/window_builder.h"

#include "runtime/text_fit.h"
#include "runtime/value_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

QColor toColour(Rgb rgb)
{
    return { rgb.red, rgb.green, rgb.blue };
}

QRect rectOf(const ControlLayout& row)
{
    return { row.left, row.top, row.width, row.height };
}

// The form is laid out in pixels for 12-pixel text, so the size does not follow the desktop's
// setting. A Simplified Chinese face comes first: the captions are Chinese, and a face holding all
// of their glyphs, Latin and Greek included, narrows evenly when a caption must be condensed. On
// Windows the faces a Chinese Windows comes with lead: Microsoft YaHei, and SimSun, which every
// version has.
QFont interfaceFont(const QFont& platformFont)
{
    QFont font = platformFont;
#ifdef Q_OS_WIN
    QStringList families { QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("PingFang SC"), QStringLiteral("WenQuanYi Micro Hei") };
#else
    QStringList families { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
        QStringLiteral("WenQuanYi Micro Hei") };
#endif
    // The platform's own faces go last, for glyphs that no listed face has and for systems where
    // none is installed.
    families.append(platformFont.families().isEmpty() ? QStringList { platformFont.family() }
                                                      : platformFont.families());
    font.setFamilies(families);
    font.setPixelSize(12);
    return font;
}

QFont fontOf(const FontDescription& description)
{
    QFont font(description.family.toString());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(description.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(description.weight));
    // Set explicitly, even to false: a widget takes from its parent's font whatever its own font
    // leaves unset, so these would otherwise follow the window's font.
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

bool isValueLabel(const ControlLayout& row)
{
    return row.kind == ControlKind::Label && row.style->overflow == Overflow::Elide;
}

bool isCaptionLabel(const ControlLayout& row)
{
    return row.kind == ControlKind::Label && row.style->overflow == Overflow::Condense;
}

QWidget* createControl(const ControlLayout& row, QWidget* window)
{
    const QString text = row.text.toString();
    switch (row.kind) {
    case ControlKind::Label: {
        QLabel* label = isValueLabel(row) ? new ValueLabel(window) : new QLabel(window);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    case ControlKind::EditBox:
        return new QLineEdit(text, window);
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, window);
        if (row.onClick)
            QObject::connect(button, &QPushButton::clicked, button, row.onClick);
        return button;
    }
    }
    return nullptr;
}

void applyStyle(QWidget* control, const ControlStyle& style)
{
    QPalette palette = control->palette();
    if (style.textColour) {
        const QColor colour = toColour(*style.textColour);
        // Labels draw their text in WindowText, edit boxes in Text and push buttons in ButtonText;
        // setting all three spares a choice by kind.
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::ButtonText, colour);
    }
    if (style.background) {
        // An edit box's background role is its field, a label's the window behind it.
        palette.setColor(control->backgroundRole(), toColour(*style.background));
        // A label paints no background by itself, so it needs the automatic fill; an edit box
        // paints its own field from the palette.
        control->setAutoFillBackground(qobject_cast<QLabel*>(control) != nullptr);
    }
    control->setPalette(palette);

    if (style.font)
        control->setFont(fontOf(*style.font));
    if (style.gradient) {
        auto* label = qobject_cast<ValueLabel*>(control);
        Q_ASSERT_X(label, "applyStyle", "only value labels draw a gradient");
        if (label) {
            const auto& [top, middle, bottom] = *style.gradient;
            label->setGradient({ toColour(top), toColour(middle), toColour(bottom) });
        }
    }
}

// The width of a control that is not covered by a later one, which lies above it.
int visibleWidth(std::span<const ControlLayout> rows, std::size_t index)
{
    const ControlLayout& row = rows[index];
    int right = row.left + row.width;
    // With a label at left 10, 100 wide, a later overlapping control at left 80 leaves 80 - 10 =
    // 70. One at left 110 only touches the label and takes nothing off. A later row that starts at
    // or before the label's own left edge is not counted.
    for (const ControlLayout& above : rows.subspan(index + 1)) {
        if (above.left > row.left && rectOf(above).intersects(rectOf(row)))
            right = std::min(right, above.left);
    }
    return right - row.left;
}

// The index of the caption label of the row that value belongs to.
std::optional<std::size_t> captionOf(
    std::span<const ControlLayout> rows, const ControlLayout& value)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlLayout& caption = rows[i];
        // A caption at left 10, 90 wide, ends at 100: it belongs to a value on the same top at
        // left 100 or 60, but not at 101. The first match in table order wins.
        if (isCaptionLabel(caption) && caption.top == value.top && caption.left < value.left
            && caption.left + caption.width >= value.left)
            return i;
    }
    return std::nullopt;
}

void linkCaptions(std::span<const ControlLayout> rows, const std::vector<QWidget*>& controls)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != ControlKind::EditBox && !isValueLabel(rows[i]))
            continue;
        const std::optional<std::size_t> caption = captionOf(rows, rows[i]);
        if (!caption)
            continue;
        auto* captionLabel = static_cast<QLabel*>(controls[*caption]);
        // An edit box takes its accessible name from the label whose buddy it is. A value label's
        // name is its own text, so the caption goes into the description instead, as a copy made
        // once.
        if (rows[i].kind == ControlKind::EditBox)
            captionLabel->setBuddy(controls[i]);
        else
            controls[i]->setAccessibleDescription(captionLabel->text());
    }
}

void condenseCaptions(std::span<const ControlLayout> rows, const std::vector<QWidget*>& controls)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!isCaptionLabel(rows[i]) || rows[i].text.isEmpty())
            continue;
        auto* label = static_cast<QLabel*>(controls[i]);
        const QFont fitted = condensedToFit(label->font(), label->text(), visibleWidth(rows, i));
        if (fitted != label->font()) // a caption that fits keeps following the window's font
            label->setFont(fitted);
    }
}

} // namespace

std::unique_ptr<QWidget> buildWindow(const WindowLayout& layout)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(layout.title.toString());
    window->setFont(interfaceFont(window->font()));

    std::vector<QWidget*> controls;
    controls.reserve(layout.controls.size());
    for (const ControlLayout& row : layout.controls) {
        QWidget* control = createControl(row, window.get());
        control->setObjectName(row.name.toString());
        control->setGeometry(rectOf(row));
        // Every row needs a style, if only a default one: the pointer is dereferenced here
        // whatever the kind.
        applyStyle(control, *row.style);
        controls.push_back(control);
    }
    linkCaptions(layout.controls, controls);
    condenseCaptions(layout.controls, controls);
    return window;
}
