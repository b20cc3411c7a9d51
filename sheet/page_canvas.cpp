/*
 * Draws text, lines and boxes through a QPainter for callers that work in points, multiplying by
 * one scale on the way to the device and dividing measurements by it on the way back. Font and pen
 * live in the painter, so setText must come before text is drawn or measured, and line and frame
 * replace the pen it set.
 */
#include "sheet/page_canvas.h"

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

// The painter must already be active, since its device's resolution is read here: at 300 dpi a
// point is 300 / 72, about 4.17 device units, on both axes.
PageCanvas::PageCanvas(QPainter& painter, const SheetFont& font)
    : painter_(painter)
    , font_(font)
    , unit_(painter.device()->logicalDpiX() / 72.0)
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

QRectF PageCanvas::rect(const QRectF& points) const
{
    return { points.x() * unit_, points.y() * unit_, points.width() * unit_,
        points.height() * unit_ };
}

void PageCanvas::setText(TextSize size, bool bold, const QColor& colour)
{
    painter_.setFont(font_.font(pointsOf(size), bold));
    painter_.setPen(colour);
}

// y is the baseline, not the top; the returned advance lets a caller continue from x.
double PageCanvas::text(double x, double y, const QString& text)
{
    painter_.drawText(at(x, y), text);
    return width(text);
}

void PageCanvas::textIn(const QRectF& box, int flags, const QString& text)
{
    painter_.drawText(rect(box), flags, text);
}

double PageCanvas::width(const QString& text) const
{
    return QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text) / unit_;
}

double PageCanvas::wrappedHeight(double width, const QString& text) const
{
    // The height of 1e6 leaves the box open downwards, so only the width limits the wrapping.
    const QRectF bounds = QFontMetricsF(painter_.font(), painter_.device())
                              .boundingRect(QRectF(0, 0, width * unit_, 1e6),
                                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.height() / unit_;
}

void PageCanvas::line(
    double x1, double y1, double x2, double y2, const QColor& colour, double width)
{
    painter_.setPen(QPen(colour, width * unit_, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(at(x1, y1), at(x2, y2));
}

void PageCanvas::fill(const QRectF& box, const QColor& colour)
{
    painter_.fillRect(rect(box), colour);
}

void PageCanvas::frame(const QRectF& box, const QColor& colour, double width)
{
    painter_.setPen(QPen(colour, width * unit_));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect(box));
}
