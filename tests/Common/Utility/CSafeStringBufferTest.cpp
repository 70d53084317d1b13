/*
 * Checks the text, the length and the cut-off behaviour of CSafeStringBuffer. A table applies one
 * function to a fresh buffer per row and compares both content and reported length, so that a
 * length drifting away from the text is noticed. The other tests cover the limits of owned
 * storage, writing into the caller's array, assignment from the buffer's own text and the decimals
 * used for streamed doubles.
 */
#include "Common/Utility/CSafeStringBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct AppendCase {
    const char* name;
    // Includes the terminator, so 8 holds seven characters. AppendInt(5, 20) then leaves seven
    // blanks and loses the digit, because the padding comes first.
    int capacity;
    void (*append)(CSafeStringBuffer&);
    const char* expected;
};

class AppendTable : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendTable, FollowsTheTable)
{
    const AppendCase& c = GetParam();
    CSafeStringBuffer buffer(c.capacity);
    c.append(buffer);
    EXPECT_STREQ(buffer.GetBuffer(), c.expected);
    EXPECT_EQ(buffer.GetLength(), static_cast<int>(std::strlen(c.expected)));
}

// Precision cuts text before the width pads it: width 3 and precision 2 turn "abcdef" into " ab".
// A precision of 0 leaves text uncut, but for a double it means no decimals, so 2.6 becomes "3".
// Positive widths align right and negative ones left, unless the flag swaps them, and zero padding
// applies to right alignment only. AppendDouble defaults to six decimals, while streaming starts
// with two.
const AppendCase kAppendCases[] = {
    {"widthIsAMinimum", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("abcdef", 3); }, "abcdef"},
    {"widthAndPrecision", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("abcdef", 3, 2); }, " ab"},
    {"precisionOnly", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("abcdef", 0, 3); }, "abc"},
    {"positiveWidthRightAligns", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("ab", 5); }, "   ab"},
    {"negativeWidthLeftAligns", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("ab", -5); }, "ab   "},
    {"flipAlignPositiveWidth", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("ab", 5, 0, true); }, "ab   "},
    {"flipAlignNegativeWidth", 64, [](CSafeStringBuffer& b) { b.AppendFormatted("ab", -5, 0, true); }, "   ab"},
    {"nullTextAppendsNothing", 64, [](CSafeStringBuffer& b) { b.AppendFormatted(nullptr, 5); }, ""},
    {"intZeroPadded", 64, [](CSafeStringBuffer& b) { b.AppendInt(42, 5, true); }, "00042"},
    {"intLeftAligned", 64, [](CSafeStringBuffer& b) { b.AppendInt(-42, -5); }, "-42  "},
    {"intLeftIgnoresZeroPad", 64, [](CSafeStringBuffer& b) { b.AppendInt(42, -5, true); }, "42   "},
    {"uintMax", 64, [](CSafeStringBuffer& b) { b.AppendUInt(4294967295u); }, "4294967295"},
    {"int64Min", 64, [](CSafeStringBuffer& b) { b.AppendInt64(INT64_MIN); }, "-9223372036854775808"},
    {"int64ZeroPadded", 64, [](CSafeStringBuffer& b) { b.AppendInt64(123, 6, true); }, "000123"},
    {"doubleDefaultPrecision", 64, [](CSafeStringBuffer& b) { b.AppendDouble(1.5); }, "1.500000"},
    {"doubleDecimals", 64, [](CSafeStringBuffer& b) { b.AppendDouble(3.14159, 0, 2); }, "3.14"},
    {"doubleWidthAndDecimals", 64, [](CSafeStringBuffer& b) { b.AppendDouble(3.14159, 8, 3); }, "   3.142"},
    {"doubleLeftAligned", 64, [](CSafeStringBuffer& b) { b.AppendDouble(2.5, -6, 1); }, "2.5   "},
    {"doubleNoDecimals", 64, [](CSafeStringBuffer& b) { b.AppendDouble(2.6, 0, 0); }, "3"},
    {"percent", 64, [](CSafeStringBuffer& b) { b.AppendPercent(0.1234); }, "12.34%"},
    {"chars", 64, [](CSafeStringBuffer& b) { b.AppendChar('*', 3); }, "***"},
    {"streams", 64, [](CSafeStringBuffer& b) { b << "a" << 1 << std::int64_t{2} << 1.5; }, "a121.50"},
    {"textCutAtCapacity", 8, [](CSafeStringBuffer& b) { b.AppendFormatted("abcdefghij"); }, "abcdefg"},
    {"secondAppendCut", 8,
     [](CSafeStringBuffer& b) {
         // Three of the seven places are taken first, so four characters of "defgh" still fit.
         b << "abc"
           << "defgh";
     },
     "abcdefg"},
    {"fullBufferTakesNothing", 8,
     [](CSafeStringBuffer& b) {
         b << "abcdefg"
           << "x" << 5 << 1.0;
     },
     "abcdefg"},
    {"paddingCut", 8, [](CSafeStringBuffer& b) { b.AppendInt(5, 20); }, "       "},
    {"charsStopWhenFull", 4, [](CSafeStringBuffer& b) { b.AppendChar('x', 10); }, "xxx"},
    {"capacityZeroStaysEmpty", 0,
     [](CSafeStringBuffer& b) {
         b << "abc" << 5;
         b.AppendChar('x', 3);
     },
     ""},
    {"negativeCapacityStaysEmpty", -5, [](CSafeStringBuffer& b) { b << "abc"; }, ""},
    {"ownTextAppendedToItself", 64,
     [](CSafeStringBuffer& b) {
         b << "ab";
         // Source and destination are the same memory. The first append makes "abab" and the
         // second doubles it to eight characters. A copy that runs until it meets the terminator
         // could overwrite that terminator before reaching it.
         b << b << b.GetBuffer();
     },
     "abababab"},
};

