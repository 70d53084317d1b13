#include "Platform/GbkCellEncoder.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <string>

namespace {

std::string Utf8Of(unsigned point)
{
    std::string text;
    if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
    } else {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (point & 0x3F));
    return text;
}

// iconv's own answer for one character, asked afresh; "?" when it refuses it, as the codec
// writes a character GBK cannot hold.
class CIconvReference {
public:
    CIconvReference() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~CIconvReference() { iconv_close(m_cd); }
    CIconvReference(const CIconvReference&) = delete;
    CIconvReference& operator=(const CIconvReference&) = delete;

    [[nodiscard]] bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::string Encode(const std::string& utf8)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char buffer[16];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return "?";
        return std::string(buffer, static_cast<std::size_t>(out - buffer));
    }

private:
    iconv_t m_cd;
};

// Every character of U+0080..U+FFFF, between ASCII letters, comes out as iconv encodes it alone,
// whether the table knows it or leaves it to the codec's iconv road; the table knows every
// character GBK holds.
TEST(GbkCellEncoder, AgreesWithIconvOnEveryCharacterUpToFFFF)
{
    CIconvReference iconvItself;
    ASSERT_TRUE(iconvItself.Valid());
    int tabled = 0;
    int held = 0;
    std::string allTabled;
    std::string allTabledGbk;
    for (unsigned point = 0x80; point < 0x10000; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF)
            continue;
        const std::string utf8 = Utf8Of(point);
        const std::string expected = iconvItself.Encode(utf8);
        ASSERT_EQ(plat::Utf8ToGbk("a" + utf8 + "z"), "a" + expected + "z") << std::hex << point;
        std::string appended = "x";
        plat::AppendUtf8AsGbk(appended, utf8);
        ASSERT_EQ(appended, "x" + expected) << std::hex << point;
        if (expected != "?")
            ++held;
        char out[4];
        const std::size_t length = EncodeGbkCell(utf8, Utf8GbkTable(), out);
        if (length == kGbkCellNotEncoded)
            continue;
        ++tabled;
        ASSERT_EQ(std::string(out, length), expected) << std::hex << point;
        allTabled += utf8;
        allTabledGbk += expected;
    }
    EXPECT_EQ(tabled, held);
    EXPECT_GT(tabled, 21000);  // GBK holds about 21,900 characters
    EXPECT_EQ(plat::Utf8ToGbk(allTabled), allTabledGbk);
}

// Texts the table must leave to the codec, and what the codec makes of them inside a text that
// is otherwise the table's.
struct LeftToCodecCase {
    const char* name;
    std::string utf8;
    std::string gbk;
};

const LeftToCodecCase kLeftToCodec[] = {
    {"beyondFFFF", "中😀文", "\xD6\xD0?\xCE\xC4"},
    {"notInGbk", "中\xEA\xB0\x80文", "\xD6\xD0?\xCE\xC4"},  // U+AC00, a Hangul syllable
    {"strayContinuation", "中\x80", "\xD6\xD0?"},
    {"cutCharacter", "中\xE6\x96", "\xD6\xD0?"},
    {"overlongTwoBytes", "中\xC1\xBF", "\xD6\xD0??"},
    {"overlongThreeBytes", "中\xE0\x80\xAF", "\xD6\xD0???"},
    {"surrogate", "中\xED\xA0\x80", "\xD6\xD0???"},
    {"leadBeforeAscii", "中\xC3z", "\xD6\xD0?z"},
};

class EncoderLeavesToCodec : public ::testing::TestWithParam<LeftToCodecCase> {};

TEST_P(EncoderLeavesToCodec, AndTheCodecDecides)
{
    const auto& c = GetParam();
    char out[32];
    EXPECT_EQ(EncodeGbkCell(c.utf8, Utf8GbkTable(), out), kGbkCellNotEncoded);
    EXPECT_EQ(plat::Utf8ToGbk(c.utf8), c.gbk);
    std::string appended = "ab";
    plat::AppendUtf8AsGbk(appended, c.utf8);
    EXPECT_EQ(appended, "ab" + c.gbk);
}

INSTANTIATE_TEST_SUITE_P(Gbk, EncoderLeavesToCodec, ::testing::ValuesIn(kLeftToCodec),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
