#include "sheet_pages/text_layouts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// What drawText does to a text in a box before laying it out: a carriage return, and on a single
// line a line feed, become spaces; other line feeds break the line; tabs, which the sheet never
// expands, become spaces.
QString boxText(const QString& text, int flags)
{
    const bool singleLine = flags & Qt::TextSingleLine;
    QString shown = text;
    for (QChar& c : shown) {
        if (c == u'\r' || (singleLine && c == u'\n') || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return shown;
}

// The layout of a text on one line drawn from a point, or in a box: the same line where the box
// changes nothing in it, which is what every text of a sheet is but for what a user typed.
bool laysOutAsOneLine(const QString& text, int flags)
{
    if (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere))
        return false;
    if (!text.isEmpty() && text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// The characters whose lack in a font sends Qt to no other face.
bool needsNoGlyph(char32_t c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r'
        || QChar::category(c) == QChar::Other_Control;
}

// The size that text missing from the sheet's face is laid out at, whatever size it is drawn at.
constexpr double fallbackPoints = 10.0;

} // namespace

LaidOutText::LaidOutText(const QString& text, const QFont& font, const QPaintDevice& device,
    int flags, double wrapWidth, double scale)
    : layout_(flags == onBaseline ? text : boxText(text, flags), font, &device)
    , scale_(scale)
    , empty_(text.isEmpty())
{
    const bool wraps = flags != onBaseline && (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    if (flags == onBaseline) {
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    } else if (flags & Qt::TextWrapAnywhere) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    }
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    const QFontMetricsF metrics(font, &device);
    if (empty_) {
        height_ = metrics.height() * scale_;
        return;
    }
    // As QPainter lays a text out in a box: each line on a whole device unit, below the one
    // before and its leading.
    const double lineWidth = wraps ? std::max(0.0, wrapWidth / scale_) : double(0x01000000);
    const double leading = metrics.leading();
    double height = -leading;
    double width = 0.0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0.0, height));
        lineTops_.push_back(height);
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    layout_.endLayout();
    height_ = height * scale_;
    width_ = width * scale_;
    advance_ = layout_.lineCount() > 0 ? layout_.lineAt(0).horizontalAdvance() * scale_ : 0.0;
}

int LaidOutText::lineCount() const
{
    return layout_.lineCount();
}

LaidOutText::Extent LaidOutText::extentWithin(double boxHeight) const
{
    Extent extent { 0, 0.0, 0.0 };
    for (int i = 0; i < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        extent.height = lineTops_[std::size_t(i)] + line.ascent() + line.descent();
        extent.width = std::max(extent.width, line.naturalTextWidth());
        extent.lines = i + 1;
        if (extent.height >= boxHeight)
            break;
    }
    return extent;
}

void LaidOutText::drawLine(QPainter& painter, int index, QPointF at) const
{
    layout_.lineAt(index).draw(&painter, at);
}

void LaidOutText::drawOnBaseline(QPainter& painter, QPointF baselineStart) const
{
    if (empty_ || layout_.lineCount() == 0)
        return;
    const QTextLine line = layout_.lineAt(0);
    if (scale_ == 1.0) {
        drawLine(painter, 0, QPointF(baselineStart.x(), baselineStart.y() - line.ascent()));
        return;
    }
    painter.save();
    painter.translate(baselineStart);
    painter.scale(scale_, scale_);
    drawLine(painter, 0, QPointF(0.0, -line.ascent()));
    painter.restore();
}

void LaidOutText::drawInBox(QPainter& painter, const QRectF& box, int flags) const
{
    if (empty_)
        return;
    // In the layout's own units, which are the device's unless the text is drawn scaled.
    const bool scaled = scale_ != 1.0;
    const QRectF r = scaled ? QRectF(0.0, 0.0, box.width() / scale_, box.height() / scale_) : box;
    const bool dontClip = flags & Qt::TextDontClip;
    const Extent extent = extentWithin(dontClip ? qInf() : r.height());
    double yoff = 0.0;
    double xoff = 0.0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - extent.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - extent.height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - extent.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - extent.width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, extent.width, extent.height);
    const bool clip = !dontClip && !r.contains(bounds);
    if (clip || scaled)
        painter.save();
    if (scaled) {
        painter.translate(box.topLeft());
        painter.scale(scale_, scale_);
    }
    if (clip)
        painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < extent.lines; ++i) {
        const double advance = layout_.lineAt(i).horizontalAdvance();
        double lineOffset = 0.0;
        if (flags & Qt::AlignRight)
            lineOffset = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            lineOffset = (r.width() - advance) / 2;
        drawLine(painter, i, QPointF(r.x() + lineOffset, r.y() + yoff));
    }
    if (clip || scaled)
        painter.restore();
}

