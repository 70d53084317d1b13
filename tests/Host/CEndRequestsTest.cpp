#include "Host/CEndRequests.h"

#include "Platform/Wait.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A cap that only ends a broken test: the request comes through the event loop at once.
constexpr std::uint32_t kRequestWaitMs = 5000;

// Each of the desktop's signals to end the program becomes a call on the UI thread instead of
// ending the process; two before the call come as one.
TEST(EndRequests, TheDesktopsSignalsBecomeACallOnTheUiThread)
{
    int calls = 0;
    const CEndRequests requests([&] { ++calls; });
    ASSERT_TRUE(requests.Installed());
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const int before = calls;
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_EQ(plat::PumpUntil([&] { return calls > before; }, kRequestWaitMs), plat::WaitOutcome::Done);
    }
    const int before = calls;
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(plat::PumpUntil([&] { return calls > before; }, kRequestWaitMs), plat::WaitOutcome::Done);
    EXPECT_EQ(calls, before + 1);
    // One listener at a time: a second one stands aside.
    const CEndRequests second([] {});
    EXPECT_FALSE(second.Installed());
}

// The program catches the signals before anything else of it runs: a request that comes before
// anything listens (behind the browser engine's set-up) leaves the process running and is heard
// as soon as the listener is there.
TEST(EndRequests, ARequestBeforeTheListenerIsHeardOnceItListens)
{
    ASSERT_TRUE(CEndRequests::CatchEarly());
    ASSERT_EQ(::raise(SIGTERM), 0);
    int calls = 0;
    const CEndRequests requests([&] { ++calls; });
    ASSERT_TRUE(requests.Installed());
    EXPECT_EQ(plat::PumpUntil([&] { return calls > 0; }, kRequestWaitMs), plat::WaitOutcome::Done);
    EXPECT_EQ(calls, 1);
}

}  // namespace
