/*
 * Runs the link's worker thread against a client peer on loopback and checks what it sends, when
 * it reconnects and what it hands on. A connected link sends an account packet (8020) and a
 * version packet (8030), then repeats the account packet as keep-alive. Arriving packets go to the
 * bridge if the session is logged in and unlocked, otherwise they are dropped, mostly with a
 * notice. Time moves only through Second(), so timeouts are exact; tests that need a connection
 * call Connect() first.
 */
#include "Business/Corvana/MarketLink/CZeltClientThread.h"

#include "Business/Corvana/MarketLink/ZeltLinkTestDoubles.h"
#include "Business/Corvana/NetworkTestSupport.h"
#include "Platform/Clock.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"
#include "support/LocalTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using peers::CMarketDataClientPeer;
using zelt_test::BridgeCall;

namespace {

// Reads little-endian and needs at + 3 inside the bytes, as nothing is checked. The top byte is
// cast before its shift because as an int it could run into the sign bit; the lower three can't.
std::uint32_t U32At(const peers::Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// HHMMSS as seconds of the day.
int SecondsOf(std::uint32_t hhmmss)
{
    // 90011 gives 9 * 3600 + 0 * 60 + 11 = 32411. Differences make sense only within one day.
    return static_cast<int>(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

// Keeps the order in which the client lists its packets, so comparing kinds also checks the
// sending order.
std::vector<std::uint32_t> KindsOf(const std::vector<CMarketDataClientPeer::SPacket>& packets)
{
    std::vector<std::uint32_t> kinds;
    for (const auto& p : packets)
        kinds.push_back(p.kind);
    return kinds;
}

// The link's worker runs under the fake clock: the test moves it a second at a time and waits
// until the worker has run that second's link check and sent what the check queued, so that
// every send is stamped with the second that caused it.
class ZeltLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clock and bridge are set before Start, so the worker never sees the real date or a
        // session without its bridge.
        clock.Clock().SetLocalTime(LocalTimeAt(2026, 12, 14, 9, 0, 0));
        session.bridge = &bridge;
        link = std::make_unique<CZeltClientThread>(&session);
        ASSERT_TRUE(link->Start());
    }
    void TearDown() override
    {
        // The worker uses the session, bridge and clock, so it has to end before these members go.
        link->StopAndWait();
        EXPECT_EQ(link->GetState(), CTSThreadBase::kStateEnded);
    }
    void Second()
    {
        // Advance first, then wake the worker and take the tick: the check must have run at the
        // new time, and its packets must have left, before the next second may begin.
        clock.Advance(1000);
        link->Wake();
        const DWORD now = plat::GetTickCount();
        ASSERT_TRUE(WaitUntil([&] { return link->LastCheckTick() == now && !link->IsSendPending(); }));
    }
    // Gives the link the client's address and runs seconds until it has connected and the
    // client has its account and version packets.
    void Connect(DWORD fundLow = 0x11223344, DWORD fundHigh = 0x55)
    {
        // The id is set before the address because a change on a connected link sends further
        // packets at once, which would upset the expected order.
        link->SetFundId(fundLow, fundHigh);
        ASSERT_TRUE(link->SetAddress("127.0.0.1", client.Port()));
        // Connecting may take several checks, so tests measure from the first packet's own time
        // stamp, not from 09:00:00.
        for (int i = 0; i < 10 && link->ConnectAttempts() == 0; ++i)
            Second();
        ASSERT_EQ(link->ConnectAttempts(), 1);
        ASSERT_TRUE(client.WaitForPackets(2));
    }

    FakeClockScope clock;
    zelt_test::FakeSession session;
    zelt_test::RecordingBridge bridge;
    CMarketDataClientPeer client;
    // Declared last and so destroyed first, before the session and the others it uses.
    std::unique_ptr<CZeltClientThread> link;
};

TEST_F(ZeltLink, ConnectingSendsTheAccountThenTheVersion)
{
    Connect(0x11223344, 0x55);
    const auto packets = client.Packets();
    ASSERT_EQ(KindsOf(packets), (std::vector<std::uint32_t>{8020, 8030}));
    const peers::Bytes& account = packets[0].bytes;
    // Layout of the 40 bytes: the head, the date at 8, the time at 12, the fund id's low half at
    // 16 and high half at 20, then zeros.
    ASSERT_EQ(account.size(), 40u);
    EXPECT_EQ(U32At(account, 8), 20261214u);
    EXPECT_EQ(U32At(account, 16), 0x11223344u);
    EXPECT_EQ(U32At(account, 20), 0x55u);
    EXPECT_TRUE(std::all_of(account.begin() + 24, account.end(), [](std::uint8_t b) { return b == 0; }));
    const peers::Bytes& version = packets[1].bytes;
    ASSERT_EQ(version.size(), 126u);
    EXPECT_EQ(U32At(version, 110), 20230526u);
}

TEST_F(ZeltLink, OneKeepAliveFollowsEachTenSecondsOfSendSilence)
{
    Connect();
    for (int s = 1; s <= 22; ++s)
        Second();
    ASSERT_TRUE(client.WaitForPackets(4));
    const auto packets = client.Packets();
    ASSERT_EQ(KindsOf(packets), (std::vector<std::uint32_t>{8020, 8030, 8020, 8020}));
    // More than 10,000 ms after the last send, checked once a second: 11 s, then 11 s again.
    const int connected = SecondsOf(U32At(packets[0].bytes, 12));
    // At 10 s the silence is exactly 10,000 ms, which isn't yet enough, so the check at 11 s
    // sends. That send restarts the count, hence 22 and not 21.
    EXPECT_EQ(SecondsOf(U32At(packets[2].bytes, 12)) - connected, 11);
    EXPECT_EQ(SecondsOf(U32At(packets[3].bytes, 12)) - connected, 22);
    EXPECT_EQ(U32At(packets[3].bytes, 16), 0x11223344u);
}

// Only received bytes count here: the link's own keep-alives don't hold off the reconnect. The
// address is kept, unlike after a framing fault.
TEST_F(ZeltLink, AMinuteWithoutAByteReceivedReconnectsToTheSameClient)
{
    Connect();
    for (int s = 1; s <= 60; ++s)
        Second();
    EXPECT_EQ(link->ConnectAttempts(), 1);  // exactly 60,000 ms is not more than a minute
    Second();
    EXPECT_EQ(link->ConnectAttempts(), 2);
    ASSERT_TRUE(WaitUntil([&] {
        const auto packets = client.Packets();
        // Connections are numbered from 0, so this waits for the second one to get its own account
        // and version packets.
        return std::count_if(packets.begin(), packets.end(), [](const auto& p) { return p.connection == 1; }) == 2;
    }));
    EXPECT_EQ(client.ConnectionCount(), 2);
}

TEST_F(ZeltLink, ArrivingPacketsGoToTheBridgeWithTheFundId)
{
    Connect(7, 0);
    peers::Bytes clientBody(28, 0);
    // Body offset 24 plus the 8-byte head is packet offset 32.
    clientBody[24] = 5;  // the u32 at 32 of the packet
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8040, clientBody)));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8050, {0, 0, 0, 0})));  // value 0: dropped
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8050, {9, 0, 0, 0})));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8030, peers::Bytes(10, 0))));  // too short to copy
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8030, peers::Bytes(118, 0))));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8130)));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8150, clientBody)));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8201)));
    // Sent before the last packet on purpose: once 8202 has reached the bridge, 8100 has been
    // passed over. Ten packets go out and seven calls come back; the zero value, the short 8030
    // and this one are missing.
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8100)));  // not a kind the link hands on
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8202, {1, 0, 0, 0})));
    ASSERT_TRUE(WaitUntil([&] { return bridge.Calls().size() >= 7; }));
    // The second and third numbers are the fund id as set in Connect(7, 0). The 8030 call carries
    // none, and the 8050 call carries its value, 9.
    EXPECT_EQ(bridge.Calls(), (std::vector<BridgeCall>{{1, 7, 0, 0, 8040},
                                                       {2, 7, 0, 9, 0},
                                                       {3, 0, 0, 0, 8030},
                                                       {5, 7, 0, 0, 0},
                                                       {7, 7, 0, 0, 8150},
                                                       {6, 7, 0, 0, 8201},
                                                       {6, 7, 0, 0, 8202}}));
    EXPECT_TRUE(session.Notices().empty());
}

