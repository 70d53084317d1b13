/*
 * Builds sell orders in memory, has the policy group maker turn them into binary policy records,
 * and compares those records with expected text or with an order rebuilt from them. AddEntry fills
 * the condition entries of a base order, Build runs the maker and Sequence renders a record as a
 * line of block types and roles, so that one string pins policy class, policy number and block
 * order. The later tests go the other way, parsing records back into an order and comparing rates
 * or raw bytes. The maker's calendar and dates come from a stub, so the due and not-due results
 * depend on its trade date.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "SellRecordReadBack.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace sell_assembly_test_names {

using namespace signal_item_field;

// The base order carries no enabled condition, so a test sees records just for the entries it
// adds. Market "0" is Shenzhen and "1" is Shanghai; the choice decides whether re-post and
// protection blocks can appear.
STradeSignalItem SellOrder(const char* market = "0")
{
    return StockSellOrder(market);
}

// The returned entry is a view into the item, not a copy: tests go on calling Set on it to
// override one value, and the order changes with it. The item must therefore outlive the entry.
CSellConditionEntry AddEntry(STradeSignalItem& item, ESellCondition condition, int index, bool range = false)
{
    // The slot is fetched before the count covers it, so Entry has to accept an index at or beyond
    // the current count.
    CSellConditionEntry e = item.Entry(condition, index);
    e.Set(cond_entry_field::kEnabled, DWORD{1});
    // Entry 0 of the stop loss gets 99 and entry 0 of the take profit 198, which are the numbers
    // after the # in the expected strings.
    e.SetPolicyId(SellPolicyId(condition, index));
    // The count is raised to cover this index and never lowered, so entries may be added in any
    // order. Adding index 1 gives a count of 2; adding index 0 afterwards leaves it at 2.
    item.SetCondCount(condition, std::max(item.CondCount(condition), index + 1));
    switch (condition) {
    case ESellCondition::StopLoss:
    case ESellCondition::TakeProfit:
        // Rates include the index here and in the cases below, so that two entries of one table
        // differ and a mix-up between them shows in the round trip.
        e.Set(stop_loss_field::kLine, 500 + index);
        e.Set(stop_loss_field::kRangeFlag, static_cast<BYTE>(range ? 1 : 0));
        break;
    case ESellCondition::Overtime:
        e.Set(overtime_field::kHoldPeriods, 2 + index);
        e.Set(overtime_field::kRise, 200 + index);
        e.Set(overtime_field::kRangeFlag, static_cast<BYTE>(range ? 1 : 0));
        break;
    // The extended kind keeps its flags and time window in fields of its own but shares the four
    // rates with the other fall-back kinds, hence the fall through to the default case. The window
    // end moves with the index: 140000 for entry 0, 140100 for entry 1.
    case ESellCondition::ExtendedFallBack:
        e.Set(ext_fall_back_field::kNoUpperBound, BYTE{1});
        e.Set(ext_fall_back_field::kRangeFlag, static_cast<BYTE>(range ? 1 : 0));
        e.Set(ext_fall_back_field::kTimeKind, WORD{1});
        e.Set(ext_fall_back_field::kTimeBegin, DWORD{100000});
        e.Set(ext_fall_back_field::kTimeEnd, static_cast<DWORD>(140000 + index * 100));
        [[fallthrough]];
    default:
        e.Set(fall_back1_field::kMaxRiseLow, 300 + index);
        e.Set(fall_back1_field::kMaxRiseHigh, 900 + index);
        e.Set(fall_back1_field::kFallBack, 100 + index);
        e.Set(fall_back1_field::kRise, 50 + index);
        // The extended kind has already set these two flags through its own fields; writing the
        // fall_back1 ones as well would put bytes at positions meant for the other layout.
        if (condition != ESellCondition::ExtendedFallBack) {
            e.Set(fall_back1_field::kNoUpperBound, BYTE{1});
            e.Set(fall_back1_field::kRangeFlag, static_cast<BYTE>(range ? 1 : 0));
        }
        break;
    }
    return e;
}

// Comparing the consumed length with the whole size proves that the buffer holds exactly one
// record with no bytes left over, not just that its beginning can be read.
STavroPolicyItem ReadBack(const std::vector<BYTE>& bytes)
{
    STavroPolicyItem record;
    std::size_t consumed = 0;
    EXPECT_TRUE(ReadTavroPolicyItem(bytes, record, consumed));
    EXPECT_EQ(consumed, bytes.size());
    return record;
}

// "type/role" per block; a record as "class#id: blocks".
std::string Sequence(const std::vector<BYTE>& bytes)
{
    // The block count stored in the record drives the walk, so a count that disagrees with the
    // option bytes shows up here as well.
    const STavroPolicyItem record = ReadBack(bytes);
    std::vector<SOptionBlock> blocks;
    EXPECT_TRUE(WalkOptionBlocks(record.options, record.blockCount, blocks));
    std::string text = std::to_string(record.policyClass) + "#" + std::to_string(record.policyId) + ":";
    for (const SOptionBlock& block : blocks)
        text += " " + std::to_string(block.type) + "/" + std::to_string(block.role);
    return text;
}

// Runs either the normal or the second-segment build and returns one Sequence line per record, in
// the order the maker produced them. A failed build yields 0 and no records, which looks the same
// as an order with nothing to send; tests of failures therefore call the maker directly and check
// the error text.
std::vector<std::string> Build(const STradeSignalItem& item, bool secondSegments = false)
{
    CTradePolicyGroupMaker::Records records;
    std::string error;
    const CStubPolicyGroupMaker maker;
    const std::size_t total = secondSegments ? maker.BuildSecondSegmentPolicies(item, records, error)
                                             : maker.BuildSellPolicies(item, records, error);
    std::size_t sum = 0;
    std::vector<std::string> sequences;
    for (const auto& record : records) {
        sum += record.size();
        sequences.push_back(Sequence(record));
    }
    // The maker's return value is the byte total over the records, so it must equal the sum of
    // their sizes; the error text is printed if it does not.
    EXPECT_EQ(total, sum) << error;
    return sequences;
}

// Shenzhen, limit take-profit without re-post: "1070/0" is its set, "1070/0" the five-level
// stop-loss; the last record adds the buy time only (no protection on Shenzhen).
TEST(SellAssembly, EachConditionAloneAsGoldenSequence)
{
    struct SCase {
        ESellCondition condition;
        bool range;
        const char* expected;
    };
    // The role-1 blocks of the condition come first, then 1150/1 if the entry has its range flag
    // set, then the order block 1070/0, then the blocks of the last record. With a single entry
    // that record is also the last one, which is why each line ends in 50004/0. Overtime puts
    // 50001/0 before it.
    const SCase cases[] = {
        {ESellCondition::StopLoss, false, "20#99: 1060/1 1070/0 50004/0"},
        {ESellCondition::StopLoss, true, "20#99: 1060/1 1150/1 1070/0 50004/0"},
        {ESellCondition::TakeProfit, false, "30#198: 1060/1 1070/0 50004/0"},
        {ESellCondition::FallBack1, false, "40#297: 1040/1 1050/1 1060/1 1070/0 50004/0"},
        {ESellCondition::FallBack2, true, "110#594: 1040/1 1042/1 1042/1 1150/1 1070/0 50004/0"},
        {ESellCondition::FallBack3, false, "130#693: 1040/1 1043/1 1042/1 1070/0 50004/0"},
        {ESellCondition::ExtendedFallBack, false, "50#396: 1040/1 1050/1 1060/1 1020/1 1070/0 50004/0"},
        {ESellCondition::Overtime, true, "60#495: 1060/1 1020/1 1150/1 1070/0 50001/0 50004/0"},
    };
    for (const SCase& c : cases) {
        STradeSignalItem item = SellOrder();
        AddEntry(item, c.condition, 0, c.range);
        EXPECT_EQ(Build(item), std::vector<std::string>{c.expected});
    }
}

// The upper bound travels as a role-1 rise and again as the role-2 exit bound.
TEST(SellAssembly, UpperBoundAddsTheRoleTwoBlock)
{
    STradeSignalItem item = SellOrder();
    // AddEntry switches the upper bound off, so it is switched on again here. Compared with the
    // plain FallBack1 line, this adds a second 1040/1 next to the first and a 1040/2 just before
    // 1070/0.
    AddEntry(item, ESellCondition::FallBack1, 0).Set(fall_back1_field::kNoUpperBound, BYTE{0});
    AddEntry(item, ESellCondition::ExtendedFallBack, 0).Set(ext_fall_back_field::kNoUpperBound, BYTE{0});
    // 50004/0 has moved to the second record: the FallBack1 record is no longer the last one,
    // although it carried that block when it was built alone.
    EXPECT_EQ(Build(item), (std::vector<std::string>{
                               "40#297: 1040/1 1040/1 1050/1 1060/1 1040/2 1070/0",
                               "50#396: 1040/1 1040/1 1050/1 1060/1 1020/1 1040/2 1070/0 50004/0",
                           }));
}

// All seven in table order, the market-order types when the take-profit order is no limit
// order, Shanghai's re-post and protection; buy time and protection on the last record only.
TEST(SellAssembly, AllSevenOnShanghaiWithMarketOrders)
{
    STradeSignalItem item = SellOrder("1");
    // The changed order type moves the kinds that use the take-profit method to other policy
    // classes, for instance 30 to 70 and 40 to 80. The stop loss has its own method fields and
    // keeps class 20 and a single 1070/0.
    item.Set(take_profit_method_field::kOrderType, WORD{40});
    item.Set(take_profit_method_field::kSHRepost, 1);
    for (int kind = 1; kind <= kSellConditionKinds; ++kind)
        AddEntry(item, *SellConditionFromNumber(kind), 0);
    // The disabled entry still raises the FallBack1 count to 2, so the maker has to look at the
    // enabled flag of an entry and cannot rely on the count.
    AddEntry(item, ESellCondition::FallBack1, 1).Set(cond_entry_field::kEnabled, DWORD{0});  // skipped
    // Records follow the maker's table order, in which 594 and 693 come before 396 and 495, so
    // policy numbers do not ascend. The overtime record is last and thus carries 50004/0 and
    // 50006/0.
    EXPECT_EQ(Build(item), (std::vector<std::string>{
                               "20#99: 1060/1 1070/0",
                               "70#198: 1060/1 1070/0 1070/0 1090/0",
                               "80#297: 1040/1 1050/1 1060/1 1070/0 1070/0 1090/0",
                               "120#594: 1040/1 1042/1 1042/1 1070/0 1070/0 1090/0",
                               "140#693: 1040/1 1043/1 1042/1 1070/0 1070/0 1090/0",
                               "90#396: 1040/1 1050/1 1060/1 1020/1 1070/0 1070/0 1090/0",
                               "100#495: 1060/1 1020/1 1070/0 1070/0 1090/0 50001/0 50004/0 50006/0",
                           }));
}

TEST(SellAssembly, NoEnabledEntryNoRecords)
{
    STradeSignalItem item = SellOrder();
    // The count is 1 here, so this differs from an order whose tables are empty. Build also checks
    // that the returned total is 0.
    AddEntry(item, ESellCondition::TakeProfit, 0).Set(cond_entry_field::kEnabled, DWORD{0});
    EXPECT_TRUE(Build(item).empty());
}

// Second-segment mode: only the pending entries, under their second policy number and with
// their second window.
TEST(SellAssembly, SecondSegmentsOnlyForPendingEntries)
{
    STradeSignalItem item = SellOrder();
    AddEntry(item, ESellCondition::TakeProfit, 0);
    AddEntry(item, ESellCondition::ExtendedFallBack, 0);
    // This is the one entry marked as pending. The two before it are enabled too and would give
    // records in a normal build, but must give none in this mode.
    CSellConditionEntry pending = AddEntry(item, ESellCondition::ExtendedFallBack, 1);
    pending.Set(ext_fall_back_field::kSecondSegment, 1);
    pending.Set(ext_fall_back_field::kSecondTimeKind, WORD{2});
    pending.SetSecondPolicyId(409);
    // The policy class stays 50 and the first-window block 1020/1 is replaced at the same place by
    // 50003/0; the number is the second one, 409, not the entry's first.
    EXPECT_EQ(Build(item, true), std::vector<std::string>{"50#409: 1040/1 1050/1 1060/1 50003/0 1070/0 50004/0"});
}

// The holding period of 2 hourly segments from 10:45 on the buy date ends at 14:00 that day;
// bought the day before the trade date it is due; bought on it, due once 14:00 lies inside the
// window, not due when the window ends at 14:00.
TEST(SellAssembly, OvertimeNotDueFlagAroundTheSegmentStart)
{
    struct SCase {
        DWORD buyDate;
        DWORD timeEnd;
        BYTE notDue;
    };
    // The trade date is 20261215. The two middle cases fix the boundary: the window end is
    // exclusive, so a holding period ending at 14:00 is due with an end of 14:00:01 but not with
    // 14:00:00. A buy date after the trade date is never due, however late the window closes.
    for (const SCase& c : {SCase{20261214, 145700, 0}, SCase{20261215, 140001, 0}, SCase{20261215, 140000, 1},
                           SCase{20261216, 145700, 1}}) {
        STradeSignalItem item = SellOrder();
        item.Set(stock_sell_field::kBuyDate, c.buyDate);
        item.Set(kTimeEnd, c.timeEnd);
        AddEntry(item, ESellCondition::Overtime, 0).Set(overtime_field::kHoldPeriods, 2);
        CTradePolicyGroupMaker::Records records;
        std::string error;
        // The fatal check matters: a failed build leaves no records, and records[0] below would
        // then read past the end.
        ASSERT_NE(CStubPolicyGroupMaker().BuildSellPolicies(item, records, error), 0u) << error;
        EXPECT_EQ(ReadBack(records[0]).notDue, c.notDue) << c.buyDate << " " << c.timeEnd;
    }
}

// The overtime entries of one order share one walk of the calendar: each still ends its own
// count of hourly periods after the buy (Monday 10:45), whichever entry counts further.
TEST(SellAssembly, OvertimeEntriesEachEndTheirOwnHoldingPeriod)
{
    struct SCase {
        WORD first, second;
        BYTE firstNotDue, secondNotDue;
    };
    // 20 periods end days after the trade date, past which the walk need not go: a shorter count
    // after it walks again, a longer one goes on from there.
    for (const SCase& c : {SCase{9, 2, 1, 0}, SCase{2, 9, 0, 1}, SCase{7, 5, 1, 0}, SCase{6, 7, 0, 1},
                           SCase{20, 6, 1, 0}, SCase{20, 13, 1, 1}, SCase{6, 20, 0, 1}}) {
        STradeSignalItem item = SellOrder();
        AddEntry(item, ESellCondition::Overtime, 0).Set(overtime_field::kHoldPeriods, c.first);
        AddEntry(item, ESellCondition::Overtime, 1).Set(overtime_field::kHoldPeriods, c.second);
        CTradePolicyGroupMaker::Records records;
        std::string error;
        ASSERT_NE(CStubPolicyGroupMaker().BuildSellPolicies(item, records, error), 0u) << error;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(ReadBack(records[0]).notDue, c.firstNotDue) << c.first << " then " << c.second;
        EXPECT_EQ(ReadBack(records[1]).notDue, c.secondNotDue) << c.first << " then " << c.second;
    }
}

// Records rebuilt into an order: every rate the readers list comes back (one entry and the
// table's limit of entries, five for the fall-back kinds).
TEST(SellAssembly, RoundTripRestoresEveryConditionEntry)
{
    for (const char* market : {"0", "1"})
        for (int kind = 1; kind <= kSellConditionKinds; ++kind) {
            const ESellCondition condition = *SellConditionFromNumber(kind);
            const bool five = condition == ESellCondition::FallBack1 || condition == ESellCondition::FallBack2 ||
                              condition == ESellCondition::FallBack3;
            for (int count : {1, five ? 5 : 2}) {
                SCOPED_TRACE(std::string(market) + " kind " + std::to_string(kind) + " x" + std::to_string(count));
                STradeSignalItem sent = SellOrder(market);
                for (int i = 0; i < count; ++i)
                    AddEntry(sent, condition, i, i == 0);
                CTradePolicyGroupMaker::Records records;
                std::string error;
                const CStubPolicyGroupMaker maker;
                ASSERT_NE(maker.BuildSellPolicies(sent, records, error), 0u) << error;
                STradeSignalItem parsed;
                ASSERT_TRUE(ReadSellRecordsBack(maker, sent, records, parsed));
                ASSERT_EQ(parsed.CondCount(condition), count);
                for (int i = 0; i < count; ++i) {
                    const auto a = std::as_const(parsed).Entry(condition, i);
                    const auto b = std::as_const(sent).Entry(condition, i);
                    EXPECT_EQ(a.PolicyId(), b.PolicyId());
                    // These are byte offsets inside an entry. The stop loss and take profit have
                    // one rate to compare, at 4, and overtime has values at 4 and 8. For the
                    // fall-back kinds 8 is skipped because the upper bound of 900 plus index stays
                    // behind in the sent order.
                    for (std::size_t at : {4u, 8u, 12u, 16u}) {
                        if (condition == ESellCondition::StopLoss || condition == ESellCondition::TakeProfit)
                            if (at != 4)
                                continue;
                        if (condition == ESellCondition::Overtime && at > 8)
                            continue;
                        if ((condition == ESellCondition::FallBack1 || condition == ESellCondition::ExtendedFallBack ||
                             condition == ESellCondition::FallBack2 || condition == ESellCondition::FallBack3) &&
                            at == 8)
                            continue;  // no upper bound is sent
                        EXPECT_EQ(a.Get(RecordField<std::int32_t>{at}), b.Get(RecordField<std::int32_t>{at}))
                            << "entry " << i << " +" << at;
                    }
                }
                EXPECT_EQ(parsed.Get(stock_sell_field::kPriceRangeLowRate), -500);
                EXPECT_EQ(parsed.Get(stock_sell_field::kPriceRangeHighRate), 800);
                EXPECT_EQ(parsed.Get(stock_sell_field::kBuyTimeHhmmss), 104500u);
                // Stop-loss records carry no take-profit method, so that field stays 0 in the
                // rebuilt order; any other kind brings back order type 10.
                EXPECT_EQ(parsed.Get(take_profit_method_field::kOrderType),
                          condition == ESellCondition::StopLoss ? 0 : 10);
            }
        }
}

// The records of one order merged together give the order merged from them one by one, byte
// for byte, also where a record spells another account, code or market than the one before
// (texts, name and market comparisons follow each record) and where one fails halfway.
TEST(SellAssembly, RecordsMergedTogetherEqualMergingThemOneByOne)
{
    STradeSignalItem sent = SellOrder("1");
    sent.Set(stop_loss_method_field::kSHRepost, 1);
    for (const ESellCondition condition :
         {ESellCondition::StopLoss, ESellCondition::TakeProfit, ESellCondition::FallBack1, ESellCondition::Overtime})
        for (int i = 0; i < 2; ++i)
            AddEntry(sent, condition, i, i == 0);
    const CStubPolicyGroupMaker maker(market_code_style::kDigits, "600000", "浦发银行");
    CTradePolicyGroupMaker::Records records;
    std::string error;
    ASSERT_NE(maker.BuildSellPolicies(sent, records, error), 0u) << error;
    // At least six records ensure that the middle one is neither the first nor the last. Four
    // conditions with two entries each give eight, so the middle index is 4.
    ASSERT_GE(records.size(), 6u);
    std::vector<STavroPolicyItem> read(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::size_t consumed = 0;
        ASSERT_TRUE(ReadTavroPolicyItem(records[i], read[i], consumed));
    }
    const std::size_t middle = read.size() / 2;
    struct SCase {
        const char* name;
        void (*alter)(std::vector<STavroPolicyItem>& records, std::size_t middle);
    };
    const SCase cases[] = {
        {"one order", [](std::vector<STavroPolicyItem>&, std::size_t) {}},
        {"middle record of an unnamed code",
         [](std::vector<STavroPolicyItem>& r, std::size_t m) { r[m].stockCode = "600001"; }},
        {"name known from the second record on",
         [](std::vector<STavroPolicyItem>& r, std::size_t) { r[0].stockCode = "600001"; }},
        {"middle record on the other market",
         [](std::vector<STavroPolicyItem>& r, std::size_t m) { r[m].market = '0'; }},
        {"last record of another account",
         [](std::vector<STavroPolicyItem>& r, std::size_t) { r.back().secuid = "B987654321"; }},
        {"middle record cut short", [](std::vector<STavroPolicyItem>& r, std::size_t m) { r[m].options.pop_back(); }},
    };
    // Each case alters a fresh copy of the decoded records, so changes do not carry over into the
    // next one.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<STavroPolicyItem> altered = read;
        c.alter(altered, middle);
        SPolicyGroup group;
        group.Set(policy_group_field::kDirection, WORD{1});
        STavroPolicyGroupItem groupRecord;
        groupRecord.buyCostPrice = sent.Get(stock_sell_field::kBuyCostPrice);
        groupRecord.createDate = 20261215;
        STradeSignalItem oneByOne;
        std::string oneByOneError;
        bool oneByOneMerged = true;
        for (const STavroPolicyItem& record : altered) {
            // Stopping at the first failure leaves the order as far as it had been merged. The
            // combined call must match that partial state and its error text, which is why the
            // bytes are compared even when merging fails.
            if (!maker.ParsePolicyOptions(oneByOne, &group, &groupRecord, &record, oneByOneError)) {
                oneByOneMerged = false;
                break;
            }
        }
        // The list holds plain pointers into altered, which must not be resized or destroyed
        // before ParseOrderPolicies has returned.
        std::vector<const STavroPolicyItem*> policies;
        for (const STavroPolicyItem& record : altered)
            policies.push_back(&record);
        STradeSignalItem together;
        std::string togetherError;
        EXPECT_EQ(maker.ParseOrderPolicies(together, group, groupRecord, policies, togetherError), oneByOneMerged);
        EXPECT_EQ(togetherError, oneByOneError);
        EXPECT_TRUE(std::ranges::equal(together.Bytes(), oneByOne.Bytes()));
    }
}

// A failing step names itself and leaves no records; a line past the 64-bit range is refused
// instead of wrapping.
TEST(SellAssembly, FailuresCarryTheirStepsText)
{
    struct SCase {
        const char* name;
        void (*set)(STradeSignalItem&);
        const char* error;
    };
    const SCase cases[] = {
        {"unknownMarket", [](STradeSignalItem& i) { i.SetText(kMarket, "9"); }, "构造卖出条件单的止损卖出条件错误"},
        {"stopLossLine",
         [](STradeSignalItem& i) {
             i.Set(stock_sell_field::kBuyCostPrice, INT64_MAX);
             AddEntry(i, ESellCondition::StopLoss, 0).Set(stop_loss_field::kLine, -20000);
         },
         "构造止损卖出条件单错误"},
        {"takeProfitLine",
         [](STradeSignalItem& i) {
             i.Set(stock_sell_field::kBuyCostPrice, INT64_MAX);
             // The line of 500 set by AddEntry is enough here: a rise on top of the largest 64-bit
             // price already leaves the range.
             AddEntry(i, ESellCondition::TakeProfit, 0);
         },
         "构造止盈卖出条件单错误"},
        {"overtimeBuyDateClosed",
         [](STradeSignalItem& i) {
             i.Set(stock_sell_field::kBuyDate, DWORD{20261213});
             AddEntry(i, ESellCondition::Overtime, 0);
         },
         "构造超时卖出条件单错误"},
        {"overtimePeriod",
         [](STradeSignalItem& i) {
             i.Set(kHoldType, WORD{4});
             AddEntry(i, ESellCondition::Overtime, 0);
         },
         "构造超时卖出条件单错误"},
    };
    const CStubPolicyGroupMaker maker(market_code_style::kDigits, {}, {}, 20261213);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STradeSignalItem item = SellOrder();
        // Gives every case one good enabled entry. The unknown-market case adds none itself and
        // would otherwise have nothing to build. In table order this entry also precedes overtime,
        // so a failing overtime entry must discard the whole order and not just its own record.
        AddEntry(item, ESellCondition::FallBack1, 0);
        c.set(item);
        // Starts with a leftover record, so the empty check below proves that a failed build
        // clears the caller's list and does not merely refrain from adding to it.
        CTradePolicyGroupMaker::Records records{{1, 2, 3}};
        std::string error;
        EXPECT_EQ(maker.BuildSellPolicies(item, records, error), 0u);
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace sell_assembly_test_names

}  // namespace
