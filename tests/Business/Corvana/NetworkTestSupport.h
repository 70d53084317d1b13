#pragma once

// Waits shared by the tests of the server choice and the market-data link. Each waits in real
// time for something another thread or the network does, with a cap that only stops a broken
// test from hanging; no test measures time with them.
#include "support/FakeClockScope.h"

#include <chrono>
#include <functional>
#include <thread>

namespace network_test {

inline constexpr int kCapMs = 10'000;

inline bool WaitUntil(const std::function<bool()>& condition, int capMs = kCapMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs one poll pass after another on this thread until done() holds.
template <typename PollPass> bool PollUntil(PollPass&& pass, const std::function<bool()>& done, int capMs = kCapMs)
{
    return WaitUntil(
        [&] {
            pass();
            return done();
        },
        capMs);
}

}  // namespace network_test