TEST_F(ZeltLink, ANewFundIdIsToldAtOnceAndTheVersionOnlyWithAnAccount)
{
    Connect();
    link->SetFundId(0, 0);
    // Waits for the first change's packet before making the second, so the two can't merge. An id
    // of zero brings only the account packet; a nonzero one also brings the version.
    ASSERT_TRUE(client.WaitForPackets(3));
    link->SetFundId(0x0A0B0C0D, 1);
    ASSERT_TRUE(client.WaitForPackets(5));
    const auto packets = client.Packets();
    ASSERT_EQ(KindsOf(packets), (std::vector<std::uint32_t>{8020, 8030, 8020, 8020, 8030}));
    EXPECT_EQ(U32At(packets[2].bytes, 16), 0u);
    EXPECT_EQ(U32At(packets[2].bytes, 20), 0u);
    EXPECT_EQ(U32At(packets[3].bytes, 16), 0x0A0B0C0Du);
    EXPECT_EQ(U32At(packets[3].bytes, 20), 1u);
}

TEST_F(ZeltLink, WhileLoggedOutPacketsAreAnsweredWithANoticeAndNotPassedOn)
{
    Connect();
    session.loggedIn = false;
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8040, peers::Bytes(28, 0))));
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8020, peers::Bytes(32, 0))));  // dropped silently
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8130)));
    // Both notices must be in before the flags change, because the worker judges a packet by the
    // session's state when it handles it. The 8020 was sent between the other two, so a notice for
    // it would show in the list.
    ASSERT_TRUE(WaitUntil([&] { return session.Notices().size() >= 2; }));
    session.loggedIn = true;
    session.locked = true;
    ASSERT_TRUE(client.Send(CMarketDataClientPeer::Packet(8200)));
    ASSERT_TRUE(WaitUntil([&] { return session.Notices().size() >= 3; }));
    const std::string loggedOut = CZeltClientThread::kNoticeLoggedOut;
    EXPECT_EQ(session.Notices(), (std::vector<std::string>{loggedOut, loggedOut, CZeltClientThread::kNoticeLocked}));
    EXPECT_TRUE(bridge.Calls().empty());
}

