/*
 * Builds stop-loss and take-profit placement options and compares them as text and, for one set,
 * as raw bytes, then checks the time arithmetic of holding periods. MethodItem fills the
 * parameters, a case's setter switches on one variant, the maker writes an SOptionRun, and
 * Describe decodes that run. In the period tests, GetPeriodSegment maps a time to a segment,
 * GetHoldingPeriodEnd lands on a segment start, and GetOvertimeWindow turns an end date and time
 * into a window and a not-due flag.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include "RecordFixture.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// A set as "next,type,offset" per placement (with the protection or latest-price fields that
// travel for its type) and "fill,seconds" per re-post block.
std::string Describe(const CTradePolicyGroupMaker::SOptionRun& run)
{
    std::vector<SOptionBlock> blocks;
    EXPECT_TRUE(WalkOptionBlocks(run.bytes, run.blockCount, blocks));
    std::ostringstream text;
    for (const SOptionBlock& block : blocks) {
        // A space goes in front of every block but the first, so the expected strings need no
        // trailing blank.
        if (text.tellp() > 0)
            text << ' ';
        EXPECT_EQ(block.role, 0);
        // A re-post block has its own body layout, so it must be decoded and skipped before the
        // placement decoding below.
        if (block.type == option_type::kNextOp2) {
            STavroOptNextOp2 next;
            EXPECT_TRUE(DecodeOptionBody(block.body, next));
            text << "next" << next.fillRatio << ',' << next.seconds;
            continue;
        }
        STavroOptBSFlagPrice price;
        EXPECT_TRUE(DecodeOptionBody(block.body, price));
        // The braces widen the BYTE fields to int; streamed directly they would print as
        // characters.
        text << int{price.bIsNextOp} << ',' << int{price.btBSType};
        if (price.n64PriceAdd != 0)
            text << ',' << price.n64PriceAdd;
        if (price.btBSType == 10 && price.bLowestWhenLower != 0)
            text << ",lowest";
        // Protection is printed for type 40 only, and the latest-price fields for type 50 only, so
        // values carried by other types stay invisible here; the byte-for-byte test covers some of
        // them.
        if (price.btBSType == 40)
            text << ",p" << int{price.btPriceProtectType} << '@' << price.fProtectDiffRate;
        if (price.btBSType == 50 && price.bNewestIsLine != 0)
            text << ",latest" << int{price.btNewestIsLineType} << '@' << price.fNewestDiffRate;
    }
    return text.str();
}

// Stop-loss and take-profit get different offsets, protections, ratios and seconds, so a builder
// reading the wrong group of fields shows up in the text. No re-post or limit switch is set; each
// case adds its own.
STradeSignalItem MethodItem()
{
    STradeSignalItem item;
    using namespace stop_loss_method_field;
    item.Set(kPriceOffset, std::int64_t{300});
    item.Set(kProtectType, BYTE{30});
    item.Set(kProtectRate, 0.01f);
    item.Set(kRepostProtectType, BYTE{20});
    item.Set(kRepostProtectRate, 0.02f);
    item.Set(kRepostFillRatio, 3500);
    item.Set(kRepostSeconds, 20);
    using namespace take_profit_method_field;
    // Both field namespaces are visible from here on and share names such as kPriceOffset, so
    // shared names need their qualifier; the two kSHRepost fields further down exist in just one
    // of them.
    item.Set(take_profit_method_field::kPriceOffset, std::int64_t{500});
    item.Set(take_profit_method_field::kProtectType, BYTE{31});
    item.Set(take_profit_method_field::kProtectRate, 0.03f);
    item.Set(take_profit_method_field::kRepostProtectType, BYTE{21});
    item.Set(take_profit_method_field::kRepostProtectRate, 0.04f);
    item.Set(take_profit_method_field::kRepostFillRatio, 2500);
    item.Set(take_profit_method_field::kRepostSeconds, 15);
    item.Set(kSHRepostFillRatio, 5000);
    item.Set(kSHRepostSeconds, 30);
    return item;
}

// One row of the table: set changes a fresh MethodItem, and aShare reaches the stop-loss builder
// only, as the take-profit builder takes no such argument.
struct SMethodCase {
    const char* name;
    bool stopLoss;
    const char* market;
    bool aShare;
    std::function<void(STradeSignalItem&)> set;
    const char* expected;  // nullptr: refused
};

TEST(SellOrderMethod, SetsPerMarketWithAndWithoutRepostAndProtection)
{
    using namespace stop_loss_method_field;
    namespace tp = take_profit_method_field;
    const SMethodCase cases[] = {
        {"stopLossLimitMinus", true, "0", true,
         [](auto& i) {
             // Sign 1 makes the stored offset negative: 300 is sent as -300.
             i.Set(kLimitOrder, BYTE{1});
             i.Set(kPriceSign, BYTE{1});
         },
         "0,10,-300"},
        {"stopLossLimitNoSign", true, "1", true,
         [](auto& i) {
             // Sign 2 drops the offset, so the stored 300 must not appear in the placement.
             i.Set(kLimitOrder, BYTE{1});
             i.Set(kPriceSign, BYTE{2});
         },
         "0,10"},
        {"stopLossLimitDownAShare", true, "0", true, [](auto& i) { i.Set(kLimitDownOrder, BYTE{1}); },
         "0,50,latest10@0.01"},
        {"stopLossLimitDownOther", true, "0", false, [](auto& i) { i.Set(kLimitDownOrder, BYTE{1}); }, "0,50"},
        {"stopLossShenzhen", true, "0", true, [](auto&) {}, "0,30"},
        {"stopLossShenzhenRepost", true, "0", true, [](auto& i) { i.Set(kSZRepost, 1); }, "0,30 1,20"},
        {"stopLossShanghai", true, "1", true, [](auto&) {}, "0,40,p30@0.01"},
        {"stopLossShanghaiRepost", true, "1", true, [](auto& i) { i.Set(kSHRepost, 1); },
         "0,40,p30@0.01 1,40,p20@0.02 next0.35,20"},
        {"stopLossOtherMarket", true, "2", true, [](auto&) {}, nullptr},
        {"takeProfitLimitShenzhenRepost", false, "0", true,
         [](auto& i) {
             i.Set(tp::kOrderType, WORD{10});
             i.Set(tp::kLowestWhenLower, BYTE{1});
             // A limit re-post takes its own ratio and seconds, 2500 and 15, giving next0.25,15;
             // the 5000 and 30 of the Shanghai fields belong to the type 40 order.
             i.Set(tp::kLimitRepost, 1);
         },
         "0,10,500,lowest 1,20 next0.25,15"},
        {"takeProfitLimitShanghaiRepost", false, "1", true,
         [](auto& i) {
             i.Set(tp::kOrderType, WORD{10});
             i.Set(tp::kPriceSign, BYTE{1});
             i.Set(tp::kLimitRepost, 1);
         },
         "0,10,-500 1,40,p21@0.04 next0.25,15"},
        {"takeProfitLimitNoRepost", false, "1", true, [](auto& i) { i.Set(tp::kOrderType, WORD{10}); }, "0,10,500"},
        {"takeProfitShenzhen", false, "0", true, [](auto& i) { i.Set(tp::kOrderType, WORD{30}); }, "0,30"},
        {"takeProfitShenzhenRepost", false, "0", true,
         [](auto& i) {
             i.Set(tp::kOrderType, WORD{30});
             i.Set(tp::kSZRepost, 1);
             // The Shanghai switch is on as well, yet a Shenzhen order must still come out without
             // a type 40 placement or a next block.
             i.Set(tp::kSHRepost, 1);
         },
         "0,30 1,20"},
        {"takeProfitShanghai", false, "1", true, [](auto& i) { i.Set(tp::kOrderType, WORD{40}); }, "0,40,p31@0.03"},
        {"takeProfitShanghaiRepost", false, "1", true,
         [](auto& i) {
             i.Set(tp::kOrderType, WORD{40});
             i.Set(tp::kSHRepost, 1);
         },
         "0,40,p31@0.03 1,40,p21@0.04 next0.5,30"},
        {"takeProfitOtherMarket", false, "", true, [](auto&) {}, nullptr},
    };
    const CStubPolicyGroupMaker maker;
    for (const SMethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        STradeSignalItem item = MethodItem();
        c.set(item);
        CTradePolicyGroupMaker::SOptionRun run;
        std::string error;
        const bool built = c.stopLoss ? maker.BuildStopLossOrderMethod(c.aShare, c.market, item, run, error)
                                      : maker.BuildTakeProfitOrderMethod(c.market, item, run, error);
        ASSERT_EQ(built, c.expected != nullptr);
        // Refused cases hold a null expected text, which must not reach the string comparison.
        if (built) {
            EXPECT_EQ(Describe(run), c.expected);
        }
    }
}

// The bytes of the Shanghai stop-loss set with re-post: protection kind at 10, the latest-price
// difference kind at 13 and its rate at 14 of each placement; the fill ratio as a fraction.
TEST(SellOrderMethod, ShanghaiRepostSetIsWrittenByteForByte)
{
    // Each placement is a 6-byte head and an 18-byte body: 2e 04 is type 1070 and 12 is length 18,
    // both little-endian. In the last block 3500 becomes 0.35, stored as 33 33 b3 3e, followed by
    // 20 seconds as 14.
    STradeSignalItem item = MethodItem();
    item.Set(stop_loss_method_field::kSHRepost, 1);
    CTradePolicyGroupMaker::SOptionRun run;
    std::string error;
    ASSERT_TRUE(CStubPolicyGroupMaker().BuildStopLossOrderMethod(true, "1", item, run, error));
    EXPECT_EQ(run.blockCount, 3);
    EXPECT_TRUE(SameBytes(run.bytes, FromHex("2e 04 12 00 00 00  00 28 00 00 00 00 00 00 00 00 1e 00 00 0a 0a d7 23 3c"
                                             "2e 04 12 00 00 00  01 28 00 00 00 00 00 00 00 00 14 00 00 0a 0a d7 a3 3c"
                                             "42 04 10 00 00 00  33 33 b3 3e 14 00 00 00 00 00 00 00 00 00 00 00")));
}

// A boundary time still belongs to the segment it closes: in period 2, 103000 gives 0 and 103001
// gives 1. Times outside the session and periods without segments give 0, so 0 alone does not
// prove that a time lies in the first segment.
TEST(SellOrderMethod, SegmentsOfEachPeriod)
{
    struct SCase {
        int period;
        DWORD time;
        int segment;
    };
    const SCase cases[] = {
        {0, 140000, 0}, {1, 93000, 0},  {1, 113000, 0}, {1, 120000, 0}, {1, 130000, 1}, {1, 150000, 1}, {2, 103000, 0},
        {2, 103001, 1}, {2, 104500, 1}, {2, 140000, 2}, {2, 140001, 3}, {2, 150001, 0}, {3, 100000, 0}, {3, 100001, 1},
        {3, 110500, 3}, {3, 133000, 4}, {3, 143001, 7}, {3, 92959, 0},  {4, 100000, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTradePolicyGroupMaker::GetPeriodSegment(c.period, c.time), c.segment) << c.period << " " << c.time;
    EXPECT_EQ(CTradePolicyGroupMaker::GetSegmentStartTime(3, 7), 143000u);
    // Period 2 has segments 0 to 3, so asking for segment 4 yields 0 instead of a time.
    EXPECT_EQ(CTradePolicyGroupMaker::GetSegmentStartTime(2, 4), 0u);
}

// The end is the buy segment plus the count, carried into trading days. Period 3 has eight
// segments a day, so 0 + 17 is two days and segment 1, which starts at 100000.
TEST(SellOrderMethod, HoldingPeriodEndsAtASegmentStart)
{
    struct SCase {
        int period;
        DWORD buyTime;
        WORD count;
        DWORD date;
        DWORD time;
    };
    const SCase cases[] = {
        {2, 104500, 2, 20261201, 140000},  // segment 1 + 2
        {2, 104500, 3, 20261202, 93000},   // past the last segment: the next trading day
        {0, 104500, 2, 20261203, 93000},   // daily: whole days
        {3, 93000, 17, 20261203, 100000},  // two days and one segment
        {1, 140000, 1, 20261202, 93000},
    };
    const CStubPolicyGroupMaker maker;
    for (const SCase& c : cases) {
        // Cleared for each case, so a result left from the previous one cannot pass.
        DWORD date = 0;
        DWORD time = 0;
        ASSERT_TRUE(maker.GetHoldingPeriodEnd(20261201, c.buyTime, c.period, c.count, date, time));
        EXPECT_EQ(date, c.date) << c.period << " " << c.count;
        EXPECT_EQ(time, c.time) << c.period << " " << c.count;
    }
    DWORD date = 0;
    DWORD time = 0;
    // Period 4 is unknown and must be refused. The second refusal has a valid period, and 1 + 1
    // would stay within the day, so it depends on how that maker was constructed.
    EXPECT_FALSE(maker.GetHoldingPeriodEnd(20261201, 104500, 4, 1, date, time));
    EXPECT_FALSE(CStubPolicyGroupMaker(market_code_style::kDigits, {}, {}, 20261201)
                     .GetHoldingPeriodEnd(20261201, 104500, 2, 1, date, time));
}

// Due once the holding period's end lies before the end of the trade date's window.
TEST(SellOrderMethod, OvertimeWindowAndNotDueFlag)
{
    struct SCase {
        const char* name;
        DWORD endDate;
        DWORD endTime;
        DWORD begin;
        DWORD end;
        bool notDue;
    };
    // Dates count before times: an end on the previous day at 140000 opens the whole window from
    // 93000, while one on the next day at 93000 is not due and gives 0 to 0. An end inside the
    // window moves its begin there, and an end equal to the window's end is already not due.
    const SCase cases[] = {
        {"endedBefore", 20261214, 140000, 93000, 145700, false},
        {"endsBeforeTheWindow", 20261215, 93000, 93000, 145700, false},
        {"endsInsideTheWindow", 20261215, 140000, 140000, 145700, false},
        {"endsAtTheWindowsEnd", 20261215, 145700, 145700, 145700, true},
        {"endsLater", 20261216, 93000, 0, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = CTradePolicyGroupMaker::GetOvertimeWindow(20261215, 93000, 145700, c.endDate, c.endTime);
        EXPECT_EQ(window.begin, c.begin);
        EXPECT_EQ(window.end, c.end);
        EXPECT_EQ(window.notDue, c.notDue);
    }
}

}  // namespace
