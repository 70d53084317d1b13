#pragma once

// Waits shared by the tests of the server choice and the market-data link, beside the common
// ones of support/Waits.h.
#include "support/FakeClockScope.h"
#include "support/Waits.h"

#include <functional>

namespace network_test {

// Runs one poll pass after another on this thread until done() holds.
template <typename PollPass> bool PollUntil(PollPass&& pass, const std::function<bool()>& done, int capMs = kWaitCapMs)
{
    return WaitUntil(
        [&] {
            pass();
            return done();
        },
        capMs);
}

}  // namespace network_test