TEST_F(ZeltLink, AFramingFaultForgetsTheAddressUntilANewOneComes)
{
    Connect();
    // Kind 8020 (0x1F54) with a stated size of 7, smaller than the head itself.
    ASSERT_TRUE(client.Send({0x54, 0x1F, 0, 0, 7, 0, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return !link->HasAddress(); }));
    for (int s = 0; s < 3; ++s)
        Second();
    EXPECT_EQ(link->ConnectAttempts(), 1);
    // Giving the same address again is enough; the link doesn't hold the earlier fault against it.
    ASSERT_TRUE(link->SetAddress("127.0.0.1", client.Port()));
    for (int i = 0; i < 10 && link->ConnectAttempts() == 1; ++i)
        Second();
    EXPECT_EQ(link->ConnectAttempts(), 2);
}

TEST_F(ZeltLink, NothingConnectsWhileTheAccountIsNotLoggedIn)
{
    session.loggedIn = false;
    // The address is accepted while logged out; it is the connecting that waits for the login.
    ASSERT_TRUE(link->SetAddress("127.0.0.1", client.Port()));
    for (int s = 0; s < 3; ++s)
        Second();
    EXPECT_EQ(link->ConnectAttempts(), 0);
}

TEST_F(ZeltLink, QueuedPacketsWaitForTheConnectionAndGoOutInOrder)
{
    // Queued before there is even an address. They are kept, yet account and version still go out
    // ahead of them.
    link->QueuePacket(AllocateZeltPacket(8010, 288));
    link->QueuePacket(AllocateZeltPacket(8110, 36));
    Connect();
    Second();  // the next check hands the waiting packets over
    ASSERT_TRUE(client.WaitForPackets(4));
    EXPECT_EQ(KindsOf(client.Packets()), (std::vector<std::uint32_t>{8020, 8030, 8010, 8110}));
}

}  // namespace
