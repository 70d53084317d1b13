#pragma once

// A second thread for work that splits in two: it runs one part while the calling thread runs
// the other, and stays up between jobs, since starting a thread costs more than the part it
// would run (a list of 10,000 account records is built in a few tenths of a millisecond; a
// thread's start and join took 55 to 60 µs). Between jobs, and while the caller waits for the
// worker's part to end, a side sleeps: it never spins on the other.
//
// A part run here shares with the caller's part only what both read, or what they hand over
// through atomics of their own; the caller waits for it before it returns, and so before it
// touches what the part wrote.
#include <atomic>
#include <emmintrin.h>
#include <exception>
#include <functional>
#include <thread>

class CSplitWorker {
public:
    CSplitWorker() = default;
    // Ends the thread. No job may be running.
    ~CSplitWorker();
    CSplitWorker(const CSplitWorker&) = delete;
    CSplitWorker& operator=(const CSplitWorker&) = delete;

    // any thread
    // The process's worker, started at its first job.
    static CSplitWorker& Shared();
    // Runs besideCaller on the worker and ownPart on the calling thread, and returns when both
    // have. While another job runs (another caller's, or this caller's from inside a part), or
    // where no thread can be started, the calling thread runs both, ownPart first. An exception
    // of either part reaches the caller once both have ended.
    void Run(const std::function<void()>& besideCaller, const std::function<void()>& ownPart);

private:
    [[nodiscard]] bool Started();
    void Serve();

    std::atomic<bool> m_busy{false};  // a caller's job holds the worker; it owns what follows
    std::thread m_thread;
    bool m_startFailed = false;
    // The part handed over and what it threw: written by the caller before it raises m_job, and
    // by the worker before it raises m_done.
    const std::function<void()>* m_part = nullptr;
    std::exception_ptr m_thrown;
    std::atomic<unsigned> m_job{0};   // counts the parts handed over; kEnd asks the thread to end
    std::atomic<unsigned> m_done{0};  // counts the parts that have ended
    static constexpr unsigned kEnd = ~0U;
};

// any thread
// Returns once done() holds, asked in a loop: for one side of a split job waiting on a step the
// other side is about to take (a few microseconds, tens at the most), where sleeping would cost
// more than the wait. The thread yields now and then, in case the other side's core is taken by
// other work.
template <typename Done> void SpinUntil(Done done)
{
    for (unsigned round = 1; !done(); ++round)
        if (round % 1024 == 0)
            std::this_thread::yield();
        else
            _mm_pause();
}
