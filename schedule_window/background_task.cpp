/*
 * Threads draw item numbers from one shared counter until the numbers run out or a cancel is seen.
 * The last one to leave posts the end to the object's own thread, which sets the finished flag and
 * emits the signal.
 */
#include "schedule_window/background_task.h"

#include <algorithm>

BackgroundTask::BackgroundTask(
    qsizetype count, std::function<void(qsizetype)> work, int threads, QObject* parent)
    : QObject(parent)
    , count_(count)
    , work_(std::move(work))
{
    // With 3 items and 8 threads, 3 are started; with no items one still is, so that the end is
    // announced all the same.
    const int started = int(std::clamp<qsizetype>(count, 1, std::max(1, threads)));
    // Set before any thread starts, or a quick one could bring the count to zero early.
    running_.store(started);
    for (int i = 0; i < started; ++i) {
        threads_.emplace_back(QThread::create([this] { run(); }));
        threads_.back()->start();
    }
}

BackgroundTask::~BackgroundTask()
{
    cancel();
    for (const auto& thread : threads_)
        thread->wait();
}

int BackgroundTask::machineThreads()
{
    return std::max(1, QThread::idealThreadCount() - 1);
}

void BackgroundTask::run()
{
    while (!cancelled_.load()) {
        const qsizetype item = next_.fetch_add(1);
        if (item >= count_)
            break;
        work_(item);
        done_.fetch_add(1);
    }
    // fetch_sub gives the count before it, so 1 marks the last thread.
    if (running_.fetch_sub(1) == 1)
        QMetaObject::invokeMethod(this, &BackgroundTask::threadEnded, Qt::QueuedConnection);
}

void BackgroundTask::threadEnded()
{
    finished_ = true;
    emit finished();
}
