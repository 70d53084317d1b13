/*
 * Feeds hand-built packets to CKyvernPacketReader and checks the status, the count of bytes used
 * and the packet that comes out. Feed takes a span of input, a counter it sets for that call and
 * the body limit in force for that call, so the limit may differ from one packet to the next.
 * Where a test goes on after PacketReady, it calls TakePacket before feeding more. BodyTooLong
 * sticks until Reset, which also drops a half-received packet. LimitCase rows run through
 * BodyLimitForState to tie the limit to the channel state.
 */
#include "Channel/Kyvern/Packet/CKyvernPacketReader.h"

#include "Channel/Kyvern/Packet/KyvernState.h"
#include "LargestAllocation.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Returns header and body as one wire image; header fields other than the code and the body length
// keep their defaults. The length in the header matches the bytes that follow, so a test that
// wants a mismatch cuts the result afterwards or passes only part of it.
std::vector<BYTE> Packet(WORD code, std::size_t bodyLength, BYTE fill = 0x5A)
{
    KyvernPacketHeader h;
    h.functionCode = code;
    h.bodyLength = static_cast<DWORD>(bodyLength);
    std::vector<BYTE> bytes(kPacketHeaderSize + bodyLength, fill);
    WritePacketHeader(h, std::span<BYTE, kPacketHeaderSize>(bytes.data(), kPacketHeaderSize));
    return bytes;
}

