#pragma once

// A painter on a paged device, addressed in points from the paper's top-left corner, with the
// sheet's face at a few sizes. Every page of the sheet is drawn through it.

#include "sheet/verdict_colours.h"
#include "sheet_pages/sheet_font.h"
#include "sheet_pages/text_layouts.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <deque>
#include <span>

namespace palette {
inline const QColor ink { 0x1a, 0x1a, 0x1a };
inline const QColor muted { 0x5a, 0x5a, 0x5a };
inline const QColor rule { 0x9a, 0x9a, 0x9a };
inline const QColor faint { 0xdd, 0xdd, 0xdd };
inline const QColor tableHead { 0xee, 0xf1, 0xf5 };
// The verdicts' colours, which the selection dialog shows as well.
inline const QColor holds { QRgb(verdictRgb(Verdict::Holds)) };
inline const QColor fails { QRgb(verdictRgb(Verdict::Fails)) };
inline const QColor cannotCheck { QRgb(verdictRgb(Verdict::CannotCheck)) };
inline const QColor amplifying { 0xfb, 0xe3, 0xe3 };
inline const QColor curve { 0x1f, 0x4e, 0x9c };
inline const QColor operatingPoint { 0xe0, 0x00, 0x60 };
inline const QColor lowestSpeedPoint { 0x00, 0x8a, 0x80 };

// A verdict's colour, and that of a sheet's 结论, as sheet/verdict_colours.h has them.
inline QColor verdictColour(Verdict verdict)
{
    return QColor(QRgb(verdictRgb(verdict)));
}
inline QColor conclusionColour(WorstVerdict worst)
{
    return QColor(QRgb(conclusionRgb(worst)));
}
} // namespace palette

enum class TextSize { Small, Table, Body, Heading, Title };

// What a thread needs to set the sheet's text for one device's metrics: one font for each size and
// weight, and the texts it has laid out. The pages of many sheets are drawn through one, so that a
// text that comes back is laid out once.
class PageTypesetter {
public:
    PageTypesetter(const QPaintDevice& metrics, const SheetFont& face);

    // The face at a size in points, made once for each size and weight.
    const TextFont& font(double points, bool bold);
    TextLayouts& layouts() { return layouts_; }
    const QPaintDevice& metrics() const { return metrics_; }
    double unit() const { return unit_; } // device units per point

private:
    struct Style {
        double points;
        bool bold;
        TextFont font;
        double lineHeight; // ascent and descent, in device units
    };
    const Style& style(double points, bool bold);
    const QPaintDevice& metrics_;
    const SheetFont& face_;
    double unit_;
    std::deque<Style> styles_; // which stay where they are as more are made
    TextLayouts layouts_;

    friend class PageCanvas;
};

// Draws, or only measures: a canvas made on a typesetter alone lays the page out with its
// device's font metrics and draws nothing, so that a section can be measured before it is drawn,
// from the very layouts that then draw it.
class PageCanvas {
public:
    PageCanvas(QPainter& painter, PageTypesetter& typesetter);
    explicit PageCanvas(PageTypesetter& typesetter);

    bool drawing() const { return painter_ != nullptr; }
    // A canvas that measures as this one does and draws nothing.
    PageCanvas measuring() const { return PageCanvas(typesetter_); }
    QPainter& painter() { return *painter_; } // only while drawing
    double unit() const { return unit_; } // device units per point

    QPointF at(double x, double y) const { return { x * unit_, y * unit_ }; }
    QRectF rect(const QRectF& points) const;

    void setText(TextSize size, bool bold = false, const QColor& colour = palette::ink);
    // Draws text with its baseline's left end at (x, y); returns the advance, in points.
    double text(double x, double y, const QString& text);
    void textIn(const QRectF& box, int flags, const QString& text);
    double width(const QString& text) const;
    // The height of a line of the current style, its ascent and descent, in points.
    double lineHeight() const;
    // The height, in points, that text takes when wrapped into a box `width` points wide.
    double wrappedHeight(double width, const QString& text) const;
    // Text in the current style kept inside a box: as set where it fits on one line, else drawn
    // smaller, down to 70 %, else wrapped where the line-breaking rules allow (between any two
    // characters only where a word is wider than the box, never through one) and smaller still
    // until it fits the box's height, else as many of those lines as the box holds, the last of
    // them ending in "…". Starting from `largest` times the current size, so that every cell of a
    // table's column can be drawn at the one size the column needs (see columnScale). Its size is
    // found from one measurement of the text, whatever its length, and the text laid out again
    // only at the size it is drawn at.
    void fittedText(const QRectF& box, int alignment, const QString& text, double largest = 1.0);
    // The size, as a share of the current one, at which each of a column's texts fits on one line
    // `width` points wide: 1, 0.9, 0.8 or 0.7, the smallest where some text fits at none.
    double columnScale(double width, std::span<const QString> texts) const;

    void line(double x1, double y1, double x2, double y2, const QColor& colour, double width = 0.5);
    void fill(const QRectF& box, const QColor& colour);
    void frame(const QRectF& box, const QColor& colour, double width = 0.5);

private:
    const TextFont& fontAt(double scale) const;
    bool fitsOnOneLine(const QString& text, double advance, double scale, double width) const;
    void fitWrapped(
        const QRectF& box, int alignment, const QString& text, double advance, double largest);

    QPainter* painter_;
    PageTypesetter& typesetter_;
    double unit_;
    double points_ = 8.5; // the current text's size and weight
    bool bold_ = false;
    const TextFont* currentFont_;
};
