#include "sheet_pages/page_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace {
double pointsOf(TextSize size)
{
    switch (size) {
    case TextSize::Small:
        return 6.5;
    case TextSize::Table:
        return 7.5;
    case TextSize::Body:
        return 8.5;
    case TextSize::Heading:
        return 10.0;
    case TextSize::Title:
        return 16.0;
    }
    return 8.5;
}
} // namespace

PageCanvas::PageCanvas(QPainter& painter, const SheetFont& font)
    : painter_(&painter)
    , metrics_(painter.device())
    , font_(font)
    , unit_(painter.device()->logicalDpiX() / 72.0)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

PageCanvas::PageCanvas(const QPaintDevice& metrics, const SheetFont& font)
    : painter_(nullptr)
    , metrics_(&metrics)
    , font_(font)
    , unit_(metrics.logicalDpiX() / 72.0)
{
}

QRectF PageCanvas::rect(const QRectF& points) const
{
    return { points.x() * unit_, points.y() * unit_, points.width() * unit_,
        points.height() * unit_ };
}

void PageCanvas::setText(TextSize size, bool bold, const QColor& colour)
{
    points_ = pointsOf(size);
    bold_ = bold;
    currentFont_ = font_.font(points_, bold);
    if (painter_) {
        painter_->setFont(currentFont_);
        painter_->setPen(colour);
    }
}

double PageCanvas::text(double x, double y, const QString& text)
{
    if (painter_)
        painter_->drawText(at(x, y), text);
    return width(text);
}

void PageCanvas::textIn(const QRectF& box, int flags, const QString& text)
{
    if (painter_)
        painter_->drawText(rect(box), flags, text);
}

double PageCanvas::width(const QString& text) const
{
    return QFontMetricsF(currentFont_, metrics_).horizontalAdvance(text) / unit_;
}

double PageCanvas::wrappedHeight(double width, const QString& text) const
{
    const QRectF bounds = QFontMetricsF(currentFont_, metrics_)
                              .boundingRect(QRectF(0, 0, width * unit_, 1e6),
                                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.height() / unit_;
}

void PageCanvas::fittedText(const QRectF& box, int alignment, const QString& text)
{
    const QFont set = currentFont_;
    auto drawIn = [&](const QFont& font, int flags) {
        if (painter_) {
            painter_->setFont(font);
            painter_->drawText(rect(box), alignment | flags, text);
            painter_->setFont(set);
        }
    };
    for (const double scale : { 1.0, 0.9, 0.8, 0.7 }) {
        const QFont font = font_.font(points_ * scale, bold_);
        if (QFontMetricsF(font, metrics_).horizontalAdvance(text) / unit_ <= box.width()) {
            drawIn(font, Qt::TextSingleLine);
            return;
        }
    }
    QFont font = font_.font(points_ * 0.7, bold_);
    for (double scale = 0.7; scale >= 0.45; scale -= 0.05) {
        font = font_.font(points_ * scale, bold_);
        const QRectF bounds = QFontMetricsF(font, metrics_)
                                  .boundingRect(QRectF(0, 0, box.width() * unit_, 1e6),
                                      Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, text);
        if (bounds.height() / unit_ <= box.height())
            break;
    }
    drawIn(font, Qt::TextWrapAnywhere);
}

void PageCanvas::line(
    double x1, double y1, double x2, double y2, const QColor& colour, double width)
{
    if (!painter_)
        return;
    painter_->setPen(QPen(colour, width * unit_, Qt::SolidLine, Qt::FlatCap));
    painter_->drawLine(at(x1, y1), at(x2, y2));
}

void PageCanvas::fill(const QRectF& box, const QColor& colour)
{
    if (painter_)
        painter_->fillRect(rect(box), colour);
}

void PageCanvas::frame(const QRectF& box, const QColor& colour, double width)
{
    if (!painter_)
        return;
    painter_->setPen(QPen(colour, width * unit_));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rect(box));
}