INSTANTIATE_TEST_SUITE_P(SafeStringBuffer, AppendTable, ::testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeStringBuffer, OwnedCapacityIsKeptBetweenOneAndTheCap)
{
    // One byte is kept even for a request of 0, so that the terminator has a place and GetBuffer
    // gives a valid empty string. A request within the bounds is taken as it is, 301 staying 301.
    EXPECT_EQ(CSafeStringBuffer(0).GetCapacity(), 1);
    EXPECT_EQ(CSafeStringBuffer(600000).GetCapacity(), CSafeStringBuffer::kMaxOwnedCapacity);
    EXPECT_EQ(CSafeStringBuffer(301).GetCapacity(), 301);
}

TEST(SafeStringBuffer, WritesIntoTheCallersArrayAndKeepsItsLastByteZero)
{
    char array[8];
    // Filled with a nonzero character, so the zero found in the last byte must come from the
    // constructor.
    std::memset(array, 'Z', sizeof array);
    {
        CSafeStringBuffer buffer(sizeof array, array);
        EXPECT_EQ(array[7], '\0');
        buffer << "0123456789";
        EXPECT_EQ(buffer.GetBuffer(), array);
    }
    EXPECT_STREQ(array, "0123456");  // still there: the buffer did not own the array
}

TEST(SafeStringBuffer, AssignReplacesTheText)
{
    CSafeStringBuffer buffer(16);
    CSafeStringBuffer other(16);
    buffer << "old";
    buffer.Assign("new");
    EXPECT_STREQ(buffer.GetBuffer(), "new");
    other << "copy";
    buffer.AssignBuffer(other);
    EXPECT_STREQ(buffer.GetBuffer(), "copy");
    // Assigning the buffer to itself, by pointer and by object, must keep the text; clearing
    // before reading the source would lose it.
    buffer.Assign(buffer.GetBuffer());
    buffer.AssignBuffer(buffer);
    EXPECT_STREQ(buffer.GetBuffer(), "copy");
    // The source starts two bytes into the destination, so the ranges overlap and the tail has to
    // move down intact.
    buffer.Assign(buffer.GetBuffer() + 2);  // a tail of its own text
    EXPECT_STREQ(buffer.GetBuffer(), "py");
    EXPECT_EQ(buffer.GetLength(), 2);
    EXPECT_EQ(&buffer.Clear(), &buffer);
    EXPECT_STREQ(buffer.GetBuffer(), "");
}

TEST(SafeStringBuffer, DoublesStreamWithTheDefaultDecimals)
{
    CSafeStringBuffer buffer(32);
    // Writes "2.00"; the later "2" uses the new setting, which leaves text already in the buffer
    // alone. Together they read "2.002".
    buffer << 2.0;
    buffer.SetDefaultDecimals(0);
    buffer << 2.0;
    EXPECT_STREQ(buffer.GetBuffer(), "2.002");
}

}  // namespace
