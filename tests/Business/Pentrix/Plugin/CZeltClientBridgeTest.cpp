/*
 * Sends packets and notices through a CZeltClientBridge and checks the return value, how often the
 * bridge asked for its window, and what reached a fake view. One table drives the four Post calls:
 * a row supplies a packet or none, the test posts it under a fixed id pair, and the queued bytes
 * are compared as hex. Cancelling runs through a callback into the same fake view, so its order
 * against queueing shows in one event list. Separate tests cover attaching and detaching the view,
 * and the stored version record.
 */
#include "Business/Pentrix/Plugin/CZeltClientBridge.h"

#include "Business/Pentrix/FakeConditionalOrderView.h"
#include "Common/Utility/LittleEndian.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two halves share no byte, so swapped or truncated ids show up in the queued packet.
constexpr DWORD kBridgeIdLow = 0x89ABCDEF;
constexpr DWORD kBridgeIdHigh = 0x01234567;

// A packet of the given kind and total size, zero but for the head and the given bytes.
std::vector<BYTE> Packet(DWORD kind, DWORD size, std::initializer_list<std::pair<std::size_t, BYTE>> bytes = {})
{
    // The buffer holds at least a head even when the declared size is smaller: Packet(8201, 4)
    // still has room for both 32-bit writes below, while its size field says 4.
    std::vector<BYTE> packet(std::max<std::size_t>(size, kZeltPacketHeadSize));
    le::Put32(packet.data(), kind);
    le::Put32(packet.data() + 4, size);
    // Offsets count from the start of the packet, head included, and must lie inside the buffer
    // because the indexing is unchecked.
    for (const auto& [offset, value] : bytes)
        packet[offset] = value;
    return packet;
}

enum class Call { ClientPacket, ValueNotice, QueryNotice, CommandPacket };

struct BridgeCase {
    const char* name;
    Call call;
    std::vector<BYTE> packet;  // empty: a null packet
    bool windowEnsured;        // what ensuring the window answers
    int result;
    int ensureCalls;
    std::vector<std::string> viewEvents;  // "cancel", "queue" in order
    std::string queuedHex;                // the queued packet's bytes when one is queued; "" = the packet
};

const DWORD kValue = 0x11223344;
// Little-endian words: 0x1f72 is 8050, 0x1c is the total length of 28 bytes, then comes kValue
// with its bytes reversed, then sixteen zero bytes.
const char* const kValueNoticeHex = "721f0000 1c000000 44332211 00000000000000000000000000000000";
const char* const kQueryNoticeHex = "c21f0000 18000000 00000000000000000000000000000000";

// Client packet content is the four bytes 32 to 35: size 36 with just byte 35 set is queued, size
// 35 with byte 32 set is not, yet both return 1. Command 8200 depends on the window, while the
// 20-byte 8201 and 8202 packets are queued although windowEnsured is false. In 8202 a nonzero byte
// 8 cancels before queueing. A null packet gives 0 without asking for the window.
const BridgeCase kBridgeCases[] = {
    {"clientPacketWithContent", Call::ClientPacket, Packet(8040, 40, {{32, 7}}), true, 1, 1, {"queue"}, ""},
    {"clientPacketContentInHighByte", Call::ClientPacket, Packet(8040, 36, {{35, 1}}), true, 1, 1, {"queue"}, ""},
    {"clientPacketWithoutContent", Call::ClientPacket, Packet(8040, 40), true, 1, 1, {}, ""},
    {"clientPacketTooShortForContent", Call::ClientPacket, Packet(8040, 35, {{32, 7}}), true, 1, 1, {}, ""},
    {"clientPacketNoWindow", Call::ClientPacket, Packet(8040, 40, {{32, 7}}), false, 0, 1, {}, ""},
    {"clientPacketNull", Call::ClientPacket, {}, true, 0, 0, {}, ""},
    {"valueNotice", Call::ValueNotice, {}, true, 1, 1, {"queue"}, kValueNoticeHex},
    {"valueNoticeNoWindow", Call::ValueNotice, {}, false, 0, 1, {}, ""},
    {"queryNotice", Call::QueryNotice, {}, true, 1, 1, {"queue"}, kQueryNoticeHex},
    {"queryNoticeNoWindow", Call::QueryNotice, {}, false, 0, 1, {}, ""},
    {"command8200", Call::CommandPacket, Packet(8200, 20, {{8, 1}}), true, 1, 1, {"queue"}, ""},
    {"command8200NoWindow", Call::CommandPacket, Packet(8200, 20), false, 0, 1, {}, ""},
    {"command8201WithoutEnsuring", Call::CommandPacket, Packet(8201, 20), false, 1, 0, {"queue"}, ""},
    {"command8202Byte8Zero", Call::CommandPacket, Packet(8202, 20, {{9, 1}}), false, 1, 0, {"queue"}, ""},
    {"command8202Byte8Set", Call::CommandPacket, Packet(8202, 20, {{8, 2}}), false, 1, 0, {"cancel", "queue"}, ""},
    {"command8199Accepted", Call::CommandPacket, Packet(8199, 20, {{8, 1}}), true, 1, 0, {}, ""},
    {"commandNull", Call::CommandPacket, {}, true, 0, 0, {}, ""},
    {"commandSizeBelowHead", Call::CommandPacket, Packet(8201, 4), true, 1, 0, {}, ""},
};

