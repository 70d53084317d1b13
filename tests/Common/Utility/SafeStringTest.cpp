/*
 * Checks SafeStrCopy and SafeFormat on three results together: the return value, the text left in
 * the destination and errno. Field gives each table row a destination with known content, and
 * errno is cleared right before the call, so that 0 afterwards means it was left alone. Two tables
 * cover the combinations of size and count; the last tests cover a null format, mixed 32-bit and
 * 64-bit arguments and zero-padded text.
 */
#include "Common/Utility/SafeString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A 16-byte field pre-filled with 'X', so "emptied" and "untouched" can be told apart.
struct Field {
    char bytes[16];
    Field()
    {
        std::memset(bytes, 'X', sizeof bytes);
        // Terminates the filler, so Text can read the field even when the call wrote nothing.
        bytes[15] = '\0';
    }
    [[nodiscard]] std::string Text() const { return bytes; }
};

const std::string kUntouched(15, 'X');

struct CopyCase {
    const char* name;
    bool nullDestination;
    // The size told to the call, which may be below the real 16 bytes but must not exceed them.
    int size;
    const char* source;
    int count;
    int result;
    std::string text;
    int error;  // errno after the call; 0 = left as it was
};

class SafeStrCopyTable : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SafeStrCopyTable, FollowsTheTable)
{
    const CopyCase& c = GetParam();
    Field field;
    errno = 0;
    // With a null destination the field is not passed at all, so its text stays kUntouched.
    const int result = SafeStrCopy(c.nullDestination ? nullptr : field.bytes, c.size, c.source, c.count);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(field.Text(), c.text);
    EXPECT_EQ(errno, c.error);
}

// Size 8 holds seven characters. The count limits how much of the source is wanted: 7 copies
// "abcdefg", 8 of the long source do not fit and empty the field with ERANGE, and 20 with "abc"
// still copies three. kSafeTruncate cuts instead and leaves errno alone. A null source is accepted
// only with count 0, and a null destination only when size and count are both 0.
const CopyCase kCopyCases[] = {
    {"fitsWhole", false, 8, "abc", kSafeTruncate, kSafeCopied, "abc", 0},
    {"exactFitWithTruncate", false, 8, "abcdefg", kSafeTruncate, kSafeCopied, "abcdefg", 0},
    {"cutWithTruncate", false, 8, "abcdefghijkl", kSafeTruncate, kSafeTruncated, "abcdefg", 0},
    {"tooLongWithCount", false, 8, "abcdefghijkl", 12, kSafeDoesNotFit, "", ERANGE},
    {"countOneOverField", false, 8, "abcdefghijkl", 8, kSafeDoesNotFit, "", ERANGE},
    {"countFillsField", false, 8, "abcdefghijkl", 7, kSafeCopied, "abcdefg", 0},
    {"countLimitsCopy", false, 8, "abcdefghijkl", 5, kSafeCopied, "abcde", 0},
    {"countBeyondShortSource", false, 8, "abc", 20, kSafeCopied, "abc", 0},
    {"countZeroEmpties", false, 8, "abc", 0, kSafeCopied, "", 0},
    {"emptySource", false, 8, "", kSafeTruncate, kSafeCopied, "", 0},
    {"nullSourceEmpties", false, 8, nullptr, 3, kSafeInvalidArgument, "", EINVAL},
    {"nullSourceCountZero", false, 8, nullptr, 0, kSafeCopied, "", 0},
    {"zeroSizeUntouched", false, 0, "abc", 3, kSafeInvalidArgument, kUntouched, EINVAL},
    {"negativeSizeUntouched", false, -1, "abc", 3, kSafeInvalidArgument, kUntouched, EINVAL},
    {"nullDestinationWithSize", true, 8, "abc", 3, kSafeInvalidArgument, kUntouched, EINVAL},
    {"nullDestinationWithCount", true, 0, "abc", 3, kSafeInvalidArgument, kUntouched, EINVAL},
    {"nullDestinationAllZero", true, 0, "abc", 0, kSafeCopied, kUntouched, 0},
};

