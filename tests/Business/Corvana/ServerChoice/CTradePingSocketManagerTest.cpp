/*
 * Runs the ping sockets against local peers and checks the bytes sent, the measured round trips
 * and the server chosen. Start takes the servers, the pings for each and how many complete servers
 * are enough; Poll then does the network work, and CheckDone decides from the results. Delays are
 * read from the fake clock, so the order matters: all pings must be out before the clock moves,
 * and the answers must be polled in before it moves again. Results keep the order of the server
 * list, without servers that could not be started.
 */
#include "Business/Corvana/ServerChoice/CTradePingSocketManager.h"

#include "Business/Corvana/NetworkTestSupport.h"
#include "Business/Corvana/ServerChoice/CTradePingSocket.h"
#include "peers/PingServer/CPingResponder.h"
#include "peers/Proxies/CScriptedPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using network_test::PollUntil;
using peers::CPingResponder;

namespace {

SServerEndpoint EndpointOf(const peers::CPeerServer& peer)
{
    return SServerEndpoint{"127.0.0.1", peer.Port()};
}

// The manager's sockets are polled on the test thread; the fake clock says when each answer
// arrived, so the delays are exact.
class PingSockets : public ::testing::Test {
protected:
    // This member hides the function of the same name brought in above, which is why the call
    // inside it, and the one in the test with its own manager, spell out the namespace.
    bool PollUntil(const std::function<bool()>& done)
    {
        return network_test::PollUntil([this] { manager.Poll(nullptr); }, done);
    }
    bool Complete(std::size_t index) { return manager.Results().at(index).socket->IsComplete(); }
    // Lets the answers held by peer go at now + delayMs and waits until they are all in.
    void AnswerAfter(CPingResponder& peer, std::size_t index, int delayMs)
    {
        // Delays add up over several calls, since all pings left at the same tick: 30 for one peer
        // and then 10 for the next gives the second a delay of 40.
        clock.Advance(static_cast<std::uint64_t>(delayMs));
        peer.Release();
        ASSERT_TRUE(PollUntil([&] { return Complete(index); }));
    }
    // Waits for exactly four pings at each peer, so it fits only a Start with 4 pings per server.
    // Called before the clock moves, it pins all pings to one tick; a ping sent later would
    // measure a shorter delay.
    void SendAllPings(std::initializer_list<CPingResponder*> peers)
    {
        ASSERT_TRUE(PollUntil([&] {
            return std::all_of(peers.begin(), peers.end(), [](CPingResponder* p) { return p->Pings().size() == 4; });
        }));
    }