class ZeltBridge : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(ZeltBridge, FollowsTheTable)
{
    const BridgeCase& c = GetParam();
    int ensureCalls = 0;
    FakeConditionalOrderView view;
    // Both callbacks capture locals by reference, so the counter and the view are declared first
    // and outlive the bridge.
    CZeltClientBridge bridge({[&] {
                                  ++ensureCalls;
                                  return c.windowEnsured;
                              },
                              [&] { view.CancelPendingRequests(); }});
    bridge.SetView(&view);
    const BYTE* packet = c.packet.empty() ? nullptr : c.packet.data();
    // Neither 0 nor 1, so a row whose call assigns no result cannot pass by accident.
    int result = -1;
    switch (c.call) {
    case Call::ClientPacket: result = bridge.PostClientPacket(kBridgeIdLow, kBridgeIdHigh, packet); break;
    case Call::ValueNotice: result = bridge.PostValueNotice(kBridgeIdLow, kBridgeIdHigh, kValue); break;
    case Call::QueryNotice: result = bridge.PostQueryNotice(kBridgeIdLow, kBridgeIdHigh); break;
    case Call::CommandPacket: result = bridge.PostCommandPacket(kBridgeIdLow, kBridgeIdHigh, packet); break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ensureCalls, c.ensureCalls);
    EXPECT_EQ(view.events, c.viewEvents);
    // Whether anything should be queued is already settled by the event list; this block adds the
    // ids and the exact bytes.
    if (!view.queued.empty()) {
        const QueuedZeltPacket& queued = view.queued.front();
        EXPECT_EQ(queued.idLow, kBridgeIdLow);
        EXPECT_EQ(queued.idHigh, kBridgeIdHigh);
        // The round trip through FromHex drops the blanks that make the table's hex readable.
        const std::string expected = c.queuedHex.empty() ? ToHex(c.packet) : ToHex(FromHex(c.queuedHex));
        EXPECT_EQ(ToHex(queued.bytes), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Pentrix, ZeltBridge, ::testing::ValuesIn(kBridgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing view is no failure to the caller: the result stays 1 and the packet is dropped.
TEST(ZeltBridge, WithoutAnOpenViewNothingIsQueuedAndThePacketIsTaken)
{
    FakeConditionalOrderView view;
    CZeltClientBridge bridge({[] { return true; }, [] {}});
    const std::vector<BYTE> packet = Packet(8201, 12);
    EXPECT_EQ(bridge.PostValueNotice(kBridgeIdLow, kBridgeIdHigh, 5), 1);
    EXPECT_EQ(bridge.PostCommandPacket(kBridgeIdLow, kBridgeIdHigh, packet.data()), 1);

    bridge.SetView(&view);
    EXPECT_EQ(bridge.PostCommandPacket(kBridgeIdLow, kBridgeIdHigh, packet.data()), 1);
    bridge.SetView(nullptr);
    EXPECT_EQ(bridge.PostCommandPacket(kBridgeIdLow, kBridgeIdHigh, packet.data()), 1);
    // Four posts were made but one arrived, so packets sent before SetView are not kept for later,
    // and a null view detaches the former one.
    EXPECT_EQ(view.queued.size(), 1u);
}

TEST(ZeltBridge, KeepsOnlyTheLastVersionRecord)
{
    CZeltClientBridge bridge({[] { return true; }, [] {}});
    EXPECT_EQ(bridge.StoreVersionInfo(nullptr), 0);
    EXPECT_EQ(bridge.VersionRecord(), (std::array<BYTE, kZeltVersionPacketSize>{}));

    // Ten bytes longer than a record. StoreVersionInfo gets no length, so its caller must supply
    // at least kZeltVersionPacketSize readable bytes.
    std::array<BYTE, kZeltVersionPacketSize + 10> first{};
    first.fill(0xAA);
    std::array<BYTE, kZeltVersionPacketSize> second{};
    // Counting values make a shifted or partly overwritten record differ from the expected one.
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<BYTE>(i);
    EXPECT_EQ(bridge.StoreVersionInfo(first.data()), 1);
    EXPECT_EQ(bridge.StoreVersionInfo(second.data()), 1);
    EXPECT_EQ(bridge.VersionRecord(), second);
}

}  // namespace
