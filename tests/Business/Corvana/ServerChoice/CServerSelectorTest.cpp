#include "Business/Corvana/ServerChoice/CServerSelector.h"

#include "Business/Corvana/NetworkTestSupport.h"
#include "Platform/Clock.h"
#include "peers/PingServer/CPingResponder.h"
#include "peers/Proxies/PeerIo.h"

#include <gtest/gtest.h>

using peers::CPingResponder;

namespace {

// A loopback port that nothing listens on.
std::uint16_t RefusingPort()
{
    peers::CPeerListener listener;
    return listener.Port();
}

// The selector's worker runs on its own thread under the fake clock: the test moves the clock
// one fast-timer period at a time and waits until the worker has run that period's timer.
class ServerSelector : public ::testing::Test {
protected:
    void StartAndWaitRunning(const std::vector<SServerEndpoint>& servers)
    {
        ASSERT_TRUE(selector.Start(servers, 4, 5000, 3));
        ASSERT_TRUE(WaitUntil([&] { return selector.GetState() >= CTSThreadBase::kStateRunning; }));
    }
    // Milliseconds of fake time until the worker had decided; -1 when it had not by limitMs.
    int StepUntilResult(int limitMs)
    {
        for (int elapsed = 100; elapsed <= limitMs; elapsed += 100) {
            clock.Advance(100);
            selector.Wake();
            const DWORD now = plat::GetTickCount();
            EXPECT_TRUE(WaitUntil(
                [&] { return selector.LastTimerTick() == now || selector.GetState() == CTSThreadBase::kStateEnded; }));
            if (selector.IsResultReady())
                return elapsed;
        }
        return -1;
    }

    FakeClockScope clock;
    CServerSelector selector;
};

TEST_F(ServerSelector, OneAnsweringServerIsChosenAtTheNextTimer)
{
    CPingResponder server(CPingResponder::Mode::Hold);
    const SServerEndpoint endpoint{"127.0.0.1", server.Port()};
    StartAndWaitRunning({endpoint});
    ASSERT_TRUE(server.WaitForPings(4));
    clock.Advance(3);  // a round trip the clock can measure
    server.Release();
    ASSERT_TRUE(WaitUntil([&] { return selector.CompleteServers() == 1; }));
    EXPECT_EQ(StepUntilResult(6000), 100);
    EXPECT_EQ(*selector.WaitResult(), endpoint);
    EXPECT_EQ(selector.StopAndWait(), CTSThreadBase::kStateEnded);
}

TEST_F(ServerSelector, NothingAnsweringGivesNoServerAfterTheTimeOut)
{
    CPingResponder silent(CPingResponder::Mode::Silent);
    StartAndWaitRunning({SServerEndpoint{"127.0.0.1", RefusingPort()}, SServerEndpoint{"127.0.0.1", silent.Port()}});
    ASSERT_TRUE(silent.WaitForPings(4));
    const int elapsed = StepUntilResult(8000);
    EXPECT_GE(elapsed, 5000);
    EXPECT_LE(elapsed, 5200);
    EXPECT_EQ(*selector.WaitResult(), SServerEndpoint{});
}

TEST_F(ServerSelector, NoServerToTryEndsAtOnceWithoutAChoice)
{
    // Neither server can even be connected to, so the worker gives up in its start.
    ASSERT_TRUE(selector.Start({SServerEndpoint{"", 1}, SServerEndpoint{"no-such-host-text", 1}}, 4, 5000, 3));
    ASSERT_TRUE(WaitUntil([&] { return selector.IsResultReady(); }));
    EXPECT_EQ(*selector.WaitResult(), SServerEndpoint{});
}

TEST_F(ServerSelector, StartRefusesAnEmptyListAndTooShortATimeOut)
{
    EXPECT_FALSE(selector.Start({}, 4, 5000, 3));
    EXPECT_FALSE(selector.Start({SServerEndpoint{"127.0.0.1", 1}}, 4, 99, 3));
    EXPECT_EQ(selector.GetState(), CTSThreadBase::kStateNotStarted);
    EXPECT_EQ(*selector.WaitResult(), SServerEndpoint{});  // returns rather than waiting forever
}

}  // namespace
