#pragma once

#include <QString>
#include <functional>

// How far a run has got, on a line of stderr: the rows of the output being written, done and in
// all, how many pages (or rows) a second, and the time left. The tool's passes call it once a row.
// Nothing shows for a run that ends within its first second.
//   - InPlace, for a terminal: one line per output, redrawn over itself with a carriage return a
//     few times a second and ended with a newline on its final figures.
//   - Lines, for a pipe or a file when asked for: a plain line at most once a second, and the
//     final figures of each output always, so that a log shows that it ended.
class ToolProgress {
public:
    enum class Style { None, InPlace, Lines };
    enum class Unit { Pages, Rows };
    using Clock = std::function<qint64()>; // milliseconds since any fixed point
    using Sink = std::function<void(const QString&)>;

    // InPlace when stderr is a terminal, else Lines when asked for, else None.
    static Style styleFor(bool asked);

    // The run starts now, by the clock; the text goes to stderr unless another sink is given.
    explicit ToolProgress(Style style, Clock clock = {}, Sink sink = {});

    void beginPass(const QString& outputName, qsizetype rowCount, Unit rowUnit);
    void rowDone();
    // The pass got through: its final figures.
    void endPass();
    // The pass stops on a failure that is about to be reported: a line in place is ended as it
    // stands, so that the message starts on a line of its own.
    void interrupt();

private:
    QString figures(bool final) const;
    void show(const QString& text, bool final);

    Style style_;
    Clock clock_;
    Sink sink_;
    qint64 runStart_;
    QString name_;
    qsizetype rows_ = 0;
    qsizetype done_ = 0;
    Unit unit_ = Unit::Rows;
    qint64 passStart_ = 0;
    qint64 lastShown_ = -1; // when this pass last showed a line, or -1
    qsizetype shownWidth_ = 0; // of the line in place
};
