/*
 * Converts strings in place from UTF-8 to GBK and back, comparing exact bytes, so each call works
 * on the previous one's result.
 */
#include "Common/Utility/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextConversion, ChineseTextMakesTheRoundTripThroughTheCodePage)
{
    std::string text = "证券代码 600000";
    Utf8ToAnsi(text);
    // The space also ends the \xEB escape, which would otherwise take in the digits after it.
    EXPECT_EQ(text, "\xD6\xA4\xC8\xAF\xB4\xFA\xC2\xEB 600000");  // GBK bytes
    AnsiToUtf8(text);
    EXPECT_EQ(text, "证券代码 600000");
}

TEST(TextConversion, AsciiAndEmptyTextsStayAsTheyAre)
{
    std::string ascii = "FUN=410501&";
    Utf8ToAnsi(ascii);
    AnsiToUtf8(ascii);
    EXPECT_EQ(ascii, "FUN=410501&");
    std::string empty;
    AnsiToUtf8(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
