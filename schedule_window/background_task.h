#pragma once

// Work the window hands to threads of its own: a function over the items 0 … count − 1, each on
// whichever thread takes it next, while the window keeps answering; how many are done and a
// cancel that stops the items not begun; and, on the window's thread, word that all have ended.
// Qt for Windows is built here without Qt Concurrent, so these are QThreads of their own: Qt's
// own threads, whose per-thread state (a regular expression's stack) Qt puts away as they end,
// which it does not do safely for a thread it did not make on Windows.

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // `work(item)` runs once for each item; the task starts at once, on `threads` threads (at
    // most one an item).
    BackgroundTask(qsizetype count, std::function<void(qsizetype)> work, int threads,
        QObject* parent = nullptr);
    // Cancels what is not begun and waits for what is.
    ~BackgroundTask() override;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    qsizetype count() const { return count_; }
    qsizetype done() const { return done_.load(); }
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    // The flag a long item may look at, to stop within itself.
    const std::atomic<bool>& cancelFlag() const { return cancelled_; }
    bool isFinished() const { return finished_; }

    // Threads as the machine has, one left to the window.
    static int machineThreads();

signals:
    // Every thread has ended, whether every item was done or the task was cancelled.
    void finished();

private:
    void run();
    void threadEnded();

    qsizetype count_;
    std::function<void(qsizetype)> work_;
    std::atomic<qsizetype> next_ { 0 };
    std::atomic<qsizetype> done_ { 0 };
    std::atomic<bool> cancelled_ { false };
    std::atomic<int> running_ { 0 };
    bool finished_ = false;
    std::vector<std::unique_ptr<QThread>> threads_;
};
