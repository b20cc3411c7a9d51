#include "runtime/value_label.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>

namespace {
// Keeps the digits off the label's edge, where the gradient is darkest.
constexpr int textInset = 2;
}

ValueLabel::ValueLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ValueLabel::setGradient(const std::array<QColor, 3>& colours)
{
    gradient_ = colours;
    update();
}

QRect ValueLabel::textArea() const
{
    return contentsRect().adjusted(textInset, 0, -textInset, 0);
}

QString ValueLabel::displayedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

bool ValueLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The tooltip is derived from the text each time it is asked for, so it can never lag
        // behind a text that was just written.
        if (displayedText() != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ValueLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (gradient_) {
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0.0, (*gradient_)[0]);
        fill.setColorAt(0.5, (*gradient_)[1]);
        fill.setColorAt(1.0, (*gradient_)[2]);
        painter.fillRect(rect(), fill);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea(), static_cast<int>(alignment()), displayedText());
}
