/*
 * Checks how help text is cut into lines for display. Text comes in and goes out as UTF-8, but the
 * limits count GBK bytes, where a Chinese character takes 2 bytes instead of 3. The body is
 * divided into paragraphs by the word ENDING, and a title is divided into at most two lines.
 */
#include "Common/Controls/HelpBalloonText.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

std::size_t GbkBytes(const std::string& utf8)
{
    return plat::Utf8ToGbk(utf8).size();
}

TEST(HelpBody, ParagraphsAreIndentedAndTextAfterTheLastMarkerIsHidden)
{
    EXPECT_EQ(WrapHelpBody("第一段ENDING第二段ENDING看不见", 40),
              (std::vector<std::string>{"    第一段", "    第二段"}));
}

TEST(HelpBody, LinesAreCutByBytesWithoutSplittingACharacter)
{
    // 4 spaces + "ab" + Chinese characters: a line of 9 bytes holds "    ab" and one character
    // (8 bytes); the next character would need 10.
    const std::vector<std::string> lines = WrapHelpBody("ab价格条件单ENDING", 9);
    // A continuation line has no indent, so four characters, 8 bytes, fit into it.
    ASSERT_EQ(lines, (std::vector<std::string>{"    ab价", "格条件单"}));
    for (const std::string& line : lines)
        EXPECT_LE(GbkBytes(line), 9u);
}

TEST(HelpBody, OnlyThirtyParagraphsAreShown)
{
    std::string body;
    for (int i = 1; i <= 31; ++i)
        body += "p" + std::to_string(i) + "ENDING";
    const std::vector<std::string> lines = WrapHelpBody(body, 60);
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.back(), "    p30");
}

TEST(HelpBody, ABodyThatBeginsWithTheMarkerShowsNothing)
{
    // An empty first paragraph ends the body, so even the complete paragraph after it is dropped.
    EXPECT_TRUE(WrapHelpBody("ENDING说明ENDING", 40).empty());
    EXPECT_TRUE(WrapHelpBody("没有结束标记", 40).empty());
}

TEST(HelpTitle, UpTo100BytesIsOneLine)
{
    const std::string hundred(100, 'a');
    EXPECT_EQ(SplitHelpTitle(hundred).first, hundred);
    EXPECT_TRUE(SplitHelpTitle(hundred).second.empty());
    const std::string longer(101, 'a');
    const SHelpTitleLines split = SplitHelpTitle(longer);
    EXPECT_EQ(split.first.size(), 49u);  // the second line starts one byte before the middle
    EXPECT_EQ(split.first + split.second, longer);
}

TEST(HelpTitle, AChineseTitleSplitsAtACharacter)
{
    std::string title;
    for (int i = 0; i < 51; ++i)
        title += "条";  // 102 bytes
    // Half of 102 is 51, and one byte before it is 50, which falls between two characters.
    const SHelpTitleLines split = SplitHelpTitle(title);
    EXPECT_EQ(GbkBytes(split.first), 50u);
    EXPECT_EQ(split.first + split.second, title);
}

}  // namespace