    FakeClockScope clock;
    CTradePingSocketManager manager;
};

TEST_F(PingSockets, PingsAreLaidOutByteForByteAndNumberedAcrossTheProcess)
{
    CPingResponder a(CPingResponder::Mode::Answer);
    CPingResponder b(CPingResponder::Mode::Answer);
    ASSERT_TRUE(manager.Start({EndpointOf(a), EndpointOf(b)}, 4, 3));
    ASSERT_TRUE(PollUntil([&] { return Complete(0) && Complete(1); }));

    std::set<std::uint32_t> sequences;
    for (CPingResponder* peer : {&a, &b}) {
        for (const peers::Bytes& ping : peer->Pings()) {
            // The number is stored lowest byte first. The top byte is widened before its shift,
            // because as an int it could run into the sign bit.
            const std::uint32_t sequence =
                ping[6] | ping[7] << 8 | ping[8] << 16 | static_cast<std::uint32_t>(ping[9]) << 24;
            // A ping is a head of 32 bytes and a body of 16. The number is copied from the ping
            // itself, since its value depends on how many pings the process has sent before.
            peers::Bytes expected(48, 0);
            expected[0] = 0x59;  // 601
            expected[1] = 0x02;
            expected[2] = 16;  // body length
            std::copy(ping.begin() + 6, ping.begin() + 10, expected.begin() + 6);
            EXPECT_EQ(ping, expected);
            sequences.insert(sequence);
        }
    }
    // Eight pings, eight numbers in a row: one counter for every socket.
    ASSERT_EQ(sequences.size(), 8u);
    // The set is sorted and holds eight different numbers, so a distance of 7 between last and
    // first leaves no gap.
    EXPECT_EQ(*sequences.rbegin() - *sequences.begin(), 7u);
    EXPECT_GT(*sequences.begin(), 0u);
}

// A round trip is measured only when its answer came in a later tick than its ping: a server
// whose answers all came within the tick has no average and is not chosen, even when forced.
TEST_F(PingSockets, OnlyAnswersInALaterTickThanTheirPingAreMeasured)
{
    struct Case {
        const char* name;
        int delayMs;
        int average;
    };
    const Case cases[] = {{"withinTheTick", 0, -1}, {"oneTickLater", 1, 1}, {"sevenTicksLater", 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a manager of its own, so no socket or delay of the case before can take
        // part in the choice.
        CTradePingSocketManager run;
        CPingResponder a(CPingResponder::Mode::Hold);
        ASSERT_TRUE(run.Start({EndpointOf(a)}, 4, 3));
        auto poll = [&](const std::function<bool()>& done) {
            return network_test::PollUntil([&] { run.Poll(nullptr); }, done);
        };
        ASSERT_TRUE(poll([&] { return a.Pings().size() == 4; }));
        clock.Advance(static_cast<std::uint64_t>(c.delayMs));
        a.Release();
        ASSERT_TRUE(poll([&] { return run.Results()[0].socket->IsComplete(); }));
        EXPECT_EQ(run.Results()[0].socket->GetAverageDelay(), c.average);
        SServerEndpoint chosen;
        // Even the forced pick needs a measured average: with -1 it returns false and leaves the
        // endpoint empty.
        EXPECT_EQ(run.CheckDone(&chosen, true), c.average != -1);
        EXPECT_EQ(chosen, c.average != -1 ? EndpointOf(a) : SServerEndpoint{});
    }
}

// Three complete servers would be enough, but c stays silent, so only the catch-up time can end
// the wait. It starts at the check at 30 ms; a completes at 40, the clock then reaches 280, which
// is 250 later and still too early, and 281 decides. The average of b, 30, beats the 40 of a.
TEST_F(PingSockets, OneCompleteServerOfThreeWaitsTheCatchUpTimeThenTheFastestWins)
{
    CPingResponder a(CPingResponder::Mode::Hold);
    CPingResponder b(CPingResponder::Mode::Hold);
    CPingResponder c(CPingResponder::Mode::Silent);
    ASSERT_TRUE(manager.Start({EndpointOf(a), EndpointOf(b), EndpointOf(c)}, 4, 3));
    SendAllPings({&a, &b, &c});
    SServerEndpoint chosen;
    EXPECT_FALSE(manager.CheckDone(&chosen, false));  // nobody has answered

    AnswerAfter(b, 1, 30);
    EXPECT_FALSE(manager.CheckDone(&chosen, false));  // the catch-up time starts now
    AnswerAfter(a, 0, 10);
    EXPECT_EQ(manager.Results()[0].socket->GetAverageDelay(), 40);
    EXPECT_EQ(manager.Results()[1].socket->GetAverageDelay(), 30);
    clock.Advance(240);
    EXPECT_FALSE(manager.CheckDone(&chosen, false));  // exactly 250 ms
    clock.Advance(1);
    ASSERT_TRUE(manager.CheckDone(&chosen, false));
    EXPECT_EQ(chosen, EndpointOf(b));
}

// The answers come in at 50, 55 and 60 ms. The third complete server reaches the number given to
// Start, so the choice falls without any catch-up time, and c wins with 50.
TEST_F(PingSockets, EnoughCompleteServersDecideAtOnce)
{
    CPingResponder a(CPingResponder::Mode::Hold);
    CPingResponder b(CPingResponder::Mode::Hold);
    CPingResponder c(CPingResponder::Mode::Hold);
    ASSERT_TRUE(manager.Start({EndpointOf(a), EndpointOf(b), EndpointOf(c)}, 4, 3));
    SendAllPings({&a, &b, &c});
    AnswerAfter(c, 2, 50);
    SServerEndpoint chosen;
    EXPECT_FALSE(manager.CheckDone(&chosen, false));
    AnswerAfter(a, 0, 5);
    AnswerAfter(b, 1, 5);
    ASSERT_TRUE(manager.CheckDone(&chosen, false));
    EXPECT_EQ(chosen, EndpointOf(c));
}

// Both average 20 ms and two servers are enough. The second is complete first, so a choice by
// order of arrival would pick the wrong one.
TEST_F(PingSockets, EqualDelaysGoToTheEarlierServerOfTheList)
{
    CPingResponder first(CPingResponder::Mode::Hold);
    CPingResponder second(CPingResponder::Mode::Hold);
    ASSERT_TRUE(manager.Start({EndpointOf(first), EndpointOf(second)}, 4, 2));
    SendAllPings({&first, &second});
    clock.Advance(20);
    // The later server's answers are read first.
    second.Release();
    ASSERT_TRUE(PollUntil([&] { return Complete(1); }));
    first.Release();
    ASSERT_TRUE(PollUntil([&] { return Complete(0); }));
    SServerEndpoint chosen;
    ASSERT_TRUE(manager.CheckDone(&chosen, false));
    EXPECT_EQ(chosen, EndpointOf(first));
}

TEST_F(PingSockets, WithoutAnAnswerEvenTheForcedPickFindsNothing)
{
    CPingResponder silent(CPingResponder::Mode::Silent);
    ASSERT_TRUE(manager.Start({EndpointOf(silent)}, 4, 3));
    SendAllPings({&silent});
    SServerEndpoint chosen{"untouched", 1};
    EXPECT_FALSE(manager.CheckDone(&chosen, true));
    // The endpoint is written only when a server was found. The extra parentheses keep the macro
    // from splitting the braces at their comma.
    EXPECT_EQ(chosen, (SServerEndpoint{"untouched", 1}));
}

// An empty host and a count of zero pings each make Start fail, and the same manager can still be
// started afterwards. A skipped server gets no result, so index 0 belongs to the second server of
// the list.
TEST_F(PingSockets, StartSkipsServersThatCannotBeReachedAndFailsWithoutAny)
{
    EXPECT_FALSE(manager.Start({SServerEndpoint{"", 1}}, 4, 3));
    EXPECT_FALSE(manager.Start({SServerEndpoint{"127.0.0.1", 1}}, 0, 3));
    CPingResponder a(CPingResponder::Mode::Answer);
    ASSERT_TRUE(manager.Start({SServerEndpoint{"", 1}, EndpointOf(a)}, 4, 3));
    ASSERT_EQ(manager.Results().size(), 1u);
    EXPECT_EQ(manager.Results()[0].server, EndpointOf(a));
}

// The answers the peer gives by hand: only a 601 answer naming a ping that was sent counts,
// and an answer announcing a body far beyond a ping's ends the connection.
class PingAnswers : public PingSockets {
protected:
    // One ping, and one complete server is enough. The ping leaves only while the manager is
    // polled, so the peer waits by polling before it reads the 48 bytes. The clock then moves 7
    // ms, which is the delay a valid answer must measure.
    void SetUp() override
    {
        ASSERT_TRUE(manager.Start({SServerEndpoint{"127.0.0.1", peer.Port()}}, 1, 1));
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(PollUntil([&] { return peer.HasPending(); }));
        ping = peer.Read(48);
        ASSERT_EQ(ping.size(), 48u);
        clock.Advance(7);
    }
    CTradePingSocket& Socket() { return *manager.Results()[0].socket; }

    peers::CScriptedPeer peer;
    peers::Bytes ping;
};

TEST_F(PingAnswers, OnlyA601AnswerToASentPingCounts)
{
    peers::Bytes wrongCode = CPingResponder::AnswerFor(ping);
    wrongCode[0] = 0x58;  // 600
    peers::Bytes otherPing = CPingResponder::AnswerFor(ping);
    // Flips a bit in the lowest byte of the number, which makes it differ by 64 from the only ping
    // sent.
    otherPing[6] ^= 0x40;
    ASSERT_TRUE(peer.Write(wrongCode));
    ASSERT_TRUE(peer.Write(otherPing));
    ASSERT_TRUE(peer.Write(CPingResponder::AnswerFor(ping)));
    ASSERT_TRUE(PollUntil([&] { return Socket().IsComplete(); }));
    EXPECT_EQ(Socket().GetAverageDelay(), 7);
}

TEST_F(PingAnswers, AHugeAnnouncedBodyClosesTheConnection)
{
    peers::Bytes answer = CPingResponder::AnswerFor(ping);
    // The length is stored lowest byte first from offset 2, so 01 00 01 reads as 65,537. Only the
    // 32 bytes of the head are sent: the connection must end on the announcement alone, without
    // waiting for a body.
    answer[2] = 0x01;
    answer[4] = 0x01;  // 65,537 bytes
    answer.resize(32);
    ASSERT_TRUE(peer.Write(answer));
    ASSERT_TRUE(PollUntil([&] { return Socket().GetHandle() == INVALID_SOCKET; }));
    EXPECT_FALSE(Socket().IsComplete());
}

}  // namespace
