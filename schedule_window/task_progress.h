#pragma once

// The progress of a long task of the schedule window, in a dialog that shows itself once the task
// has taken a second: how many rows (or pages) are done, how many a second and the time left, and
// 取消. The figures are read from the task as the dialog is redrawn, a few times a second.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <functional>
#include <utility>

// How far a task has got: `done` of `total`, counted in `unit` (行, 页), in its `step` where it
// has several.
struct ProgressFigures {
    qsizetype done = 0;
    qsizetype total = 0;
    QString unit;
    QString step;
};

class QTimer;
class QWidget;

class TaskProgress : public QObject {
    Q_OBJECT

public:
    // `figures` gives how far the task has got, whenever asked.
    TaskProgress(QWidget* window, const QString& what, std::function<ProgressFigures()> figures);
    ~TaskProgress() override;

    // The line the dialog shows now: "已完成 312/1000 行，每秒 215 行，还需约 4 秒".
    QString text() const;
    QProgressDialog* dialog() const { return dialog_; }

signals:
    void cancelled();

private:
    void update();
    QString textOf(const ProgressFigures& figures) const;

    std::function<ProgressFigures()> figures_;
    QElapsedTimer clock_; // of the step under way
    QString step_;
    // The window's child: it may go with the window before this does.
    QPointer<QProgressDialog> dialog_;
    QTimer* timer_;
};

// A rate as a progress line gives it: "215", or "3.5" below ten.
QString rateText(double perSecond);
// A time left, rounded up: "4 秒", "2 分 05 秒".
QString timeLeftText(double seconds);
