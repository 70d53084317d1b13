/*
 * Checks Base64 encoding and decoding through tables of text, return codes and bytes, including
 * what the output holds after a refused text. A result of 1 means success and 0 means the text was
 * refused. Encoded rows are decoded back as well, and line breaking and the full range of byte
 * values have tests of their own.
 */
#include "Services/Settings/Base64.h"

#include <gtest/gtest.h>

namespace {

// A C string passed here ends at its first zero byte, so table rows cannot carry one.
std::vector<BYTE> RawBytes(std::string_view s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

struct EncodeCase {
    const char* name;
    const char* data;
    const char* text;
};

// RFC 4648 section 10, and "abc".
const EncodeCase kEncodeCases[] = {
    {"empty", "", ""},
    {"one", "f", "Zg=="},
    {"two", "fo", "Zm8="},
    {"three", "foo", "Zm9v"},
    {"four", "foob", "Zm9vYg=="},
    {"five", "fooba", "Zm9vYmE="},
    {"six", "foobar", "Zm9vYmFy"},
    {"abc", "abc", "YWJj"},
};

class Base64EncodeCase : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Base64EncodeCase, EncodesAndDecodesBack)
{
    std::string text;
    const auto data = RawBytes(GetParam().data);
    EXPECT_EQ(Base64Encode(data.data(), data.size(), &text), 1);
    EXPECT_EQ(text, GetParam().text);
    std::vector<BYTE> back;
    EXPECT_EQ(Base64DecodeText(text, &back), 1);
    EXPECT_EQ(back, data);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64EncodeCase, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    const char* text;
    int result;
    const char* bytes;
};

// Refused texts leave one of two results. A pad in the first or second place of a group keeps the
// groups before it, so "Zm9v=AAA" leaves "foo"; the other failures empty the output, even when
// whole groups came first.
const DecodeCase kDecodeCases[] = {
    {"wholeGroups", "Zm9vYmFy", 1, "foobar"},
    {"padInFourthPlace", "Zm9vYmE=", 1, "fooba"},
    {"padInThirdAndFourthPlace", "Zm9vYg==", 1, "foob"},
    {"blanksAndLineEndsSkipped", " Zm9v\r\n\tYm Fy\n", 1, "foobar"},
    {"padInFirstPlaceKeepsWholeGroups", "Zm9v=AAA", 0, "foo"},
    {"padInSecondPlaceKeepsWholeGroups", "Zm9vY=AA", 0, "foo"},
    {"characterOutsideAlphabet", "Zm9v*mFy", 0, ""},
    {"urlSafeCharacterOutsideAlphabet", "Zm9v-_Fy", 0, ""},
    {"endsInsideGroup", "Zm9vYm", 0, ""},
    {"onePadWhereTwoAreNeeded", "Zm9vYg=", 0, ""},
    {"padFollowedByData", "Zm9vYg=A", 0, ""},
    {"groupAfterPadding", "Zg==Zm9v", 0, ""},
    {"empty", "", 1, ""},
};

class Base64DecodeCase : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64DecodeCase, FollowsTheTable)
{
    // Old content shows that the decoder replaces the output instead of appending, for empty and
    // refused text too.
    std::vector<BYTE> out = RawBytes("left over");
    const std::string_view text = GetParam().text;
    EXPECT_EQ(Base64Decode(text.data(), text.size(), &out), GetParam().result);
    EXPECT_EQ(out, RawBytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Rules, Base64DecodeCase, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base64EncodeText, BreaksTheLineAfterEvery72Characters)
{
    std::string text;
    std::vector<BYTE> data(54, 'x');  // 72 characters exactly
    EXPECT_EQ(Base64EncodeText(data, &text), 1);
    // A full line gets its line end even when nothing follows: 54 / 3 * 4 = 72, plus 2.
    ASSERT_EQ(text.size(), 74u);
    EXPECT_EQ(text.substr(72), "\r\n");

    data.assign(108, 'x');  // two full lines
    Base64EncodeText(data, &text);
    ASSERT_EQ(text.size(), 148u);
    EXPECT_EQ(text.substr(72, 2), "\r\n");
    EXPECT_EQ(text.substr(146), "\r\n");

    data.assign(55, 'x');  // 76 characters: a full line and four more without a line end
    Base64EncodeText(data, &text);
    // 55 bytes make 19 groups, so 76 characters plus one line end.
    ASSERT_EQ(text.size(), 78u);
    EXPECT_EQ(text.substr(72, 2), "\r\n");
    EXPECT_EQ(text.find("\r\n", 74), std::string::npos);

    std::vector<BYTE> back;
    EXPECT_EQ(Base64DecodeText(text, &back), 1);
    EXPECT_EQ(back, data);
}

TEST(Base64Decode, DecodesEveryByteValue)
{
    // 256 is 85 * 3 + 1, so the text also ends in a padded group.
    std::vector<BYTE> all(256);
    // The counter is an int because a BYTE would wrap to 0 after 255 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
    std::string text;
    Base64FromByteArray(all, &text);
    std::vector<BYTE> back;
    EXPECT_EQ(Base64DecodeText(text, &back), 1);
    EXPECT_EQ(back, all);
}

}  // namespace
