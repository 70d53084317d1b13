/*
 * Checks texts carried in a message's LPARAM: allocated from UTF-16 or UTF-8, read back, then
 * freed by an explicit call.
 */
#include "Platform/MessageText.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

TEST(MessageText, CarriesTheTextWithItsLengthAndATerminator)
{
    // The s suffix keeps all four units; a plain literal would end at the inner zero.
    const std::u16string text = u"卖出\0价"s;  // an inner zero stays part of the text
    const LPARAM message = plat::AllocMessageText(text);
    ASSERT_NE(message, 0);
    EXPECT_EQ(plat::MessageText(message), text);
    // The LPARAM is the address of the first unit, so index 4 is the terminator.
    EXPECT_EQ(reinterpret_cast<const char16_t*>(message)[text.size()], u'\0');
    plat::FreeMessageText(message);
}

TEST(MessageText, Utf8GoesInAndComesBack)
{
    const LPARAM message = plat::AllocMessageTextUtf8("12.50元");
    EXPECT_EQ(plat::MessageText(message), u"12.50元");
    EXPECT_EQ(plat::MessageTextUtf8(message), "12.50元");
    plat::FreeMessageText(message);
}

TEST(MessageText, AnEmptyTextIsStillAMessageText)
{
    const LPARAM message = plat::AllocMessageTextUtf8("");
    // 0 stands for no text, so an empty one needs a real allocation.
    EXPECT_NE(message, 0);
    EXPECT_TRUE(plat::MessageText(message).empty());
    plat::FreeMessageText(message);
    EXPECT_TRUE(plat::MessageText(0).empty());
    plat::FreeMessageText(0);
}

}  // namespace
