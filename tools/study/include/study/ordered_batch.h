// A batch on several threads whose results are handed on in order: the
// cases of a folder sized at once, printed as one thread would print them.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tool {

// The most threads a batch may be asked to run on: more than the cores of
// any machine it runs on, few enough that their stacks (8 MiB of address
// space each, by default) fit in a 32-bit process's share.
constexpr unsigned kMostThreads = 256;

// Threads of a batch that the system would not start (its limit of threads,
// or of address space for their stacks).
class ThreadStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts `count` threads, each running work(). When one cannot start, calls
// stop() (after which every thread started returns from work() soon), joins
// the threads started and throws ThreadStartError: nothing is left running.
template <typename Work, typename Stop>
std::vector<std::thread> StartThreads(std::size_t count, const Work& work, const Stop& stop) {
    std::vector<std::thread> threads;
    threads.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) threads.emplace_back(work);
    } catch (const std::system_error& refused) {
        stop();
        for (std::thread& thread : threads) thread.join();
        throw ThreadStartError("cannot start thread " + std::to_string(threads.size() + 1) + " of " +
                               std::to_string(count) + " (" + refused.what() + "); ask for fewer threads");
    }
    return threads;
}

// Results that may wait for their turn, per thread: enough to keep every
// thread busy while one case takes longer than the others, few enough that
// memory does not grow with the batch.
constexpr std::size_t kWaitingResultsPerThread = 16;

// Runs work(i) for i = 0, 1, ... total - 1 on `threads` threads and hands
// each result to emit(i, result) on the calling thread, in the order of i.
// Each item belongs to a group, groupOf(i) (0 or 1), and items of two groups
// never run at the same time: before the first item of a group runs,
// enter(group) is called while no work runs (the host's applyFlag set for
// the calls of the group). The threads take the items of the current group
// among the next kWaitingResultsPerThread * threads items not yet handed on,
// the lowest first, and turn to the other group when none is left there and
// the last of them has finished. At most that many results are held at once.
// When emit returns false no further work is started, and the results of
// work already running are dropped. With one thread, work and emit alternate
// on the calling thread. Throws ThreadStartError, before any work, when the
// threads cannot start.
template <typename Result, typename GroupOf, typename Enter, typename Work, typename Emit>
void RunGroupsInOrder(std::size_t total, unsigned threads, GroupOf groupOf, Enter enter, Work work, Emit emit) {
    if (total == 0) return;
    int group = groupOf(0);
    enter(group);
    if (threads <= 1) {
        for (std::size_t i = 0; i < total; ++i) {
            if (groupOf(i) != group) {
                group = groupOf(i);
                enter(group);
            }
            Result result = work(i);
            if (!emit(i, result)) return;
        }
        return;
    }
    const std::size_t window = kWaitingResultsPerThread * threads;
    std::vector<std::optional<Result>> slots(window);
    std::vector<bool> started(window, false);  // of the item in the slot, i % window
    std::mutex lock;
    std::condition_variable resultReady;  // the caller waits for the next result
    std::condition_variable workReady;    // the threads wait for an item they may start
    std::size_t emitted = 0;
    std::size_t firstNotStarted = 0;  // every item below it has started
    std::size_t running = 0;
    std::size_t threadsWaiting = 0;
    bool stopped = false;

    // Under the lock: the next item of the window that a thread may start,
    // or `total` when there is none. With no work running, the group turns to
    // that of the first item not started when the current group has none left.
    const auto nextItem = [&]() -> std::size_t {
        const std::size_t end = std::min(total, emitted + window);
        // Every item handed on has started; the slot of one handed on is
        // that of the item a window further on.
        firstNotStarted = std::max(firstNotStarted, emitted);
        while (firstNotStarted < end && started[firstNotStarted % window]) ++firstNotStarted;
        for (std::size_t i = firstNotStarted; i < end; ++i) {
            if (!started[i % window] && groupOf(i) == group) return i;
        }
        if (running > 0 || firstNotStarted >= end) return total;
        group = groupOf(firstNotStarted);
        enter(group);
        return firstNotStarted;
    };

    const auto runWork = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock<std::mutex> held(lock);
                ++threadsWaiting;
                workReady.wait(held, [&] {
                    if (stopped) return true;
                    i = nextItem();
                    return i < total || firstNotStarted >= total;
                });
                --threadsWaiting;
                if (stopped || i >= total) return;
                started[i % window] = true;
                ++running;
            }
            Result result = work(i);
            bool awaited = false;
            bool groupMayTurn = false;
            {
                std::lock_guard<std::mutex> held(lock);
                slots[i % window] = std::move(result);
                awaited = i == emitted;
                groupMayTurn = --running == 0 && threadsWaiting > 0;
            }
            // Only the next result to print wakes the caller; the last work
            // of a group wakes the threads, which may turn to the other.
            if (awaited) resultReady.notify_one();
            if (groupMayTurn) workReady.notify_all();
        }
    };
    std::vector<std::thread> pool = StartThreads(threads, runWork, [&] {
        {
            std::lock_guard<std::mutex> held(lock);
            stopped = true;
        }
        workReady.notify_all();
    });

    while (emitted < total) {
        std::optional<Result> next;
        {
            std::unique_lock<std::mutex> held(lock);
            resultReady.wait(held, [&] { return slots[emitted % window].has_value(); });
            next = std::move(slots[emitted % window]);
            slots[emitted % window].reset();
        }
        const bool goOn = emit(emitted, *next);
        bool anyWaiting = false;
        {
            std::lock_guard<std::mutex> held(lock);
            started[emitted % window] = false;  // the slot now holds the item a window further on
            ++emitted;
            stopped = !goOn;
            anyWaiting = threadsWaiting > 0;
        }
        // One slot is free: one thread may start; all of them when stopping.
        if (anyWaiting && goOn) workReady.notify_one();
        if (anyWaiting && !goOn) workReady.notify_all();
        if (!goOn) break;
    }
    for (std::thread& thread : pool) thread.join();
}

// RunGroupsInOrder with every item in one group.
template <typename Result, typename Work, typename Emit>
void RunInOrder(std::size_t total, unsigned threads, Work work, Emit emit) {
    RunGroupsInOrder<Result>(
        total, threads, [](std::size_t) { return 0; }, [](int) {}, work, emit);
}

}  // namespace tool
