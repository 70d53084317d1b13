#include "Platform/GbkCellDecoder.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table must give the platform codec's own result for every double-byte character, and
// leave every other case to the codec.
TEST(GbkCellDecoder, AgreesWithThePlatformCodecOnEveryPair)
{
    int decoded = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
            const std::string gbk = {'a', static_cast<char>(lead), static_cast<char>(trail), 'z'};
            char out[GbkCellDecodeRoom(4)];
            const std::size_t length = DecodeGbkCell(gbk, out);
            if (length == kGbkCellNotDecoded)
                continue;
            ++decoded;
            ASSERT_EQ(std::string(out, length), plat::GbkToUtf8(gbk)) << std::hex << lead << ' ' << trail;
        }
    }
    EXPECT_GT(decoded, 21000);  // GBK has about 21,900 double-byte characters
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
