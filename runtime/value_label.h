#pragma once

#include <QColor>
#include <QLabel>
#include <array>
#include <optional>

// A label that shows a computed value. A text wider than the label is painted cut with "…" at its
// end, never cut mid-digit without a mark, and the full text appears as the tooltip. text() and
// what a screen reader announces stay the full text. An optional three-colour gradient runs across
// the background from top to bottom.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr);

    void setGradient(const std::array<QColor, 3>& colours);
    // The text as it is painted: the whole of text(), or its elided form.
    QString displayedText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    std::optional<std::array<QColor, 3>> gradient_;
};
