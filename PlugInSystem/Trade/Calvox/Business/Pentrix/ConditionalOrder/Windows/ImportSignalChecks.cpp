/*
 * Checks imported orders field by field and turns refusals into one text for the user, and rounds
 * a time window to K-line bars. CheckImportedSignal is the entry that joins the checks: a buy
 * order goes through one chain that stops at its first refusal, while a sell order runs basics,
 * quote modes, conditions and ids independently and reports a refusal from each. The sell
 * conditions are driven by a static table that fixes both the checking order and the messages. No
 * state is changed apart from the caller's output arguments.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ImportSignalChecks.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <array>
#include <span>
#include <utility>

namespace signal_import {
namespace {

constexpr int kMinRepostSeconds = 60;
// Exclusive, unlike the minimum: 60 to 14399 seconds pass and 14400 is refused.
constexpr int kMaxRepostSeconds = 14400;

// Tests run from cheap to costly and the first failure wins, so the lookup is asked about a code
// only when it has at least six bytes and came with a stock name. The caller must have made sure
// the lookups are present.
std::optional<std::string> CheckCode(const STradeSignalItem& item, const SImportCheckLookups& lookups, bool buy)
{
    const std::string code = item.Text(signal_item_field::kStockCode);
    if (code.empty())
        return "请输入证券代码！";
    if (code.size() <= 5)
        return "请输入完整的股票代码！";
    if (item.Text(signal_item_field::kStockName).empty())
        return "请输入正确的股票代码！";
    if (!lookups.isCodeAllowed(code, buy))
        return "本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购），该品种无法添加！";
    return std::nullopt;
}

std::optional<std::string> CheckSignalIds(const STradeSignalItem& item)
{
    if (item.Get(signal_item_field::kSignalId) <= 0 || item.Get(signal_item_field::kSignalGroupId) <= 0)
        return "导入条件单号为空！";
    return std::nullopt;
}

// Times compare as plain numbers. The order test comes before the zero test, so a window of 0 to 0
// is reported as begin not before end, and the empty-begin text appears when begin is 0 and end is
// later.
std::optional<std::string> CheckPeriodAndWindow(const STradeSignalItem& item)
{
    if (item.Get(signal_item_field::kHoldType) > 3)
        return "请确认周期类型！";
    const DWORD begin = item.Get(signal_item_field::kTimeBegin);
    if (begin >= item.Get(signal_item_field::kTimeEnd))
        return "挂单开始时间必须小于结束时间！";
    if (begin == 0)
        return "挂单开始时间为空！";
    return std::nullopt;
}

// One quote block: enabled word, cancel-and-repost seconds, fill ratio in hundredths of a
// percent. The limit-price block of take profit compares its seconds unsigned, so a negative
// value reads as too long there.
std::optional<std::string> CheckQuoteBlock(const STradeSignalItem& item, RecordField<std::int32_t> enabled,
                                           RecordField<std::int32_t> seconds, RecordField<std::int32_t> ratio,
                                           std::string_view name, bool unsignedSeconds)
{
    // A block that is switched off passes whatever its seconds and ratio hold.
    if (item.Get(enabled) == 0)
        return std::nullopt;
    const std::int32_t value = item.Get(seconds);
    // For -1 the signed comparison finds the value too short. The unsigned one sees 4294967295,
    // which is not below 60, and reports it as too long.
    const bool tooShort =
        unsignedSeconds ? static_cast<std::uint32_t>(value) < kMinRepostSeconds : value < kMinRepostSeconds;
    const bool tooLong =
        unsignedSeconds ? static_cast<std::uint32_t>(value) >= kMaxRepostSeconds : value >= kMaxRepostSeconds;
    if (tooShort)
        return std::string(name) + "-撤单重挂时间必须≥" + std::to_string(kMinRepostSeconds) + "秒";
    if (tooLong)
        return std::string(name) + "-撤单重挂时间必须＜" + std::to_string(kMaxRepostSeconds) + "秒";
    // A stored 5000 is 50 percent; 1 to 10000 pass, while 0 and 10001 are refused.
    const double percent = item.Get(ratio) * 0.01;
    if (!(percent > 0) || percent > 100)
        return std::string(name) + "-请确认成交比例（＞0 且 ≤100）";
    return std::nullopt;
}

struct SRateCheck {
    RecordField<std::int32_t> field;
    const char* text;  // a leading '-' follows the table's name; otherwise the text stands alone
};

// One sell condition's checks as data. Only the first rateCount elements of rates are read, so the
// count must be changed together with the list.
struct SConditionTable {
    ESellCondition condition;
    const char* name;
    bool needsRangeHigh;
    std::array<SRateCheck, 4> rates;
    int rateCount;
};

// The tables in the order they are checked, each with its rates in checking order.
const std::array<SConditionTable, 7>& ConditionTables()
{
    // Stop loss and overtime have a rate count of 0 because CheckEntry tests their ranges in its
    // own switch. The second and third fall-back conditions read their maximum-rise range through
    // the first one's field descriptors.
    static const std::array<SConditionTable, 7> kTables{{
        {ESellCondition::StopLoss, "止损", false, {{{stop_loss_field::kLine, ""}}}, 0},
        {ESellCondition::TakeProfit, "止盈", false, {{{stop_loss_field::kLine, "-请输入一个大于0的涨幅"}}}, 1},
        {ESellCondition::FallBack1,
         "回落卖出1",
         true,
         {{{fall_back1_field::kMaxRiseLow, "-请输入一个大于0的区间最大涨幅(区间-低)"},
           {fall_back1_field::kMaxRiseHigh, "-请输入一个大于0的区间最大涨幅(区间-高)"},
           {fall_back1_field::kFallBack, "-请输入一个大于0的回落幅度"},
           {fall_back1_field::kRise, "-请输入一个大于0的区间涨幅"}}},
         4},
        {ESellCondition::FallBack2,
         "回落卖出2",
         true,
         {{{fall_back1_field::kMaxRiseLow, "-请输入一个大于0的区间最大涨幅(区间-低)"},
           {fall_back1_field::kMaxRiseHigh, "-请输入一个大于0的区间最大涨幅(区间-高)"},
           {fall_back2_field::kRangeRiseLow, "-请输入一个大于0的区间涨幅(区间-低)"},
           {fall_back2_field::kRangeRiseHigh, "-请输入一个大于0的区间涨幅(区间-高)"}}},
         4},
        {ESellCondition::FallBack3,
         "回落卖出3",
         true,
         {{{fall_back1_field::kMaxRiseLow, "-请输入一个大于0的区间最大涨幅(区间-低)"},
           {fall_back1_field::kMaxRiseHigh, "-请输入一个大于0的区间最大涨幅(区间-高)"},
           {fall_back3_field::kRangeRise, "高位位回落卖出-请输入一个大于0的区间涨幅"},
           {fall_back3_field::kFall, "-请输入一个大于0的跌幅"}}},
         4},
        {ESellCondition::ExtendedFallBack,
         "扩展回落卖出",
         true,
         {{{ext_fall_back_field::kMaxRiseLow, "-请输入一个大于0的区间最大涨幅(区间-低)"},
           {ext_fall_back_field::kMaxRiseHigh, "-请输入一个大于0的区间最大涨幅(区间-高)"},
           {ext_fall_back_field::kFallBack, "-请输入一个大于0的回落幅度"},
           {ext_fall_back_field::kRise, "-请输入一个大于0的区间涨幅"}}},
         4},
        {ESellCondition::Overtime, "超时卖出", false, {}, 0},
    }};
    return kTables;
}

// "-请输入一个大于0的涨幅" under the take-profit table becomes "止盈-请输入一个大于0的涨幅"; a text without the leading
// '-' is returned unchanged.
std::string Named(const SConditionTable& table, const char* text)
{
    return text[0] == '-' ? std::string(table.name) + text : std::string(text);
}

std::optional<std::string> CheckEntry(const STradeSignalItem& item, const SConditionTable& table,
                                      const CConstSellConditionEntry& entry)
{
    // The range high belongs to the order, not to the entry, and may be left at 0 until a
    // condition that measures from it is used.
    if (table.needsRangeHigh && item.Get(stock_sell_field::kBaseRangeHighPrice) <= 0)
        return std::string("使用") + table.name + "条件，请先填写区间最高价";
    switch (table.condition) {
    case ESellCondition::StopLoss: {
        const std::int32_t ratio = entry.Get(stop_loss_field::kLine);
        // The line is in hundredths of a percent: 1 (0.01%) to 9999 (99.99%) pass, 10000 is
        // refused.
        if (ratio < 1 || ratio * 0.01 >= 100)
            return Named(table, "-请确认跌幅（＞0 且 ＜100）");
        return std::nullopt;
    }
    case ESellCondition::Overtime:
        if (entry.Get(overtime_field::kHoldPeriods) < 1)
            return Named(table, "-请输入持股周期");
        // A negative rise is allowed here down to -9999, that is -99.99%; -10000 gives -100 and is
        // refused.
        if (!(entry.Get(overtime_field::kRise) * 0.01 > -100))
            return Named(table, "-涨幅太小");
        return std::nullopt;
    default: break;
    }
    // Take profit and the fall-back conditions arrive here. The smallest rate accepted is 1, and
    // the first bad one in table order gives the text.
    for (int i = 0; i < table.rateCount; ++i) {
        if (entry.Get(table.rates[i].field) < 1)
            return Named(table, table.rates[i].text);
    }
    // The time limit matters only when a time kind is set; it is then held against the order's own
    // window, which CheckSellSignalBasics tests separately.
    if (table.condition == ESellCondition::ExtendedFallBack && entry.Get(ext_fall_back_field::kTimeKind) != 0) {
        const DWORD limit = entry.Get(ext_fall_back_field::kTimeEnd);
        if (limit > item.Get(signal_item_field::kTimeEnd))
            return Named(table, "-限制时间需小于挂单生效截止时间！");
        if (limit <= item.Get(signal_item_field::kTimeBegin))
            return Named(table, "-限制时间需大于挂单生效起始时间！");
    }
    return std::nullopt;
}

std::string Line(const char* side, const STradeSignalItem& item, const std::string& reason)
{
    return side + PeriodPrefix(item) + item.Text(signal_item_field::kStockCode) + " " +
           item.Text(signal_item_field::kStockName) + " " + reason;
}

}  // namespace

std::string PeriodPrefix(const STradeSignalItem& item)
{
    return "周期：" + std::string(GetSignalPeriodName(item.Get(signal_item_field::kHoldType))) + " ";
}

// Runs from the code to the time window and returns the first refusal. Without lookups the refusal
// is an empty string, which is still an engaged optional; callers must test the optional and not
// the text.
Refusal CheckBuySignal(const STradeSignalItem& item, const SImportCheckLookups& lookups)
{
    if (!lookups.Present())
        return std::string();
    if (auto refusal = CheckCode(item, lookups, true))
        return refusal;
    if (auto refusal = CheckSignalIds(item))
        return refusal;
    // All three are widened to 64 bits and must be positive before the product is formed. A price
    // of 10 and a quantity of 100 need funds of at least 1000 in the same units.
    const std::int64_t price = item.Get(buy_field::kOrderPrice);
    const std::int64_t qty = item.Get(buy_field::kOrderQty);
    const std::int64_t funds = item.Get(buy_field::kOrderAmount);
    if (price <= 0)
        return "请输入买入价格！";
    if (qty <= 0)
        return "请确认委托数量！";
    if (funds <= 0)
        return "请输入占用资金！";
    // The product of two outside values can pass 64 bits; it is compared whole.
    if (static_cast<__int128>(funds) < static_cast<__int128>(price) * qty)
        return "占用资金不能小于买入价格*买入数量！";
    if (!lookups.isTradingDay(item.Get(signal_item_field::kTradeDate)))
        return "拟交易日为非交易日！";
    return CheckPeriodAndWindow(item);
}

// Covers what does not depend on the chosen conditions: code, ids, quantity, dates, window and
// cost. As with a buy order, missing lookups give an empty refusal.
Refusal CheckSellSignalBasics(const STradeSignalItem& item, const SImportCheckLookups& lookups)
{
    if (!lookups.Present())
        return std::string();
    if (auto refusal = CheckCode(item, lookups, false))
        return refusal;
    if (auto refusal = CheckSignalIds(item))
        return refusal;
    if (item.Get(stock_sell_field::kSellQty) <= 0)
        return "请确认委托数量！";
    const DWORD tradeDate = item.Get(signal_item_field::kTradeDate);
    const DWORD buyDate = item.Get(stock_sell_field::kBuyDate);
    if (!lookups.isTradingDay(tradeDate))
        return "拟交易日为非交易日！";
    if (!lookups.isTradingDay(buyDate))
        return "买入日期为非交易日！";
    // Bought on the trade date itself is refused too; the buy has to lie on an earlier trading
    // day.
    if (buyDate >= tradeDate)
        return "买入日期需小于拟交易日期！";
    if (auto refusal = CheckPeriodAndWindow(item))
        return refusal;
    const std::int64_t cost = item.Get(stock_sell_field::kBuyCostPrice);
    const std::int64_t rangeHigh = item.Get(stock_sell_field::kBaseRangeHighPrice);
    if (cost <= 0)
        return "请输入买入成本！";
    // A range high that is not filled in passes here. CheckEntry asks for it later if an enabled
    // condition needs it.
    if (rangeHigh > 0 && rangeHigh < cost)
        return "基准区间最高价不能小于买入成本！";
    return std::nullopt;
}

// Checks the stop-loss block first, then exactly one of the two take-profit blocks, picked by the
// order type. The take-profit fields go through an alias because both namespaces use some of the
// same names.
Refusal CheckSellQuoteModes(const STradeSignalItem& item)
{
    using namespace stop_loss_method_field;
    if (auto refusal = CheckQuoteBlock(item, kSHRepost, kRepostSeconds, kRepostFillRatio, "止损报价方式", false))
        return refusal;
    namespace tp = take_profit_method_field;
    constexpr WORD kLimitPriceMode = 10;
    // The limit and market blocks have separate seconds and ratio fields, so values left in the
    // block not in use cannot cause a refusal.
    if (item.Get(tp::kOrderType) == kLimitPriceMode)
        return CheckQuoteBlock(item, tp::kLimitRepost, tp::kRepostSeconds, tp::kRepostFillRatio, "止盈报价方式(限价)",
                               true);
    return CheckQuoteBlock(item, tp::kSHRepost, tp::kSHRepostSeconds, tp::kSHRepostFillRatio, "止盈报价方式(市价)",
                           false);
}

// Three stages that build on each other: some condition must have entries, no condition may have a
// second one, and then the enabled entries are checked in table order.
Refusal CheckSellConditions(const STradeSignalItem& item)
{
    bool any = false;
    for (int c = 1; c <= 7; ++c)
        any = any || item.RawCondCount(static_cast<ESellCondition>(c)) != 0;
    if (!any)
        return "请至少选择一个卖出条件！";
    if (const std::optional<ESellCondition> repeated = FindSecondEntry(item))
        return SecondEntryText(*repeated);
    for (const SConditionTable& table : ConditionTables()) {
        for (int i = 0; i < item.CondCount(table.condition); ++i) {
            const CConstSellConditionEntry entry = item.Entry(table.condition, i);
            // Rates of a disabled entry are not looked at, so leftovers in it do no harm.
            if (!entry.Enabled())
                continue;
            if (auto refusal = CheckEntry(item, table, entry))
                return refusal;
        }
    }
    return std::nullopt;
}

// The result is simply whether text stayed empty. That works even for an empty refusal, because
// Line puts the side, period, code and name in front of the reason.
bool CheckImportedSignal(const STradeSignalItem& item, const SImportCheckLookups& lookups, std::string& text,
                         bool idsKept)
{
    text.clear();
    if (item.IsBuy()) {
        if (const Refusal refusal = CheckBuySignal(item, lookups))
            text = Line("买入条件单-", item, *refusal) + "\r\n";
        return text.empty();
    }
    // A second entry is refused by the conditions' check already, whatever its id.
    const Refusal ids = idsKept && item.IsStockSell() && !FindSecondEntry(item) && SellEntryIdsClash(item, false)
                            ? Refusal(kClashingSellIdsText)
                            : std::nullopt;
    // All four results are computed before any is joined, so a bad date does not hide a bad quote
    // mode or condition.
    const std::array<Refusal, 4> refusals{CheckSellSignalBasics(item, lookups), CheckSellQuoteModes(item),
                                          CheckSellConditions(item), ids};
    for (const Refusal& refusal : refusals) {
        if (!refusal)
            continue;
        // The first refusal carries the order's description and later ones are appended bare,
        // giving "卖出条件单-… first； second".
        text += text.empty() ? Line("卖出条件单-", item, *refusal) : "； " + *refusal;
    }
    if (!text.empty())
        text += "\r\n ";
    return text.empty();
}

namespace {

struct SBar {
    DWORD begin;
    DWORD end;
};

// The bars lie in static storage, so the returned span stays valid. They leave out the midday
// break from 113000 to 130000. A period other than 1 to 3 has no bars, which makes GetPeriodWindow
// fall back to the whole day.
std::span<const SBar> BarsOf(int period)
{
    static constexpr std::array<SBar, 2> kTwoHours{{{93000, 113000}, {130000, 150000}}};
    static constexpr std::array<SBar, 4> kHours{
        {{93000, 103000}, {103000, 113000}, {130000, 140000}, {140000, 150000}}};
    static constexpr std::array<SBar, 8> kHalfHours{{{93000, 100000},
                                                     {100000, 103000},
                                                     {103000, 110000},
                                                     {110000, 113000},
                                                     {130000, 133000},
                                                     {133000, 140000},
                                                     {140000, 143000},
                                                     {143000, 150000}}};
    switch (period) {
    case 1: return kTwoHours;
    case 2: return kHours;
    case 3: return kHalfHours;
    default: return {};
    }
}

}  // namespace

// For period 2, start 103000 with end 0 gives 103000 to 113000. For period 3, start 94500 with end
// 110500 gives 93000 to 113000, because each side finds its own bar. A side that falls in no bar
// goes to the day's limit: 93000 for start, 150000 for end.
void GetPeriodWindow(int period, DWORD& start, DWORD& end)
{
    constexpr DWORD kDayBegin = 93000;
    constexpr DWORD kDayEnd = 150000;
    const std::span<const SBar> bars = BarsOf(period);
    // A two-hour bar holds both its ends; the shorter bars hold their beginning only.
    const bool closed = period == 1;
    const SBar* startBar = nullptr;
    for (const SBar& bar : bars) {
        // With period 2 a start of 113000 is in no bar and becomes 93000; with period 1 the same
        // start still belongs to the morning bar.
        if (start >= bar.begin && (closed ? start <= bar.end : start < bar.end)) {
            startBar = &bar;
            break;
        }
    }
    DWORD newEnd = kDayEnd;
    if (end == 0) {
        if (startBar)
            newEnd = startBar->end;
    } else {
        for (const SBar& bar : bars) {
            // Ends belong to the bar they close: 103000 with period 3 stays 103000 and does not
            // move on to 110000.
            if (end > bar.begin && end <= bar.end) {
                newEnd = bar.end;
                break;
            }
        }
    }
    // Written last, since the search for the end may depend on the bar found from the original
    // start.
    start = startBar ? startBar->begin : kDayBegin;
    end = newEnd;
}

}  // namespace signal_import
