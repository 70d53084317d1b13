#pragma once

// The tests' waits for what another thread, another process or the network does. Each waits in
// real time with a cap that only keeps a broken test from hanging; no outcome depends on the
// cap and no test measures time with them.
#include <functional>

inline constexpr int kWaitCapMs = 10'000;

// Sleeps a millisecond at a time until condition holds, dispatching nothing: for what another
// thread does while this thread's messages must stay queued.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, int capMs = kWaitCapMs);

// Runs this thread's messages through the platform's waiting helper until condition holds: for
// answers that reach this thread's windows.
[[nodiscard]] bool PumpUntilOrCap(const std::function<bool()>& condition, int capMs = kWaitCapMs);