void LaidOutText::drawCut(QPainter& painter, const QRectF& box, int flags, const QFont& font) const
{
    if (empty_)
        return;
    const bool scaled = scale_ != 1.0;
    const QRectF r = scaled ? QRectF(0.0, 0.0, box.width() / scale_, box.height() / scale_) : box;
    // The lines that fit whole, and at least one.
    int lines = 0;
    double height = 0.0;
    for (int i = 0; i < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        const double bottom = lineTops_[std::size_t(i)] + line.ascent() + line.descent();
        if (i > 0 && bottom > r.height())
            break;
        lines = i + 1;
        height = bottom;
    }
    double yoff = 0.0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    painter.save();
    if (scaled) {
        painter.translate(box.topLeft());
        painter.scale(scale_, scale_);
    }
    painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout_.lineAt(i);
        const bool last = i + 1 == lines && lines < layout_.lineCount();
        if (!last) {
            drawLine(painter, i, QPointF(r.x(), r.y() + yoff));
            continue;
        }
        // The last line that fits says that more follows: its text with as much of the next as
        // leaves room for "…".
        const QString& all = layout_.text();
        const QString rest = all.mid(line.textStart(), line.textLength() + 1);
        QFont shown = font;
        if (scaled)
            shown = layout_.font();
        const QFontMetricsF metrics(shown, painter.device());
        const QString cut = metrics.elidedText(rest + u'…', Qt::ElideRight, r.width());
        painter.setFont(shown);
        painter.drawText(
            QPointF(r.x(), r.y() + yoff + lineTops_[std::size_t(i)] + line.ascent()), cut);
    }
    painter.restore();
}

struct TextLayouts::Coverage {
    // The sheet's face, regular and bold, as a raw font: which characters it has.
    QHash<QString, QRawFont> faces;
};

TextLayouts::TextLayouts(const QPaintDevice& device, qsizetype kept)
    : device_(device)
    , kept_(kept)
    , coverage_(std::make_unique<Coverage>())
{
}

TextLayouts::~TextLayouts() = default;

bool TextLayouts::Key::operator==(const Key& other) const
{
    return wrap == other.wrap && width == other.width && text == other.text && font == other.font;
}

size_t qHash(const TextLayouts::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.wrap, key.width);
}

// Whether the font's own face lacks a character of the text, which Qt would then look for in
// other faces, at each size anew.
bool TextLayouts::lacksGlyphs(const QFont& font, const QString& text)
{
    // Latin letters, which the face has, need no look-up.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0250; }))
        return false;
    auto face = coverage_->faces.find(font.family());
    if (face == coverage_->faces.end()) {
        QFont alone = font;
        alone.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        face = coverage_->faces.insert(font.family(), QRawFont::fromFont(alone));
    }
    for (const char32_t c : text.toUcs4())
        if (!needsNoGlyph(c) && !face->supportsCharacter(c))
            return true;
    return false;
}

const LaidOutText& TextLayouts::line(const TextFont& font, const QString& text)
{
    return find(font, text, onBaseline, 0.0);
}

const LaidOutText& TextLayouts::inBox(
    const TextFont& font, const QString& text, int flags, double wrapWidth)
{
    const int wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    // A text in a box that lays out as it would on one line shares that layout.
    if (laysOutAsOneLine(text, flags))
        return find(font, text, onBaseline, 0.0);
    return find(font, text, wrap | (flags & Qt::TextSingleLine), wrap ? wrapWidth : 0.0);
}

const LaidOutText& TextLayouts::find(
    const TextFont& font, const QString& text, int flags, double wrapWidth)
{
    Key key { text, font.id, flags, wrapWidth };
    if (const auto found = newer_.constFind(key); found != newer_.cend())
        return **found;
    if (const auto found = older_.find(key); found != older_.end()) {
        std::shared_ptr<LaidOutText> kept = std::move(*found);
        older_.erase(found);
        return **newer_.insert(std::move(key), std::move(kept));
    }
    if (newer_.size() >= kept_) {
        older_ = std::move(newer_);
        newer_.clear();
    }
    std::shared_ptr<LaidOutText> made;
    if (lacksGlyphs(font.font, text)) {
        QFont fallback = font.font;
        fallback.setPointSizeF(fallbackPoints);
        made = std::make_shared<LaidOutText>(
            text, fallback, device_, flags, wrapWidth, font.font.pointSizeF() / fallbackPoints);
    } else {
        made = std::make_shared<LaidOutText>(text, font.font, device_, flags, wrapWidth, 1.0);
    }
    ++made_;
    return **newer_.insert(std::move(key), std::move(made));
}
