#include "Platform/GbkCellDecoder.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
