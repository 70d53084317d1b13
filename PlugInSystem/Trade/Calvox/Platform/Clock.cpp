/*
 * Keeps one process-wide clock pointer through which the tick and local time functions read, so
 * installing another clock switches them together. The release store in SetClock pairs with the
 * acquire load in Clock, so a thread that sees a new pointer also sees the object as it was built
 * before.
 */
#include "Platform/Clock.h"

#include <atomic>
#include <ctime>

namespace plat {
namespace {

class RealClock final : public IClock {
public:
    std::uint64_t TickMs() const override
    {
        // The monotonic clock is not moved by setting the wall time. For example, 12 s and
        // 345,678,901 ns give 12345.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
    }

    SYSTEMTIME LocalTime() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local{};
        localtime_r(&ts.tv_sec, &local);
        SYSTEMTIME st;
        // tm counts years from 1900 and months from 0, hence the two corrections.
        st.wYear = static_cast<WORD>(local.tm_year + 1900);
        st.wMonth = static_cast<WORD>(local.tm_mon + 1);
        st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
        st.wDay = static_cast<WORD>(local.tm_mday);
        st.wHour = static_cast<WORD>(local.tm_hour);
        st.wMinute = static_cast<WORD>(local.tm_min);
        st.wSecond = static_cast<WORD>(local.tm_sec);
        st.wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1'000'000);
        return st;
    }

    bool IsReal() const override { return true; }
};

RealClock g_realClock;
std::atomic<IClock*> g_clock{&g_realClock};

}  // namespace

IClock& Clock()
{
    return *g_clock.load(std::memory_order_acquire);
}

void SetClock(IClock* clock)
{
    g_clock.store(clock != nullptr ? clock : &g_realClock, std::memory_order_release);
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits: a tick of 4294967301 comes back as 5.
    return static_cast<DWORD>(Clock().TickMs());
}

std::uint64_t GetTickCount64()
{
    return Clock().TickMs();
}

SYSTEMTIME GetLocalTime()
{
    return Clock().LocalTime();
}

}  // namespace plat
