#pragma once

// The one waiting helper: runs the calling thread's event loop until a condition holds or a
// deadline on the installed clock passes. It sleeps in the event loop between events (no
// spinning); posted messages, timers and a fake clock's Advance wake it.
// The condition must become true through something delivered to this thread (a message, a
// timer, a queued call) or be followed by WakeWaiters().
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>

namespace plat {

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// What ended a wait. Code after a wait acts on it: after WindowGone it must not touch the
// window (or the object behind it) it waited for.
enum class WaitOutcome {
    Done,        // the condition held
    TimedOut,    // the deadline passed first
    WindowGone,  // the watched window was destroyed first
};

// UI thread (any thread with a Qt event loop). With a watched window the wait also ends as
// soon as that window is destroyed; the window is looked at before the condition, so the
// condition may touch the window's object.
[[nodiscard]] PLATFORM_API WaitOutcome PumpUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs,
                                                 HWND watched = kNullHwnd);

// any thread: wakes every thread waiting in PumpUntil so it looks at its condition again.
PLATFORM_API void WakeWaiters();

// How many times PumpUntil has woken up so far (tests check that a wait does not spin).
[[nodiscard]] PLATFORM_API std::uint64_t PumpWakeCount();

}  // namespace plat
