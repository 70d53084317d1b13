/*
 * Checks that InflateGzipMembers joins the output of consecutive gzip members, demands the exact
 * expected size and refuses damaged input without large allocations. Input comes from
 * MakeGzipMember or from Member, which wraps RawDeflate output in a chosen header and a trailer
 * written by Put32. Counting supplies the data and Join puts members, or expected outputs, end to
 * end. BadCases damages valid members at fixed offsets, so it depends on the byte layout that
 * Member writes.
 */
#include "Channel/Kyvern/Packet/GzipMembers.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>

namespace {

// Negative window bits make zlib write bare deflate data without its own header and trailer, which
// is what a gzip member holds between its header and its CRC.
std::vector<BYTE> RawDeflate(const std::vector<BYTE>& data)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream. The room must suffice for the whole result,
    // because a single Z_FINISH call has to reach Z_STREAM_END.
    std::vector<BYTE> out(deflateBound(&s, static_cast<uLong>(data.size())) + 16);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Writes the low byte first, as the gzip trailer requires: 2000 is 0x07D0 and becomes d0 07 00 00.
void Put32(std::vector<BYTE>& out, uLong v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A member written by hand (RFC 1952, 2.3), so the optional header fields can be chosen.
std::vector<BYTE> Member(const std::vector<BYTE>& data, BYTE flags = 0)
{
    // The fixed ten-byte header: method at index 2 and flags at index 3, which BadCases
    // overwrites. The optional fields must follow in the order extra, name, comment, header CRC,
    // which is not the order of their flag bits.
    std::vector<BYTE> m{0x1f, 0x8b, 8, flags, 1, 2, 3, 4, 0, 3};
    if (flags & 0x04) {  // FEXTRA: two bytes of length, then the field
        m.insert(m.end(), {5, 0, 'a', 'b', 'c', 'd', 'e'});
    }
    if (flags & 0x08) {  // FNAME
        for (const char c : std::string("answer.txt"))
            m.push_back(static_cast<BYTE>(c));
        m.push_back(0);
    }
    if (flags & 0x10) {  // FCOMMENT
        m.insert(m.end(), {'n', 'o', 't', 'e', 0});
    }
    if (flags & 0x02) {  // FHCRC: not checked by the reader, only skipped
        m.insert(m.end(), {0x12, 0x34});
    }
    const auto deflated = RawDeflate(data);
    m.insert(m.end(), deflated.begin(), deflated.end());
    // CRC and size both describe the data before compression. They fill the last eight bytes, so
    // the CRC starts at size() - 8 and the size at size() - 4.
    Put32(m, crc32(0, data.data(), static_cast<uInt>(data.size())));
    Put32(m, static_cast<uLong>(data.size()));
    return m;
}

// The i / 251 term shifts the pattern by one every 251 bytes, so it does not simply repeat every
// 256: index 251 gives 221 + 1 = 222 with start 0. Different starts keep members distinguishable.
std::vector<BYTE> Counting(std::size_t size, BYTE start = 0)
{
    std::vector<BYTE> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<BYTE>(start + i * 7 + i / 251);
    return data;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(GzipMembers, InflatesOneMemberOfZlibsOwnGzip)
{
    const auto data = Counting(100'000);  // more than one 16 KiB input step and the first output room
    std::vector<BYTE> out;
    ASSERT_TRUE(InflateGzipMembers(MakeGzipMember(data), data.size(), out));
    EXPECT_EQ(out, data);
}

TEST(GzipMembers, InflatesSeveralMembersIntoOneOutput)
{
    const auto a = Counting(30'000, 1), b = Counting(1, 9), c = Counting(70'000, 3);
    std::vector<BYTE> out;
    // The expected size is the sum over the members, 100,001, while each trailer states its own
    // member's size. Flags 0x1e set all four optional fields at once.
    ASSERT_TRUE(
        InflateGzipMembers(Join({Member(a), MakeGzipMember(b), Member(c, 0x1e)}), a.size() + b.size() + c.size(), out));
    EXPECT_EQ(out, Join({a, b, c}));
}

TEST(GzipMembers, SkipsEveryOptionalHeaderField)
{
    const auto data = Counting(500);
    for (const BYTE flags : {0x02, 0x04, 0x08, 0x10, 0x1e}) {
        std::vector<BYTE> out;
        EXPECT_TRUE(InflateGzipMembers(Member(data, flags), data.size(), out)) << int(flags);
        EXPECT_EQ(out, data) << int(flags);
    }
}

TEST(GzipMembers, CopiesBytesAfterAMemberThatStartNoOtherMember)
{
    const auto data = Counting(1000);
    // The size check reads the last four bytes of the whole data: 9 fits.
    const std::vector<BYTE> padding{9, 0, 0, 0};
    std::vector<BYTE> out;
    ASSERT_TRUE(InflateGzipMembers(Join({Member(data), padding}), data.size() + padding.size(), out));
    EXPECT_EQ(out, Join({data, padding}));
}

TEST(GzipMembers, AnOverstatedSizeCostsNoMoreThanWhatInflated)
{
    // 4 MiB of zeros deflate to a few KiB; the claim is the largest a packet may make.
    const std::vector<BYTE> zeros(4u << 20, 0);
    auto gz = MakeGzipMember(zeros);
    std::vector<BYTE> out;
    // The size field says 4,194,304, which fits within the claim, so the mismatch appears only
    // when inflating ends short. The capacity bound of twice the real data leaves room for growth
    // by doubling.
    EXPECT_FALSE(InflateGzipMembers(gz, 104'857'600, out));
    EXPECT_LE(out.capacity(), 2 * zeros.size());
}

struct BadCase {
    const char* name;
    std::vector<BYTE> gz;
    std::size_t outSize;
};

// Most cases break one thing in an otherwise valid input and keep the rest consistent, so that an
// earlier check does not hide the one meant.
std::vector<BadCase> BadCases()
{
    const auto a = Counting(2000, 1), b = Counting(3000, 2);
    auto badCrcSecond = Join({Member(a), Member(b)});
    badCrcSecond[badCrcSecond.size() - 8] ^= 0x01;  // the second member's CRC-32
    auto badCrcFirst = Join({Member(a), Member(b)});
    // The length of the first member alone locates its trailer inside the joined data.
    badCrcFirst[Member(a).size() - 8] ^= 0x80;
    auto damaged = Member(a);
    // With no optional fields the header takes ten bytes, so index 20 lies in the deflate data.
    damaged[20] ^= 0xff;
    auto truncated = Member(a);
    truncated.resize(truncated.size() - 9);  // into the deflate data
    auto noTrailer = Member(a);
    noTrailer.resize(noTrailer.size() - 8);
    noTrailer.insert(noTrailer.end(), {0xd0, 0x07, 0, 0});  // 2000 in the last four bytes
    auto otherMethod = Member(a);
    otherMethod[2] = 7;
    auto reservedFlag = Member(a);
    reservedFlag[3] = 0x20;
    auto notGzip = std::vector<BYTE>{'p', 'l', 'a', 'i', 'n', 0xd0, 0x07, 0, 0};
    // The trailer says 100 bytes (its CRC-32 still matches): only inflating shows the lie.
    auto understated = Member(a);
    understated[understated.size() - 4] = 100;
    understated[understated.size() - 3] = 0;
    // Some cases are made by the size alone: the 2000-byte member fails with 1999 and with 2001,
    // and a 3000-byte member followed by 2000 more gets room for only 3010.
    return {
        {"badCrcInSecondMember", badCrcSecond, a.size() + b.size()},
        {"badCrcInFirstMember", badCrcFirst, a.size() + b.size()},
        {"damagedDeflateData", damaged, a.size()},
        {"truncatedMember", truncated, a.size()},
        {"memberWithoutTrailer", noTrailer, a.size()},
        {"otherCompressionMethod", otherMethod, a.size()},
        {"reservedHeaderFlag", reservedFlag, a.size()},
        {"notStartingWithAMember", notGzip, 5},
        {"sizeFieldBeyondTheBuffer", Member(a), a.size() - 1},
        {"outputShorterThanExpected", Member(a), a.size() + 1},
        {"moreMembersThanRoom", Join({Member(b), Member(a)}), b.size() + 10},
        {"memberInflatesPastItsClaim", understated, 100},
        {"empty", {}, 0},
        {"shorterThanTheSizeField", {0x1f, 0x8b, 8}, 0},
    };
}

class GzipBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(GzipBad, FailsWithoutGrowingPastTheExpectedSize)
{
    std::vector<BYTE> out;
    EXPECT_FALSE(InflateGzipMembers(GetParam().gz, GetParam().outSize, out));
    // Capacity, not size, shows what was reserved; for the cases expecting 0 bytes nothing may be
    // allocated at all.
    EXPECT_LE(out.capacity(), GetParam().outSize);
}

INSTANTIATE_TEST_SUITE_P(GzipMembers, GzipBad, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GzipMembers, AcceptsAnEmptyMember)
{
    std::vector<BYTE> out;
    // An empty member still has a header and a trailer, so it succeeds with no output, unlike the
    // input of no bytes in BadCases.
    EXPECT_TRUE(InflateGzipMembers(MakeGzipMember({}), 0, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
