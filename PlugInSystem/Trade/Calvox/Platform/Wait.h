#pragma once

// The one waiting helper: runs the calling thread's event loop until a condition holds or a
// deadline on the installed clock passes. It sleeps in the event loop between events (no
// spinning); posted messages, timers and a fake clock's Advance wake it.
// The condition must become true through something delivered to this thread (a message, a
// timer, a queued call) or be followed by WakeWaiters().
#include "Platform/PlatformApi.h"

#include <cstdint>
#include <functional>

namespace plat {

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// UI thread (any thread with a Qt event loop). True when the condition held, false at the
// deadline.
[[nodiscard]] PLATFORM_API bool PumpUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs);

// any thread: wakes every thread waiting in PumpUntil so it looks at its condition again.
PLATFORM_API void WakeWaiters();

// How many times PumpUntil has woken up so far (tests check that a wait does not spin).
[[nodiscard]] PLATFORM_API std::uint64_t PumpWakeCount();

}  // namespace plat
