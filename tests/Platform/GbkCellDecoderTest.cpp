#include "Platform/GbkCellDecoder.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table must give iconv's own result for every double-byte character, and leave every
// other case to the codec. Each pair is decoded between ASCII bytes and next to a Chinese
// character on either side, where two characters are decoded in one step. A byte 0xFF, which
// the table leaves to the codec, sends a whole text down the iconv road.
TEST(GbkCellDecoder, AgreesWithIconvOnEveryPair)
{
    const std::string byteFF = "\xFF";
    const std::string iconvFF = plat::GbkToUtf8(byteFF);
    int decoded = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string zhong = "\xD6\xD0";
            for (const std::string& gbk : {"a" + pair + "z", zhong + pair, pair + zhong, zhong + pair + zhong}) {
                char out[GbkCellDecodeRoom(6)];
                const std::size_t length = DecodeGbkCell(gbk, out);
                if (length == kGbkCellNotDecoded)
                    continue;
                ++decoded;
                ASSERT_EQ(std::string(out, length) + iconvFF, plat::GbkToUtf8(gbk + byteFF))
                    << std::hex << lead << ' ' << trail << " in " << gbk.size() << " bytes";
            }
        }
    }
    EXPECT_GT(decoded, 4 * 21000);  // GBK has about 21,900 double-byte characters
}

struct LeftToCodecCase {
    const char* name;
    std::string gbk;
};

const LeftToCodecCase kLeftToCodec[] = {
    {"cutLeadByte", "\xD6"},  {"leadBeforeSpace", "\xD6 "}, {"leadBeforeDelete", "\x81\x7F"},
    {"singleByte80", "\x80"}, {"byteFF", "\xFF\xA1"},
};

class LeftToCodec : public ::testing::TestWithParam<LeftToCodecCase> {};

TEST_P(LeftToCodec, IsNotDecodedByTheTable)
{
    char out[32];
    EXPECT_EQ(DecodeGbkCell(GetParam().gbk, out), kGbkCellNotDecoded);
}

INSTANTIATE_TEST_SUITE_P(Gbk, LeftToCodec, ::testing::ValuesIn(kLeftToCodec),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells of 1 to 17 characters, each a different one so that a character out of place shows,
// with one piece of another kind at each place in turn. The short-cell decoder must give iconv's
// text for up to 16 Chinese characters and leave every other cell to DecodeGbkCell, reading
// nothing past the cell and writing nothing past its text and one byte more; DecodeGbkCell must
// give iconv's text for the cells with ASCII, and leave the rest to the codec.
struct ShortCellCase {
    const char* name;
    std::string piece;
    bool shortCell;     // whether a cell of up to 16 characters with this piece is a short cell
    bool tableDecodes;  // whether DecodeGbkCell decodes it
};

const ShortCellCase kShortCells[] = {
    {"chineseCharacter", "\xD6\xD0", true, true},
    {"pairWithoutCharacter", "\xA2\xA0", false, false},
    {"leadFF", "\xFF\xA1", false, false},
    {"trail7F", "\x81\x7F", false, false},
    {"twoByteCharacter", "\xA1\xA4", false, true},
    {"asciiPair", "ab", false, true},
    {"asciiByte", "a", false, true},
    {"cutLeadByte", "\xD6", false, false},
    {"extensionTrail", "\x81\x40", true, true},
};

class ShortCells : public ::testing::TestWithParam<ShortCellCase> {};

TEST_P(ShortCells, AgreeWithIconvOrAreLeftToTheLoop)
{
    const std::string iconvFF = plat::GbkToUtf8("\xFF");
    const ShortCellCase& c = GetParam();
    for (int characters = 1; characters <= 17; ++characters) {
        for (int at = 0; at < characters; ++at) {
            std::string gbk;
            for (int i = 0; i < characters; ++i) {
                if (i == at)
                    gbk += c.piece;
                else
                    gbk += {static_cast<char>(0xB0 + i), static_cast<char>(0xA1 + 3 * i)};
            }
            const std::string iconv = plat::GbkToUtf8(gbk + "\xFF");
            const std::vector<char> cell(gbk.begin(), gbk.end());  // reading past it is caught
            std::string out(GbkCellDecodeRoom(gbk.size()) + 8, '?');
            const bool shortCell = DecodeGbkShortCell(cell.data(), cell.size(), GbkPairUtf8Table(), out.data());
            ASSERT_EQ(shortCell, c.shortCell && characters <= 16) << characters << " characters, piece at " << at;
            if (shortCell) {
                const std::size_t length = gbk.size() / 2 * 3;
                ASSERT_EQ(out.substr(0, length) + iconvFF, iconv) << characters << " characters, piece at " << at;
                ASSERT_EQ(out.substr(length + 1), std::string(out.size() - length - 1, '?'));
            }
            const std::size_t length = DecodeGbkCell(gbk, out.data());
            ASSERT_EQ(length != kGbkCellNotDecoded, c.tableDecodes) << characters << " characters, piece at " << at;
            if (length != kGbkCellNotDecoded) {
                ASSERT_EQ(out.substr(0, length) + iconvFF, iconv) << characters << " characters, piece at " << at;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gbk, ShortCells, ::testing::ValuesIn(kShortCells),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
