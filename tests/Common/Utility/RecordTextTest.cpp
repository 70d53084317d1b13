/*
 * Checks how text moves in and out of fixed-size byte fields in a Chinese code page, where each
 * Chinese character used here takes two bytes. Writing must not split a character and must zero
 * the rest of the field; reading stops at the first zero or at the field's end. The view variant
 * is checked against the copying one on the same bytes.
 */
#include "Common/Utility/RecordText.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace {

std::string BytesOf(std::span<const BYTE> field)
{
    return {reinterpret_cast<const char*>(field.data()), field.size()};
}

// Each text written into a six-byte field that still holds the bytes of an earlier one.
TEST(RecordText, PutWritesCodePageBytesCutAtACharacterAndZeroesTheRest)
{
    struct SCase {
        const char* name;
        std::string_view text;
        // Rows with zeros pass an explicit length, because a string built from a bare literal ends
        // at the first zero.
        std::string bytes;
    };
    // One byte is kept for the terminator, leaving five. "A" and two Chinese characters need 1 + 4
    // = 5 and fit; "AB" and the same two need 6, so the second is dropped whole.
    const SCase cases[] = {
        {"short ascii", "AB", std::string("AB\0\0\0\0", 6)},
        {"ascii cut before the terminator", "ABCDEFGH", std::string("ABCDE\0", 6)},
        {"empty", "", std::string(6, '\0')},
        {"chinese", "证券", std::string("\xD6\xA4\xC8\xAF\0\0", 6)},
        {"chinese filling the text part", "A证券", std::string("A\xD6\xA4\xC8\xAF\0", 6)},
        {"chinese cut at a character", "AB证券", std::string("AB\xD6\xA4\0\0", 6)},
    };
    for (const SCase& c : cases) {
        std::array<BYTE, 6> field;
        field.fill(0xEE);
        PutRecordText(field, c.text);
        EXPECT_EQ(BytesOf(field), c.bytes) << c.name;
    }
}

TEST(RecordText, UnterminatedPutMayFillTheWholeField)
{
    std::array<BYTE, 4> field;
    field.fill(0xEE);
    PutRecordTextUnterminated(field, "ABCDEF");
    EXPECT_EQ(BytesOf(field), "ABCD");
    PutRecordTextUnterminated(field, "A证券");  // the second character would pass the end
    // 1 + 2 + 2 = 5 bytes exceed the four available, so the last byte becomes zero instead of half
    // a character.
    EXPECT_EQ(BytesOf(field), std::string("A\xD6\xA4\0", 4));
}

TEST(RecordText, GetReadsUpToTheTerminatorOrTheFieldsEnd)
{
    struct SCase {
        std::string bytes;
        std::string text;
    };
    const SCase cases[] = {
        {std::string("AB\0CD", 5), "AB"},
        {"ABCD", "ABCD"},
        {std::string("\xD6\xA4\xC8\xAF\0", 5), "证券"},
        {std::string(4, '\0'), ""},
    };
    for (const SCase& c : cases) {
        const std::span<const BYTE> field(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(GetRecordText(field), c.text) << c.text;
        // The view gives the same text, in the field's own bytes unless they must be converted.
        std::string storage;
        const std::string_view view = RecordTextView(field, storage);
        EXPECT_EQ(view, c.text) << c.text;
        // For plain ASCII the view points into the field and storage stays empty; for the Chinese
        // row both sides are false. Field and storage must therefore outlive the view.
        EXPECT_EQ(view.data() == c.bytes.data(), storage.empty()) << c.text;
    }
}

}  // namespace