TEST(KyvernPacketReader, AssemblesAPacketArrivingOneByteAtATime)
{
    CKyvernPacketReader reader;
    auto bytes = Packet(2015, 40);
    // Numbers the body 1 to 40, so a lost, doubled or swapped byte shows in the final comparison;
    // the constant fill would hide a swap.
    std::iota(bytes.begin() + kPacketHeaderSize, bytes.end(), BYTE{1});
    // Stops one byte short of the end: the last byte fed here is body byte 39 of 40, and it must
    // still give NeedMore.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        std::size_t used = 0;
        ASSERT_EQ(reader.Feed({&bytes[i], 1}, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::NeedMore);
        ASSERT_EQ(used, 1u);
        EXPECT_TRUE(reader.InPacket());
    }
    std::size_t used = 0;
    ASSERT_EQ(reader.Feed({&bytes.back(), 1}, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::PacketReady);
    const KyvernPacket packet = reader.TakePacket();
    EXPECT_EQ(packet.header.functionCode, 2015);
    EXPECT_EQ(packet.body, std::vector<BYTE>(bytes.begin() + kPacketHeaderSize, bytes.end()));
    EXPECT_FALSE(reader.InPacket());
}

TEST(KyvernPacketReader, StopsAtTheEndOfEachPacketSoTheLimitCanChangeBetweenThem)
{
    // Two packets in one read: the first is taken alone, the rest waits for the next call.
    auto bytes = Packet(101, 60);
    // One byte over the 51,200 allowed before login, so this packet passes only because the second
    // call brings the larger limit.
    const auto second = Packet(2015, 51'201);
    bytes.insert(bytes.end(), second.begin(), second.end());
    CKyvernPacketReader reader;
    std::size_t used = 0;
    ASSERT_EQ(reader.Feed(bytes, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::PacketReady);
    EXPECT_EQ(used, kPacketHeaderSize + 60);
    EXPECT_EQ(reader.TakePacket().header.functionCode, 101);

    // The span must be made before the next call, because Feed overwrites used with the count for
    // that call alone.
    std::span<const BYTE> rest(bytes.data() + used, bytes.size() - used);
    ASSERT_EQ(reader.Feed(rest, used, kBodyLimitLoggedIn), CKyvernPacketReader::Status::PacketReady);
    EXPECT_EQ(used, rest.size());
    EXPECT_EQ(reader.TakePacket().body.size(), 51'201u);
}

TEST(KyvernPacketReader, AHeaderClaimingTheLimitCostsOnlyWhatArrived)
{
    // A logged-in channel takes bodies of 5 MB; a header that says so and stops after a few
    // bytes must not have the reader hold 5 MB meanwhile.
    auto bytes = Packet(2015, kBodyLimitLoggedIn);
    bytes.resize(kPacketHeaderSize + 100);
    CKyvernPacketReader reader;
    std::size_t used = 0;
    // Created after Packet has built its full-size buffer, so the measurement covers the reader's
    // allocations and not the test's own.
    const LargestAllocation largest;
    ASSERT_EQ(reader.Feed(bytes, used, kBodyLimitLoggedIn), CKyvernPacketReader::Status::NeedMore);
    EXPECT_LT(largest.Bytes(), 64u * 1024u);
}

TEST(KyvernPacketReader, DeliversAnEmptyBodyWithItsHeader)
{
    CKyvernPacketReader reader;
    const auto bytes = Packet(110, 0);
    std::size_t used = 0;
    // With a body length of 0 the header completes the packet, so PacketReady must come from this
    // call without waiting for another byte.
    ASSERT_EQ(reader.Feed(bytes, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::PacketReady);
    EXPECT_EQ(used, kPacketHeaderSize);
    const KyvernPacket packet = reader.TakePacket();
    EXPECT_EQ(packet.header.functionCode, 110);
    EXPECT_TRUE(packet.body.empty());
}

struct LimitCase {
    const char* name;
    int state;
    std::size_t bodyLength;
    bool accepted;
};

// Pairs of lengths at the limit and one over it pin each boundary: 51,200 before login, 204,800
// while logging in and 5,120,000 once logged in. State 25 must refuse 51,201 like the states
// before login.
const LimitCase kLimitCases[] = {
    {"idleAtLimit", KyvernStateIdle, 51'200, true},
    {"keyWaitAtLimit", KyvernStateConnecting, 51'200, true},
    {"keyWaitOneOver", KyvernStateConnecting, 51'201, false},
    {"keysAgreedAtLimit", KyvernStateKeysAgreed, 51'200, true},
    {"keysAgreedOneOver", KyvernStateKeysAgreed, 51'201, false},
    {"loggingInAtLimit", KyvernStateLoggingIn, 204'800, true},
    {"loggingInOneOver", KyvernStateLoggingIn, 204'801, false},
    {"loggedInTakesWhatLoginRefuses", KyvernStateLoggedIn, 51'201, true},
    {"loggedInAtLimit", KyvernStateLoggedIn, 5'120'000, true},
    {"loggedInOneOver", KyvernStateLoggedIn, 5'120'001, false},
    {"unknownStateAsBeforeLogin", 25, 51'201, false},
};

class BodyLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BodyLimit, FollowsTheChannelState)
{
    // Only the header is given: the limit is checked before the body buffer is made.
    const auto bytes = Packet(2015, GetParam().bodyLength);
    CKyvernPacketReader reader;
    std::size_t used = 0;
    // An accepted length gives NeedMore, since the body is still to come: 51,200 while connecting
    // waits for data, 51,201 is refused at once.
    const auto status = reader.Feed({bytes.data(), kPacketHeaderSize}, used, BodyLimitForState(GetParam().state));
    EXPECT_EQ(status,
              GetParam().accepted ? CKyvernPacketReader::Status::NeedMore : CKyvernPacketReader::Status::BodyTooLong);
}

INSTANTIATE_TEST_SUITE_P(KyvernPacketReader, BodyLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KyvernPacketReader, StaysRefusingAfterAnOversizeHeaderUntilReset)
{
    CKyvernPacketReader reader;
    const auto tooLong = Packet(2015, 51'201);
    std::size_t used = 0;
    ASSERT_EQ(reader.Feed({tooLong.data(), kPacketHeaderSize}, used, kBodyLimitBeforeLogin),
              CKyvernPacketReader::Status::BodyTooLong);
    const auto small = Packet(110, 0);
    // This packet is acceptable by itself, as the call after Reset shows; the refusal comes from
    // the earlier header, and none of the new bytes are used.
    EXPECT_EQ(reader.Feed(small, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::BodyTooLong);
    EXPECT_EQ(used, 0u);

    reader.Reset();
    EXPECT_EQ(reader.Feed(small, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::PacketReady);
}

TEST(KyvernPacketReader, ResetDropsAPartlyReceivedPacket)
{
    CKyvernPacketReader reader;
    // The fills differ (0x11 here, 0x22 below), so a byte left over from the dropped packet would
    // show in the second body.
    const auto first = Packet(2015, 10, 0x11);
    std::size_t used = 0;
    ASSERT_EQ(reader.Feed({first.data(), 20}, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::NeedMore);
    reader.Reset();
    EXPECT_FALSE(reader.InPacket());
    const auto second = Packet(112, 3, 0x22);
    ASSERT_EQ(reader.Feed(second, used, kBodyLimitBeforeLogin), CKyvernPacketReader::Status::PacketReady);
    const auto packet = reader.TakePacket();
    EXPECT_EQ(packet.header.functionCode, 112);
    EXPECT_EQ(packet.body, std::vector<BYTE>(3, 0x22));
}

}  // namespace
