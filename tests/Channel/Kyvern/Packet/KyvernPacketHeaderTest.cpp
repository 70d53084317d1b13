/*
 * Pins the layout of the 32-byte packet header and the arithmetic of the two checksums. The
 * multi-byte fields get distinct values, and the header is written, compared as hex and read back,
 * so a swapped field, a shifted offset or a wrong byte order shows.
 */
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(KyvernPacketHeader, IsWrittenByteForByteAtItsOffsetsAndReadBack)
{
    KyvernPacketHeader h;
    h.functionCode = 0x07DF;  // 2015
    h.bodyLength = 0x04030201;
    h.requestId = 0x14131211;
    h.compression = kCompressionGzip;
    h.unpackedLength = 0x24232221;
    h.encrypted = 1;
    h.plainChecksum = 0x34333231;
    h.plainLength = 0x44434241;
    h.contentChecksum = 0x54535251;
    std::array<BYTE, kPacketHeaderSize> bytes;
    // Not zero beforehand, so the zeros expected at 28 to 31 prove that the writer sets them.
    bytes.fill(0xEE);
    WritePacketHeader(h, bytes);
    EXPECT_EQ(ToHex(bytes), "df07"        // 0: code
                            "01020304"    // 2: body length
                            "11121314"    // 6: request id
                            "02"          // 10: compression
                            "21222324"    // 11: unpacked length
                            "01"          // 15: encrypted
                            "31323334"    // 16: plain checksum
                            "41424344"    // 20: plain length
                            "51525354"    // 24: content checksum
                            "00000000");  // 28: zero

    KyvernPacketHeader back;
    ASSERT_TRUE(ReadPacketHeader(bytes, back));
    EXPECT_EQ(back, h);
}

TEST(KyvernPacketHeader, ReadRefusesFewerThan32Bytes)
{
    const std::vector<BYTE> bytes(31, 0);
    KyvernPacketHeader h;
    // A marker: a refused read must leave the caller's header as it was.
    h.functionCode = 7;
    EXPECT_FALSE(ReadPacketHeader(bytes, h));
    EXPECT_EQ(h.functionCode, 7);
}

TEST(KyvernChecksum, SumsBytesUnsignedAndWraps)
{
    // 255 + 128 + 1 = 384 = 0x180; read as signed bytes they would add up to -128.
    const std::vector<BYTE> bytes{0xFF, 0x80, 0x01};
    EXPECT_EQ(ByteSum(bytes), 0x180u);
    EXPECT_EQ(ContentChecksum(bytes, 2015), 0x180u + 2015u);
    EXPECT_EQ(ContentChecksum({}, 0xFFFF), 0xFFFFu);
    // 16,843,010 bytes of 0xFF would wrap; a wrapped accumulator is what the server computes.
    std::vector<BYTE> many(0x01010102, 0xFF);
    // 16,843,010 * 255 = 4,294,967,550, which is 254 past 2^32, so the sum comes out as 254.
    EXPECT_EQ(ByteSum(many), static_cast<DWORD>(0x01010102ull * 0xFF));
}

}  // namespace
