#pragma once

// The millisecond tick of the installed clock, taken when the value is made.
#include "Platform/Win32Types.h"

class CTickCount {
public:
    CTickCount();

    [[nodiscard]] DWORD GetValue() const { return m_tick; }
    // Milliseconds since the value was made; correct across the 49-day wrap of the tick.
    [[nodiscard]] DWORD ElapsedMs() const;

private:
    DWORD m_tick;
};
