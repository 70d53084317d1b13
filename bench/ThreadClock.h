#pragma once

// The processor time of the calling thread, in seconds: what a benchmark that measures one
// thread's work reads, so that time the thread spends preempted is not counted.
#include <ctime>

[[nodiscard]] inline double ThreadSeconds() noexcept
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
