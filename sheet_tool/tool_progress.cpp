#include "sheet_tool/tool_progress.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Nothing is shown before the run is this old; a run that ends sooner needs no progress.
constexpr qint64 quietMs = 1000;
// How often a line is redrawn in place, and how often a plain line is added.
constexpr qint64 inPlaceEveryMs = 250;
constexpr qint64 linesEveryMs = 1000;

// How many columns of a terminal a text takes: two for each wide (CJK) character.
qsizetype displayWidth(QStringView text)
{
    qsizetype width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// Two significant digits below ten a second, whole numbers above.
QString rateText(double perSecond)
{
    return perSecond < 10 ? QString::number(perSecond, 'g', 2)
                          : QString::number(std::llround(perSecond));
}

// A time as a reader takes it in at a glance: tenths of a second only while they matter.
QString durationText(double seconds, bool roundUp)
{
    if (seconds < 10 && !roundUp)
        return QString::number(seconds, 'f', 1) + u" 秒"_s;
    const qint64 whole = roundUp ? qint64(std::ceil(seconds)) : std::llround(seconds);
    if (whole < 60)
        return QString::number(whole) + u" 秒"_s;
    if (whole < 3600)
        return u"%1 分 %2 秒"_s.arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
    return u"%1 小时 %2 分"_s.arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar(u'0'));
}

} // namespace

ToolProgress::Style ToolProgress::styleFor(bool asked)
{
#ifdef Q_OS_WIN
    const bool terminal = _isatty(_fileno(stderr));
#else
    const bool terminal = isatty(STDERR_FILENO);
#endif
    if (terminal)
        return Style::InPlace;
    return asked ? Style::Lines : Style::None;
}

ToolProgress::ToolProgress(Style style, Clock clock, Sink sink)
    : style_(style)
    , clock_(std::move(clock))
    , sink_(std::move(sink))
{
    if (!this->clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        this->clock_ = [timer] { return timer->elapsed(); };
    }
    if (!this->sink_) {
        this->sink_ = [](const QString& text) {
            std::fputs(text.toUtf8().constData(), stderr);
            std::fflush(stderr);
        };
    }
    runStart_ = this->clock_();
}

void ToolProgress::beginPass(const QString& outputName, qsizetype rowCount, Unit rowUnit)
{
    name_ = outputName;
    rows_ = rowCount;
    done_ = 0;
    unit_ = rowUnit;
    passStart_ = clock_();
    lastShown_ = -1;
    shownWidth_ = 0;
}

void ToolProgress::rowDone()
{
    ++done_;
    if (style_ == Style::None || done_ >= rows_)
        return; // the last row's figures are the final ones, shown when the pass ends
    const qint64 now = clock_();
    if (now - runStart_ < quietMs)
        return;
    const qint64 every = style_ == Style::InPlace ? inPlaceEveryMs : linesEveryMs;
    if (lastShown_ >= 0 && now - lastShown_ < every)
        return;
    lastShown_ = now;
    show(figures(false), false);
}

void ToolProgress::endPass()
{
    if (style_ == Style::None)
        return;
    // In place, a pass that has shown nothing and ends within the quiet second stays silent; a
    // log is told every output's end.
    if (style_ == Style::InPlace && lastShown_ < 0 && clock_() - runStart_ < quietMs)
        return;
    show(figures(true), true);
    lastShown_ = -1;
    shownWidth_ = 0;
}

void ToolProgress::interrupt()
{
    if (style_ == Style::InPlace && lastShown_ >= 0)
        sink_(u"\n"_s);
    lastShown_ = -1;
    shownWidth_ = 0;
}

QString ToolProgress::figures(bool final) const
{
    QString text = u"%1: %2/%3 行"_s.arg(name_).arg(done_).arg(rows_);
    const double seconds = double(clock_() - passStart_) / 1000;
    if (done_ > 0 && seconds > 0) {
        const double rate = double(done_) / seconds;
        text += u"，每秒 "_s + rateText(rate) + (unit_ == Unit::Pages ? u" 页"_s : u" 行"_s);
        if (!final)
            text += u"，还需约 "_s + durationText(double(rows_ - done_) / rate, true);
    }
    if (final)
        text += u"，用时 "_s + durationText(seconds, false);
    return text;
}

void ToolProgress::show(const QString& text, bool final)
{
    if (style_ == Style::Lines) {
        sink_(text + u'\n');
        return;
    }
    // Over the line before it: a shorter line is padded, so that nothing of the longer one stays.
    const qsizetype width = displayWidth(text);
    const QString padding(qMax<qsizetype>(0, shownWidth_ - width), u' ');
    sink_(u'\r' + text + padding + (final ? u"\n"_s : QString()));
    shownWidth_ = width;
}
