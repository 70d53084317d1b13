/*
 * Checks the texts shown for one-key groups against exact expected strings. The builders make a
 * buy group or a stock sell group, and each table row changes what it needs before
 * OneKeyGroupDescription turns the group into text. The first table compares the whole
 * description, the second only its end, where the sell condition stands. The last test covers the
 * progress line, which depends on the group number, the direction and the step.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyTexts.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace head = policy_group_field;
namespace item_field = signal_item_field;

// Writes at a raw byte offset in the machine's byte order. The caller must keep all four bytes
// inside the item.
void Put32(STradeSignalItem& item, std::size_t at, std::int32_t value)
{
    std::memcpy(item.MutableBytes().data() + at, &value, sizeof value);
}

STradeSignalItem Named(STradeSignalItem item, WORD no, const char* name)
{
    item.Set(item_field::kItemNo, DWORD{no});
    item.SetText(item_field::kStockName, name);
    return item;
}

// The second order has position type 2, which shows as （2仓） behind its name, while the first shows
// no note. Prices are in ten-thousandths of a yuan, so 98000 reads 9.80元, and the funds of 12000
// read 1.20万元.
SPolicyGroup BuyGroup()
{
    STradeSignalItem second = Named(BuyItem("000001", 115000, 300), 2, "平安银行");
    second.Set(item_field::kPositionType, BYTE{2});
    SPolicyGroup group = Group(0, 7, 20261215, {Named(BuyItem("600000", 98000, 1000), 1, "浦发银行"), second});
    group.Set(head::kOccupiedFunds, 12000.0);
    group.Set(head::kTimeBegin, DWORD{93000});
    group.Set(head::kTimeEnd, DWORD{145900});
    return group;
}

// A stock sell group of one order in the market, changed by the row.
SPolicyGroup OneKeySellGroup(const char* market, const std::function<void(STradeSignalItem&)>& change)
{
    STradeSignalItem item = Named(SellItem("600000"), 1, "浦发银行");
    item.SetText(item_field::kMarket, market);
    item.Set(stock_sell_field::kSellQty, std::int64_t{500});
    item.Set(item_field::kTimeBegin, DWORD{93000});
    item.Set(item_field::kTimeEnd, DWORD{150000});
    item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{102500});
    item.Set(stock_sell_field::kBaseRangeHighPrice, std::int64_t{110000});
    item.Set(stock_sell_field::kBuyDate, DWORD{20261201});
    // Runs after the defaults so that a row can override them, and before the item goes into the
    // group, since the group is built from the item as it stands then.
    change(item);
    SPolicyGroup group = Group(1, 8, 20261215, {item});
    group.Set(head::kGroupKind, BYTE{0});
    return group;
}

// The opening shared by the stock sell rows, built from the defaults in OneKeySellGroup: 102500
// reads 10.25元 and 110000 reads 11.00元. Changing a default there means changing this text as well.
constexpr const char* kSellHead =
    "600000  浦发银行  ，500股，生效时间09:30-15:00，成本价10.25元，基准区间最高价11.00元，"
    "买入日期2026/12/01，止损报价 ";

struct DescriptionCase {
    const char* name;
    std::function<SPolicyGroup()> group;
    std::string text;
};

// The market decides the stop-loss wording: "1" and "0" each have their own, and "2" shows none. A
// limit stop-loss replaces the market's wording.
const DescriptionCase kDescriptionCases[] = {
    {"buyWithPositionNote", BuyGroup,
     "占用资金：1.20万元，生效时间09:30-14:59\r\n(1)  600000  浦发银行  9.80元  1000股，"
     "(2)  000001  平安银行（2仓）  11.50元  300股"},
    {"repo",
     [] {
         STradeSignalItem item = Named(SellItem("204001"), 1, "GC001");
         item.Set(item_field::kItemKind, BYTE{1});
         item.Set(repo_field::kSellPrice, std::int64_t{25000});
         item.Set(repo_field::kSellQty, std::int64_t{10});
         SPolicyGroup group = Group(1, 9, 20261215, {item});
         group.Set(head::kGroupKind, BYTE{1});
         group.Set(head::kOccupiedFunds, 1000.0);
         group.Set(head::kTimeBegin, DWORD{93000});
         group.Set(head::kTimeEnd, DWORD{150000});
         return group;
     },
     "占用资金：0.10万元，生效时间09:30-15:00\r\n(1)  204001  GC001  2.50元  10股"},
    {"shanghaiWithRest", [] { return OneKeySellGroup("1", [](STradeSignalItem& i) { Put32(i, 172, 1); }); },
     std::string(kSellHead) +
         "五档即成转限价，未成交部分转“五档即成转限价”（如已跌停则重挂“跌停价委托”）\r\n止盈报价 "},
    {"shenzhenPlain", [] { return OneKeySellGroup("0", [](STradeSignalItem&) {}); },
     std::string(kSellHead) + "五档即成剩撤\r\n止盈报价 "},
    {"otherMarketShowsNoStopLossQuote", [] { return OneKeySellGroup("2", [](STradeSignalItem&) {}); },
     std::string(kSellHead) + "\r\n止盈报价 "},
    {"limitStopLossWinsOverMarket",
     [] { return OneKeySellGroup("1", [](STradeSignalItem& i) { i.MutableBytes()[184] = 1; }); },
     std::string(kSellHead) + "限价止损委托\r\n止盈报价 "},
    {"touchPriceTimed",
     [] {
         // The price sits at the odd offset 217, so it is copied bytewise rather than written
         // through a pointer. In the text, 1200 reads 0.12元, 30 is the number of seconds and 500
         // reads 5.00%.
         return OneKeySellGroup("0", [](STradeSignalItem& i) {
             Put32(i, 210, 1);
             i.MutableBytes()[216] = 1;
             const std::int64_t price = 1200;
             std::memcpy(i.MutableBytes().data() + 217, &price, sizeof price);
             Put32(i, 225, 1);
             Put32(i, 229, 30);
             Put32(i, 233, 500);
         });
     },
     std::string(kSellHead) + "五档即成剩撤\r\n止盈报价 触碰价格  减 0.12元下单30秒成交≤5.00%"},
    {"otherDirectionIsEmpty",
     [] {
         // The orders stay complete and only the direction changes, so the empty result comes from
         // the direction alone.
         SPolicyGroup group = BuyGroup();
         group.Set(head::kDirection, WORD{2});
         return group;
     },
     ""},
};

class OneKeyDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(OneKeyDescription, FollowsTheTable)
{
    EXPECT_EQ(OneKeyGroupDescription(GetParam().group(), false), GetParam().text);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(OneKey, OneKeyDescription, ::testing::ValuesIn(kDescriptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rates are in hundredths of a percent, and text is only the end of the description.
struct ConditionCase {
    const char* name;
    ESellCondition condition;
    std::vector<std::int32_t> rates;  // r1..r4
    bool openEnded;
    bool concise;
    std::string text;
};

// Prices follow from the cost of 10.00 yuan the test sets. A stop-loss of 500 is 5%, giving 9.50;
// a take-profit of 2000 is 20%, giving 12.00; an overtime rise of 300 gives 10.30. The concise
// form leaves the price out.
const ConditionCase kConditionCases[] = {
    {"stopLossFull", ESellCondition::StopLoss, {500}, false, false, "[止损] 价格<=9.50(跌幅<=-5.00%)。"},
    {"stopLossConcise", ESellCondition::StopLoss, {500}, false, true, "[止损] 止损线5.00%。"},
    {"takeProfitFull", ESellCondition::TakeProfit, {2000}, false, false, "[止盈] 价格>=12.00元(涨幅>=20.00%)。"},
    {"takeProfitConcise", ESellCondition::TakeProfit, {2000}, false, true, "[止盈] 涨幅>=20.00%。"},
    {"fallBack1OpenFull",
     ESellCondition::FallBack1,
     {1000, 0, 300, 500},
     true,
     false,
     "[回落卖出1] 区间最高价>=11.00元(区间最大涨幅>=10.00%且回落幅度>=3.00%且区间涨幅>=5.00%)。"},
    {"fallBack2ClosedFull",
     ESellCondition::FallBack2,
     {1000, 2000, 300, 500},
     false,
     false,
     "[回落卖出2] 11.00元<=区间最高价<=12.00(10.00%<=区间最大涨幅<=20.00%且3.00%<=区间涨幅<=5.00%)。"},
    {"fallBack3OpenConcise",
     ESellCondition::FallBack3,
     {1000, 0, 300, 500},
     true,
     true,
     "[回落卖出3] 区间最大涨幅>=10.00%且跌幅>=3.00%且区间涨幅>5.00%。"},
    {"extendedWithForbiddenWindow",
     ESellCondition::ExtendedFallBack,
     {1000, 0, 300, 500},
     true,
     true,
     "[扩展回落卖出] 区间最大涨幅>=10.00%且回落幅度>=3.00%且区间涨幅>=5.00%限制条件：09:30-10:00禁止。"},
    {"overtimeFullOnHourBars",
     ESellCondition::Overtime,
     {5, 300},
     false,
     false,
     "[超时卖出] 持股周期 >= 5个小时K线 且价格<=10.30元(涨幅<= 3.00%)。"},
};

class OneKeySellCondition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(OneKeySellCondition, EndsTheOrdersDescription)
{
    const ConditionCase& row = GetParam();
    SPolicyGroup group = OneKeySellGroup("2", [&row](STradeSignalItem& item) {
        item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{100000});
        // Inside the lambda a failed ASSERT_TRUE leaves only the lambda, so the rest of the test
        // still runs and reports on the unfinished order.
        ASSERT_TRUE(item.SetCondCount(row.condition, 1));
        CSellConditionEntry entry = item.Entry(row.condition, 0);
        entry.Set(cond_entry_field::kEnabled, DWORD{1});
        // The rates are consecutive 32-bit values starting at byte 4, so r1 to r4 lie at 4, 8, 12
        // and 16. Rows with fewer rates leave the rest as they were.
        for (std::size_t i = 0; i < row.rates.size(); ++i)
            entry.Set(RecordField<std::int32_t>{4 + 4 * i}, row.rates[i]);
        // The extended entry has its own field for the missing upper bound and also carries a time
        // window. Kind 1 with 93000 to 100000 reads 09:30-10:00禁止.
        if (row.condition == ESellCondition::ExtendedFallBack) {
            entry.Set(ext_fall_back_field::kNoUpperBound, BYTE{row.openEnded});
            entry.Set(ext_fall_back_field::kTimeKind, WORD{1});
            entry.Set(ext_fall_back_field::kTimeBegin, DWORD{93000});
            entry.Set(ext_fall_back_field::kTimeEnd, DWORD{100000});
        } else {
            entry.Set(fall_back1_field::kNoUpperBound, BYTE{row.openEnded});
        }
    });
    // Signal type 2 is what makes the overtime text count in 小时K线.
    group.Set(head::kSignalType, WORD{2});
    const std::string text = OneKeyGroupDescription(group, row.concise);
    // Without this guard a text that is too short would wrap the unsigned subtraction below, and
    // substr would throw instead of giving a clear failure.
    ASSERT_GE(text.size(), row.text.size());
    EXPECT_EQ(text.substr(text.size() - row.text.size()), row.text);
}

INSTANTIATE_TEST_SUITE_P(OneKey, OneKeySellCondition, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneKeyProgress, NamesTheGroupAndSideWithoutABlankBeforeTheSide)
{
    SPolicyGroup group = BuyGroup();
    group.Set(head::kGroupNo, 12);
    EXPECT_EQ(OneKeyProgressText(group, EOneKeyStep::Submitting), "组号：12买卖方：买 正在提交...");
    // The orders in the group are still buy orders, so the side named in the text comes from the
    // group's direction.
    group.Set(head::kDirection, WORD{1});
    EXPECT_EQ(OneKeyProgressText(group, EOneKeyStep::Deleted), "组号：12买卖方：卖 删除完成。");
}

}  // namespace
