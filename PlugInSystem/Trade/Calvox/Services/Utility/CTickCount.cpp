/*
 * Measures elapsed milliseconds by unsigned subtraction, which cancels a tick wrap.
 */
#include "Services/Utility/CTickCount.h"

#include "Platform/Clock.h"

CTickCount::CTickCount() : m_tick(plat::GetTickCount()) {}

DWORD CTickCount::ElapsedMs() const
{
    return plat::GetTickCount() - m_tick;
}
