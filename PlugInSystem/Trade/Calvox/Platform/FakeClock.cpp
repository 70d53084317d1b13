/*
 * Derives local time from a base time and the ticks passed since it was set, so one atomic counter
 * drives both. The mutex keeps the base time and its tick a matching pair.
 */
#include "Platform/FakeClock.h"

#include "Platform/ThreadDispatcher.h"

#include <ctime>

namespace {

SYSTEMTIME FromTimeT(std::time_t t, WORD ms)
{
    tm parts{};
    gmtime_r(&t, &parts);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(parts.tm_year + 1900);
    st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    st.wDay = static_cast<WORD>(parts.tm_mday);
    st.wHour = static_cast<WORD>(parts.tm_hour);
    st.wMinute = static_cast<WORD>(parts.tm_min);
    st.wSecond = static_cast<WORD>(parts.tm_sec);
    st.wMilliseconds = ms;
    return st;
}

std::time_t ToTimeT(const SYSTEMTIME& st)
{
    // The weekday is not read; FromTimeT works it out again from the date. timegm and gmtime_r
    // both work in UTC, so the machine's time zone and daylight saving cannot shift the result.
    tm parts{};
    parts.tm_year = st.wYear - 1900;
    parts.tm_mon = st.wMonth - 1;
    parts.tm_mday = st.wDay;
    parts.tm_hour = st.wHour;
    parts.tm_min = st.wMinute;
    parts.tm_sec = st.wSecond;
    return timegm(&parts);
}

}  // namespace

FakeClock::FakeClock(std::uint64_t startTick) : m_tick(startTick), m_baseTick(startTick)
{
    // A fixed, ordinary trading day: Monday 2026-03-02 09:30:00.000.
    m_base = SYSTEMTIME{2026, 3, 1, 2, 9, 30, 0, 0};
}

FakeClock::~FakeClock() = default;

SYSTEMTIME FakeClock::LocalTime() const
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t elapsed = m_tick.load() - m_baseTick;
    // With a base of 09:30:00.700 and 500 ms elapsed the total is 1200, giving 09:30:01.200.
    const std::uint64_t totalMs = static_cast<std::uint64_t>(m_base.wMilliseconds) + elapsed;
    return FromTimeT(ToTimeT(m_base) + static_cast<std::time_t>(totalMs / 1000), static_cast<WORD>(totalMs % 1000));
}

void FakeClock::SetLocalTime(const SYSTEMTIME& time)
{
    std::lock_guard lock(m_mutex);
    m_base = time;
    // Re-anchors at the present tick, so the tick itself does not jump.
    m_baseTick = m_tick.load();
}

void FakeClock::Advance(std::uint64_t ms)
{
    // The tick moves first, so that threads woken by the next call read the new time.
    m_tick.fetch_add(ms);
    plat::detail::ThreadDispatcher::ClockAdvanced();
}
