#include "schedule_window/task_progress.h"

#include <QProgressDialog>
#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int shownAfter = 1000; // ms: a shorter task shows no dialog
constexpr int redrawnEvery = 200;

} // namespace

QString rateText(double perSecond)
{
    return perSecond < 10 ? QString::number(perSecond, 'g', 2)
                          : QString::number(std::llround(perSecond));
}

QString timeLeftText(double seconds)
{
    const long long whole = std::llround(std::ceil(seconds));
    if (whole < 60)
        return QString::number(whole) + u" 秒"_s;
    if (whole < 3600)
        return u"%1 分 %2 秒"_s.arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
    return u"%1 小时 %2 分"_s.arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QChar(u'0'));
}

TaskProgress::TaskProgress(
    QWidget* window, const QString& what, std::function<ProgressFigures()> figures)
    : QObject(window)
    , figures_(std::move(figures))
    , dialog_(new QProgressDialog(window))
    , timer_(new QTimer(this))
{
    clock_.start();
    dialog_->setObjectName(u"scheduleProgress"_s);
    dialog_->setWindowTitle(what);
    dialog_->setLabelText(what);
    dialog_->setCancelButtonText(u"取消"_s);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(shownAfter);
    dialog_->setRange(0, 0);
    dialog_->setValue(0);
    connect(dialog_, &QProgressDialog::canceled, this, &TaskProgress::cancelled);
    connect(timer_, &QTimer::timeout, this, &TaskProgress::update);
    timer_->start(redrawnEvery);
}

TaskProgress::~TaskProgress()
{
    // At once: a dialog left for later would still show itself once its second is up.
    delete dialog_;
}

QString TaskProgress::text() const
{
    return textOf(figures_());
}

QString TaskProgress::textOf(const ProgressFigures& figures) const
{
    QString text = (figures.step.isEmpty() ? QString() : figures.step + u"："_s)
        + u"已完成 %1/%2 %3"_s.arg(figures.done).arg(figures.total).arg(figures.unit);
    const double seconds = double(clock_.elapsed()) / 1000.0;
    if (figures.done > 0 && seconds > 0) {
        const double rate = double(figures.done) / seconds;
        text += u"，每秒 "_s + rateText(rate) + u' ' + figures.unit;
        if (figures.total > figures.done)
            text += u"，还需约 "_s + timeLeftText(double(figures.total - figures.done) / rate);
    }
    return text;
}

void TaskProgress::update()
{
    if (!dialog_)
        return;
    const ProgressFigures figures = figures_();
    // Each step has a rate of its own.
    if (figures.step != step_) {
        step_ = figures.step;
        clock_.restart();
    }
    // A range of ints: a schedule of more rows than an int holds is shown in proportion.
    const int maximum = int(std::min<qsizetype>(figures.total, 1'000'000));
    dialog_->setMaximum(std::max(1, maximum));
    dialog_->setValue(
        figures.total > 0 ? int(double(figures.done) / double(figures.total) * maximum) : 0);
    // Read once: a modal dialog's setValue handles events, in which the task may end and the
    // window go.
    if (!dialog_)
        return;
    dialog_->setLabelText(dialog_->windowTitle() + u'\n' + textOf(figures));
}
