// A batch on several threads whose results are handed on in order: the
// cases of a folder sized at once, printed as one thread would print them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tool {

// Results that may wait for their turn, per thread: enough to keep every
// thread busy while one case takes longer than the others, few enough that
// memory does not grow with the batch.
constexpr std::size_t kWaitingResultsPerThread = 16;

// Runs work(i) for i = 0, 1, ... total - 1 on `threads` threads and hands
// each result to emit(i, result) on the calling thread, in the order of i.
// At most kWaitingResultsPerThread * threads results are held at once. When
// emit returns false no further work is started, and the results of work
// already running are dropped. With one thread, work and emit alternate on
// the calling thread.
template <typename Result, typename Work, typename Emit>
void RunInOrder(std::size_t total, unsigned threads, Work work, Emit emit) {
    if (threads <= 1) {
        for (std::size_t i = 0; i < total; ++i) {
            Result result = work(i);
            if (!emit(i, result)) return;
        }
        return;
    }
    const std::size_t window = kWaitingResultsPerThread * threads;
    std::vector<std::optional<Result>> slots(window);
    std::mutex lock;
    std::condition_variable resultReady;  // the caller waits for the next result
    std::condition_variable slotFree;     // the threads wait for room in the window
    std::size_t started = 0;
    std::size_t emitted = 0;
    std::size_t threadsWaiting = 0;
    bool stopped = false;

    const auto runWork = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock<std::mutex> held(lock);
                ++threadsWaiting;
                slotFree.wait(held, [&] { return stopped || started >= total || started < emitted + window; });
                --threadsWaiting;
                if (stopped || started >= total) return;
                i = started++;
            }
            Result result = work(i);
            bool awaited = false;
            {
                std::lock_guard<std::mutex> held(lock);
                slots[i % window] = std::move(result);
                awaited = i == emitted;
            }
            // Only the next result to print wakes the caller.
            if (awaited) resultReady.notify_one();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(runWork);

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
            ++emitted;
            stopped = !goOn;
            anyWaiting = threadsWaiting > 0;
        }
        // One slot is free: one thread may start; all of them when stopping.
        if (anyWaiting && goOn) slotFree.notify_one();
        if (anyWaiting && !goOn) slotFree.notify_all();
        if (!goOn) break;
    }
    for (std::thread& thread : pool) thread.join();
}

}  // namespace tool
