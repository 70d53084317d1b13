/*
 * Builds packets with the production functions and compares them with literal bytes, so a shifted
 * field or changed byte order fails at once. Numbers stand little-endian: kind 8020 is 0x1F54 and
 * appears as 54 1F 00 00.
 */
#include "Business/Corvana/MarketLink/ZeltPacket.h"

#include "support/HexBytes.h"
#include "support/LocalTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the length from the packet's own head, so a wrong size field also fails the comparison.
std::vector<BYTE> BytesOf(const ZeltPacket& packet)
{
    const DWORD size = ReadZeltPacketHead(packet.get()).size;
    return std::vector<BYTE>(packet.get(), packet.get() + size);
}

TEST(ZeltPackets, AccountPacketCarriesDateTimeAndFundIdAtTheirOffsets)
{
    // The date is 2026*10000 + 12*100 + 14, the time 9*10000 + 5*100 + 7.
    const ZeltPacket packet = BuildZeltAccountPacket(LocalTimeAt(2026, 12, 14, 9, 5, 7), 0x11223344, 0x00000055);
    // kind 8020, size 40, date 20261214, time 90507, fund id low and high, zeros
    EXPECT_EQ(BytesOf(packet), FromHex("541F0000 28000000 5E293501 8B610100 44332211 55000000"
                                       "00000000 00000000 00000000 00000000"));
}

TEST(ZeltPackets, VersionPacketCutsTheNameAtACharacterAndEndsWithTheVersionNumber)
{
    // 62 ASCII bytes and a two-byte character: the character does not fit whole in 63.
    const std::string name = std::string(62, 'N') + "版";
    const ZeltPacket packet = BuildZeltVersionPacket(name);
    std::vector<BYTE> expected = FromHex("5E1F0000 7E000000");  // kind 8030, size 126
    expected.resize(126, 0);
    // The name starts at byte 12; its 62 letters end before byte 74, which stays zero.
    std::fill(expected.begin() + 12, expected.begin() + 74, BYTE{'N'});
    const std::vector<BYTE> version = FromHex("7EB13401");  // 20230526
    std::copy(version.begin(), version.end(), expected.begin() + 110);
    EXPECT_EQ(BytesOf(packet), expected);
}

// 8 bytes is the head alone, the smallest size accepted.
TEST(ZeltPackets, SizesOutsideTheFrameAreNotAllocated)
{
    EXPECT_EQ(AllocateZeltPacket(1, 7), nullptr);
    EXPECT_EQ(AllocateZeltPacket(1, kZeltMaxPacketSize + 1), nullptr);
    EXPECT_NE(AllocateZeltPacket(1, 8), nullptr);
}

}  // namespace
