/*
 * Checks how the body of the server's key packet is taken apart, and how the address and port
 * reported in it become text. The bodies come from one helper, which puts the public text and its
 * terminator behind 44 fixed bytes.
 */
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<BYTE> ServerKeyBody(const std::string& publicHex, std::size_t extraZeros = 0)
{
    std::vector<BYTE> body(44 + publicHex.size() + 1 + extraZeros, 0);
    body[0] = 192;
    body[1] = 168;
    body[2] = 7;
    body[3] = 21;
    body[6] = 1;                     // hello
    // Low byte first: 0x3039 is 12345.
    body[8] = 0x39, body[9] = 0x30;  // 12345
    std::copy(publicHex.begin(), publicHex.end(), body.begin() + 44);
    return body;
}

TEST(ServerKeyPacket, ReadsAddressHelloPortAndPublicText)
{
    const auto packet = ParseServerKeyPacket(ServerKeyBody("abcdef0123"));
    ASSERT_TRUE(packet);
    EXPECT_EQ(ReportedAddressText(packet->clientAddress), "192.168.7.21");
    EXPECT_EQ(packet->helloFlag, 1);
    EXPECT_EQ(packet->clientPort, 12345u);
    EXPECT_EQ(packet->publicHex, "abcdef0123");
}

TEST(ServerKeyPacket, NeedsFiftyFourBytesEndingInZero)
{
    const auto at54 = ServerKeyBody("123456789");  // 44 + 9 + terminator
    ASSERT_EQ(at54.size(), 54u);
    EXPECT_TRUE(ParseServerKeyPacket(at54));
    // One character less gives 44 + 8 + 1 = 53 bytes, just under the minimum.
    const auto at53 = ServerKeyBody("12345678");
    EXPECT_FALSE(ParseServerKeyPacket(at53));
    // 55 bytes are long enough, so only the missing zero at the end can cause the refusal.
    auto lastNotZero = ServerKeyBody("123456789A");
    lastNotZero.back() = 'B';
    EXPECT_FALSE(ParseServerKeyPacket(lastNotZero));
}

TEST(ServerKeyPacket, PublicTextEndsAtItsFirstTerminator)
{
    // Six characters alone would make 51 bytes and be refused; the ten extra zeros lift the body
    // to 61.
    const auto packet = ParseServerKeyPacket(ServerKeyBody("ABCDEF", 10));
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->publicHex, "ABCDEF");
}

TEST(ReportedPort, KeepsAtMostFiveDigits)
{
    EXPECT_EQ(ReportedPortText(0), "0");
    EXPECT_EQ(ReportedPortText(65535), "65535");
    // The cut drops digits at the end, so the leading five remain.
    EXPECT_EQ(ReportedPortText(123456), "12345");
    EXPECT_EQ(ReportedPortText(4294967295u), "42949");
}

}  // namespace
