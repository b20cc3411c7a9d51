#pragma once

// Texts laid out once and kept for reuse. The head, the captions, the section titles and the
// column heads come back on every sheet, and a page measures a text before it draws it: each
// distinct text is shaped once per face and size, and measuring it and drawing it again cost a
// look-up. A layout is drawn exactly as QPainter::drawText would draw the same text with the same
// flags, glyph for glyph, so that a page is the same whichever way it is drawn.
//
// Font engines and their layouts belong to the thread that made them: a thread that draws keeps
// layouts of its own, and draws them on its own painters only.
//
// A character that the sheet's face lacks is drawn, as Qt always draws it, from another face of the
// system that has it; one that no face has is laid out as the sheet's "□", since Qt would look for
// it in every face it knows, at every size anew, which for a text in many scripts takes seconds.
// Whether a face has a character is found once a thread.

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

// A font as texts are laid out in it, with a number that stands for it in their look-ups: one for
// each font its owner makes, so that two numbers are two fonts.
struct TextFont {
    QFont font;
    int id;
};

class TextLayouts;

// A text laid out in one font: on one line, or wrapped to a width, as QPainter lays it out in a
// box.
class LaidOutText {
public:
    // The flags that lay a text out as drawText(QPointF) does: on one line from a point.
    static constexpr int onBaseline = -1;

    // The text laid out in the font, as drawText does with `flags` in a box `wrapWidth` device
    // units wide (or onBaseline).
    LaidOutText(const QString& text, const QFont& font, const QPaintDevice& device, int flags,
        double wrapWidth);

    // Where a line of text starts on its baseline, in device units, as drawText(QPointF) draws it.
    void drawOnBaseline(QPainter& painter, QPointF baselineStart) const;
    // In a box, in device units, as drawText(QRectF, flags) draws it: aligned, clipped to the box
    // where it does not fit, and only the lines that reach into the box.
    void drawInBox(QPainter& painter, const QRectF& box, int flags) const;
    // The first lines that fit into the box, the last of them ending in "…" if more follow,
    // aligned as flags say; that last line laid out in the font by layouts.
    void drawCut(QPainter& painter, const QRectF& box, int flags, const TextFont& font,
        TextLayouts& layouts) const;

    // The advance of the first line, as QFontMetricsF::horizontalAdvance gives it for one line.
    double advance() const { return advance_; }
    // The height of all its lines and their widest, as QFontMetricsF::boundingRect gives them.
    double height() const { return height_; }
    double width() const { return width_; }
    int lineCount() const;

private:
    // The lines that drawing into a box of this height lays out: up to the first whose bottom
    // reaches the box's.
    struct Extent {
        int lines;
        double height;
        double width;
    };
    Extent extentWithin(double boxHeight) const;
    void drawLine(QPainter& painter, int index, QPointF at) const;

    QTextLayout layout_;
    double advance_ = 0.0;
    double height_ = 0.0;
    double width_ = 0.0;
    std::vector<double> lineTops_; // each line's top as laid out
    bool empty_;
};

// The layouts one drawing thread keeps, made for one device's metrics. At most about twice
// `kept` distinct texts are held: the older half goes when the newer half is full, so that the
// texts of every sheet stay and the figures of each pass by.
class TextLayouts {
public:
    explicit TextLayouts(const QPaintDevice& device, qsizetype kept = 500);
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    // The text in the font on one line, as drawText(QPointF) and horizontalAdvance lay it out.
    const LaidOutText& line(const TextFont& font, const QString& text);
    // The text in the font as drawText(QRectF, flags) and boundingRect lay it out in a box: on
    // one line unless Qt::TextWordWrap or Qt::TextWrapAnywhere ask for lines `wrapWidth` device
    // units wide.
    const LaidOutText& inBox(
        const TextFont& font, const QString& text, int flags, double wrapWidth);

    const QPaintDevice& device() const { return device_; }

    // How many layouts were made, for the benchmarks and tests that count them.
    qsizetype made() const { return made_; }

private:
    struct Key {
        QString text;
        int font;
        int wrap; // 0, Qt::TextWordWrap or Qt::TextWrapAnywhere
        double width;
        bool operator==(const Key& other) const;
    };
    friend size_t qHash(const Key& key, size_t seed);

    static constexpr int onBaseline = LaidOutText::onBaseline;
    const LaidOutText& find(const TextFont& font, const QString& text, int flags, double wrapWidth);
    QString inTheFace(const QFont& font, const QString& text);
    bool drawnInSomeFace(char32_t c);

    const QPaintDevice& device_;
    qsizetype kept_;
    QHash<Key, std::shared_ptr<LaidOutText>> newer_;
    QHash<Key, std::shared_ptr<LaidOutText>> older_;
    qsizetype made_ = 0;
    struct Coverage;
    std::unique_ptr<Coverage> coverage_;
};
