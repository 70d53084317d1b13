/*
 * Builds signal and group import packets byte by byte and checks that the readers return them
 * whole or refuse them. Head lays down the fixed head, SignalPacket and AppendGroup put records
 * behind it, and Finish writes the total length once the last byte is in place. Refusal cases come
 * from announcing more than is present or from overwriting a field afterwards, so the rest of the
 * packet stays well formed.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ImportPackets.h"

#include "Common/Utility/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Head(DWORD kind)
{
    // The length at offset 4 stays zero until Finish. The value at 16 is returned as layoutVersion
    // by the signal reader and as importKey by the group reader.
    std::vector<BYTE> packet(kImportPacketHeadSize, 0);
    le::Put32(packet.data(), kind);
    le::Put32(packet.data() + 8, 7);
    le::Put32(packet.data() + 12, 8);
    le::Put32(packet.data() + 16, 20240101);
    return packet;
}

// Must run after the last append: the length covers the head and the records, so bytes added later
// would lie outside it.
void Finish(std::vector<BYTE>& packet)
{
    le::Put32(packet.data() + 4, static_cast<DWORD>(packet.size()));
}

// count is only what the head announces, while slotsPresent is what really follows, so a test can
// make the two disagree.
std::vector<BYTE> SignalPacket(DWORD count, std::size_t slotsPresent)
{
    std::vector<BYTE> packet = Head(kSignalImportKind);
    le::Put32(packet.data() + 32, count);
    for (std::size_t i = 0; i < slotsPresent; ++i) {
        std::vector<BYTE> slot(kTradeSignalItemSize, 0);
        slot[0] = static_cast<BYTE>(i + 1);
        packet.insert(packet.end(), slot.begin(), slot.end());
    }
    Finish(packet);
    return packet;
}

// Writes as many policies as asked but announces its own number in the group head. The function
// returns void because ASSERT_TRUE needs that, and a failure there leaves only this helper.
void AppendGroup(std::vector<BYTE>& packet, std::int32_t groupId, DWORD policies, DWORD announced)
{
    STavroPolicyGroupItem head;
    head.groupId = groupId;
    head.tradeDate = 20240603;
    head.recordCount = announced;
    std::array<BYTE, kTavroPolicyGroupItemSize> bytes{};
    WriteTavroPolicyGroupItem(head, bytes);
    packet.insert(packet.end(), bytes.begin(), bytes.end());
    for (DWORD i = 0; i < policies; ++i) {
        STavroPolicyItem policy;
        policy.groupId = groupId;
        policy.policyId = static_cast<WORD>(i + 1);
        policy.blockCount = 1;
        policy.options.assign(20, static_cast<BYTE>(i));
        ASSERT_TRUE(AppendTavroPolicyItem(policy, packet));
    }
}

TEST(ImportPackets, SignalSlotsMustAllFit)
{
    const std::vector<BYTE> whole = SignalPacket(2, 2);
    const auto read = ReadSignalPacket(whole);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->importValue1, 7u);
    EXPECT_EQ(read->importValue2, 8u);
    EXPECT_EQ(read->layoutVersion, 20240101u);
    ASSERT_EQ(read->orders.size(), 2u);
    // Slots start with their index plus one, so a 2 here shows that the second slot was cut at the
    // right place.
    EXPECT_EQ(read->orders[1][0], 2);
    EXPECT_EQ(read->orders[1].size(), kTradeSignalItemSize);

    struct Case {
        const char* what;
        std::vector<BYTE> packet;
    };
    std::vector<BYTE> longer = SignalPacket(1, 1);
    le::Put32(longer.data() + 4, static_cast<DWORD>(longer.size() + 1));
    std::vector<BYTE> otherKind = SignalPacket(1, 1);
    le::Put32(otherKind.data(), kGroupImportKind);
    std::vector<BYTE> shortHead(20, 0);
    // In the wrapping row, 0x80000000 x 8,620 is a multiple of 2^32, so a 32-bit sum would come to
    // just 36 and seem to fit.
    const Case refused[] = {
        {"count past the bytes", SignalPacket(3, 2)},
        // 36 + count x 8,620 computed in 32 bits would wrap to a small number.
        {"count that wraps", SignalPacket(0x80000000u, 1)},
        {"length beyond the bytes", longer},
        {"other kind", otherKind},
        {"no head", shortHead},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ReadSignalPacket(c.packet)) << c.what;
}

TEST(ImportPackets, GroupsWalkedWhole)
{
    std::vector<BYTE> packet = Head(kGroupImportKind);
    AppendGroup(packet, 5, 2, 2);
    AppendGroup(packet, 6, 16, 16);
    Finish(packet);
    const auto read = ReadGroupPacket(packet);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->importKey, 20240101u);
    ASSERT_EQ(read->groups.size(), 2u);
    EXPECT_EQ(read->groups[0].head.groupId, 5);
    ASSERT_EQ(read->groups[0].policies.size(), 2u);
    EXPECT_TRUE(read->groups[0].policies[1].readable);
    EXPECT_EQ(read->groups[0].policies[1].policy.policyId, 2);
    // Each policy takes its fixed head plus the 20 option bytes AppendGroup gives it.
    EXPECT_EQ(read->groups[0].bytes.size(), kTavroPolicyGroupItemSize + 2 * (kTavroPolicyItemHeadSize + 20));
    EXPECT_EQ(read->groups[1].policies.size(), 16u);
    // Comparing addresses shows that a group's bytes are a view into the packet, so the packet
    // must outlive the result. It also shows the walk reached the last byte.
    EXPECT_EQ(read->groups[1].bytes.data() + read->groups[1].bytes.size(), packet.data() + packet.size());

    // A head announcing no policies ends the walk; what follows is not read.
    std::vector<BYTE> stop = Head(kGroupImportKind);
    AppendGroup(stop, 5, 0, 0);
    stop.resize(stop.size() + 7, 0xEE);
    Finish(stop);
    const auto stopped = ReadGroupPacket(stop);
    ASSERT_TRUE(stopped);
    ASSERT_EQ(stopped->groups.size(), 1u);
    EXPECT_TRUE(stopped->groups[0].policies.empty());
}

TEST(ImportPackets, MalformedGroupPacketsDroppedWhole)
{
    std::vector<BYTE> truncated = Head(kGroupImportKind);
    AppendGroup(truncated, 5, 2, 2);
    AppendGroup(truncated, 6, 1, 2);  // one policy short
    Finish(truncated);

    std::vector<BYTE> cutHead = Head(kGroupImportKind);
    AppendGroup(cutHead, 5, 1, 1);
    cutHead.resize(cutHead.size() + 100, 0);  // part of a second head
    Finish(cutHead);

    std::vector<BYTE> hugeOption = Head(kGroupImportKind);
    AppendGroup(hugeOption, 5, 1, 1);
    // Finish runs before the option length is overwritten, so the packet length is right and only
    // the inner length can cause the refusal.
    Finish(hugeOption);
    // The option length of the one policy announces nearly 4 GiB.
    le::Put32(hugeOption.data() + kImportPacketHeadSize + kTavroPolicyGroupItemSize + 90, 0xFFFFFFF0u);

    std::vector<BYTE> overlong = Head(kGroupImportKind);
    AppendGroup(overlong, 5, 1, 1);
    Finish(overlong);
    le::Put32(overlong.data() + 4, static_cast<DWORD>(overlong.size() + 145));

    for (const auto& [what, packet] :
         {std::pair{"policy missing", truncated}, std::pair{"cut head", cutHead},
          std::pair{"option length past the end", hugeOption}, std::pair{"length past the bytes", overlong}}) {
        // Exactly the bytes, so a sanitizer sees any read past them.
        const std::vector<BYTE> exact(packet.begin(), packet.end());
        EXPECT_FALSE(ReadGroupPacket(exact)) << what;
    }
}

}  // namespace
