/*
 * Takes orders that pass every check, spoils them and compares the refusal text that comes back; a
 * check that returns no value has accepted the order. The tables first exercise the separate
 * checks for buy orders, sell basics, sell quote blocks and sell conditions. CheckImportedSignal
 * is then tested for how it joins their reasons into one line per order. The last test covers
 * GetPeriodWindow, which needs no order and moves a start and an end time in place.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ImportSignalChecks.h"

#include "ImportSignalFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace import_fixture;
using namespace signal_import;

namespace {

// One refusal: change is applied to a fresh passing order, and text is the exact reason expected.
struct Spoil {
    const char* what;
    std::function<void(STradeSignalItem&)> change;
    const char* text;
};

TEST(ImportSignalChecks, BuyRefusalsInOrder)
{
    // Some rows break two rules at once and so pin the order of the checks. An empty code is also
    // too short, and funds of 0 are also below price times quantity, yet the missing value has to
    // be reported first. The row one short uses 100,049,999 against 1000 x 100050 = 100,050,000;
    // the fixture's equal amount passes.
    const Spoil cases[] = {
        {"no code", [](auto& i) { i.SetText(signal_item_field::kStockCode, ""); }, "请输入证券代码！"},
        {"short code", [](auto& i) { i.SetText(signal_item_field::kStockCode, "60000"); }, "请输入完整的股票代码！"},
        {"no name", [](auto& i) { i.SetText(signal_item_field::kStockName, ""); }, "请输入正确的股票代码！"},
        {"refused code", [](auto& i) { i.SetText(signal_item_field::kStockCode, "204001"); },
         "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！"},
        {"no signal id", [](auto& i) { i.Set(signal_item_field::kSignalId, 0); }, "导入条件单号为空！"},
        {"negative group", [](auto& i) { i.Set(signal_item_field::kSignalGroupId, -1); }, "导入条件单号为空！"},
        {"no price", [](auto& i) { i.Set(buy_field::kOrderPrice, 0); }, "请输入买入价格！"},
        {"no qty", [](auto& i) { i.Set(buy_field::kOrderQty, -5); }, "请确认委托数量！"},
        {"no funds", [](auto& i) { i.Set(buy_field::kOrderAmount, 0); }, "请输入占用资金！"},
        {"funds short by one", [](auto& i) { i.Set(buy_field::kOrderAmount, 1000 * 100050 - 1); },
         "占用资金不能小于买入价格*买入数量！"},
        // The product passes 64 bits; it must still be seen as larger than the funds.
        {"huge product",
         [](auto& i) {
             // 2^40 x 2^40 is 2^80, whose low 64 bits are all zero. A plain 64-bit product would
             // look like 0 and pass against the fixture's funds of 100,050,000.
             i.Set(buy_field::kOrderQty, std::int64_t{1} << 40);
             i.Set(buy_field::kOrderPrice, std::int64_t{1} << 40);
         },
         "占用资金不能小于买入价格*买入数量！"},
        {"holiday", [](auto& i) { i.Set(signal_item_field::kTradeDate, 20240601); }, "拟交易日为非交易日！"},
        {"period 4", [](auto& i) { i.Set(signal_item_field::kHoldType, 4); }, "请确认周期类型！"},
        {"begin at end", [](auto& i) { i.Set(signal_item_field::kTimeBegin, 150000); },
         "挂单开始时间必须小于结束时间！"},
        {"begin 0", [](auto& i) { i.Set(signal_item_field::kTimeBegin, 0); }, "挂单开始时间为空！"},
    };
    // Refuses only 204001, so the row with that code reaches the lookup's refusal while the others
    // get past it.
    const SImportCheckLookups lookups = Lookups({"204001"});
    EXPECT_FALSE(CheckBuySignal(BuySignal(), lookups)) << "the fixture passes";
    for (const Spoil& c : cases) {
        STradeSignalItem item = BuySignal();
        c.change(item);
        // An accepted order becomes the word "passed", so a check that wrongly lets a row through
        // fails with a readable difference instead of reading an empty optional.
        EXPECT_EQ(CheckBuySignal(item, lookups).value_or("passed"), c.text) << c.what;
    }
    // With no lookup functions set, the order is refused rather than accepted unchecked. The
    // optional holds a value even though there is no reason to show, so callers must test
    // has_value and not the text.
    const auto withoutData = CheckBuySignal(BuySignal(), SImportCheckLookups{});
    ASSERT_TRUE(withoutData.has_value());
    EXPECT_EQ(*withoutData, "");
}

TEST(ImportSignalChecks, SellBasicsRefusalsInOrder)
{
    // Dates are chosen so that one rule fails at a time. The holiday 20240601 lies before the
    // trade date 20240603, and buying on the trade date uses a day that is itself a trading day.
    // The range high of 119999 is one below the fixture's cost of 120000; the fixture itself
    // passes without setting a range high.
    const Spoil cases[] = {
        {"short code", [](auto& i) { i.SetText(signal_item_field::kStockCode, "00001"); }, "请输入完整的股票代码！"},
        {"no signal group", [](auto& i) { i.Set(signal_item_field::kSignalGroupId, 0); }, "导入条件单号为空！"},
        {"no qty", [](auto& i) { i.Set(stock_sell_field::kSellQty, 0); }, "请确认委托数量！"},
        {"trade date holiday", [](auto& i) { i.Set(signal_item_field::kTradeDate, 20240602); }, "拟交易日为非交易日！"},
        {"buy date holiday", [](auto& i) { i.Set(stock_sell_field::kBuyDate, 20240601); }, "买入日期为非交易日！"},
        {"bought on the day", [](auto& i) { i.Set(stock_sell_field::kBuyDate, kTradeDate); },
         "买入日期需小于拟交易日期！"},
        {"period 9", [](auto& i) { i.Set(signal_item_field::kHoldType, 9); }, "请确认周期类型！"},
        {"no cost", [](auto& i) { i.Set(stock_sell_field::kBuyCostPrice, 0); }, "请输入买入成本！"},
        {"range high below cost", [](auto& i) { i.Set(stock_sell_field::kBaseRangeHighPrice, 119999); },
         "基准区间最高价不能小于买入成本！"},
    };
    const SImportCheckLookups lookups = Lookups();
    EXPECT_FALSE(CheckSellSignalBasics(SellSignal(), lookups));
    for (const Spoil& c : cases) {
        STradeSignalItem item = SellSignal();
        c.change(item);
        EXPECT_EQ(CheckSellSignalBasics(item, lookups).value_or("passed"), c.text) << c.what;
    }
}

TEST(ImportSignalChecks, QuoteModeBoundsPerBlock)
{
    namespace sl = stop_loss_method_field;
    namespace tp = take_profit_method_field;
    // A quote block under test: the order type that brings it into play, its switch, and the two
    // values checked while the switch is on.
    struct Block {
        const char* name;
        WORD mode;
        RecordField<std::int32_t> enabled, seconds, ratio;
    };
    const Block blocks[] = {
        {"止损报价方式", 0, sl::kSHRepost, sl::kRepostSeconds, sl::kRepostFillRatio},
        {"止盈报价方式(限价)", 10, tp::kLimitRepost, tp::kRepostSeconds, tp::kRepostFillRatio},
        {"止盈报价方式(市价)", 3, tp::kSHRepost, tp::kSHRepostSeconds, tp::kSHRepostFillRatio},
    };
    struct Case {
        std::int32_t seconds, ratio;
        const char* suffix;  // nullptr: accepted
    };
    // Accepted seconds run from 60 to 14399. The ratio is in hundredths of a percent, so 10000 is
    // the allowed 100% and 10001 is just over it.
    const Case cases[] = {
        {59, 5000, "-撤单重挂时间必须≥60秒"},
        {60, 5000, nullptr},
        {14399, 10000, nullptr},
        {14400, 5000, "-撤单重挂时间必须＜14400秒"},
        {600, 0, "-请确认成交比例（＞0 且 ≤100）"},
        {600, 10001, "-请确认成交比例（＞0 且 ≤100）"},
    };
    for (const Block& b : blocks) {
        for (const Case& c : cases) {
            STradeSignalItem item = SellSignal();
            // The fixture has the stop-loss block switched on. It is switched off here so that
            // only the block under test can answer, and this must come before b.enabled is set,
            // because for the first block that is the same field.
            item.Set(sl::kSHRepost, 0);
            item.Set(tp::kOrderType, b.mode);
            item.Set(b.enabled, 1);
            item.Set(b.seconds, c.seconds);
            item.Set(b.ratio, c.ratio);
            const std::string expected = c.suffix ? std::string(b.name) + c.suffix : "passed";
            EXPECT_EQ(CheckSellQuoteModes(item).value_or("passed"), expected) << b.name << " " << c.seconds;
            item.Set(b.enabled, 0);
            EXPECT_FALSE(CheckSellQuoteModes(item)) << "a block not in use is not checked";
        }
    }
    // Negative seconds: the limit-price block compares unsigned and names the upper bound.
    STradeSignalItem item = SellSignal();
    // Compared as a signed number, -1 is below 60, so this block names the lower bound.
    item.Set(sl::kRepostSeconds, -1);
    EXPECT_EQ(*CheckSellQuoteModes(item), "止损报价方式-撤单重挂时间必须≥60秒");
    item = SellSignal();
    item.Set(sl::kSHRepost, 0);
    item.Set(tp::kOrderType, 10);
    item.Set(tp::kLimitRepost, 1);
    // Read as unsigned, -1 is 4294967295, which clears the lower bound of 60 and then fails the
    // upper one.
    item.Set(tp::kRepostSeconds, -1);
    item.Set(tp::kRepostFillRatio, 5000);
    EXPECT_EQ(*CheckSellQuoteModes(item), "止盈报价方式(限价)-撤单重挂时间必须＜14400秒");
}

// One condition entry and the text expected for it, where nullptr means the order is accepted.
struct SEntryCase {
    ESellCondition condition;
    std::function<void(CSellConditionEntry)> fill;  // the entry's values; a zero spoils
    const char* text;
};

// Leaves the order with exactly one entry, enabled and otherwise zero except for what fill writes.
// The counts are cleared first because the fixture brings its own stop-loss entry, and the wipe
// has to come before kEnabled or it would erase it. fill takes the entry by value, yet its writes
// reach the item, since the entry is a view onto the item's bytes.
void EnableOnly(STradeSignalItem& item, ESellCondition condition, const std::function<void(CSellConditionEntry)>& fill)
{
    for (int c = 1; c <= 7; ++c)
        (void)item.SetCondCount(static_cast<ESellCondition>(c), 0);
    (void)item.SetCondCount(condition, 1);
    CSellConditionEntry entry = item.Entry(condition, 0);
    std::fill(entry.MutableBytes().begin(), entry.MutableBytes().end(), BYTE{0});
    entry.Set(cond_entry_field::kEnabled, 1);
    fill(entry);
}

// Writes four rates through the fall_back1 fields, also for the other fall-back tables, so it
// relies on them keeping their rates at the same offsets. What the last two mean differs by table:
// FallBack2 reads them as the low and high range rise, FallBack3 as the fall and the range rise.
// The values are captured by copy because the lambda runs after this call has returned.
auto Rates(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    return [=](CSellConditionEntry e) {
        e.Set(fall_back1_field::kMaxRiseLow, a);
        e.Set(fall_back1_field::kMaxRiseHigh, b);
        e.Set(fall_back1_field::kFallBack, c);
        e.Set(fall_back1_field::kRise, d);
    };
}

TEST(ImportSignalChecks, ConditionTablesTexts)
{
    using C = ESellCondition;
    // Used for both StopLoss and TakeProfit, so it relies on the two entries keeping their rate in
    // the same place.
    auto line = [](std::int32_t v) { return [v](CSellConditionEntry e) { e.Set(stop_loss_field::kLine, v); }; };
    auto overtime = [](std::int32_t days, std::int32_t rise) {
        return [=](CSellConditionEntry e) {
            e.Set(overtime_field::kHoldPeriods, days);
            e.Set(overtime_field::kRise, rise);
        };
    };
    // Rates are in hundredths of a percent. A stop-loss line of 9999 is 99.99% and passes, while
    // 10000 is 100% and is refused; an overtime rise of -10000 is refused and -9999 passes.
    const SEntryCase cases[] = {
        {C::StopLoss, line(0), "止损-请确认跌幅（＞0 且 ＜100）"},
        {C::StopLoss, line(10000), "止损-请确认跌幅（＞0 且 ＜100）"},
        {C::StopLoss, line(9999), nullptr},
        {C::TakeProfit, line(0), "止盈-请输入一个大于0的涨幅"},
        {C::TakeProfit, line(1), nullptr},
        {C::FallBack1, Rates(0, 1, 1, 1), "回落卖出1-请输入一个大于0的区间最大涨幅(区间-低)"},
        {C::FallBack1, Rates(1, 0, 1, 1), "回落卖出1-请输入一个大于0的区间最大涨幅(区间-高)"},
        {C::FallBack1, Rates(1, 1, 0, 1), "回落卖出1-请输入一个大于0的回落幅度"},
        {C::FallBack1, Rates(1, 1, 1, 0), "回落卖出1-请输入一个大于0的区间涨幅"},
        {C::FallBack2, Rates(1, 1, 0, 1), "回落卖出2-请输入一个大于0的区间涨幅(区间-低)"},
        {C::FallBack2, Rates(1, 1, 1, 0), "回落卖出2-请输入一个大于0的区间涨幅(区间-高)"},
        {C::FallBack3, Rates(0, 1, 1, 1), "回落卖出3-请输入一个大于0的区间最大涨幅(区间-低)"},
        // The range rise is checked before the fall, and its text stands without the table's name.
        {C::FallBack3, Rates(1, 1, 0, 0), "高位位回落卖出-请输入一个大于0的区间涨幅"},
        {C::FallBack3, Rates(1, 1, 0, 1), "回落卖出3-请输入一个大于0的跌幅"},
        {C::ExtendedFallBack, Rates(1, 1, 0, 1), "扩展回落卖出-请输入一个大于0的回落幅度"},
        {C::Overtime, overtime(0, 0), "超时卖出-请输入持股周期"},
        {C::Overtime, overtime(1, -10000), "超时卖出-涨幅太小"},
        {C::Overtime, overtime(1, -9999), nullptr},
    };
    for (const SEntryCase& c : cases) {
        STradeSignalItem item = SellSignal();
        // The fall-back conditions are refused without a range high, so it is filled in here to
        // let the rate checks decide. 150000 also stays above the fixture's cost of 120000.
        item.Set(stock_sell_field::kBaseRangeHighPrice, 150000);
        EnableOnly(item, c.condition, c.fill);
        EXPECT_EQ(CheckSellConditions(item).value_or("passed"), c.text ? c.text : "passed")
            << static_cast<int>(c.condition);
    }
}

TEST(ImportSignalChecks, RangeHighAndTimeLimitAndNoConditions)
{
    using C = ESellCondition;
    for (const auto& [condition, name] :
         {std::pair{C::FallBack1, "回落卖出1"}, std::pair{C::FallBack2, "回落卖出2"},
          std::pair{C::FallBack3, "回落卖出3"}, std::pair{C::ExtendedFallBack, "扩展回落卖出"}}) {
        // The fixture sets no range high and every rate is 1, so the missing range high is what
        // these four conditions are refused for.
        STradeSignalItem item = SellSignal();
        EnableOnly(item, condition, Rates(1, 1, 1, 1));
        EXPECT_EQ(CheckSellConditions(item).value_or("passed"),
                  std::string("使用") + name + "条件，请先填写区间最高价");
    }
    struct Case {
        WORD kind;
        DWORD limit;
        const char* text;
    };
    // The fixture's order is valid from 93000 to 150000. Kind 0 ignores the limit, so even 160000
    // passes. Kind 1 holds the limit against the end: 150000 passes and 150001 does not. Kind 2
    // holds it against the start: 93000 itself is refused and 93100 passes.
    const Case cases[] = {
        {0, 160000, nullptr},
        {1, 150000, nullptr},
        {1, 150001, "扩展回落卖出-限制时间需小于挂单生效截止时间！"},
        {2, 93000, "扩展回落卖出-限制时间需大于挂单生效起始时间！"},
        {2, 93100, nullptr},
    };
    for (const Case& c : cases) {
        STradeSignalItem item = SellSignal();
        item.Set(stock_sell_field::kBaseRangeHighPrice, 150000);
        // Capturing c by reference is fine here, since EnableOnly calls the lambda before it
        // returns.
        EnableOnly(item, C::ExtendedFallBack, [&](CSellConditionEntry e) {
            Rates(1, 1, 1, 1)(e);
            e.Set(ext_fall_back_field::kTimeKind, c.kind);
            e.Set(ext_fall_back_field::kTimeEnd, c.limit);
        });
        EXPECT_EQ(CheckSellConditions(item).value_or("passed"), c.text ? c.text : "passed") << c.limit;
    }
    STradeSignalItem none = SellSignal();
    for (int c = 1; c <= 7; ++c)
        (void)none.SetCondCount(static_cast<ESellCondition>(c), 0);
    EXPECT_EQ(CheckSellConditions(none).value_or("passed"), "请至少选择一个卖出条件！");
    // A disabled entry is passed over.
    STradeSignalItem disabled = SellSignal();
    // A line of 0 is refused in an enabled entry, so passing shows that the values were not looked
    // at. The entry still counts, so the order is not refused for having no condition either.
    disabled.Entry(ESellCondition::StopLoss, 0).Set(stop_loss_field::kLine, 0);
    disabled.Entry(ESellCondition::StopLoss, 0).Set(cond_entry_field::kEnabled, 0);
    EXPECT_FALSE(CheckSellConditions(disabled));
}

TEST(ImportSignalChecks, OneLinePerOrder)
{
    const SImportCheckLookups lookups = Lookups();
    // Starts with leftover text to show that an accepted order clears the string instead of
    // leaving the previous order's reason in it.
    std::string text = "stale";
    EXPECT_TRUE(CheckImportedSignal(BuySignal(), lookups, text));
    EXPECT_EQ(text, "");
    STradeSignalItem buy = BuySignal();
    buy.Set(buy_field::kOrderPrice, 0);
    EXPECT_FALSE(CheckImportedSignal(buy, lookups, text));
    EXPECT_EQ(text, "买入条件单-周期：小时线 600000 浦发银行 请输入买入价格！\r\n");
    // Every failing sell check adds its reason to the one line.
    STradeSignalItem sell = SellSignal();
    // Breaks one rule in each of the three sell checks: basics, quote modes and conditions. Their
    // reasons appear in that order, separated by a full-width semicolon and a blank.
    sell.Set(stock_sell_field::kSellQty, 0);
    sell.Set(stop_loss_method_field::kRepostSeconds, 59);
    for (int c = 1; c <= 7; ++c)
        (void)sell.SetCondCount(static_cast<ESellCondition>(c), 0);
    // Type 0 is a valid period, so it adds no reason and only changes the period named in the line
    // from 小时线 to 日线.
    sell.Set(signal_item_field::kHoldType, 0);
    EXPECT_FALSE(CheckImportedSignal(sell, lookups, text));
    EXPECT_EQ(text, "卖出条件单-周期：日线 000001 平安银行 请确认委托数量！； 止损报价方式-撤单重挂时间必须≥60秒； "
                    "请至少选择一个卖出条件！\r\n ");
    STradeSignalItem oneFault = SellSignal();
    oneFault.Set(stock_sell_field::kBuyCostPrice, 0);
    EXPECT_FALSE(CheckImportedSignal(oneFault, lookups, text));
    // A single reason gets no separator. A sell line ends with a blank after the line break, which
    // a buy line does not have.
    EXPECT_EQ(text, "卖出条件单-周期：小时线 000001 平安银行 请输入买入成本！\r\n ");
}

TEST(ImportSignalChecks, PeriodWindow)
{
    struct Case {
        int period;
        DWORD start, end, newStart, newEnd;
    };
    // An end of 0 takes the end of the slot the start falls in: period 2 from 103000 gives 103000
    // to 113000. A given end moves to the end of its own slot, so 103000 stays while 103001
    // becomes 113000. A time in no slot, such as 120000 for period 1, falls back to 93000 or
    // 150000, as do the rows with periods 0 and 7.
    const Case cases[] = {
        {2, 113000, 0, 93000, 150000},
        {1, 113000, 0, 93000, 113000},
        {1, 93000, 0, 93000, 113000},
        {1, 130000, 0, 130000, 150000},
        {1, 120000, 0, 93000, 150000},
        {2, 103000, 0, 103000, 113000},
        {2, 100000, 103000, 93000, 103000},
        {2, 100000, 103001, 93000, 113000},
        {3, 133001, 0, 133000, 140000},
        {3, 93000, 93000, 93000, 150000},
        {0, 133001, 100000, 93000, 150000},
        {7, 1, 2, 93000, 150000},
        // Start and end are moved independently: the start may end up after the end.
        {3, 140500, 100500, 140000, 103000},
    };
    for (const Case& c : cases) {
        // GetPeriodWindow rewrites both arguments, so it works on copies and the row keeps its
        // values for the failure message.
        DWORD start = c.start;
        DWORD end = c.end;
        GetPeriodWindow(c.period, start, end);
        EXPECT_EQ(start, c.newStart) << c.period << " " << c.start << "-" << c.end;
        EXPECT_EQ(end, c.newEnd) << c.period << " " << c.start << "-" << c.end;
    }
}

}  // namespace
