/*
 * Tests the binary frame that carries a LocalMessage: the exact bytes written, the way back, and
 * the decoder's answer to incomplete, foreign or oversized input. A frame is a 32-byte
 * little-endian header followed by the name and then the data. Header builds headers by hand, so
 * the decoder also meets lengths the encoder refuses to write.
 */
#include "Platform/LocalMessage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(LocalMessage, FrameBytesFollowTheLayout)
{
    plat::LocalMessage m;
    m.name = "WM_X";
    m.id = 0x4A;
    // Eight different bytes, so a wrong width or byte order shows; the lowest, 08, comes first in
    // the frame.
    m.wParam = 0x0102030405060708ull;
    m.lParam = -2;
    m.data = "ab";
    std::string frame;
    ASSERT_TRUE(plat::EncodeLocalFrame(m, frame));
    // The explicit length 32 is needed because the header holds zero bytes: built as a plain C
    // string it would end after five characters.
    const std::string expected = std::string("CVXM"                              // magic
                                             "\x01\x00"                          // version
                                             "\x04\x00"                          // name length
                                             "\x4A\x00\x00\x00"                  // id
                                             "\x08\x07\x06\x05\x04\x03\x02\x01"  // wParam
                                             "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF"  // lParam -2
                                             "\x02\x00\x00\x00",                 // data length
                                             32) +
                                 "WM_Xab";
    EXPECT_EQ(frame, expected);

    plat::LocalMessage back;
    std::size_t consumed = 0;
    // The extra "CV" stands for the start of a following frame: decoding must still succeed and
    // consume just the 38 bytes of the first (32 + 4 + 2).
    ASSERT_EQ(plat::DecodeLocalFrame(frame + "CV", back, consumed), plat::LocalFrameStatus::Complete);
    EXPECT_EQ(consumed, frame.size());
    EXPECT_EQ(back, m);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    plat::LocalFrameStatus status;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

// Lengths are stored low byte first: the name length at offset 6, the data length at 28. Only the
// low byte of version is stored, and magic must supply at least four bytes.
std::string Header(std::uint16_t nameLength, std::uint32_t dataLength, const char* magic = "CVXM",
                   std::uint16_t version = 1)
{
    std::string h(32, '\0');
    h.replace(0, 4, magic, 4);
    h[4] = static_cast<char>(version);
    h[6] = static_cast<char>(nameLength & 0xFF);
    h[7] = static_cast<char>(nameLength >> 8);
    for (int i = 0; i < 4; ++i)
        h[28 + i] = static_cast<char>((dataLength >> (8 * i)) & 0xFF);
    return h;
}

class DecodeLocalFrame : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLocalFrame, ChecksEveryLengthFirst)
{
    plat::LocalMessage m;
    // Starts at a value no case expects, so the zero check below proves that the decoder sets it.
    std::size_t consumed = 99;
    EXPECT_EQ(plat::DecodeLocalFrame(GetParam().bytes, m, consumed), GetParam().status);
    if (GetParam().status != plat::LocalFrameStatus::Complete) {
        EXPECT_EQ(consumed, 0u);
    }
}

// Limits are judged from the header alone: dataOverCap and hugeDataLength bring no data yet are
// Invalid, not NeedMore, so a reader never waits for bytes it would refuse. Likewise four wrong
// magic bytes are enough, without a whole header.
const DecodeCase kDecodeCases[] = {
    {"empty", "", plat::LocalFrameStatus::NeedMore},
    {"partialHeader", Header(0, 0).substr(0, 31), plat::LocalFrameStatus::NeedMore},
    {"wrongMagicEarly", "XXXX", plat::LocalFrameStatus::Invalid},
    {"wrongVersion", Header(0, 0, "CVXM", 2), plat::LocalFrameStatus::Invalid},
    {"headerOnly", Header(0, 0), plat::LocalFrameStatus::Complete},
    {"dataMissing", Header(0, 3) + "ab", plat::LocalFrameStatus::NeedMore},
    {"dataAtCap", Header(0, plat::kMaxLocalMessageData) + std::string(plat::kMaxLocalMessageData, 'd'),
     plat::LocalFrameStatus::Complete},
    {"dataOverCap", Header(0, plat::kMaxLocalMessageData + 1), plat::LocalFrameStatus::Invalid},
    {"hugeDataLength", Header(0, 0xFFFFFFFFu), plat::LocalFrameStatus::Invalid},
    {"nameOverCap", Header(plat::kMaxLocalMessageName + 1, 0), plat::LocalFrameStatus::Invalid},
};

INSTANTIATE_TEST_SUITE_P(LocalMessage, DecodeLocalFrame, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalMessage, EncodeRefusesOversizedParts)
{
    std::string frame = "unchanged";
    plat::LocalMessage m;
    m.data.assign(plat::kMaxLocalMessageData + 1, 'x');
    EXPECT_FALSE(plat::EncodeLocalFrame(m, frame));
    // Emptied so that the name alone is over its limit in the second refusal.
    m.data.clear();
    m.name.assign(plat::kMaxLocalMessageName + 1, 'n');
    EXPECT_FALSE(plat::EncodeLocalFrame(m, frame));
    EXPECT_EQ(frame, "unchanged");
}

}  // namespace
