/*
 * Checks how the packet socket cuts a byte stream into packets and sends queued ones, over a real
 * loopback connection to a scripted peer. A packet starts with an 8-byte head: the kind, then at
 * offset 4 the total size, head included, both little-endian. The recording subclass keeps what
 * the socket delivers, and nothing moves unless the test polls. A head with an impossible size
 * ends the link on receipt and is refused on sending.
 */
#include "Business/Corvana/MarketLink/CBasePacketTSSocket.h"

#include "Business/Corvana/NetworkTestSupport.h"
#include "Services/Transport/CTSSocketMap.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"
#include "peers/Proxies/CScriptedPeer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <vector>

using peers::CMarketDataClientPeer;

namespace {

class RecordingPacketSocket final : public CBasePacketTSSocket {
public:
    using CBasePacketTSSocket::CBasePacketTSSocket;
    // Closes while this class still exists; from a base destructor, virtual calls would no longer
    // reach the overrides below.
    ~RecordingPacketSocket() override { Close(); }

    // Records the error before closing. The Close here is why the handle is invalid after a bad
    // head.
    void OnLinkError(int error) override
    {
        errors.push_back(error);
        Close();
        Reset();
    }
    bool OnPacket(ZeltPacket packet, int*) override
    {
        // The packet is owned here and freed on return, so its bytes are copied out, as many as
        // its head states.
        const DWORD size = ReadZeltPacketHead(packet.get()).size;
        packets.emplace_back(packet.get(), packet.get() + size);
        return true;
    }

    std::vector<peers::Bytes> packets;
    std::vector<int> errors;
};

// The socket is polled on the test thread; each write of the peer is read completely before
// the test looks, so a packet split over writes really arrives in pieces.
class ZeltFraming : public ::testing::Test {
protected:
    // Connect's immediate result is ignored because the outcome is awaited below: the state
    // becomes connected only while the socket is polled.
    void SetUp() override
    {
        ASSERT_TRUE(socket.Create(0, kTSSockStream, nullptr, kTSFamilyIPv4));
        (void)socket.Connect("127.0.0.1", peer.Port());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(PollUntil([&] { return socket.GetState() == CTSSocket::kStateConnected; }));
    }
    bool PollUntil(const std::function<bool()>& done)
    {
        return network_test::PollUntil(
            [&] { CTSSocket::PollSockets(&map, nullptr, pollBuffer.data(), static_cast<int>(pollBuffer.size())); },
            done);
    }
    void Write(const peers::Bytes& bytes)
    {
        // Kept as a running total, because bytesReceived counts over the whole connection: the
        // three-piece test waits for 5, then 100, then 308. A recorded error also ends the wait,
        // since a closed link may never reach the total.
        written += bytes.size();
        ASSERT_TRUE(peer.Write(bytes));
        ASSERT_TRUE(
            PollUntil([&] { return socket.TrafficTotal().bytesReceived == written || !socket.errors.empty(); }));
    }

