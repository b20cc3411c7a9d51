#include "sheet_pages/page_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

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

// How far, in device units, a text's advance at one size may be from its advance at another
// scaled: each glyph's advance is rounded on its own, by less than a device unit. A size whose
// estimate lies within this of the box is measured.
double advanceMargin(const QString& text)
{
    return static_cast<double>(text.size() + 1);
}

} // namespace

PageTypesetter::PageTypesetter(const QPaintDevice& metrics, const SheetFont& face)
    : metrics_(metrics)
    , face_(face)
    , unit_(metrics.logicalDpiX() / 72.0)
    , layouts_(metrics)
{
}

const PageTypesetter::Style& PageTypesetter::style(double points, bool bold)
{
    for (const Style& style : styles_)
        if (style.points == points && style.bold == bold)
            return style;
    QFont font = face_.font(points, bold);
    const QFontMetricsF metrics(font, &metrics_);
    const int id = static_cast<int>(styles_.size());
    styles_.push_back({ points, bold, { font, id }, metrics.ascent() + metrics.descent() });
    return styles_.back();
}

const TextFont& PageTypesetter::font(double points, bool bold)
{
    return style(points, bold).font;
}

PageCanvas::PageCanvas(QPainter& painter, PageTypesetter& typesetter)
    : painter_(&painter)
    , typesetter_(typesetter)
    , unit_(typesetter.unit())
    , currentFont_(&typesetter.font(points_, bold_))
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

PageCanvas::PageCanvas(PageTypesetter& typesetter)
    : painter_(nullptr)
    , typesetter_(typesetter)
    , unit_(typesetter.unit())
    , currentFont_(&typesetter.font(points_, bold_))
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
    currentFont_ = &typesetter_.font(points_, bold);
    if (painter_)
        painter_->setPen(colour);
}

const TextFont& PageCanvas::fontAt(double scale) const
{
    return typesetter_.font(points_ * scale, bold_);
}

double PageCanvas::text(double x, double y, const QString& text)
{
    const LaidOutText& laidOut = typesetter_.layouts().line(*currentFont_, text);
    if (painter_)
        laidOut.drawOnBaseline(*painter_, at(x, y));
    return laidOut.advance() / unit_;
}

void PageCanvas::textIn(const QRectF& box, int flags, const QString& text)
{
    if (!painter_ || text.isEmpty())
        return;
    const QRectF device = rect(box);
    typesetter_.layouts()
        .inBox(*currentFont_, text, flags, device.width())
        .drawInBox(*painter_, device, flags);
}

double PageCanvas::width(const QString& text) const
{
    return typesetter_.layouts().line(*currentFont_, text).advance() / unit_;
}

double PageCanvas::lineHeight() const
{
    return typesetter_.style(points_, bold_).lineHeight / unit_;
}

double PageCanvas::wrappedHeight(double width, const QString& text) const
{
    return typesetter_.layouts()
               .inBox(*currentFont_, text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   width * unit_)
               .height()
        / unit_;
}

void PageCanvas::fittedText(const QRectF& box, int alignment, const QString& text)
{
    if (text.isEmpty())
        return;
    TextLayouts& layouts = typesetter_.layouts();
    // The one measurement: the text's advance as set. At a smaller size it is that much smaller,
    // give or take each glyph's rounding, which only a size too close to call is measured for.
    const double advance = layouts.line(*currentFont_, text).advance();
    const double margin = advanceMargin(text);
    for (const double scale : { 1.0, 0.9, 0.8, 0.7 }) {
        const double estimate = advance * scale;
        bool fits = (estimate + margin) / unit_ <= box.width();
        if (scale == 1.0)
            fits = advance / unit_ <= box.width();
        else if (!fits && (estimate - margin) / unit_ <= box.width())
            fits = layouts.line(fontAt(scale), text).advance() / unit_ <= box.width();
        if (fits) {
            if (painter_) {
                const int flags = alignment | Qt::TextSingleLine;
                const QRectF device = rect(box);
                layouts.inBox(fontAt(scale), text, flags, device.width())
                    .drawInBox(*painter_, device, flags);
            }
            return;
        }
    }
    fitWrapped(box, alignment, text, advance);
}

// Wrapped between characters at sizes from 70 % down, the first that fits the box's height; a
// size whose lines could not fit however they broke is passed over unmeasured.
void PageCanvas::fitWrapped(const QRectF& box, int alignment, const QString& text, double advance)
{
    TextLayouts& layouts = typesetter_.layouts();
    const QRectF device = rect(box);
    const int flags = alignment | Qt::TextWrapAnywhere;
    const int wrap = Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;
    double last = 0.7;
    for (double scale = 0.7; scale >= 0.45; scale -= 0.05) {
        last = scale;
        const double lineHeight = typesetter_.style(points_ * scale, bold_).lineHeight;
        const double leastAdvance = std::max(0.0, advance * scale - advanceMargin(text));
        const double leastLines
            = std::max(1.0, std::ceil(leastAdvance / std::max(device.width(), 1.0)));
        if (leastLines * lineHeight / unit_ > box.height())
            continue;
        const LaidOutText& laidOut = layouts.inBox(fontAt(scale), text, wrap, device.width());
        if (laidOut.height() / unit_ <= box.height()) {
            if (painter_)
                layouts.inBox(fontAt(scale), text, flags, device.width())
                    .drawInBox(*painter_, device, flags);
            return;
        }
    }
    if (!painter_)
        return;
    // Too long for the box at any size: as many lines as it holds, cut short with "…". Only the
    // start of the text that can show is laid out, so that a text of any length costs one
    // measurement and a box's worth of layout.
    const double lineHeight = typesetter_.style(points_ * last, bold_).lineHeight;
    const double lines = std::floor(device.height() / lineHeight) + 1.0;
    const double share = lines * device.width() / std::max(advance * last, 1.0);
    const qsizetype shown = std::min<qsizetype>(
        text.size(), static_cast<qsizetype>(share * static_cast<double>(text.size()) * 2.0) + 64);
    layouts.inBox(fontAt(last), text.first(shown), flags, device.width())
        .drawCut(*painter_, device, alignment, fontAt(last), layouts);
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
