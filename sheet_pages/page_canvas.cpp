#include "sheet_pages/page_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>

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

namespace {
constexpr std::array<double, 4> singleLineScales { 1.0, 0.9, 0.8, 0.7 };

// Where a wrapped line must not break, a no-break space takes the place of the space the Unicode
// line-breaking rules would break at: between a number and its unit ("31.34 kg/mm") and between a
// symbol and its "=". After the slash inside a unit a zero-width no-break space joins it to what
// follows (U+FEFF: the sheet's face has it, where it lacks the word joiner U+2060, whose glyph
// would come from another face). A break before a closing mark (，。；：）、) the rules forbid
// already, once text wraps at their breaks rather than between any two characters.
constexpr QChar zeroWidthNoBreakSpace(0xFEFF);

QString keptTogether(const QString& text)
{
    // Letters of a unit or a symbol, not Chinese characters.
    const auto latin = [](QChar c) { return c.isLetter() && c.unicode() < 0x2E80; };
    QString kept;
    kept.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        const bool numberThenUnit
            = c == u' ' && before.isDigit() && (latin(after) || after == u'%' || after == u'°');
        const bool symbolThenEquals = c == u' ' && after == u'=' && !before.isSpace();
        const bool slashInUnit = c == u'/' && latin(before) && latin(after);
        kept.append(numberThenUnit || symbolThenEquals ? QChar(QChar::Nbsp) : c);
        if (slashInUnit)
            kept.append(zeroWidthNoBreakSpace);
    }
    return kept;
}
} // namespace

void PageCanvas::textIn(const QRectF& box, int flags, const QString& text)
{
    if (painter_)
        painter_->drawText(
            rect(box), flags, (flags & Qt::TextWordWrap) != 0 ? keptTogether(text) : text);
}

double PageCanvas::width(const QString& text) const
{
    return QFontMetricsF(currentFont_, metrics_).horizontalAdvance(text) / unit_;
}

double PageCanvas::wrappedHeight(double width, const QString& text) const
{
    const QRectF bounds
        = QFontMetricsF(currentFont_, metrics_)
              .boundingRect(QRectF(0, 0, width * unit_, 1e6),
                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, keptTogether(text));
    return bounds.height() / unit_;
}

double PageCanvas::columnScale(double width, std::span<const QString> texts) const
{
    for (const double scale : singleLineScales) {
        const QFontMetricsF metrics(font_.font(points_ * scale, bold_), metrics_);
        if (std::ranges::all_of(texts, [&](const QString& text) {
                return metrics.horizontalAdvance(text) / unit_ <= width;
            }))
            return scale;
    }
    return singleLineScales.back();
}

void PageCanvas::fittedText(const QRectF& box, int alignment, const QString& text, double largest)
{
    const QFont set = currentFont_;
    auto drawIn = [&](const QFont& font, int flags) {
        if (painter_) {
            painter_->setFont(font);
            painter_->drawText(rect(box), alignment | flags, text);
            painter_->setFont(set);
        }
    };
    for (const double scale : singleLineScales) {
        if (scale > largest)
            continue;
        const QFont font = font_.font(points_ * scale, bold_);
        if (QFontMetricsF(font, metrics_).horizontalAdvance(text) / unit_ <= box.width()) {
            drawIn(font, Qt::TextSingleLine);
            return;
        }
    }
    // Wrapped where the line-breaking rules allow, kept together as textIn keeps it; between any
    // two characters only where a word is wider than the box.
    const QString kept = keptTogether(text);
    const QRectF area(0, 0, box.width() * unit_, 1e6);
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    QFont font = font_.font(points_ * std::min(largest, 0.7), bold_);
    bool anywhere = false;
    for (double scale = std::min(largest, 0.7); scale >= 0.45; scale -= 0.05) {
        font = font_.font(points_ * scale, bold_);
        const QFontMetricsF metrics(font, metrics_);
        QRectF bounds = metrics.boundingRect(area, topLeft | Qt::TextWordWrap, kept);
        anywhere = bounds.width() > area.width() + 0.5;
        if (anywhere)
            bounds = metrics.boundingRect(area, topLeft | Qt::TextWrapAnywhere, text);
        if (bounds.height() / unit_ <= box.height())
            break;
    }
    if (painter_) {
        painter_->setFont(font);
        painter_->drawText(rect(box),
            alignment | (anywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap),
            anywhere ? text : kept);
        painter_->setFont(set);
    }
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
