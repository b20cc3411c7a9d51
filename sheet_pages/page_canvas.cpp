#include "sheet_pages/page_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
    if (!painter_ || text.isEmpty())
        return;
    const QRectF device = rect(box);
    typesetter_.layouts()
        .inBox(*currentFont_, (flags & Qt::TextWordWrap) != 0 ? keptTogether(text) : text, flags,
            device.width())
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
               .inBox(*currentFont_, keptTogether(text),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, width * unit_)
               .height()
        / unit_;
}

double PageCanvas::columnScale(double width, std::span<const QString> texts) const
{
    std::vector<double> advances;
    advances.reserve(texts.size());
    for (const QString& text : texts)
        advances.push_back(typesetter_.layouts().line(*currentFont_, text).advance());
    for (const double scale : singleLineScales) {
        bool all = true;
        for (std::size_t i = 0; i < advances.size() && all; ++i)
            all = fitsOnOneLine(texts[i], advances[i], scale, width);
        if (all)
            return scale;
    }
    return singleLineScales.back();
}

void PageCanvas::fittedText(const QRectF& box, int alignment, const QString& text, double largest)
{
    if (text.isEmpty())
        return;
    TextLayouts& layouts = typesetter_.layouts();
    // The one measurement: the text's advance as set.
    const double advance = layouts.line(*currentFont_, text).advance();
    for (const double scale : singleLineScales) {
        if (scale > largest)
            continue;
        if (fitsOnOneLine(text, advance, scale, box.width())) {
            if (painter_) {
                const int flags = alignment | Qt::TextSingleLine;
                const QRectF device = rect(box);
                layouts.inBox(fontAt(scale), text, flags, device.width())
                    .drawInBox(*painter_, device, flags);
            }
            return;
        }
    }
    fitWrapped(box, alignment, text, advance, std::min(largest, 0.7));
}

// Whether the text, whose advance as set is `advance` device units, fits on one line `width`
// points wide at `scale` times the current size. At a smaller size it is that much smaller, give
// or take each glyph's rounding, which only a size too close to call is measured for.
bool PageCanvas::fitsOnOneLine(
    const QString& text, double advance, double scale, double width) const
{
    if (scale == 1.0)
        return advance / unit_ <= width;
    const double estimate = advance * scale;
    const double margin = advanceMargin(text);
    if ((estimate + margin) / unit_ <= width)
        return true;
    if ((estimate - margin) / unit_ > width)
        return false;
    return typesetter_.layouts().line(fontAt(scale), text).advance() / unit_ <= width;
}

// Wrapped where the line-breaking rules allow, kept together as textIn keeps it, between any two
// characters only where a word is wider than the box, at sizes from `largest` (70 % at most) down,
// the first that fits the box's height; a size whose lines could not fit however they broke is
// passed over unmeasured.
void PageCanvas::fitWrapped(
    const QRectF& box, int alignment, const QString& text, double advance, double largest)
{
    TextLayouts& layouts = typesetter_.layouts();
    const QRectF device = rect(box);
    const QString kept = keptTogether(text);
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    // The text and the flags it is wrapped with at a scale: at the line-breaking rules' breaks,
    // unless a word is wider than the box.
    struct Wrapped {
        const LaidOutText* laidOut;
        bool anywhere;
    };
    auto wrappedAt = [&](double scale, const QString& words, const QString& characters) {
        const LaidOutText* laidOut
            = &layouts.inBox(fontAt(scale), words, topLeft | Qt::TextWordWrap, device.width());
        if (laidOut->width() <= device.width() + 0.5)
            return Wrapped { laidOut, false };
        return Wrapped { &layouts.inBox(fontAt(scale), characters, topLeft | Qt::TextWrapAnywhere,
                             device.width()),
            true };
    };
    auto draw = [&](double scale, const QString& words, const QString& characters, bool anywhere) {
        const int flags = alignment | (anywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap);
        layouts.inBox(fontAt(scale), anywhere ? characters : words, flags, device.width())
            .drawInBox(*painter_, device, flags);
    };
    double last = largest;
    for (double scale = largest; scale >= 0.45; scale -= 0.05) {
        last = scale;
        const double lineHeight = typesetter_.style(points_ * scale, bold_).lineHeight;
        const double leastAdvance = std::max(0.0, advance * scale - advanceMargin(text));
        const double leastLines
            = std::max(1.0, std::ceil(leastAdvance / std::max(device.width(), 1.0)));
        if (leastLines * lineHeight / unit_ > box.height())
            continue;
        const Wrapped wrapped = wrappedAt(scale, kept, text);
        if (wrapped.laidOut->height() / unit_ <= box.height()) {
            if (painter_)
                draw(scale, kept, text, wrapped.anywhere);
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
    const QString words = keptTogether(text.first(shown));
    const QString characters = text.first(shown);
    const Wrapped wrapped = wrappedAt(last, words, characters);
    const int flags = alignment | (wrapped.anywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap);
    layouts.inBox(fontAt(last), wrapped.anywhere ? characters : words, flags, device.width())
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
