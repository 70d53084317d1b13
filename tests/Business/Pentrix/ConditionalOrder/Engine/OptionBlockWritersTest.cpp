/*
 * Checks the writers that append option blocks to a byte buffer through a cursor. A table pairs
 * each writer call with the exact bytes it must produce and with a decoder check, and one test
 * drives the whole table: write, compare, walk, decode. The other tests cover the length lookup,
 * the error texts and the two limits a cursor enforces, room in the buffer and number of blocks. A
 * refused write must leave the buffer and the cursor as they were, so that a smaller block can
 * still follow.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"

#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Writer = bool (*)(COptionCursor*, const void*, std::string&, BYTE);

// One block written from known values: its bytes (head, then body) and what reads back.
struct BlockCase {
    const char* name;
    // The std::function members hide the body type, which lets blocks of different structs share
    // one table.
    std::function<bool(COptionCursor*, std::string&)> write;
    std::string hex;
    std::function<bool(std::span<const BYTE>)> readsBack;
};

// Body is deduced from the writer, which ties a struct to its own decoder. The expected readBack
// is separate because a writer may drop fields: the five-level IOC case passes nine values and
// only the first three come back.
template <class Body>
BlockCase Case(const char* name, bool (*writer)(COptionCursor*, const Body&, std::string&, BYTE), Body body, BYTE role,
               std::string hex, Body readBack)
{
    // The lambdas capture by copy because they end up in a static table and outlive the parameters
    // of this call.
    return {name, [=](COptionCursor* cursor, std::string& error) { return writer(cursor, body, error, role); },
            std::move(hex),
            [=](std::span<const BYTE> bytes) {
                // A refused decode and a wrong value both give false, so the same function also
                // serves to show that a shortened body is rejected.
                Body read;
                return DecodeOptionBody(bytes, read) && read == readBack;
            }};
}

// For blocks that keep every field they are given: the body written is also the body expected
// back.
template <class Body>
BlockCase Case(const char* name, bool (*writer)(COptionCursor*, const Body&, std::string&, BYTE), Body body, BYTE role,
               std::string hex)
{
    return Case(name, writer, body, role, std::move(hex), body);
}

// The expected bytes were worked out from the layout with an independent packer, not from
// this code.
const std::vector<BlockCase>& Cases()
{
    // Heads are six bytes: type, body length and role in the last byte. In levelLow, f2 03 is type
    // 1010 and 14 00 is 20 body bytes; then 2c 01 is 300, 9a 99 19 3f is 0.6f and 08 07 is 1800,
    // all low byte first. The zeros at the end are part of the body and count towards its length.
    static const std::vector<BlockCase> cases = {
        Case("levelLow", Fill_STavroOpt_LevelLow_By_MatchRate, STavroOptLevelLowByMatchRate{0, 300, 0.6f, 1800}, 0,
             "f2 03 14 00 00 00  00 00 00 00 2c 01 9a 99 19 3f 08 07 00 00 00 00 00 00 00 00"),
        Case("timeRange", Fill_STavroOpt_TimeRange, STavroOptTimeRange{1, 93000, 145700}, 1,
             "fc 03 11 00 00 01  01 48 6b 01 00 24 39 02 00 00 00 00 00 00 00 00 00"),
        Case("zhangfuExitBound", Fill_STavroOpt_Zhangfu, STavroOptZhangfu{0.05f, 2, 4}, 2,
             "10 04 0e 00 00 02  cd cc 4c 3d 02 04 00 00 00 00 00 00 00 00"),
        Case("newestIncrease", Fill_STavroOpt_Newest_Increase_From_Cost,
             STavroOptNewestRate{0.03f, 1, 2, 1, 1, 20, 1, 0.01f}, 1,
             "12 04 10 00 00 01  8f c2 f5 3c 01 02 01 01 14 01 00 00 0a d7 23 3c"),
        Case("newestDecrease", Fill_STavroOpt_Newest_Decrease_From_High, STavroOptNewestRate{0.1f, 3, 2}, 1,
             "13 04 10 00 00 01  cd cc cc 3d 03 02 00 00 00 00 00 00 00 00 00 00"),
        // Byte 8 is 1 whatever the caller holds.
        Case("huiluo", Fill_STavroOpt_Huiluo, STavroOptHuiluo{1, 0.02f, 0, 1, 20, 0.01f}, 1,
             "1a 04 0f 00 00 01  01 0a d7 a3 3c 00 01 14 01 00 00 0a d7 23 3c"),
        // 25 bytes; the price at body offset 2 straddles the words.
        Case("priceCompare", Fill_STavroOpt_PriceCompare, STavroOptPriceCompare{1, 3, 1234567890123, 1, 20, 0.01f}, 1,
             "24 04 13 00 00 01  01 03 cb 04 fb 71 1f 01 00 00 01 14 00 00 00 0a d7 23 3c"),
        Case("bsFlagLimitNegativeOffset", Fill_STavroOpt_BSFlag_Price, STavroOptBSFlagPrice{0, 10, -500, 1}, 0,
             "2e 04 12 00 00 00  00 0a 0c fe ff ff ff ff ff ff 01 00 00 00 00 00 00 00"),
        Case("bsFlagFiveLevelToLimit", Fill_STavroOpt_BSFlag_Price, STavroOptBSFlagPrice{0, 40, 0, 0, 30, 0.02f}, 0,
             "2e 04 12 00 00 00  00 28 00 00 00 00 00 00 00 00 1e 00 00 0a 0a d7 a3 3c"),
        Case("bsFlagLimitDown", Fill_STavroOpt_BSFlag_Price, STavroOptBSFlagPrice{1, 50, 100, 0, 0, 0, 1, 20, 0.01f}, 0,
             "2e 04 12 00 00 00  01 32 64 00 00 00 00 00 00 00 01 14 00 00 0a d7 23 3c"),
        // Fields of other placement types are neither written nor read.
        Case("bsFlagFiveLevelIocDropsOtherFields", Fill_STavroOpt_BSFlag_Price,
             STavroOptBSFlagPrice{0, 30, 300, 1, 30, 0.02f, 1, 20, 0.01f}, 0,
             "2e 04 12 00 00 00  00 1e 2c 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
             STavroOptBSFlagPrice{0, 30, 300}),
        Case("nextOp2", Fill_STavroOpt_NextOp2, STavroOptNextOp2{0.5f, 30}, 0,
             "42 04 10 00 00 00  00 00 00 3f 1e 00 00 00 00 00 00 00 00 00 00 00"),
        Case("buyExit", Fill_STavroOpt_BuyExit, STavroOptBuyExit{100.0f}, 0,
             "4c 04 0c 00 00 00  00 00 c8 42 00 00 00 00 00 00 00 00"),
        Case("depend", Fill_STavroOpt_Depend, STavroOptDepend{3, 0}, 1,
             "56 04 13 00 00 01  03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
        // The float 0.6 widened (0.6000000238...), not the double nearest to 0.6.
        Case("invalidWidenedFloat", Fill_STavroOpt_Invalid, STavroOptInvalid{static_cast<double>(0.6f)}, 1,
             "60 04 10 00 00 01  00 00 00 40 33 33 e3 3f 00 00 00 00 00 00 00 00"),
        Case("riseJC", Fill_STavroOpt_RiseJC, STavroOptRiseJC{100000, 120000, 1, 0, 1, 20, 0.01f}, 1,
             "6a 04 2a 00 00 01  a0 86 01 00 00 00 00 00 c0 d4 01 00 00 00 00 00 01 00 00 00 00 00 00 00 00 01 14 "
             "00 00 00 0a d7 23 3c 00 00 00 00 00 00 00 00"),
        Case("priceRangeAccord", Fill_STavroOpt_PriceRange_Accord, STavroOptPriceRangeAccord{100000, 120000, 0}, 1,
             "74 04 21 00 00 01  a0 86 01 00 00 00 00 00 c0 d4 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
             "00 00 00 00 00 00"),
        Case("priceRangeLimit", Fill_STavroOpt_PriceRange_Limit, STavroOptPriceRangeLimit{95000, 130000, 143000}, 1,
             "7e 04 24 00 00 01  18 73 01 00 00 00 00 00 d0 fb 01 00 00 00 00 00 98 2e 02 00 00 00 00 00 00 00 00 "
             "00 00 00 00 00 00 00 00 00"),
        Case("holdDays", Fill_STavroOpt_ClientUse_HoldDays, STavroOptHoldDays{5}, 0,
             "51 c3 0a 00 00 00  05 00 00 00 00 00 00 00 00 00"),
        Case("clientTimeRange", Fill_STavroOpt_ClientUse_TimeRange, STavroOptTimeRange{0, 93000, 100000}, 0,
             "53 c3 11 00 00 00  00 48 6b 01 00 a0 86 01 00 00 00 00 00 00 00 00 00"),
        Case("buyTime", Fill_STavroOpt_ClientUse_SellGroup_BuyTime, STavroOptBuyTime{20261214, 93512}, 0,
             "54 c3 10 00 00 00  5e 29 35 01 48 6d 01 00 00 00 00 00 00 00 00 00"),
        Case("position", Fill_STavroOpt_ClientUse_Position, STavroOptPosition{200}, 0,
             "55 c3 09 00 00 00  c8 00 00 00 00 00 00 00 00"),
        Case("priceProtect", Fill_STavroOpt_ClientUse_SellGroup_PriceProtect,
             STavroOptPriceProtect{30, 1, 0.01f, 0.02f, 0, 30, 0.03f, 0.04f}, 0,
             "56 c3 1c 00 00 00  1e 01 0a d7 23 3c 0a d7 a3 3c 00 1e 8f c2 f5 3c 0a d7 23 3d 00 00 00 00 00 00 00 00"),
    };
    return cases;
}

// Each block lands after what the cursor already holds, over stale bytes, and walks back.
TEST(OptionBlocks, EveryTypeIsWrittenByteForByteAndReadsBack)
{
    for (const BlockCase& c : Cases()) {
        const std::vector<BYTE> expected = FromHex(c.hex);
        // The bare head takes 6 bytes, so a block of n bytes finds only n - 3 left. For the
        // 25-byte priceCompare block that is 28 - 6 = 22.
        std::vector<BYTE> buffer(3 + expected.size(), 0xEE);
        COptionCursor cursor(buffer);
        std::string error;
        ASSERT_TRUE(Fill_STavroOpt_Head(&cursor, 4242, 1, error)) << c.name;  // unknown: a bare head
        // 4242 is 0x1092, stored as 92 10. An unknown type has no body, so the length is zero and
        // the role ends the head.
        EXPECT_TRUE(SameBytes(cursor.Written(), FromHex("92 10 00 00 00 01"))) << c.name;
        // The remaining room is short of the block by three bytes; then the block fits.
        std::string full;
        // This failure writes its text into a string of its own, which keeps error empty for the
        // check after the successful write.
        EXPECT_FALSE(c.write(&cursor, full)) << c.name;
        // Resizing can move the storage, so the first cursor is not used again and a new one
        // starts on the grown buffer. The bytes behind the head still hold 0xEE, so each zero
        // expected in the block has to be written by the writer.
        buffer.resize(6 + expected.size(), 0xEE);
        COptionCursor roomy(buffer);
        ASSERT_TRUE(Fill_STavroOpt_Head(&roomy, 4242, 1, error));
        ASSERT_TRUE(c.write(&roomy, error)) << c.name;
        EXPECT_EQ(error, "") << c.name;
        // The block fits with no byte to spare, which also pins the room check: an exact fit is
        // accepted.
        EXPECT_EQ(roomy.Length(), buffer.size()) << c.name;
        EXPECT_EQ(roomy.BlockCount(), 2) << c.name;
        EXPECT_TRUE(SameBytes(std::span(buffer).subspan(6), expected)) << c.name;

        std::vector<SOptionBlock> blocks;
        ASSERT_TRUE(WalkOptionBlocks(buffer, 2, blocks)) << c.name;
        ASSERT_EQ(blocks.size(), 2u) << c.name;
        // The walk must step over the unknown type by its head alone and still find the real block
        // behind it.
        EXPECT_EQ(blocks[0].body.size(), 0u) << c.name;
        EXPECT_EQ(blocks[1].body.size() + kOptionHeadSize, expected.size()) << c.name;
        EXPECT_TRUE(c.readsBack(blocks[1].body)) << c.name;
        // One byte less than the full length must be refused, not decoded with the missing part
        // left at its default.
        EXPECT_FALSE(c.readsBack(blocks[1].body.first(blocks[1].body.size() - 1))) << c.name << " cut short";
    }
}

TEST(OptionBlocks, BodyLengthsComeFromTheTypeAlone)
{
    // The block size is the six-byte head plus the body, here 6 + 19.
    EXPECT_EQ(GetOptionBlockSize(option_type::kPriceCompare), 25u);
    EXPECT_EQ(GetOptionBodyLength(4242), 0u);
    EXPECT_EQ(GetOptionBlockSize(4242), 6u);
    EXPECT_EQ(GetOptionBodyLength(50002), 0u);  // inside the client range, still unknown
    // The client range runs from 50000 to 50499 inclusive; both edges and the first value past the
    // end are checked. Type 1150 is a known option but lies outside it.
    EXPECT_TRUE(IsClientUseOption(50000));
    EXPECT_TRUE(IsClientUseOption(50499));
    EXPECT_FALSE(IsClientUseOption(50500));
    EXPECT_FALSE(IsClientUseOption(1150));
    // The lookup by range gives every type what the type table says, unknown types and the
    // ranges' edges included.
    for (std::size_t type = 0; type <= 0xFFFF; ++type)
        ASSERT_EQ(GetOptionBodyLength(static_cast<WORD>(type)),
                  option_type_detail::BodyLengthOf(static_cast<WORD>(type)))
            << type;
}

// A run of failing writers leaves one line each behind what the text held, and writes nothing.
TEST(OptionBlocks, FailingWritersAppendTheirOwnTexts)
{
    std::string error = "earlier\n";
    // A null cursor is a plain failure. Each writer appends its name to the text without a
    // separator, so only the line break already in the string shows up in the result.
    EXPECT_FALSE(Fill_STavroOpt_Zhangfu(nullptr, {}, error, option_role::kCondition));
    EXPECT_FALSE(Fill_STavroOpt_PriceCompare(nullptr, {}, error, option_role::kCondition));
    EXPECT_FALSE(Fill_STavroOpt_Head(nullptr, option_type::kBuyExit, option_role::kPlain, error));
    EXPECT_EQ(
        error,
        "earlier\nFill_STavroOpt_Zhangfu()\tErrorFill_STavroOpt_PriceCompare()\tErrorFill_STavroOpt_Head()\tError");

    // A full buffer is the same failure: the block that does not fit is refused whole.
    std::vector<BYTE> buffer(24, 0xEE);
    COptionCursor cursor(buffer);
    error.clear();
    EXPECT_FALSE(Fill_STavroOpt_PriceCompare(&cursor, {1, 3, 100000}, error, option_role::kCondition));
    EXPECT_EQ(error, "Fill_STavroOpt_PriceCompare()\tError");
    // Not even the head may be written: the block needs 25 bytes and the buffer has 24.
    EXPECT_EQ(buffer, std::vector<BYTE>(24, 0xEE));
    // The refusal must not have moved the cursor. This block of 6 + 12 bytes starts at the
    // beginning, and the length ends at 18.
    EXPECT_TRUE(Fill_STavroOpt_BuyExit(&cursor, {100.0f}, error, option_role::kPlain));
    EXPECT_EQ(cursor.Length(), 18u);
}

TEST(OptionBlocks, ARecordTakesAtMostFiftyBlocks)
{
    // Room for 60 blocks of 15 bytes, 900 in all, so it is the block count and not the space that
    // stops the 51st.
    std::vector<BYTE> buffer(60 * GetOptionBlockSize(option_type::kClientUsePosition));
    COptionCursor cursor(buffer);
    std::string error;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Fill_STavroOpt_ClientUse_Position(&cursor, {1}, error, option_role::kPlain)) << i;
    EXPECT_FALSE(Fill_STavroOpt_ClientUse_Position(&cursor, {1}, error, option_role::kPlain));
    // The fifty successful writes left no text, so the string holds this one failure only.
    EXPECT_EQ(error, "Fill_STavroOpt_ClientUse_Position()\tError");
    EXPECT_EQ(cursor.BlockCount(), 50);
    EXPECT_EQ(cursor.Length(), 50 * 15u);
}

}  // namespace
