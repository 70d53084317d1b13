/*
 * Checks how a group of signal items turns into binary order records. Small builders fill the
 * items with fixed values, CStubPolicyGroupMaker assembles them through BuildBuyPolicies or
 * BuildRepoSellPolicies, and the records are compared byte for byte or read back with
 * ReadTavroPolicyItem and WalkOptionBlocks. The buy tests cover which option blocks an order gets,
 * what it takes from other orders of its group and how a group fails as a whole; the repo tests
 * and the maker's predicates follow. The tests share no mutable state, but the byte tables lean on
 * the exact values in Order, BuyOrder and RepoOrder.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include "RecordFixture.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace c_trade_policy_group_maker_test_names {

using namespace signal_item_field;

using CFakeMaker = CStubPolicyGroupMaker;

// Position type of a rise-add order. It gets blocks 1130 and 1140 where the types 0 to 3 tried
// here get a 1060 price line, and its presence also changes the blocks of other orders of the same
// code.
constexpr BYTE kRiseAdd = 200;

// Fills the fields that buy and repo orders have in common; the two builders below add the rest.
// Changing a value here also changes the bytes that OrderHead and both byte-for-byte tests expect.
STradeSignalItem Order(WORD no, const char* code, const char* market, bool buy)
{
    STradeSignalItem item;
    item.Set(kTradeDate, 20261215);
    item.Set(kGroupId, 93010515);
    item.Set(kItemNo, no);
    // Order 1 gets exactly 0x1122334455667788 and order 2 ends in 89, so signal ids differ within
    // a group while the first one matches the bytes in OrderHead.
    item.Set(kSignalId, 0x1122334455667788 + no - 1);
    item.Set(kSignalGroupId, 77);
    item.SetText(kSecuid, "A123456789");
    item.SetText(kMarket, market);
    item.SetText(kStockCode, code);
    item.Set(kTimeBegin, 93000);
    item.Set(kTimeEnd, 145700);
    item.Set(kIsBuy, buy ? 1 : 0);
    return item;
}

// The previous close (123400), the own price (104500) and the range (100000 to 120000) all differ,
// so a block built from the wrong field shows in its value. dependsOn is the number of another
// order of the group, 0 for none.
STradeSignalItem BuyOrder(WORD no, BYTE position, WORD dependsOn = 0, const char* code = "600000",
                          const char* market = "1")
{
    STradeSignalItem item = Order(no, code, market, true);
    item.Set(kPositionType, position);
    item.Set(kDependPolicyId, dependsOn);
    item.Set(buy_field::kOrderQty, 1000);
    item.Set(buy_field::kOrderPrice, 104500);
    item.Set(buy_field::kPreClose, 123400);
    item.Set(buy_field::kRangeLowPrice, 100000);
    item.Set(buy_field::kRangeHighPrice, 120000);
    // Direction 1 turns the float of 300 into an offset of -300 in a rise-add order's placement. A
    // second-position order with the same fields gets an offset of 0.
    item.Set(buy_field::kPriceFloatDir, 1);
    item.Set(buy_field::kPriceFloat, 300);
    return item;
}

// The rate travels in the sell price field and comes back as the price line of the 1060 block. No
// position type is set, which is why the position block of a repo record starts with 00.
STradeSignalItem RepoOrder(WORD no, const char* code, const char* market, std::int64_t rate, WORD dependsOn = 0)
{
    STradeSignalItem item = Order(no, code, market, false);
    // BuyOrder leaves this field alone. In a mixed group the buy and the repo assembly each pick
    // out their own orders and skip the others.
    item.Set(kItemKind, 1);
    item.Set(kDependPolicyId, dependsOn);
    item.Set(repo_field::kSellQty, 500);
    item.Set(repo_field::kSellPrice, rate);
    return item;
}

// Also requires that the reader used up the record's full length, so stray bytes after the last
// block fail the test. EXPECT is used because the ASSERT macros cannot stand in a function that
// returns a value.
STavroPolicyItem ReadRecord(const std::vector<BYTE>& record)
{
    STavroPolicyItem read;
    std::size_t consumed = 0;
    EXPECT_TRUE(ReadTavroPolicyItem(record, read, consumed));
    EXPECT_EQ(consumed, record.size());
    return read;
}

// The blocks refer to bytes held by record, so the caller must keep that record in a named
// variable for as long as it uses them.
std::vector<SOptionBlock> BlocksOf(const STavroPolicyItem& record)
{
    std::vector<SOptionBlock> blocks;
    EXPECT_TRUE(WalkOptionBlocks(record.options, record.blockCount, blocks));
    return blocks;
}

// A record's blocks as "type/role", a price block followed by "=" and its comparison type.
std::string Sequence(const std::vector<BYTE>& record)
{
    const STavroPolicyItem read = ReadRecord(record);
    std::string text;
    for (const SOptionBlock& block : BlocksOf(read)) {
        text += (text.empty() ? "" : " ") + std::to_string(block.type) + "/" + std::to_string(block.role);
        STavroOptPriceCompare price;
        // The type is tested first, so other blocks are not decoded as prices. A price block that
        // cannot be decoded is left without its "=", and the comparison with the expected text
        // then fails.
        if (block.type == option_type::kPriceCompare && DecodeOptionBody(block.body, price))
            text += "=" + std::to_string(price.btPriceCompareType);
    }
    return text;
}

// Decodes a block of the given type after passing over skip earlier ones: where a draw-down line
// is present, 0 gives that line and 1 the order's own price. If there is no such block, the test
// is marked failed and a default body comes back, so the caller's comparison still runs.
template <class Body> Body FirstBody(const std::vector<BYTE>& record, WORD type, int skip = 0)
{
    Body body;
    const STavroPolicyItem read = ReadRecord(record);  // the blocks point into it
    // skip is lowered just for a block of the wanted type, as the right side of && is not
    // evaluated for the others.
    for (const SOptionBlock& block : BlocksOf(read))
        if (block.type == type && skip-- == 0) {
            EXPECT_TRUE(DecodeOptionBody(block.body, body));
            return body;
        }
    ADD_FAILURE() << "no block " << type;
    return body;
}

// The head bytes every order of the fixture shares: ids, trade date and group.
std::vector<BYTE> OrderHead()
{
    // Starting from zeros makes the gaps between the PutHexAt and PutTextAt calls of a test
    // expected values too.
    std::vector<BYTE> head(kTavroPolicyItemHeadSize, 0);
    // Numbers are little-endian: 4d is signal group 77, 5f 29 35 01 is 20261215 and 53 3a 8b 05 is
    // group 93010515. The signal id is that of order 1, so this head does not fit a later order of
    // a group.
    PutHexAt(head, 0, "88 77 66 55 44 33 22 11  4d 00 00 00 00 00 00 00  5f 29 35 01  53 3a 8b 05");
    return head;
}

// The blocks go in as listed, and their order matters because the whole record is compared.
void AppendBlocks(std::vector<BYTE>& record, std::initializer_list<const char*> blocks)
{
    for (const char* block : blocks) {
        const std::vector<BYTE> bytes = FromHex(block);
        record.insert(record.end(), bytes.begin(), bytes.end());
    }
}

// One first-position order of a one-code group sent new, with the draw-down check at 7 %.
TEST(BuyAssembly, RecordOfOneOrderIsWrittenByteForByte)
{
    std::vector<BYTE> expected = OrderHead();
    // The buy flag, the order number, the times 93000 and 145700 as four-byte numbers, then 1e,
    // which is category 30.
    PutHexAt(expected, 24, "01  01 00  48 6b 01 00  24 39 02 00  1e  64 00");
    PutTextAt(expected, 38, "A123456789");
    PutTextAt(expected, 51, "1600000");
    PutHexAt(expected, 61, "e8 03 00 00 00 00 00 00  08 e2 01 00 00 00 00 00");
    // 07 00 is the number of blocks and 9b the 155 bytes they take with their six-byte heads: 26 +
    // 22 + 25 + 25 + 18 + 15 + 24. Adding, dropping or resizing a block below means changing both.
    PutHexAt(expected, 85, "00  0a 00  07 00  9b 00 00 00  09 00");
    PutTextAt(expected, 104, "1");
    AppendBlocks(expected,
                 {
                     "f2 03 14 00 00 00  00 00 00 00 2c 01 9a 99 19 3f 08 07 00 00 00 00 00 00 00 00",  // matching
                     "60 04 10 00 00 01  00 00 00 40 33 33 e3 3f 00 00 00 00 00 00 00 00",              // no dependency
                     "24 04 13 00 00 01  00 04 4a c0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00",  // draw-down line
                     "24 04 13 00 00 01  01 03 34 98 01 00 00 00 00 00 01 14 00 00 00 0a d7 23 3c",  // protected price
                     "4c 04 0c 00 00 00  00 00 c8 42 00 00 00 00 00 00 00 00",                       // exit
                     "55 c3 09 00 00 00  01 00 00 00 00 00 00 00 00",                                // position
                     "2e 04 12 00 00 00  00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",     // limit order
                 });

    const std::vector<STradeSignalItem> items = {BuyOrder(1, 1)};
    CTradePolicyGroupMaker::Records records;
    std::string error;
    // The return value is the byte total of the group, here the size of the one record. The last
    // three arguments are the draw-down switch, its percentage and the adding flag.
    ASSERT_EQ(CFakeMaker().BuildBuyPolicies(items, records, error, true, 7.0f, false), expected.size());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(SameBytes(records[0], expected));
    EXPECT_EQ(error, "");
}

// One row of the block sequence table. Items after the first are there for their effect on it:
// another code, a rise-add order or a dependency. The percentage is not part of a row, since a
// sequence shows a price block's comparison type but not its price.
struct SequenceCase {
    const char* name;
    std::vector<STradeSignalItem> items;  // the first is looked at
    bool drawDown;
    bool adding;
    const char* blocks;
};

// Draw-down only on first positions, the range on rise-add and on add-ons beside one, the exit
// on orders nobody depends on unless a rise-add order of the code takes it; the own price
// line alone for a new one-code group or a dependent order.
TEST(BuyAssembly, BlockSequenceFollowsPositionDrawDownAddingAndCodes)
{
    // A second code turns the own price line of a new, independent order from comparison type 3
    // into 2.
    const STradeSignalItem otherCode = BuyOrder(2, 1, 0, "000001", "0");
    // Has the code of the first order, so the group still counts as one code. The first order
    // loses its exit to this one, and a second or third position gets the 1140 range as well.
    const STradeSignalItem riseAdd = BuyOrder(2, kRiseAdd);
    // In the expected texts 1060/1=4 is the draw-down line, which stands before the own price
    // line. 1110 takes the place of 1120 when the order depends on another one, and such an order
    // keeps =3 even with two codes in the group and adding set.
    const SequenceCase cases[] = {
        {"unsetPositionOneCode", {BuyOrder(1, 0)}, false, false, "1010/0 1120/1 1060/1=3 1100/0 50005/0 1070/0"},
        {"unsetPositionDrawDown",
         {BuyOrder(1, 0)},
         true,
         false,
         "1010/0 1120/1 1060/1=4 1060/1=3 1100/0 50005/0 1070/0"},
        {"firstPositionDrawDownAdding",
         {BuyOrder(1, 1)},
         true,
         true,
         "1010/0 1120/1 1060/1=4 1060/1=2 1100/0 50005/0 1070/0"},
        {"firstPositionSeveralCodes",
         {BuyOrder(1, 1), otherCode},
         false,
         false,
         "1010/0 1120/1 1060/1=2 1100/0 50005/0 1070/0"},
        {"firstPositionSeveralCodesDrawDownAdding",
         {BuyOrder(1, 1), otherCode},
         true,
         true,
         "1010/0 1120/1 1060/1=4 1060/1=2 1100/0 50005/0 1070/0"},
        {"dependentOrder", {BuyOrder(1, 1, 2), otherCode}, false, true, "1010/0 1110/1 1060/1=3 1100/0 50005/0 1070/0"},
        {"dependedOnCarriesNoExit",
         {BuyOrder(1, 1), BuyOrder(2, 1, 1, "000001", "0")},
         false,
         false,
         "1010/0 1120/1 1060/1=2 50005/0 1070/0"},
        {"secondPositionNoDrawDown", {BuyOrder(1, 2)}, true, false, "1010/0 1120/1 1060/1=3 1100/0 50005/0 1070/0"},
        {"thirdPositionSeveralCodes",
         {BuyOrder(1, 3), otherCode},
         true,
         false,
         "1010/0 1120/1 1060/1=2 1100/0 50005/0 1070/0"},
        {"secondPositionBesideRiseAdd",
         {BuyOrder(1, 2), riseAdd},
         true,
         false,
         "1010/0 1120/1 1060/1=3 1140/1 50005/0 1070/0"},
        {"thirdPositionBesideRiseAddAdding",
         {BuyOrder(1, 3), riseAdd},
         false,
         true,
         "1010/0 1120/1 1060/1=2 1140/1 50005/0 1070/0"},
        {"firstPositionBesideRiseAdd",
         {BuyOrder(1, 1), riseAdd},
         true,
         false,
         "1010/0 1120/1 1060/1=4 1060/1=3 50005/0 1070/0"},
        {"riseAddAlone", {BuyOrder(1, kRiseAdd)}, true, false, "1010/0 1120/1 1130/1 1140/1 1100/0 50005/0 1070/0"},
        {"riseAddSeveralCodesAdding",
         {BuyOrder(1, kRiseAdd), otherCode},
         false,
         true,
         "1010/0 1120/1 1130/1 1140/1 1100/0 50005/0 1070/0"},
        {"riseAddDependedOn",
         {BuyOrder(1, kRiseAdd), BuyOrder(2, 2, 1)},
         false,
         false,
         "1010/0 1120/1 1130/1 1140/1 50005/0 1070/0"},
    };
    for (const SequenceCase& c : cases) {
        CTradePolicyGroupMaker::Records records;
        std::string error;
        const std::size_t total = CFakeMaker().BuildBuyPolicies(c.items, records, error, c.drawDown, 5.0f, c.adding);
        // Fatal on a mismatch, because records[0] is read below and would not exist after a failed
        // build.
        ASSERT_EQ(records.size(), c.items.size()) << c.name;
        std::size_t sum = 0;
        for (const auto& record : records)
            sum += record.size();
        EXPECT_EQ(total, sum) << c.name;
        EXPECT_EQ(Sequence(records[0]), c.blocks) << c.name;
        EXPECT_EQ(error, "") << c.name;
    }
}

// The range of an add-on comes from the code's rise-add order; a rise-add order's placement
// carries its signed offset.
TEST(BuyAssembly, RiseAddRangeAndSignedOffset)
{
    // A range other than the fixture's 100000 to 120000, so the add-on's block shows whose range
    // it was built from.
    STradeSignalItem riseAdd = BuyOrder(2, kRiseAdd);
    riseAdd.Set(buy_field::kRangeLowPrice, 110000);
    riseAdd.Set(buy_field::kRangeHighPrice, 130000);
    // The add-on stands before the rise-add order it takes from, so its range cannot come from
    // orders already built; the group has to be searched.
    const std::vector<STradeSignalItem> items = {BuyOrder(1, 2), riseAdd};
    CTradePolicyGroupMaker::Records records;
    std::string error;
    ASSERT_GT(CFakeMaker().BuildBuyPolicies(items, records, error, false, 0, false), 0u);
    EXPECT_EQ(FirstBody<STavroOptPriceRangeAccord>(records[0], option_type::kPriceRangeAccord),
              (STavroOptPriceRangeAccord{110000, 130000, 0}));
    // The add-on's item holds the float of 300 too, but it does not reach the placement.
    EXPECT_EQ(FirstBody<STavroOptBSFlagPrice>(records[0], option_type::kBSFlagPrice).n64PriceAdd, 0);
    // Code 600000 on market 1 falls under the latest-price protection, so its values 20 and 0.01
    // are in this block as well.
    EXPECT_EQ(FirstBody<STavroOptRiseJC>(records[1], option_type::kRiseJC),
              (STavroOptRiseJC{110000, 130000, 1, 0, 1, 20, 0.01f}));

    // Direction 0 adds the float, 1 subtracts it and 2 gives no offset, although the field holds
    // 300 in each case.
    const struct {
        BYTE direction;
        std::int64_t offset;
    } offsets[] = {{0, 300}, {1, -300}, {2, 0}};
    for (const auto& o : offsets) {
        std::vector<STradeSignalItem> alone = {BuyOrder(1, kRiseAdd)};
        alone[0].Set(buy_field::kPriceFloatDir, o.direction);
        // records still holds the two records built above. A build replaces the contents, so
        // records[0] is the new order.
        ASSERT_GT(CFakeMaker().BuildBuyPolicies(alone, records, error, false, 0, false), 0u);
        EXPECT_EQ(FirstBody<STavroOptBSFlagPrice>(records[0], option_type::kBSFlagPrice),
                  (STavroOptBSFlagPrice{0, 10, o.offset}))
            << int{o.direction};
    }
}

// Tries each code as a first-position order, where the protection sits in the own price line, and
// as a rise-add order, where it sits in the 1130 block. The code's class and the maker's market
// style both count: 600000 is protected under style 10 with market 1 and under style 30 with SH,
// but not under style 20 with the same market 1.
TEST(BuyAssembly, LatestPriceProtectionOnlyForClasses301And501And560)
{
    const struct {
        const char* name;
        const char* code;
        const char* market;
        BYTE style;
        bool protect;
    } cases[] = {
        {"shanghaiMain301", "600000", "1", 10, true},
        {"shenzhenMain501", "000001", "0", 10, true},
        {"growth560", "300750", "0", 10, true},
        {"lettersStyle", "600000", "SH", 30, true},
        {"lettersStyle560", "300750", "SZ", 30, true},
        {"science307", "688001", "1", 10, false},
        {"fund303", "510050", "1", 10, false},
        {"repo520", "131810", "0", 10, false},
        {"shanghaiCodeOnShenzhen", "600000", "0", 10, false},
        {"style20", "600000", "1", 20, false},
        {"style20Shenzhen", "000001", "2", 20, false},
        {"unknownStyle", "600000", "", 0, false},
    };
    for (const auto& c : cases) {
        // The elements of the braced list must share one type for the loop to deduce it, so a
        // plain 1 beside kRiseAdd would not compile.
        for (const BYTE position : {BYTE{1}, kRiseAdd}) {
            const std::vector<STradeSignalItem> items = {BuyOrder(1, position, 0, c.code, c.market)};
            CTradePolicyGroupMaker::Records records;
            std::string error;
            ASSERT_GT(CFakeMaker(c.style).BuildBuyPolicies(items, records, error, false, 0, false), 0u) << c.name;
            if (position == kRiseAdd) {
                const auto range = FirstBody<STavroOptRiseJC>(records[0], option_type::kRiseJC);
                EXPECT_EQ(range.bNewestIsLine, 1) << c.name;  // the latest price is a rise-add order's line
                EXPECT_EQ(range.btNewestIsLineType, c.protect ? 20 : 0) << c.name;
                EXPECT_EQ(range.fNewestDiffRate, c.protect ? 0.01f : 0.0f) << c.name;
            } else {
                // Draw-down is off in this test, so the first price block is the order's own line.
                const auto price = FirstBody<STavroOptPriceCompare>(records[0], option_type::kPriceCompare);
                // Without protection the flag, the type and the rate are all 0 here, whereas a
                // rise-add order keeps its flag at 1 and loses just the type and the rate.
                EXPECT_EQ(price, (STavroOptPriceCompare{1, 3, 104500, BYTE{c.protect}, BYTE(c.protect ? 20 : 0),
                                                        c.protect ? 0.01f : 0.0f}))
                    << c.name;
            }
        }
    }
}

// The head's reference price is rounded to a multiple of 100; the draw-down line is worked out
// from the unrounded price in extended precision and truncated (in double, 123400 x 0.93 comes
// to 114761.99...).
TEST(BuyAssembly, PreviousCloseRoundingAndDrawDownLine)
{
    // 449 goes down to 400 and 450 up to 500. For -449 the result is -300, which is what adding 50
    // and dividing whole numbers gives: -399 / 100 is -3. The line also loses its fraction toward
    // zero: 449 x 0.95 is 426.55 and gives 426, and -426.55 gives -426.
    const struct {
        std::int64_t preClose;
        float percent;
        std::int64_t sent;
        std::int64_t line;
    } cases[] = {
        {449, 5, 400, 426},          {450, 5, 500, 427}, {104949, 5, 104900, 99701}, {104990, 5, 105000, 99740},
        {123400, 7, 123400, 114762}, {0, 5, 0, 0},       {-449, 5, -300, -426},
    };
    for (const auto& c : cases) {
        std::vector<STradeSignalItem> items = {BuyOrder(1, 1)};
        items[0].Set(buy_field::kPreClose, c.preClose);
        CTradePolicyGroupMaker::Records records;
        std::string error;
        ASSERT_GT(CFakeMaker().BuildBuyPolicies(items, records, error, true, c.percent, false), 0u) << c.preClose;
        EXPECT_EQ(ReadRecord(records[0]).refPrice, c.sent) << c.preClose;
        // The draw-down line comes before the own price, so the first price block is the one
        // wanted. The members not listed take their defaults and are compared too, so this line
        // must carry no protection.
        EXPECT_EQ(FirstBody<STavroOptPriceCompare>(records[0], option_type::kPriceCompare),
                  (STavroOptPriceCompare{0, 4, c.line}))
            << c.preClose;
    }
}

// Nothing is sent for a group that lacks one of its orders.
TEST(BuyAssembly, AGroupWhoseSecondOrderCannotBeBuiltFailsWhole)
{
    // The field holds a magnitude and the direction gives the sign, so a negative value is
    // refused.
    STradeSignalItem negativeOffset = BuyOrder(2, kRiseAdd, 0, "000001", "0");
    negativeOffset.Set(buy_field::kPriceFloat, -300);
    STradeSignalItem hugeClose = BuyOrder(2, 1, 0, "000001", "0");
    // The largest 64-bit value leaves no room above it for the rounding to work in; the build has
    // to fail instead of sending a wrapped price.
    hugeClose.Set(buy_field::kPreClose, std::numeric_limits<std::int64_t>::max());
    STradeSignalItem hugeLine = BuyOrder(2, 1, 0, "000001", "0");
    // Half the maximum can still be rounded, so here it is the line that fails: -150 percent makes
    // the factor 2.5, and the product is 1.25 times the maximum.
    hugeLine.Set(buy_field::kPreClose, std::numeric_limits<std::int64_t>::max() / 2);
    const struct {
        const char* name;
        STradeSignalItem second;
        float percent;
    } cases[] = {
        {"negativeOffsetMagnitude", negativeOffset, 5},
        {"previousCloseBeyondRounding", hugeClose, 5},
        {"drawDownPercentNotANumber", BuyOrder(2, 1, 0, "000001", "0"), std::nanf("")},
        {"drawDownLineBeyondRange", hugeLine, -150},
    };
    for (const auto& c : cases) {
        // Orders 1 and 3 are second positions, which get no draw-down line, so a bad percentage
        // cannot fail them and the message has to name order 2.
        const std::vector<STradeSignalItem> items = {BuyOrder(1, 2), c.second, BuyOrder(3, 2)};
        // Two old records and an old message go in: a failed build must empty the one and
        // overwrite the other.
        CTradePolicyGroupMaker::Records records(2);
        std::string error = "earlier";
        EXPECT_EQ(CFakeMaker().BuildBuyPolicies(items, records, error, true, c.percent, false), 0u) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
        EXPECT_EQ(error, "组织第2条条件单错误") << c.name;
    }
}

TEST(BuyAssembly, GroupSizeIsOneToFifteenOrders)
{
    // Both limits and the sizes just outside them. For 0 and 16 orders the build returns 0 and
    // empties the records, but leaves the error text as it was, unlike a group with an order that
    // cannot be built. A caller has to go by the return value here.
    for (const std::size_t size : {0u, 1u, 15u, 16u}) {
        // The copies all carry item number 1; repeated numbers do not make the build fail.
        const std::vector<STradeSignalItem> items(size, BuyOrder(1, 1));
        CTradePolicyGroupMaker::Records records(3);
        std::string error = "untouched";
        const std::size_t total = CFakeMaker().BuildBuyPolicies(items, records, error, false, 0, false);
        EXPECT_EQ(records.size(), size >= 1 && size <= 15 ? size : 0u) << size;
        EXPECT_EQ(total > 0, size >= 1 && size <= 15) << size;
        EXPECT_EQ(error, "untouched") << size;
    }
    // Sell orders are not the buy assembly's.
    const std::vector<STradeSignalItem> mixed = {RepoOrder(1, "204001", "1", 31500), BuyOrder(2, 1)};
    CTradePolicyGroupMaker::Records records;
    std::string error;
    ASSERT_GT(CFakeMaker().BuildBuyPolicies(mixed, records, error, false, 0, false), 0u);
    ASSERT_EQ(records.size(), 1u);
    // The record keeps its item's number 2 although it is the first one built: skipping the sell
    // order does not renumber the rest.
    EXPECT_EQ(ReadRecord(records[0]).policyId, 2);
}

// What an order takes from the others goes by its own texts wherever its code's orders stand in
// the group: the range by the code as written (a rise-add order of the same code in other letter
// case is another code's), the protection by code and market, the head by account, code and
// market. Bytes after a text's terminator do not make another text; letter case does not make
// another code for the one-code rule.
TEST(BuyAssembly, OrdersTakeFromTheOthersByTheirOwnTexts)
{
    // The two rise-add orders differ in the letter case of their code and in their ranges, so the
    // low price of an add-on's range, 120000 or 110000, tells which of them it used.
    STradeSignalItem upperRiseAdd = BuyOrder(2, kRiseAdd, 0, "AB0001");
    upperRiseAdd.Set(buy_field::kRangeLowPrice, 120000);
    upperRiseAdd.Set(buy_field::kRangeHighPrice, 140000);
    STradeSignalItem lowerRiseAdd = BuyOrder(4, kRiseAdd, 0, "ab0001");
    lowerRiseAdd.Set(buy_field::kRangeLowPrice, 110000);
    lowerRiseAdd.Set(buy_field::kRangeHighPrice, 130000);
    // The code has six characters and its terminator at index 6, so index 7 lies past the text. A
    // comparison of the whole field would no longer match this order with the first one.
    lowerRiseAdd.MutableBytes()[kStockCode.offset + 7] = 'X';  // after the terminator
    // Same code and market as order 5 under another account, so a head reused by code and market
    // alone would carry the wrong account.
    STradeSignalItem otherAccount = BuyOrder(7, 1, 0, "600000", "1");
    otherAccount.SetText(kSecuid, "B987654321");
    const std::vector<STradeSignalItem> items = {
        BuyOrder(1, 2, 0, "ab0001"),
        upperRiseAdd,
        BuyOrder(3, 2, 0, "AB0001"),
        lowerRiseAdd,
        BuyOrder(5, 1, 0, "600000", "1"),
        BuyOrder(6, 1, 0, "600000", "0"),
        otherAccount,
    };
    // The rows stand in item order. protect is not looked at where rangeLow is set, and exit is
    // false for the two add-ons because the rise-add order of their code carries it.
    const struct {
        const char* secuid;
        const char* code;
        const char* market;
        std::int64_t rangeLow;  // 0: no range block
        bool protect;
        bool exit;
    } expected[] = {
        {"A123456789", "ab0001", "1", 110000, false, false}, {"A123456789", "AB0001", "1", 120000, false, true},
        {"A123456789", "AB0001", "1", 120000, false, false}, {"A123456789", "ab0001", "1", 110000, false, true},
        {"A123456789", "600000", "1", 0, true, true},        {"A123456789", "600000", "0", 0, false, true},
        {"B987654321", "600000", "1", 0, true, true},
    };
    CTradePolicyGroupMaker::Records records;
    std::string error;
    ASSERT_GT(CFakeMaker().BuildBuyPolicies(items, records, error, false, 0, false), 0u) << error;
    // Rows and records are matched by index, so the counts must agree before the loop.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& e = expected[i];
        const STavroPolicyItem head = ReadRecord(records[i]);
        EXPECT_EQ(head.secuid, e.secuid) << i;
        EXPECT_EQ(head.stockCode, e.code) << i;
        EXPECT_EQ(head.marketText, e.market) << i;
        const std::string blocks = Sequence(records[i]);
        EXPECT_EQ(blocks.find("1140/1") != std::string::npos, e.rangeLow != 0) << i << ": " << blocks;
        if (e.rangeLow != 0) {
            EXPECT_EQ(FirstBody<STavroOptPriceRangeAccord>(records[i], option_type::kPriceRangeAccord).lowPrice,
                      e.rangeLow)
                << i;
        }
        EXPECT_EQ(blocks.find("1100/0") != std::string::npos, e.exit) << i << ": " << blocks;
        // A rise-add order has no 1060 block, so asking it for one would make FirstBody fail the
        // test.
        if (e.rangeLow == 0) {
            EXPECT_EQ(FirstBody<STavroOptPriceCompare>(records[i], option_type::kPriceCompare).bNewestIsLine,
                      e.protect ? 1 : 0)
                << i;
        }
    }

    // One code in two letter cases is one code: a new group's own price lines stand alone.
    const std::vector<STradeSignalItem> oneCode = {BuyOrder(1, 1, 0, "ab0001"), BuyOrder(2, 1, 0, "AB0001")};
    ASSERT_GT(CFakeMaker().BuildBuyPolicies(oneCode, records, error, false, 0, false), 0u);
    // =3 is the type for a new one-code group; counted as two codes, this order would get =2.
    EXPECT_EQ(Sequence(records[1]), "1010/0 1120/1 1060/1=3 1100/0 50005/0 1070/0");
}

TEST(RepoAssembly, RecordOfAOneOrderGroupIsWrittenByteForByte)
{
    std::vector<BYTE> expected = OrderHead();
    // The first byte is the cleared buy flag; the rest of the row is the same as for the buy
    // order.
    PutHexAt(expected, 24, "00  01 00  48 6b 01 00  24 39 02 00  1e  64 00");
    PutTextAt(expected, 38, "A123456789");
    PutTextAt(expected, 51, "1204001");
    PutHexAt(expected, 61, "f4 01 00 00 00 00 00 00");  // quantity; the reference price stays 0
    // 96 00 is policy class 150. Compared with the buy record the draw-down line is missing, which
    // leaves 6 blocks and 155 - 25 = 130 bytes, 82 in hex.
    PutHexAt(expected, 85, "00  96 00  06 00  82 00 00 00  09 00");
    PutTextAt(expected, 104, "1");
    // 0c 7b in the price block is the rate 31500, with comparison type 3 and zeros where a
    // protected buy order has its protection.
    AppendBlocks(
        expected,
        {
            "f2 03 14 00 00 00  00 00 00 00 2c 01 9a 99 19 3f 08 07 00 00 00 00 00 00 00 00",
            "60 04 10 00 00 01  00 00 00 40 33 33 e3 3f 00 00 00 00 00 00 00 00",
            "24 04 13 00 00 01  01 03 0c 7b 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",  // the rate as a line
            "4c 04 0c 00 00 00  00 00 c8 42 00 00 00 00 00 00 00 00",
            "55 c3 09 00 00 00  00 00 00 00 00 00 00 00 00",
            "2e 04 12 00 00 00  00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        });

    const std::vector<STradeSignalItem> items = {RepoOrder(1, "204001", "1", 31500)};
    CTradePolicyGroupMaker::Records records;
    std::string error;
    // The repo assembly has no draw-down arguments; the last one is the adding flag.
    ASSERT_EQ(CFakeMaker().BuildRepoSellPolicies(items, records, error, false), expected.size());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(SameBytes(records[0], expected));
}

TEST(RepoAssembly, ThreeOrderGroupHeadsAndBlocks)
{
    // Order 2 depends on order 1, order 3 brings a second code, and the buy order must be left
    // out.
    const std::vector<STradeSignalItem> items = {RepoOrder(1, "204001", "1", 31500),
                                                 RepoOrder(2, "204001", "1", 32000, 1),
                                                 RepoOrder(3, "131810", "0", 29000), BuyOrder(4, 1)};
    // Two codes already give the independent orders comparison type 1 without adding, so the flag
    // makes no difference to this group.
    for (const bool adding : {false, true}) {
        CTradePolicyGroupMaker::Records records;
        std::string error;
        const std::size_t total = CFakeMaker().BuildRepoSellPolicies(items, records, error, adding);
        ASSERT_EQ(records.size(), 3u) << adding;
        EXPECT_EQ(total, records[0].size() + records[1].size() + records[2].size());
        EXPECT_EQ(Sequence(records[0]), "1010/0 1120/1 1060/1=1 50005/0 1070/0");  // depended on: no exit
        EXPECT_EQ(Sequence(records[1]), "1010/0 1110/1 1060/1=3 1100/0 50005/0 1070/0");
        EXPECT_EQ(Sequence(records[2]), "1010/0 1120/1 1060/1=1 1100/0 50005/0 1070/0");
        const std::int64_t rates[] = {31500, 32000, 29000};
        for (std::size_t i = 0; i < 3; ++i) {
            const STavroPolicyItem head = ReadRecord(records[i]);
            EXPECT_EQ(head.policyId, i + 1);
            EXPECT_EQ(head.isBuy, 0);
            EXPECT_EQ(head.policyClass, 150);
            EXPECT_EQ(head.category, 30);
            EXPECT_EQ(head.qty, 500);
            EXPECT_EQ(head.refPrice, 0);
            EXPECT_EQ(head.stockCode, i == 2 ? "131810" : "204001");
            EXPECT_EQ(head.marketText, i == 2 ? "0" : "1");
            EXPECT_EQ(FirstBody<STavroOptPriceCompare>(records[i], option_type::kPriceCompare).n64PriceLine, rates[i]);
        }
        // The 1 is the number of the order that order 2 depends on.
        EXPECT_EQ(FirstBody<STavroOptDepend>(records[1], option_type::kDepend), (STavroOptDepend{1, 0}));
    }
}

TEST(PolicyGroupMaker, MarketTextsCategoriesAndPredicates)
{
    // The style alone decides both texts; 0 and 40 stand for styles without any, which give empty
    // ones.
    const struct {
        BYTE style;
        const char* sh;
        const char* sz;
    } styles[] = {{10, "1", "0"}, {20, "1", "2"}, {30, "SH", "SZ"}, {0, "", ""}, {40, "", ""}};
    for (const auto& s : styles) {
        EXPECT_EQ(CFakeMaker(s.style).GetSHMarketText(), s.sh) << int{s.style};
        EXPECT_EQ(CFakeMaker(s.style).GetSZMarketText(), s.sz) << int{s.style};
    }

    // Only a stop-loss takes category 20.
    for (const WORD type : {10, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150})
        EXPECT_EQ(PolicyCategory(type), 30) << type;
    EXPECT_EQ(PolicyCategory(policy_class::kStopLoss), 20);

    const CFakeMaker maker;
    // Code and market must both fit: 300750 passes on market 0 and fails on market 1.
    EXPECT_TRUE(maker.IsClass560Code("300750", "0"));
    EXPECT_FALSE(maker.IsClass560Code("000001", "0"));
    EXPECT_FALSE(maker.IsClass560Code("300750", "1"));
    EXPECT_TRUE(maker.IsAShareMarketCode("002001", "0"));
    EXPECT_FALSE(maker.IsAShareMarketCode("", "0"));
    EXPECT_FALSE(CFakeMaker(0).IsAShareMarketCode("600000", ""));  // empty texts match no market

    // Order 3 depends on order 1 and the other three hold 0 in that field, so a plain search for 0
    // would find them.
    const std::vector<STradeSignalItem> items = {BuyOrder(1, 1, 0, "ab0001"), BuyOrder(2, kRiseAdd, 0, "AB0001"),
                                                 BuyOrder(3, kRiseAdd, 1, "ab0001"), BuyOrder(4, 1, 0, "600000")};
    // ab0001 counts once in its two spellings, and 600000 is the second code.
    EXPECT_EQ(CTradePolicyGroupMaker::CountDistinctCodes(items), 2u);
    EXPECT_TRUE(CTradePolicyGroupMaker::IsDependedOn(items, 1));
    EXPECT_FALSE(CTradePolicyGroupMaker::IsDependedOn(items, 2));
    EXPECT_FALSE(CTradePolicyGroupMaker::IsDependedOn(items, 0));                          // no dependency is no order
    // The pointer leads into items itself, so it is good just as long as that vector lives
    // unchanged. items[1] has the code in capitals and is no match for this spelling.
    EXPECT_EQ(CTradePolicyGroupMaker::FindRiseAddItemOfCode(items, "ab0001"), &items[2]);  // the last one
    EXPECT_EQ(CTradePolicyGroupMaker::FindRiseAddItemOfCode(items, "600000"), nullptr);
}

}  // namespace c_trade_policy_group_maker_test_names

}  // namespace
