#include "sheet_pages/text_layouts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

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

// What a character stands as where the sheet's face lacks it.
constexpr char16_t missingCharacter = u'□';

} // namespace

LaidOutText::LaidOutText(
    const QString& text, const QFont& font, const QPaintDevice& device, int flags, double wrapWidth)
    : layout_(flags == onBaseline ? text : boxText(text, flags), font, &device)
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
        height_ = metrics.height();
        return;
    }
    // As QPainter lays a text out in a box: each line on a whole device unit, below the one
    // before and its leading.
    const double lineWidth = wraps ? std::max(0.0, wrapWidth) : double(0x01000000);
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
    height_ = height;
    width_ = width;
    advance_ = layout_.lineCount() > 0 ? layout_.lineAt(0).horizontalAdvance() : 0.0;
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
    drawLine(painter, 0, QPointF(baselineStart.x(), baselineStart.y() - line.ascent()));
}

void LaidOutText::drawInBox(QPainter& painter, const QRectF& box, int flags) const
{
    const QRectF& r = box;
    if (empty_)
        return;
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
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < extent.lines; ++i) {
        const double advance = layout_.lineAt(i).horizontalAdvance();
        double lineOffset = 0.0;
        if (flags & Qt::AlignRight)
            lineOffset = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            lineOffset = (r.width() - advance) / 2;
        drawLine(painter, i, QPointF(r.x() + lineOffset, r.y() + yoff));
    }
    if (clip)
        painter.restore();
}

void LaidOutText::drawCut(QPainter& painter, const QRectF& box, int flags, const TextFont& font,
    TextLayouts& layouts) const
{
    const QRectF& r = box;
    if (empty_)
        return;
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
    painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout_.lineAt(i);
        if (i + 1 < lines || lines == layout_.lineCount()) {
            drawLine(painter, i, QPointF(r.x(), r.y() + yoff));
            continue;
        }
        // The last line that fits says that more follows: as much of its text as leaves room for
        // "…", found by halving.
        const QStringView rest = QStringView(layout_.text())
                                     .sliced(line.textStart(),
                                         std::min<qsizetype>(line.textLength() + 1,
                                             layout_.text().size() - line.textStart()));
        qsizetype fits = 0;
        for (qsizetype low = 0, high = rest.size(); low <= high;) {
            const qsizetype middle = (low + high) / 2;
            if (layouts.line(font, rest.first(middle).toString() + u'…').advance() <= r.width()) {
                fits = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        // A surrogate pair or a mark is not cut from its character.
        while (
            fits > 0 && fits < rest.size() && (rest[fits].isLowSurrogate() || rest[fits].isMark()))
            --fits;
        const QString cut = rest.first(fits).toString() + u'…';
        layouts.line(font, cut).drawOnBaseline(
            painter, QPointF(r.x(), r.y() + yoff + lineTops_[std::size_t(i)] + line.ascent()));
    }
    painter.restore();
}

struct TextLayouts::Coverage {
    // The sheet's face in each weight, as a raw font: which characters it has.
    QHash<QString, QRawFont> faces;
    // Of the characters it lacks, whether another face has each; the faces read so far, and the
    // families not read yet.
    QHash<char32_t, bool> elsewhere;
    std::vector<QRawFont> others;
    QStringList families;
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

// The text as it is drawn: as given, Qt finding each character the sheet's face lacks in another
// face it knows, as it always has; but a character that no face has is given as "□". Qt would look
// for such a character in every face it knows, at every size anew, at a cost of seconds for a text
// in many scripts; whether a face has it is found once a thread.
QString TextLayouts::inTheFace(const QFont& font, const QString& text)
{
    // Latin letters, which the face has, need no look-up.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0250; }))
        return text;
    const QString key = font.family() + (font.bold() ? u"/bold"_s : u""_s);
    auto face = coverage_->faces.find(key);
    if (face == coverage_->faces.end()) {
        QFont alone = font;
        alone.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        face = coverage_->faces.insert(key, QRawFont::fromFont(alone));
    }
    QString drawn;
    bool changed = false;
    for (const char32_t c : text.toUcs4()) {
        const bool shown = needsNoGlyph(c) || face->supportsCharacter(c) || drawnInSomeFace(c);
        if (shown)
            drawn += QString::fromUcs4(&c, 1);
        else
            drawn += missingCharacter;
        changed = changed || !shown;
    }
    return changed ? drawn : text;
}

// Whether a face on the system has the character: the faces read one after the other as far as
// the first that has it, and each kept for the next character.
bool TextLayouts::drawnInSomeFace(char32_t c)
{
    Coverage& coverage = *coverage_;
    if (const auto found = coverage.elsewhere.constFind(c); found != coverage.elsewhere.cend())
        return *found;
    if (coverage.families.isEmpty() && coverage.others.empty())
        coverage.families = QFontDatabase::families();
    bool drawn = std::any_of(coverage.others.cbegin(), coverage.others.cend(),
        [c](const QRawFont& face) { return face.supportsCharacter(c); });
    while (!drawn && !coverage.families.isEmpty()) {
        QFont font(coverage.families.takeFirst());
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont face = QRawFont::fromFont(font);
        if (!face.isValid())
            continue;
        coverage.others.push_back(face);
        drawn = face.supportsCharacter(c);
    }
    coverage.elsewhere.insert(c, drawn);
    return drawn;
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
    const Key key { text, font.id, flags, wrapWidth };
    if (const auto found = newer_.constFind(key); found != newer_.cend())
        return **found;
    if (const auto found = older_.find(key); found != older_.end()) {
        std::shared_ptr<LaidOutText> kept = std::move(*found);
        older_.erase(found);
        return **newer_.insert(key, kept);
    }
    if (newer_.size() >= kept_) {
        older_ = std::move(newer_);
        newer_.clear();
    }
    std::shared_ptr<LaidOutText> made = std::make_shared<LaidOutText>(
        inTheFace(font.font, text), font.font, device_, flags, wrapWidth);
    ++made_;
    return **newer_.insert(key, made);
}
