/*
 * Checks how ParsePolicyOptions turns one record, made of common fields plus a packed run of
 * option blocks, into fields and condition entries of a STradeSignalItem. Small helpers build
 * option bodies, AddBlock packs them behind heads into a record, and SSellFixture holds the group,
 * the group record, the item and the error text that the parser works on. Parsing merges into the
 * item, so a fixture used for several records gathers their conditions, while a new fixture starts
 * from an empty item. The cases go from common fields through conditions and order methods to
 * damaged runs and missing input. Expected rates rest on the 100000 prices set in SellRecord and
 * the fixture, so changing those shifts the expected numbers.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace policy_option_parse_test_names {

using namespace signal_item_field;
using namespace option_type;

// Compared as a whole string with what the parser puts in error, so the two texts have to agree to
// the last character.
constexpr const char* kLengthError = "条件单参数数据长度错误";

// Returns a new maker by value on each call, so whatever carries over from one Parse to the next
// is held in the fixture and not in the maker.
CStubPolicyGroupMaker Maker()
{
    return CStubPolicyGroupMaker(market_code_style::kDigits, "600000", "浦发银行");
}

// Appends one head and body to the end of the run, so blocks are read in the order they were
// added. The body length comes from type and not from Body, so the caller must pass the struct
// that belongs to that type.
template <class Body> void AddBlock(STavroPolicyItem& record, WORD type, const Body& body, BYTE role = 0)
{
    const std::size_t length = GetOptionBodyLength(type);
    std::vector<BYTE> block(kOptionHeadSize + length, 0);
    SetField(std::span<BYTE>(block), option_head_field::kType, type);
    // The head states the length of the body alone; a reader steps over kOptionHeadSize plus this
    // value to reach the next head.
    SetField(std::span<BYTE>(block), option_head_field::kBodyLength, static_cast<WORD>(length));
    SetField(std::span<BYTE>(block), option_head_field::kRole, role);
    EncodeOptionBody(body, std::span<BYTE>(block).subspan(kOptionHeadSize));
    record.options.insert(record.options.end(), block.begin(), block.end());
    // The count and the bytes must grow together, because a run whose count does not match its
    // data is refused. The damage cases further down change one without the other on purpose.
    ++record.blockCount;
}

// Builds a sell record with no option blocks, which the parser refuses as it stands; a test has to
// add at least one block before it can expect success.
STavroPolicyItem SellRecord(WORD policyClass, WORD policyId, const char* market = "1")
{
    STavroPolicyItem record;
    record.signalId = 0x1122334455667788;
    record.signalGroupId = 77;
    record.tradeDate = 20261215;
    record.groupId = 93010515;
    record.policyId = policyId;
    record.timeBegin = 93000;
    record.timeEnd = 145700;
    record.secuid = "A123456789";
    // Only the first character is stored, as a character and not as a number: '1' is Shanghai and
    // '0' is Shenzhen in the order method cases.
    record.market = static_cast<BYTE>(market[0]);
    record.stockCode = "600000";
    record.qty = 1000;
    // Serves as the previous close: it comes back as kPreClose, and the price range is worked out
    // against it, with 0 meaning there is none.
    record.refPrice = 100000;
    record.policyClass = policyClass;
    return record;
}

// Holds everything one parse reads besides the record, and everything it writes. The item and the
// error text outlive a call, so a second Parse adds to what the first one left.
struct SSellFixture {
    SPolicyGroup group;
    STavroPolicyGroupItem groupRecord;
    STradeSignalItem item;
    std::string error;

    SSellFixture()
    {
        // Direction 1 makes the parser treat the record as a sell order; the malformed-run test
        // sets 0 to get the buy behaviour.
        group.Set(policy_group_field::kDirection, WORD{1});
        groupRecord.buyCostPrice = 100000;
        groupRecord.buyDate = 20261201;
        groupRecord.baseRangeHighPrice = 120000;
        // Comes back as the item's kHoldType, although the two names differ.
        groupRecord.signalType = 2;
        groupRecord.createDate = 20261215;
    }
    // Passes the fixture's own group and group record, never null, which is why the test of
    // missing input calls the maker directly.
    bool Parse(const STavroPolicyItem& record)
    {
        return Maker().ParsePolicyOptions(item, &group, &groupRecord, &record, error);
    }
};

// Type 1 is a line to be reached from below, as take profit uses, and type 2 one to be reached
// from above, as stop loss uses. A price of 105000 against 100000 is read back as the rate 500.
STavroOptPriceCompare Line(std::int64_t price, BYTE type = 1)
{
    STavroOptPriceCompare line;
    line.btPriceCompareType = type;
    line.n64PriceLine = price;
    return line;
}

// The rate is a fraction, so 0.05 is read back as 500. Type 1 gives the lower bound of the rise
// and type 2 its upper bound.
STavroOptZhangfu Rise(float rate, BYTE type)
{
    STavroOptZhangfu rise;
    rise.fZhangfu = rate;
    rise.btCompareType = type;
    return rise;
}

// Which entry field the rate reaches depends on the block type as well as on the comparison type:
// an increase from cost of type 1 lands at +12 for fall-back 2 but at +16 for fall-back 3.
STavroOptNewestRate Newest(float rate, BYTE type)
{
    STavroOptNewestRate newest;
    newest.fRate = rate;
    newest.btCompareType = type;
    return newest;
}

// With nextOp 0 the block describes the first order, and with 1 the re-post that follows it. The
// sign of add matters, since the parser splits it into a sign flag and a magnitude.
STavroOptBSFlagPrice Price(BYTE type, std::int64_t add, BYTE nextOp = 0)
{
    STavroOptBSFlagPrice price;
    price.bIsNextOp = nextOp;
    price.btBSType = type;
    price.n64PriceAdd = add;
    price.bLowestWhenLower = 1;
    return price;
}

// The common fields come from the record and the group record, whatever the direction.
TEST(PolicyOptionParse, CommonFieldsComeFromRecordAndGroupRecord)
{
    SSellFixture fixture;
    STavroPolicyItem record = SellRecord(policy_class::kTakeProfit, 198);
    // Twenty-six letters against a field that keeps twenty, so the expected text ends at T.
    record.secuid = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Ten digits are cut to eight. The result, 60000012, no longer matches the 600000 given to the
    // maker, so the stock name stays empty.
    record.stockCode = "6000001234";
    AddBlock(record, kPriceCompare, Line(105000));
    ASSERT_TRUE(fixture.Parse(record));
    const STradeSignalItem& item = fixture.item;
    EXPECT_EQ(item.Get(kTradeDate), 20261215u);
    EXPECT_EQ(item.Get(kGroupId), 93010515);
    EXPECT_EQ(item.Get(kSignalId), 0x1122334455667788);
    EXPECT_EQ(item.Get(kSignalGroupId), 77);
    EXPECT_EQ(item.Get(kHoldType), 2);
    EXPECT_EQ(item.Text(kSecuid), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(item.Text(kMarket), "1");
    EXPECT_EQ(item.Text(kStockCode), "60000012");
    EXPECT_EQ(item.Text(kStockName), "");  // the cut code is not a known one
    EXPECT_TRUE(item.IsServerMarked());
    EXPECT_EQ(item.Get(kTimeBegin), 93000u);
    EXPECT_EQ(item.Get(kTimeEnd), 145700u);
    EXPECT_EQ(item.ItemNo(), 1);  // a sell order is order 1 of its group
    EXPECT_EQ(item.Get(stock_sell_field::kSellQty), 1000);
    EXPECT_EQ(item.Get(stock_sell_field::kBuyCostPrice), 100000);
    EXPECT_EQ(item.Get(stock_sell_field::kBuyDate), 20261201u);
    EXPECT_EQ(item.Get(stock_sell_field::kBaseRangeHighPrice), 120000);
    EXPECT_EQ(item.Get(stock_sell_field::kPreClose), 100000);
}

// Each condition type takes the next entry of its table and restores its rates; rates from
// prices are rounded at the fourth decimal, rates from floats to the nearest hundredth of a
// percent; a role-2 block is never read.
TEST(PolicyOptionParse, ConditionRecordsRestoreTheirEntries)
{
    // One condition with the blocks that feed it and the raw entry offsets to look at. The offsets
    // are those of the entry layout, so moving a field there means changing the numbers here.
    struct SCase {
        const char* name;
        WORD policyClass;
        void (*blocks)(STavroPolicyItem&);
        ESellCondition condition;
        std::vector<std::pair<std::size_t, std::int32_t>> rates;  // entry offset, value
        std::size_t noUpperAt;                                    // 0: none
        BYTE noUpper;
    };
    const SCase cases[] = {
        {"takeProfitLine",
         policy_class::kTakeProfit,
         [](auto& r) { AddBlock(r, kPriceCompare, Line(105000)); },
         ESellCondition::TakeProfit,
         {{4, 500}},
         0,
         0},
        {"stopLossLine",
         policy_class::kStopLoss,
         [](auto& r) { AddBlock(r, kPriceCompare, Line(95000, 2)); },
         ESellCondition::StopLoss,
         {{4, 500}},
         0,
         0},
        {"stopLossAtCost",
         policy_class::kStopLoss,
         [](auto& r) { AddBlock(r, kPriceCompare, Line(100000, 2)); },
         ESellCondition::StopLoss,
         {{4, 0}},
         0,
         0},
        {"fallBack1NoUpperBound",
         policy_class::kFallBack1,
         [](auto& r) {
             AddBlock(r, kZhangfu, Rise(0.05f, 1), 1);
             // The role alone keeps this bound out: +8 stays 0 and the no-upper-bound flag stays
             // 1. The next case sends an upper bound with role 1 and gets 800 and a cleared flag.
             AddBlock(r, kZhangfu, Rise(0.09f, 2), option_role::kExitBound);
             AddBlock(r, kHuiluo, STavroOptHuiluo{0, 0.0123f, 0, 0, 0, 0}, 1);
             AddBlock(r, kPriceCompare, Line(103000), 1);
         },
         ESellCondition::FallBack1,
         {{4, 500}, {8, 0}, {12, 123}, {16, 300}},
         210,
         1},
        {"fallBack1UpperBound",
         policy_class::kFallBack1Market,
         [](auto& r) {
             AddBlock(r, kZhangfu, Rise(0.05f, 1), 1);
             AddBlock(r, kZhangfu, Rise(0.08f, 2), 1);
         },
         ESellCondition::FallBack1,
         {{4, 500}, {8, 800}},
         210,
         0},
        {"fallBack2",
         policy_class::kFallBack2,
         [](auto& r) {
             // These two rates fill +12 and +16 but are not bounds of the rise, so the flag at
             // +210 still says there is no upper bound.
             AddBlock(r, kNewestIncreaseFromCost, Newest(0.02f, 1), 1);
             AddBlock(r, kNewestIncreaseFromCost, Newest(0.04f, 2), 1);
         },
         ESellCondition::FallBack2,
         {{12, 200}, {16, 400}},
         210,
         1},
        {"fallBack3",
         policy_class::kFallBack3Market,
         [](auto& r) {
             AddBlock(r, kNewestDecreaseFromHigh, Newest(0.03f, 2), 1);
             AddBlock(r, kNewestIncreaseFromCost, Newest(0.06f, 1), 1);
             // An upper bound of the rise, 0.1, becomes 1000 at +8 and clears the flag at +210,
             // next to the two rates that the other blocks fill.
             AddBlock(r, kZhangfu, Rise(0.1f, 2), 1);
         },
         ESellCondition::FallBack3,
         {{12, 300}, {16, 600}, {8, 1000}},
         210,
         0},
        {"extendedServerWindow",
         policy_class::kExtendedFallBack,
         [](auto& r) {
             AddBlock(r, kTimeRange, STavroOptTimeRange{1, 100000, 140000}, 1);
             AddBlock(r, kHuiluo, STavroOptHuiluo{0, 0.02f, 0, 0, 0, 0}, 1);
         },
         ESellCondition::ExtendedFallBack,
         {{12, 200}, {20, 1}, {22, 100000}, {26, 140000}},
         242,
         1},
        {"extendedClientWindow",
         policy_class::kExtendedFallBackMarket,
         [](auto& r) {
             // Lands in the same begin and end fields as the server's window; the mark at +20
             // tells them apart, 1 for the server's and 2 for the client's.
             AddBlock(r, kClientUseTimeRange, STavroOptTimeRange{0, 93000, 113000});
         },
         ESellCondition::ExtendedFallBack,
         {{20, 2}, {22, 93000}, {26, 113000}},
         242,
         1},
        {"overtime",
         policy_class::kOvertime,
         [](auto& r) {
             // The price line goes to +8 as a rate, 102000 against 100000 giving 200, while the
             // days held go to +4 as a plain count.
             AddBlock(r, kPriceCompare, Line(102000), 1);
             AddBlock(r, kClientUseHoldDays, STavroOptHoldDays{7});
         },
         ESellCondition::Overtime,
         {{8, 200}, {4, 7}},
         0,
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSellFixture fixture;
        STavroPolicyItem record = SellRecord(c.policyClass, 345);
        c.blocks(record);
        ASSERT_TRUE(fixture.Parse(record));
        EXPECT_EQ(fixture.item.CondCount(c.condition), 1);
        // The cast to const selects the read-only overload of Entry, which returns the const entry
        // type declared here.
        const CConstSellConditionEntry entry = std::as_const(fixture.item).Entry(c.condition, 0);
        EXPECT_TRUE(entry.Enabled());
        EXPECT_EQ(entry.PolicyId(), 345);
        for (const auto& [offset, value] : c.rates) {
            // The window mark at +20 is a WORD and the begin time follows at +22. Reading four
            // bytes there would mix the mark with the first half of the time, so this offset needs
            // the narrower read.
            const auto width = offset == 20 ? sizeof(WORD) : sizeof(std::int32_t);
            const std::int32_t read = width == sizeof(WORD) ? entry.Get(RecordField<WORD>{offset})
                                                            : entry.Get(RecordField<std::int32_t>{offset});
            EXPECT_EQ(read, value) << "at +" << offset;
        }
        if (c.noUpperAt != 0) {
            EXPECT_EQ(entry.Get(RecordField<BYTE>{c.noUpperAt}), c.noUpper);
        }
        EXPECT_EQ(fixture.error, "");
    }
}

// A record carrying blocks its condition does not read (another condition's, or a price line
// of the other direction) merges as its own blocks alone would: each is passed over.
TEST(PolicyOptionParse, BlocksOfOtherConditionsArePassedOver)
{
    // Names sets of blocks rather than single ones, so that a case can state which sets its
    // condition must ignore. A set the condition does read, such as the rises for fall-back 1, is
    // left out of its foreign list.
    enum EForeign { kRiseLow, kRiseHigh, kFall, kLineAbove, kLineBelow, kWindows, kRates, kHold };
    const auto addForeign = [](STavroPolicyItem& r, EForeign foreign) {
        switch (foreign) {
        case kRiseLow: AddBlock(r, kZhangfu, Rise(0.07f, 1), 1); break;
        case kRiseHigh: AddBlock(r, kZhangfu, Rise(0.09f, 2), 1); break;
        case kFall: AddBlock(r, kHuiluo, STavroOptHuiluo{0, 0.03f, 0, 0, 0, 0}, 1); break;
        case kLineAbove: AddBlock(r, kPriceCompare, Line(101000, 1), 1); break;
        case kLineBelow: AddBlock(r, kPriceCompare, Line(99000, 2), 1); break;
        case kWindows:
            AddBlock(r, kTimeRange, STavroOptTimeRange{1, 100000, 140000}, 1);
            AddBlock(r, kClientUseTimeRange, STavroOptTimeRange{0, 93000, 113000});
            break;
        case kRates:
            AddBlock(r, kNewestIncreaseFromCost, Newest(0.05f, 1), 1);
            AddBlock(r, kNewestDecreaseFromHigh, Newest(0.04f, 2), 1);
            break;
        case kHold: AddBlock(r, kClientUseHoldDays, STavroOptHoldDays{9}); break;
        }
    };
    const struct {
        WORD policyClass;
        EForeign own;
        std::vector<EForeign> foreign;
    } cases[] = {
        {policy_class::kStopLoss, kLineBelow, {kRiseLow, kRiseHigh, kFall, kWindows, kRates, kHold}},
        {policy_class::kTakeProfit, kLineAbove, {kRiseLow, kRiseHigh, kFall, kWindows, kRates, kHold}},
        {policy_class::kFallBack1, kFall, {kLineBelow, kWindows, kRates, kHold}},
        {policy_class::kExtendedFallBack, kFall, {kLineBelow, kRates, kHold}},
        {policy_class::kFallBack2, kRates, {kFall, kLineAbove, kLineBelow, kWindows, kHold}},
        {policy_class::kFallBack3Market, kRates, {kFall, kLineAbove, kLineBelow, kWindows, kHold}},
        {policy_class::kOvertime, kHold, {kRiseLow, kRiseHigh, kFall, kWindows, kRates}},
    };
    for (const auto& c : cases) {
        // Both records of a case need the same id, because the entry keeps it and the items are
        // compared whole.
        const WORD policyId = c.policyClass == policy_class::kStopLoss ? 99 : 345;
        SSellFixture own;
        STavroPolicyItem ownRecord = SellRecord(c.policyClass, policyId);
        addForeign(ownRecord, c.own);
        ASSERT_TRUE(own.Parse(ownRecord)) << c.policyClass;
        SSellFixture mixed;
        STavroPolicyItem mixedRecord = SellRecord(c.policyClass, policyId);
        // The foreign blocks go in first, so the condition's own block is found only if the parser
        // steps over each of them by its right length.
        for (const EForeign foreign : c.foreign)
            addForeign(mixedRecord, foreign);
        addForeign(mixedRecord, c.own);
        ASSERT_TRUE(mixed.Parse(mixedRecord)) << c.policyClass;
        // Comparing whole items also catches a foreign block that writes outside the condition's
        // entry, for example into another condition's table.
        EXPECT_EQ(mixed.item, own.item) << c.policyClass;
    }
}

TEST(PolicyOptionParse, FullConditionTableRefusesTheRecord)
{
    SSellFixture fixture;
    // A mark that must survive: a full table is reported by the result alone and leaves the error
    // text as it was, unlike a malformed run.
    fixture.error = "before";
    // Two different ids take entries 0 and 1, which fills the stop-loss table, so the third record
    // finds no place.
    for (WORD id : {99, 100}) {
        STavroPolicyItem record = SellRecord(policy_class::kStopLoss, id);
        AddBlock(record, kPriceCompare, Line(95000, 2));
        ASSERT_TRUE(fixture.Parse(record));
    }
    const STradeSignalItem before = fixture.item;
    STavroPolicyItem third = SellRecord(policy_class::kStopLoss, 101);
    AddBlock(third, kPriceCompare, Line(90000, 2));
    EXPECT_FALSE(fixture.Parse(third));
    EXPECT_EQ(fixture.item.CondCount(ESellCondition::StopLoss), 2);
    EXPECT_EQ(fixture.error, "before");
    // Index 2 is one past the filled entries; read through the const overload it gives an entry
    // that is not enabled.
    EXPECT_EQ(std::as_const(fixture.item).Entry(ESellCondition::StopLoss, 2).Enabled(), false);
    EXPECT_EQ(fixture.item.Entry(ESellCondition::StopLoss, 1).PolicyId(), 100);
    EXPECT_TRUE(fixture.item == before);
}

TEST(PolicyOptionParse, RangeIsRestoredAgainstPreviousCloseAndRefusedWithoutOne)
{
    // Against a previous close of 100000 the low price 95000 becomes -500 and the high price
    // 110000 becomes 1000; the time is taken over unchanged.
    STavroOptPriceRangeLimit range{95000, 110000, 143000};
    SSellFixture fixture;
    STavroPolicyItem record = SellRecord(policy_class::kOvertimeMarket, 495);
    AddBlock(record, kPriceRangeLimit, range, 1);
    ASSERT_TRUE(fixture.Parse(record));
    EXPECT_EQ(fixture.item.Get(stock_sell_field::kPriceRangeLimit), 1);
    EXPECT_EQ(fixture.item.Get(stock_sell_field::kPriceRangeLowRate), -500);
    EXPECT_EQ(fixture.item.Get(stock_sell_field::kPriceRangeHighRate), 1000);
    EXPECT_EQ(fixture.item.Get(stock_sell_field::kPriceRangeTime), 143000u);
    EXPECT_EQ(fixture.item.Entry(ESellCondition::Overtime, 0).Get(overtime_field::kRangeFlag), 1);

    SSellFixture noClose;
    // The fixture still has a buy cost of 100000, so the refusal shows that the range rests on the
    // previous close alone. The whole record fails, and no overtime condition is counted.
    record.refPrice = 0;
    EXPECT_FALSE(noClose.Parse(record));
    EXPECT_EQ(noClose.item.CondCount(ESellCondition::Overtime), 0);
}

// The two order methods, per market: golden field values from one record each.
TEST(PolicyOptionParse, OrderMethodsFollowMarketAndPolicyType)
{
    using namespace stop_loss_method_field;
    {
        SCOPED_TRACE("stop loss, Shanghai, limit order with re-post and protection");
        SSellFixture fixture;
        STavroPolicyItem record = SellRecord(policy_class::kStopLoss, 99, "1");
        AddBlock(record, kPriceCompare, Line(95000, 2), 1);
        // Type 10 selects the limit order. The offset -300 is stored as sign 1 and magnitude 300,
        // while the +200 of the Shenzhen case below gives sign 0.
        AddBlock(record, kBSFlagPrice, Price(10, -300));
        AddBlock(record, kBSFlagPrice, Price(40, 0, 1));
        AddBlock(record, kNextOp2, STavroOptNextOp2{0.35f, 20});
        AddBlock(record, kClientUseSellGroupBuyTime, STavroOptBuyTime{20261201, 100512});
        // One block serves both methods: its first rate, 0.01, becomes the stop loss's protection
        // rate and its last, 0.04, the take profit's re-post rate, even though the record is a
        // stop loss.
        AddBlock(record, kClientUseSellGroupPriceProtect,
                 STavroOptPriceProtect{30, 20, 0.01f, 0.02f, 30, 20, 0.03f, 0.04f});
        ASSERT_TRUE(fixture.Parse(record));
        const STradeSignalItem& item = fixture.item;
        EXPECT_EQ(item.Get(kLimitOrder), 1);
        EXPECT_EQ(item.Get(kPriceSign), 1);
        EXPECT_EQ(item.Get(kPriceOffset), 300);
        EXPECT_EQ(item.Get(kSHRepost), 1);
        EXPECT_EQ(item.Get(kSZRepost), 0);
        EXPECT_EQ(item.Get(kRepostFillRatio), 3499);  // fill ratios are truncated: 0.35f lies below 0.35
        EXPECT_EQ(item.Get(kRepostSeconds), 20);
        EXPECT_EQ(item.Get(stock_sell_field::kBuyTime), 20261201u);
        EXPECT_EQ(item.Get(stock_sell_field::kBuyTimeHhmmss), 100512u);
        EXPECT_EQ(item.Get(kProtectType), 30);
        EXPECT_FLOAT_EQ(item.Get(kProtectRate), 0.01f);
        EXPECT_EQ(item.Get(kRepostProtectType), 20);
        EXPECT_FLOAT_EQ(item.Get(take_profit_method_field::kRepostProtectRate), 0.04f);
    }
    {
        SCOPED_TRACE("stop loss, Shenzhen, limit-down order, re-post; NextOp2 is Shanghai's only");
        SSellFixture fixture;
        STavroPolicyItem record = SellRecord(policy_class::kStopLoss, 99, "0");
        // There is no price line in this record; order blocks alone are enough for it to be
        // accepted. Type 50 sets the limit-down order and leaves the limit order off.
        AddBlock(record, kBSFlagPrice, Price(50, 200));
        AddBlock(record, kBSFlagPrice, Price(30, 0, 1));
        AddBlock(record, kNextOp2, STavroOptNextOp2{0.35f, 20});
        ASSERT_TRUE(fixture.Parse(record));
        EXPECT_EQ(fixture.item.Get(kLimitDownOrder), 1);
        EXPECT_EQ(fixture.item.Get(kLimitOrder), 0);
        EXPECT_EQ(fixture.item.Get(kPriceSign), 0);
        EXPECT_EQ(fixture.item.Get(kPriceOffset), 200);
        EXPECT_EQ(fixture.item.Get(kSZRepost), 1);
        EXPECT_EQ(fixture.item.Get(kRepostFillRatio), 0);
    }
    using namespace take_profit_method_field;
    {
        SCOPED_TRACE("limit take profit with re-post");
        SSellFixture fixture;
        STavroPolicyItem record = SellRecord(policy_class::kTakeProfit, 198, "0");
        AddBlock(record, kBSFlagPrice, Price(10, 500));
        AddBlock(record, kBSFlagPrice, Price(30, 0, 1));
        // For the limit method the ratio and seconds are taken on Shenzhen too, as 5000 and 30,
        // unlike the stop-loss and market-order methods, which take them on Shanghai only.
        AddBlock(record, kNextOp2, STavroOptNextOp2{0.5f, 30});
        ASSERT_TRUE(fixture.Parse(record));
        const STradeSignalItem& item = fixture.item;
        EXPECT_EQ(item.Get(kLimitMethod), 1);
        EXPECT_EQ(item.Get(kOrderType), 10);
        // Both method namespaces are open from here on, so a name they share is ambiguous unless
        // it is qualified.
        EXPECT_EQ(item.Get(take_profit_method_field::kPriceSign), 0);
        EXPECT_EQ(item.Get(take_profit_method_field::kPriceOffset), 500);
        EXPECT_EQ(item.Get(kLowestWhenLower), 1);
        EXPECT_EQ(item.Get(kLimitRepost), 1);
        EXPECT_EQ(item.Get(take_profit_method_field::kRepostFillRatio), 5000);
        EXPECT_EQ(item.Get(take_profit_method_field::kRepostSeconds), 30);
        EXPECT_EQ(item.Get(stop_loss_method_field::kLimitOrder), 0);  // the stop-loss method is untouched
    }
    for (const char* market : {"0", "1"}) {
        SCOPED_TRACE(std::string("market-order fall-back on ") + market);
        const bool shanghai = market[0] == '1';
        SSellFixture fixture;
        STavroPolicyItem record = SellRecord(policy_class::kFallBack1Market, 297, market);
        // Each market has its own market-order type, 40 for Shanghai and 30 for Shenzhen, and the
        // re-post flag that gets set follows the same split.
        AddBlock(record, kBSFlagPrice, Price(shanghai ? 40 : 30, 0));
        AddBlock(record, kBSFlagPrice, Price(shanghai ? 40 : 30, 0, 1));
        AddBlock(record, kNextOp2, STavroOptNextOp2{0.25f, 15});
        ASSERT_TRUE(fixture.Parse(record));
        const STradeSignalItem& item = fixture.item;
        EXPECT_EQ(item.Get(kLimitMethod), 0);
        EXPECT_EQ(item.Get(kOrderType), shanghai ? 40 : 30);
        EXPECT_EQ(item.Get(take_profit_method_field::kSZRepost), shanghai ? 0 : 1);
        EXPECT_EQ(item.Get(take_profit_method_field::kSHRepost), shanghai ? 1 : 0);
        // 0.25 has an exact float value, so truncation gives 2500 and loses nothing, unlike the
        // 0.35 above that ends at 3499.
        EXPECT_EQ(item.Get(kSHRepostFillRatio), shanghai ? 2500 : 0);
        EXPECT_EQ(item.Get(kSHRepostSeconds), shanghai ? 15 : 0);
    }
    // A record of a class with no limit method turns the take-profit's limit method off with any
    // of its blocks, a condition's too, but for the buy time and the protection.
    const struct {
        const char* name;
        WORD policyClass;
        WORD type;
        int limitMethod;
    } marks[] = {
        {"market class, condition block", policy_class::kFallBack1Market, kHuiluo, 0},
        {"limit class, condition block", policy_class::kFallBack1, kHuiluo, 1},
        {"market class, buy time alone", policy_class::kFallBack1Market, kClientUseSellGroupBuyTime, 1},
        {"stop loss, condition block", policy_class::kStopLoss, kPriceCompare, 1},
    };
    for (const auto& c : marks) {
        SSellFixture fixture;
        // Starts switched on, since an empty item has it at 0 and a record that clears it could
        // not be told from one that leaves it alone.
        fixture.item.Set(kLimitMethod, 1);
        STavroPolicyItem record = SellRecord(c.policyClass, c.policyClass == policy_class::kStopLoss ? 99 : 297);
        // The block type is known only at run time, but AddBlock needs the body's struct at
        // compile time, hence one branch for each layout.
        if (c.type == kHuiluo)
            AddBlock(record, kHuiluo, STavroOptHuiluo{}, 1);
        else if (c.type == kPriceCompare)
            AddBlock(record, kPriceCompare, Line(95000, 2), 1);
        else
            AddBlock(record, c.type, STavroOptBuyTime{20261201, 100512});
        ASSERT_TRUE(fixture.Parse(record)) << c.name;
        EXPECT_EQ(fixture.item.Get(kLimitMethod), c.limitMethod) << c.name;
    }
}

// A run is read only when it is whole: each fault fails the record with the length text and
// merges nothing of a condition; a buy record keeps its result of 1 with the text set.
TEST(PolicyOptionParse, MalformedRunsFailWithTheLengthText)
{
    STavroPolicyItem good = SellRecord(policy_class::kTakeProfit, 198);
    AddBlock(good, kPriceCompare, Line(105000), 1);
    AddBlock(good, kBSFlagPrice, Price(10, 0));
    // Offset of the second block's head: the first head plus the first body.
    const std::size_t second = kOptionHeadSize + GetOptionBodyLength(kPriceCompare);
    struct SCase {
        const char* name;
        void (*damage)(STavroPolicyItem&, std::size_t second);
    };
    // Bytes 2 and 3 of a head hold its body length, so these edits change a length, the byte count
    // or the block count, one at a time. In the first case the leading block is still whole and
    // only the second claims more than is left.
    const SCase cases[] = {
        {"blockLongerThanData", [](STavroPolicyItem& r, std::size_t at) { r.options[at + 2] = 0xff; }},
        {"zeroLength",
         [](STavroPolicyItem& r, std::size_t) {
             r.options[2] = 0;
             r.options[3] = 0;
         }},
        {"bodyShorterThanItsLayout", [](STavroPolicyItem& r, std::size_t) { r.options[2] = 4; }},
        {"runEndsOneByteEarly", [](STavroPolicyItem& r, std::size_t) { r.options.push_back(0); }},
        {"runEndsOneByteLate", [](STavroPolicyItem& r, std::size_t) { r.options.pop_back(); }},
        {"headCut", [](STavroPolicyItem& r, std::size_t) { ++r.blockCount; }},
        {"fewerBlocksThanData", [](STavroPolicyItem& r, std::size_t) { --r.blockCount; }},
    };
    {
        // The undamaged record has to pass first; otherwise the failures below could come from the
        // record itself and not from the damage.
        SSellFixture fixture;
        ASSERT_TRUE(fixture.Parse(good));
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STavroPolicyItem record = good;
        c.damage(record, second);
        SSellFixture fixture;
        EXPECT_FALSE(fixture.Parse(record));
        EXPECT_EQ(fixture.error, kLengthError);
        EXPECT_EQ(fixture.item.CondCount(ESellCondition::TakeProfit), 0);
        // The price line would have been stored as 500. It stays 0 even where the first block is
        // intact, so the run is checked to its end before anything is merged.
        EXPECT_EQ(fixture.item.Entry(ESellCondition::TakeProfit, 0).Get(stop_loss_field::kLine), 0);

        SSellFixture buy;
        // The same damage under the buy direction: the result is still true, so a caller has to
        // look at the error text to notice the failure.
        buy.group.Set(policy_group_field::kDirection, WORD{0});
        EXPECT_TRUE(buy.Parse(record));
        EXPECT_EQ(buy.error, kLengthError);
        EXPECT_EQ(buy.item.Get(buy_field::kOrderPrice), 0);
    }
}

// A run of more blocks than the server takes is read as any other: whole and in order, the
// last line standing; one cut at its end fails with the length text and merges nothing.
TEST(PolicyOptionParse, RunOfMoreBlocksThanTheServerTakesIsReadWhole)
{
    STavroPolicyItem record = SellRecord(policy_class::kTakeProfit, 198);
    // Goes past the limit by nine blocks, each with a line worth 100, so the 500 expected below
    // can come only from the block added last.
    for (std::size_t i = 0; i < kMaxPolicyOptionBlocks + 9; ++i)
        AddBlock(record, kPriceCompare, Line(101000), 1);
    AddBlock(record, kPriceCompare, Line(105000), 1);
    {
        SSellFixture fixture;
        ASSERT_TRUE(fixture.Parse(record));
        EXPECT_EQ(fixture.item.Entry(ESellCondition::TakeProfit, 0).Get(stop_loss_field::kLine), 500);
    }
    // Cuts one byte off the last block. All the blocks before it are whole, yet none of their
    // lines may reach the item.
    record.options.pop_back();
    SSellFixture fixture;
    EXPECT_FALSE(fixture.Parse(record));
    EXPECT_EQ(fixture.error, kLengthError);
    EXPECT_EQ(fixture.item.CondCount(ESellCondition::TakeProfit), 0);
    EXPECT_EQ(fixture.item.Entry(ESellCondition::TakeProfit, 0).Get(stop_loss_field::kLine), 0);
}

TEST(PolicyOptionParse, MissingInputIsRefused)
{
    SSellFixture fixture;
    STavroPolicyItem record = SellRecord(policy_class::kTakeProfit, 198);
    const CStubPolicyGroupMaker maker = Maker();
    // Every pointer is given here, but the record has no blocks yet, and that alone is reason for
    // refusal.
    EXPECT_FALSE(maker.ParsePolicyOptions(fixture.item, &fixture.group, &fixture.groupRecord, &record, fixture.error));
    // From here on the record is a good one, so each of the next calls can fail only for its one
    // null pointer.
    AddBlock(record, kPriceCompare, Line(105000));
    EXPECT_FALSE(maker.ParsePolicyOptions(fixture.item, nullptr, &fixture.groupRecord, &record, fixture.error));
    EXPECT_FALSE(maker.ParsePolicyOptions(fixture.item, &fixture.group, nullptr, &record, fixture.error));
    EXPECT_FALSE(maker.ParsePolicyOptions(fixture.item, &fixture.group, &fixture.groupRecord, nullptr, fixture.error));
    // The four refused calls share this item, so equality with a new one shows that none of them
    // wrote even the common fields.
    EXPECT_TRUE(fixture.item == STradeSignalItem{});
}

// The id pairs 297 with 315 and 297 with 316 sit on either side of a block's edge. CompareFloats
// returns -1 when either side is NaN, so swapping the arguments does not always flip the sign, and
// -1 does not prove that a is less than b.
TEST(PolicyOptionParse, PolicyIdBlocksAndFloatComparison)
{
    EXPECT_TRUE(CTradePolicyGroupMaker::IsSamePolicyIdBlock(4, 400, 410));
    EXPECT_FALSE(CTradePolicyGroupMaker::IsSamePolicyIdBlock(4, 400, 500));
    EXPECT_TRUE(CTradePolicyGroupMaker::IsSamePolicyIdBlock(3, 297, 315));
    EXPECT_FALSE(CTradePolicyGroupMaker::IsSamePolicyIdBlock(3, 297, 316));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        float a, b;
        int expected;
    };
    for (const SCase& c : {SCase{2, 1, 1}, SCase{1, 1, 0}, SCase{1, 2, -1}, SCase{nan, 1, -1}, SCase{1, nan, -1}})
        EXPECT_EQ(CTradePolicyGroupMaker::CompareFloats(c.a, c.b), c.expected) << c.a << " " << c.b;
}

}  // namespace policy_option_parse_test_names

}  // namespace
