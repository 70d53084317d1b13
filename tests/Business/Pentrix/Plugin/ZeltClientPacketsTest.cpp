/*
 * Pins the byte layout of the packets: two notices are built and compared as hex, and a packet
 * head and a version record are read back from raw bytes. Numbers travel with the low byte first.
 */
#include "Business/Pentrix/Shared/ZeltClientPackets.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(ZeltClientPackets, NoticesAreBuiltByteForByte)
{
    // The size field counts the whole packet: 0x1c is 28, made of kind, size and value at 4 bytes
    // each plus 16 zero bytes. The query notice has no value and is 24.
    EXPECT_EQ(ToHex(BuildValueNoticePacket(0xA1B2C3D4)), "721f0000"
                                                         "1c000000"
                                                         "d4c3b2a1"
                                                         "00000000000000000000000000000000");
    EXPECT_EQ(ToHex(BuildQueryNoticePacket()), "c21f0000"
                                               "18000000"
                                               "00000000000000000000000000000000");
}

TEST(ZeltClientPackets, HeadIsKindAndSize)
{
    // 0a20 reads as 0x200a, 8202. The ninth byte lies past the head and must not matter.
    const std::vector<BYTE> packet = FromHex("0a200000 15000000 01");
    EXPECT_EQ(ReadZeltPacketHead(packet.data()), (SZeltPacketHead{8202, 21}));
}

TEST(ZeltClientPackets, VersionRecordCarriesProductIdAndName)
{
    // The name is code-page text: "行情终端" in GBK, then a terminator and bytes left as sent.
    std::vector<BYTE> record = FromHex("5e1f0000 7e000000 feffffff d0d0 c7e9 d6d5 b6cb 00 4142");
    record.resize(kZeltVersionPacketSize, 0x7F);
    SZeltClientVersionInfo info;
    ReadZeltClientVersionInfo(std::span<const BYTE, kZeltVersionPacketSize>(record.data(), record.size()), info);
    EXPECT_EQ(info, (SZeltClientVersionInfo{8030, 126, -2, "行情终端"}));

    // A name without a terminator ends with the record.
    std::vector<BYTE> full(kZeltVersionPacketSize, 'A');
    ReadZeltClientVersionInfo(std::span<const BYTE, kZeltVersionPacketSize>(full.data(), full.size()), info);
    EXPECT_EQ(info.clientName, std::string(kZeltVersionPacketSize - kZeltVersionTextOffset, 'A'));
}

}  // namespace