INSTANTIATE_TEST_SUITE_P(SafeString, SafeStrCopyTable, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    bool nullBuffer;
    int size;
    unsigned count;
    const char* text;
    int result;
    std::string content;
    int error;
};

class SafeFormatResults : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SafeFormatResults, FollowTheTable)
{
    const FormatCase& c = GetParam();
    Field field;
    errno = 0;
    const int result = SafeFormat(c.nullBuffer ? nullptr : field.bytes, c.size, c.count, "%s", c.text);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(field.Text(), c.content);
    EXPECT_EQ(errno, c.error);
}

// The format rows hold their count as unsigned, while the copy table uses the same constant as an
// int.
constexpr unsigned kTruncate = static_cast<unsigned>(kSafeTruncate);

// A count below the size asks for a cut: with count 5 the long text leaves "abcde", returns -1 and
// does not set errno. With count equal to the size, or with no limit, text that does not fit
// empties the buffer and sets ERANGE. Since -1 stands for a cut as well as for a failure, a caller
// has to look at errno to tell them apart.
const FormatCase kFormatCases[] = {
    {"fits", false, 8, kTruncate, "abc", 3, "abc", 0},
    {"exactFit", false, 8, kTruncate, "abcdefg", 7, "abcdefg", 0},
    {"truncateKeepsCutText", false, 8, kTruncate, "abcdefghijkl", -1, "abcdefg", 0},
    {"noLimitFits", false, 8, kSafeNoCountLimit, "abc", 3, "abc", 0},
    {"noLimitTooLongEmpties", false, 8, kSafeNoCountLimit, "abcdefghijkl", -1, "", ERANGE},
    {"countEqualsSizeTooLongEmpties", false, 8, 8, "abcdefgh", -1, "", ERANGE},
    {"countEqualsSizeFits", false, 8, 8, "abcdefg", 7, "abcdefg", 0},
    {"countBelowSizeCuts", false, 8, 5, "abcdefghijkl", -1, "abcde", 0},
    {"countBelowSizeFits", false, 8, 5, "abcde", 5, "abcde", 0},
    {"countZeroCutsEverything", false, 8, 0, "abc", -1, "", 0},
    {"countZeroEmptyText", false, 8, 0, "", 0, "", 0},
    {"sizeOneHoldsNothing", false, 1, kTruncate, "abc", -1, "", 0},
    {"zeroSizeUntouched", false, 0, kTruncate, "abc", -1, kUntouched, EINVAL},
    {"nullBufferWithSize", true, 8, kTruncate, "abc", -1, kUntouched, EINVAL},
    {"nullBufferWithCount", true, 0, 5, "abc", -1, kUntouched, EINVAL},
    {"nullBufferAllZero", true, 0, 0, "abc", 0, kUntouched, 0},
};

INSTANTIATE_TEST_SUITE_P(SafeString, SafeFormatResults, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFormat, NullFormatIsInvalidAndLeavesTheBuffer)
{
    Field field;
    errno = 0;
    // Unlike text that does not fit, a null format must not empty the buffer.
    EXPECT_EQ(SafeFormat(field.bytes, 8, kTruncate, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(field.Text(), kUntouched);
}

TEST(SafeFormat, SixtyFourBitConversionsAndTheirArgumentsStayInOrder)
{
    char buffer[128];
    // 32-bit and 64-bit arguments alternate on purpose: reading one at the wrong size could shift
    // the ones after it.
    const int n = SafeFormat(buffer, sizeof buffer, kTruncate, "%d|%I64d|%s|%I64u|%I64x|%u", 7, INT64_MIN, "x",
                             UINT64_MAX, 0xDEADBEEFCAFEull, 9u);
    EXPECT_STREQ(buffer, "7|-9223372036854775808|x|18446744073709551615|deadbeefcafe|9");
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
}

TEST(SafeFormat, ZeroPaddedTextGetsLeadingZeros)
{
    char buffer[16];
    // Standard C leaves the zero flag undefined for %s, so this result cannot be taken from the C
    // library.
    EXPECT_EQ(SafeFormat(buffer, sizeof buffer, kTruncate, "%02s", "1"), 2);
    EXPECT_STREQ(buffer, "01");
}

}  // namespace
