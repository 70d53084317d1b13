/*
 * Checks the conversion between UTF-8 and GBK and the functions that cut text to a byte limit.
 * Three tables drive parameterized tests: clean round trips, input that cannot be converted, and
 * cut positions. Two plain tests add the UTF-8 side of cutting and use from several threads.
 * Expected GBK bytes are written as hex escapes, so they do not depend on the codec being tested.
 */
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

namespace {

// Code points checked against the GB 2312 / GBK tables: 中 D6D0, 文 CEC4, 证 D6A4, 券 C8AF,
// 买 C2F2, 入 C8EB; 丂 8140 is the first GBK extension character.
struct RoundTripCase {
    const char* name;
    std::string utf8;
    std::string gbk;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of a
    // dump of the struct's bytes.
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class GbkRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GbkRoundTrip, ConvertsBothWays)
{
    const auto& c = GetParam();
    EXPECT_EQ(plat::Utf8ToGbk(c.utf8), c.gbk);
    EXPECT_EQ(plat::GbkToUtf8(c.gbk), c.utf8);
}

// A hex escape swallows every hex digit after it, so a literal is split where such a character
// follows, as between \xAF and A1 in the mixed row.
const RoundTripCase kRoundTrips[] = {
    {"empty", "", ""},
    {"ascii", "FUN=410411&TBL_IN=a,b;", "FUN=410411&TBL_IN=a,b;"},
    {"chinese", "中文", "\xD6\xD0\xCE\xC4"},
    {"mixed", "证券A1买入",
     "\xD6\xA4\xC8\xAF"
     "A1\xC2\xF2\xC8\xEB"},
    {"gbkExtension", "丂", "\x81\x40"},
    {"trailByteIsBackslash", "縗", "\xBF\x5C"},
    {"fullWidthComma", "，", "\xA3\xAC"},
};

// The case name becomes the test's suffix, so names must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gbk, GbkRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Bad input never fails or crashes: each bad GBK sequence becomes U+FFFD, each character GBK
// cannot hold (or each bad UTF-8 byte) becomes '?'.
struct BadInputCase {
    const char* name;
    // Picks the direction: true sends the input through GbkToUtf8, false through Utf8ToGbk.
    bool fromGbk;
    std::string in;
    std::string out;
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class GbkBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(GbkBadInput, IsReplacedNeverLost)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.fromGbk ? plat::GbkToUtf8(c.in) : plat::Utf8ToGbk(c.in), c.out);
}

// In badTrailKeepsNextChar, 0x20 cannot be a trail byte, so only 0xD6 is replaced and the space
// survives. Towards GBK the count varies: the emoji's four valid bytes give one '?', the three
// bytes of an encoded surrogate give three.
const BadInputCase kBadInputs[] = {
    {"leadByteAtEnd", true, "a\xD6", "a\xEF\xBF\xBD"},
    {"leadByteOnly", true, "\xD6", "\xEF\xBF\xBD"},
    {"badTrailKeepsNextChar", true, "\xD6\x20z", "\xEF\xBF\xBD z"},
    {"byteFF", true,
     "\xFF"
     "a",
     "\xEF\xBF\xBD"
     "a"},
    {"badThenGood", true, "\xD6\x7F\xD6\xD0", "\xEF\xBF\xBD\x7F中"},
    {"emoji", false, "a😀b", "a?b"},
    {"strayContinuation", false, "\x80x", "?x"},
    {"truncatedUtf8", false, "中\xE6\x96", "\xD6\xD0?"},
    {"overlongUtf8", false, "\xC0\xAF", "??"},
    {"surrogateUtf8", false, "\xED\xA0\x80", "???"},
};

INSTANTIATE_TEST_SUITE_P(Gbk, GbkBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    std::string gbk;
    std::size_t maxBytes;
    std::size_t expected;
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class GbkCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(GbkCut, NeverSplitsACharacter)
{
    const auto& c = GetParam();
    EXPECT_EQ(plat::GbkPrefixLength(c.gbk, c.maxBytes), c.expected);
}

// In secondCharSplit the characters end at bytes 2 and 4, so a limit of 3 falls back to 2.
const CutCase kCuts[] = {
    {"zero", "\xD6\xD0", 0, 0},
    {"halfCharacter", "\xD6\xD0", 1, 0},
    {"wholeCharacter", "\xD6\xD0", 2, 2},
    {"asciiThenHalf", "a\xD6\xD0", 2, 1},
    {"charThenAscii",
     "\xD6\xD0"
     "a",
     3, 3},
    {"secondCharSplit", "\xD6\xD0\xCE\xC4", 3, 2},
    {"limitAboveLength", "\xD6\xD0\xCE\xC4", 10, 4},
    // 0xBF 0x5C: the trail byte is '\', a scan from the end would take it for ASCII.
    {"asciiLookingTrail", "\xBF\x5C\xBF\x5C", 3, 2},
    {"loneLeadAtEndCounts", "ab\xD6", 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Gbk, GbkCut, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GbkCodec, FixedFieldCutAndUtf8Prefix)
{
    // The limit counts GBK bytes: 3 would split the second character, while 5 holds both
    // characters and the letter a.
    EXPECT_EQ(plat::Utf8ToGbkCut("中文abc", 3), "\xD6\xD0");
    EXPECT_EQ(plat::Utf8ToGbkCut("中文abc", 5), "\xD6\xD0\xCE\xC4"
                                                "a");
    // Each Chinese character here takes three UTF-8 bytes, so a limit of 5 falls inside the second
    // and gives 3.
    EXPECT_EQ(plat::Utf8PrefixLength("中文", 5), 3u);
    EXPECT_EQ(plat::Utf8PrefixLength("中文", 6), 6u);
    EXPECT_EQ(plat::Utf8PrefixLength("a中", 3), 1u);
    EXPECT_TRUE(plat::IsAscii("plain text;"));
    EXPECT_FALSE(plat::IsAscii("a\xD6\xD0"));
}

TEST(GbkCodec, LongTextAndManyThreads)
{
    // Longer than the converter's buffer, converted on several threads at once: each thread
    // has its own converter.
    std::string utf8;
    std::string gbk;
    for (int i = 0; i < 2000; ++i) {
        utf8 += "中文,";
        gbk += "\xD6\xD0\xCE\xC4,";
    }
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes its own element, so no lock is
    // needed; the joins come before the read.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                ok[t] += plat::Utf8ToGbk(utf8) == gbk && plat::GbkToUtf8(gbk) == utf8;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ok, std::vector<int>(4, 20));
}

}  // namespace
