#pragma once

// The progress of a long task of the schedule window, in a dialog that shows itself once the task
// has taken a second: how many rows (or pages) are done, how many a second and the time left, and
// 取消. The figures are read from the task as the dialog is redrawn, a few times a second.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QProgressDialog;
class QTimer;
class QWidget;

class TaskProgress : public QObject {
    Q_OBJECT

public:
    // `figures` gives what is done and what there is in all; `unit` is what they count (行, 页).
    TaskProgress(QWidget* window, const QString& what, const QString& unit,
        std::function<std::pair<qsizetype, qsizetype>()> figures);
    ~TaskProgress() override;

    // The line the dialog shows now: "已完成 312/1000 行，每秒 215 行，还需约 4 秒".
    QString text() const;
    QProgressDialog* dialog() const { return dialog_; }

signals:
    void cancelled();

private:
    void update();

    QString unit_;
    std::function<std::pair<qsizetype, qsizetype>()> figures_;
    QElapsedTimer clock_;
    QProgressDialog* dialog_;
    QTimer* timer_;
};

// A rate as a progress line gives it: "215", or "3.5" below ten.
QString rateText(double perSecond);
// A time left, rounded up: "4 秒", "2 分 05 秒".
QString timeLeftText(double seconds);
