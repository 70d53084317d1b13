#pragma once

// Time as the program sees it: a monotonic millisecond tick and the local time. Everything
// that measures a time-out asks the installed clock, so tests replace it with a FakeClock
// and never sleep.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <cstdint>

class PLATFORM_API IClock {
public:
    virtual ~IClock() = default;
    // any thread
    [[nodiscard]] virtual std::uint64_t TickMs() const = 0;
    [[nodiscard]] virtual SYSTEMTIME LocalTime() const = 0;
    // False for a fake clock: real-time timers are then not armed, the fake clock's
    // Advance drives timers and waits instead.
    [[nodiscard]] virtual bool IsReal() const = 0;
};
