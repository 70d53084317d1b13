/*
 * Checks how a request head is rearranged into the policy user info block. HeadWith builds a raw
 * head with the fields filled to known lengths, BuildPolicyUserInfo converts it, and At cuts out
 * ranges without stopping at zeros. The tests cover the target offsets, the replacement of QORB by
 * QORBTO in the terminal text, and the refusal of a short head.
 */
#include "Common/Records/SPolicyUserInfo.h"

#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes at the head's raw offsets with no bounds check, so the password may have at most 32 bytes
// and the terminal text at most 255 if their terminators are to stay.
std::vector<BYTE> HeadWith(const char* terminal, std::size_t passwordLength = 6)
{
    std::vector<BYTE> head(kBizHeadFieldsSize, 0);
    const auto put = [&](std::size_t at, const std::string& text) {
        std::memcpy(head.data() + at, text.data(), text.size());
    };
    put(13, std::string(passwordLength, 'p'));
    put(8, "0102");
    put(46, std::string(270, 'a'));
    put(322, std::string(128, 'c'));
    put(451, terminal);
    return head;
}

std::string At(const PolicyUserInfo& info, std::size_t at, std::size_t size)
{
    return {reinterpret_cast<const char*>(info.data() + at), size};
}

TEST(PolicyUserInfo, PlacesEveryHeadFieldAtItsOffsetWithAZeroAfterIt)
{
    PolicyUserInfo info;
    ASSERT_TRUE(BuildPolicyUserInfo(HeadWith("PC;IP=1.2.3.4;QORB", 32), info));
    EXPECT_EQ(At(info, 0, 32), std::string(32, 'p'));
    EXPECT_EQ(info[32], 0);
    EXPECT_EQ(At(info, 33, 4), "0102");
    EXPECT_EQ(info[37], 0);
    EXPECT_EQ(At(info, 38, 270), std::string(270, 'a'));
    EXPECT_EQ(info[308], 0);
    EXPECT_EQ(At(info, 309, 128), std::string(128, 'c'));
    EXPECT_EQ(info[437], 0);
    // The 18 characters grow by two to 20, and the 21st byte is the terminator.
    EXPECT_EQ(At(info, 438, 21), std::string("PC;IP=1.2.3.4;QORBTO") + '\0');
    EXPECT_EQ(le::Get32(info.data() + 694), 20190614u);
    for (std::size_t i = 698; i < kPolicyUserInfoSize; ++i)
        EXPECT_EQ(info[i], 0) << i;
}

TEST(PolicyUserInfo, TerminalTextReplacesEveryMarkAndStaysInItsField)
{
    struct Case {
        std::string terminal;
        std::string expected;
    };
    // In the last case 250 + 6 characters exceed the 255 that fit before the zero at 693, so the
    // final O is dropped.
    const Case cases[] = {
        {"QORB|QORB", "QORBTO|QORBTO"},
        {"QOR", "QOR"},
        // The second byte of a double-byte character is 'Q' here: no match may start inside it.
        {"\xB0QORB", "\xB0QORB"},
        {"\xB0\xA1QORB", "\xB0\xA1QORBTO"},
        // Growing text is cut at the field's width, never past it.
        {std::string(250, 'x') + "QORB", std::string(250, 'x') + "QORBT"},
    };
    for (const Case& c : cases) {
        PolicyUserInfo info;
        ASSERT_TRUE(BuildPolicyUserInfo(HeadWith(c.terminal.c_str()), info));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.data() + 438)), c.expected) << c.terminal;
        EXPECT_EQ(info[693], 0);
    }
}

TEST(PolicyUserInfo, ShortHeadIsRefused)
{
    PolicyUserInfo info;
    // Filled with ones first, so the comparison shows that a refusal also clears the output.
    info.fill(1);
    EXPECT_FALSE(BuildPolicyUserInfo(std::vector<BYTE>(kBizHeadFieldsSize - 1, 'x'), info));
    EXPECT_EQ(info, PolicyUserInfo{});
}

}  // namespace
