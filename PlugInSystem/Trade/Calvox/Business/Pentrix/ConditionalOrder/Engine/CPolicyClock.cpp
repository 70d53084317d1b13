/*
 * Keeps the last valid server moment with the tick of its arrival, and works out the present by
 * adding the ticks elapsed since.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"

#include "Platform/Clock.h"

bool CPolicyClock::SetServerTime(DWORD date, DWORD hhmmss)
{
    // Only a moment that converts is stored, which is why Now may dereference MomentOf without a
    // test.
    if (!MomentOf({date, hhmmss, 0}))
        return false;
    m_date = date;
    m_time = hhmmss;
    m_baseTick = plat::Clock().TickMs();
    return true;
}

SServerTime CPolicyClock::Now() const
{
    if (!IsSynchronised()) {
        const SYSTEMTIME local = plat::GetLocalTime();
        return {static_cast<DWORD>(local.wYear * 10000 + local.wMonth * 100 + local.wDay),
                static_cast<DWORD>(local.wHour * 10000 + local.wMinute * 100 + local.wSecond), local.wMilliseconds};
    }
    const std::chrono::milliseconds elapsed{plat::Clock().TickMs() - m_baseTick};
    return ServerTimeOf(*MomentOf({m_date, m_time, 0}) + elapsed);
}

CPolicyClock& CPolicyClock::Process()
{
    static CPolicyClock clock;
    return clock;
}