    CTSSocketMap map;
    std::vector<BYTE> pollBuffer = std::vector<BYTE>(800);
    // Declared after the map it points to, so it is destroyed before it.
    RecordingPacketSocket socket{&map};
    peers::CScriptedPeer peer;
    std::size_t written = 0;
};

TEST_F(ZeltFraming, AnEightByteHeadIsAPacketWithoutBodyAndReadingGoesOn)
{
    const peers::Bytes empty = CMarketDataClientPeer::Packet(8130);
    const peers::Bytes next = CMarketDataClientPeer::Packet(8050, {7, 0, 0, 0});
    Write(empty);
    Write(next);
    EXPECT_EQ(socket.packets, (std::vector<peers::Bytes>{empty, next}));
    EXPECT_TRUE(socket.errors.empty());
}

TEST_F(ZeltFraming, TwoPacketsInOneReadAreDeliveredInOrder)
{
    // 8 + 28 = 36 bytes, then 8 + 3 = 11: the second head begins in the middle of the 47 bytes
    // written together.
    const peers::Bytes first = CMarketDataClientPeer::Packet(8040, peers::Bytes(28, 0x11));
    const peers::Bytes second = CMarketDataClientPeer::Packet(8200, peers::Bytes(3, 0x22));
    peers::Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    Write(both);
    EXPECT_EQ(socket.packets, (std::vector<peers::Bytes>{first, second}));
}

TEST_F(ZeltFraming, APacketOverThreeReadsIsDeliveredOnceWhenComplete)
{
    peers::Bytes body(300);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<std::uint8_t>(i);
    const peers::Bytes packet = CMarketDataClientPeer::Packet(8150, body);
    // Five bytes end inside the size field (offsets 4 to 7), so the packet's length isn't known
    // yet. The next piece completes the head and brings 92 of the 300 body bytes.
    Write(peers::Bytes(packet.begin(), packet.begin() + 5));  // inside the head
    Write(peers::Bytes(packet.begin() + 5, packet.begin() + 100));
    EXPECT_TRUE(socket.packets.empty());
    Write(peers::Bytes(packet.begin() + 100, packet.end()));
    EXPECT_EQ(socket.packets, std::vector<peers::Bytes>{packet});
}

TEST_F(ZeltFraming, APacketLargerThanOneSendPieceArrivesWhole)
{
    peers::Bytes body(200'000 - 8);
    // i * 7 alone would repeat every 256 bytes; the slowly growing i / 251 shifts the pattern, so
    // pieces in the wrong order show up.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const peers::Bytes packet = CMarketDataClientPeer::Packet(8110, body);
    ZeltPacket queued = AllocateZeltPacket(8110, static_cast<DWORD>(packet.size()));
    std::copy(packet.begin(), packet.end(), queued.get());
    ASSERT_TRUE(socket.SendPacket(std::move(queued)));
    peers::Bytes received;
    // The peer is drained inside the wait because one thread plays both sides: if nobody read,
    // full socket buffers would stall the send. MSG_DONTWAIT keeps recv from blocking the polling
    // that sends the rest.
    ASSERT_TRUE(PollUntil([&] {
        std::uint8_t buffer[65536];
        for (ssize_t n; (n = ::recv(peer.Handle(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            received.insert(received.end(), buffer, buffer + n);
        return received.size() >= packet.size();
    }));
    EXPECT_EQ(received, packet);
    // Counted as one packet, however many pieces it took.
    EXPECT_EQ(socket.TrafficTotal().packetsSent, 1u);
    EXPECT_FALSE(socket.IsSending());
}

TEST_F(ZeltFraming, AQueuedPacketWhoseHeadCannotBeRightIsRefused)
{
    ZeltPacket bad = AllocateZeltPacket(8110, 16);
    // Offset 4 is the low byte of the size, so 16 becomes 7, less than the head alone needs.
    bad.get()[4] = 7;  // its head now says 7 bytes
    EXPECT_FALSE(socket.SendPacket(std::move(bad)));
    EXPECT_TRUE(socket.IsSendQueueEmpty());
}

struct BadHead {
    const char* name;
    std::uint32_t size;
};

// ZeltFraming is already a gtest fixture, so only the parameter interface is added, not
// TestWithParam.
class ZeltFramingBadHead : public ZeltFraming, public ::testing::WithParamInterface<BadHead> {};

TEST_P(ZeltFramingBadHead, EndsTheLinkWithoutAPacket)
{
    peers::Bytes head = CMarketDataClientPeer::Packet(8040);
    // Overwrites the size field low byte first: 104,857,601 is 0x06400001 and becomes 01 00 40 06.
    for (int i = 0; i < 4; ++i)
        head[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(GetParam().size >> (8 * i));
    Write(head);
    // A framing fault is reported once, with code 0. The eight head bytes are enough to trigger
    // it; no body has to arrive.
    EXPECT_EQ(socket.errors, std::vector<int>{0});
    EXPECT_TRUE(socket.packets.empty());
    EXPECT_EQ(socket.GetHandle(), INVALID_SOCKET);
}

// 7 is one less than a head and 104,857,601 one more than the largest size allowed, 104,857,600.
const BadHead kBadHeads[] = {{"sevenBytes", 7}, {"oneOverTheLimit", 104'857'601}, {"zero", 0}};

INSTANTIATE_TEST_SUITE_P(ZeltFraming, ZeltFramingBadHead, ::testing::ValuesIn(kBadHeads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
