#pragma once

// Work on the rows of a schedule shared by threads and taken back in the rows' order: each thread
// does a run of rows at a time, and the caller's thread takes each run's results as soon as those
// before it are in, so that what is written comes out as one thread would write it. At most a
// few runs for each thread are done ahead of the one taken next, which bounds what is held. Where
// `take` returns false, no further run is begun and none is taken: doInOrder returns false. The
// threads are QThreads, whose per-thread state Qt puts away on the thread itself as it ends (a
// plain thread's, Qt for Windows puts away once the thread has gone, which crashed the MinGW
// build).

#include <QThread>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The rows one after another on the caller's thread, where threads would gain nothing.
template <typename Result>
bool doInOrderHere(qsizetype count, const std::function<Result(qsizetype)>& work,
    const std::function<bool(Result&)>& take)
{
    for (qsizetype i = 0; i < count; ++i) {
        Result result = work(i);
        if (!take(result))
            return false;
    }
    return true;
}

template <typename Result>
bool doInOrder(qsizetype count, qsizetype perRun, int threads,
    const std::function<Result(qsizetype)>& work, const std::function<bool(Result&)>& take)
{
    if (threads <= 1 || count <= perRun)
        return doInOrderHere(count, work, take);
    const qsizetype runs = (count + perRun - 1) / perRun;
    const qsizetype ahead = 2 * qsizetype(threads);
    std::mutex mutex;
    std::condition_variable changed;
    std::map<qsizetype, std::vector<Result>> done;
    qsizetype next = 0; // the next run a thread takes
    qsizetype taken = 0; // runs the caller has taken
    bool stopping = false; // no further run is begun
    std::vector<bool> stop(std::size_t(threads), false); // a thread's, by its index
    auto run = [&](std::size_t index) {
        for (;;) {
            qsizetype mine;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    return stop[index] || (!stopping && next < runs && next < taken + ahead);
                });
                if (stop[index])
                    return;
                mine = next++;
            }
            std::vector<Result> results;
            const qsizetype end = std::min(count, (mine + 1) * perRun);
            for (qsizetype i = mine * perRun; i < end; ++i)
                results.push_back(work(i));
            {
                const std::lock_guard lock(mutex);
                done.emplace(mine, std::move(results));
            }
            changed.notify_all();
        }
    };
    std::vector<std::unique_ptr<QThread>> workers;
    workers.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back(QThread::create(run, std::size_t(i)));
        workers.back()->start();
    }
    bool whole = true;
    while (whole && taken < runs) {
        std::vector<Result> results;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done.contains(taken); });
            results = std::move(done.at(taken));
            done.erase(taken);
            ++taken;
        }
        changed.notify_all();
        for (Result& result : results) {
            if (!take(result)) {
                whole = false;
                break;
            }
        }
    }
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    // One thread ends at a time, as the schedule window's workers do: under Wine, threads that
    // ended all at once have left the program hanging as it exited, on the lock of MinGW's
    // threads library on its thread-local keys.
    for (std::size_t i = 0; i < workers.size(); ++i) {
        {
            const std::lock_guard lock(mutex);
            stop[i] = true;
        }
        changed.notify_all();
        workers[i]->wait();
    }
    return whole;
}
