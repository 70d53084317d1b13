/*
 * Turns the raw fields of a policy group and its signal items into Chinese display text.
 * OneKeyGroupDescription chooses the buy/repo or the stock-sell route from the group's direction
 * and kind; the stock route joins the quote modes with the wording of the enabled sell conditions,
 * and both routes cut their result to a byte limit as the last step. Prices and rates arrive as
 * integers in ten-thousandths and become yuan or percent during formatting. Nothing is kept
 * between calls except constant tables, two of which are indexed by enum value and so depend on
 * the enumerators' order.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyTexts.h"

#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Common/Controls/WindowHelpers.h"

#include <array>
#include <cstring>

namespace {

namespace head = policy_group_field;
namespace item_field = signal_item_field;

// The grid draws at most this much of a description; the stock form lists more conditions.
constexpr std::size_t kShortDescriptionBytes = 1023;
constexpr std::size_t kStockDescriptionBytes = 4095;

// Offsets inside an order's order-method block, as the sell editor writes them.
constexpr std::size_t kLimitStopLoss = 184;
constexpr std::size_t kLimitDownStopLoss = 186;
// This flag and the later ones read through I32 are four bytes wide, so a non-zero value in any of
// the four switches the wording on; the two stop-loss flags above and the touch direction are
// single bytes.
constexpr std::size_t kShanghaiRest = 172;
constexpr std::size_t kShenzhenRest = 164;
constexpr std::size_t kTouchPrice = 210;
constexpr std::size_t kTouchDirection = 216;
// Eight bytes wide: it fills 217 to 224, right up to the next flag at 225.
constexpr std::size_t kTouchPriceValue = 217;
constexpr std::size_t kTouchTimed = 225;
constexpr std::size_t kTouchSeconds = 229;
constexpr std::size_t kTouchRatio = 233;
constexpr std::size_t kCancelToBest = 238;
constexpr std::size_t kTimedRest = 246;
constexpr std::size_t kTimedRestSeconds = 250;
constexpr std::size_t kTimedRestRatio = 254;

// Copies the bytes instead of casting the pointer, because offsets such as 210 and 225 are not
// multiples of four. The item must hold at least four bytes from the given offset.
std::int32_t I32(const STradeSignalItem& item, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, item.Bytes().data() + at, sizeof value);
    return value;
}

std::int64_t I64(const STradeSignalItem& item, std::size_t at)
{
    std::int64_t value = 0;
    std::memcpy(&value, item.Bytes().data() + at, sizeof value);
    return value;
}

// Takes a stored price in ten-thousandths of a yuan: 123400 gives "12.34".
std::string Yuan(double tenThousandths)
{
    return FormatText("%.2f", tenThousandths * 0.0001);
}

// Takes a stored rate in ten-thousandths: 500 becomes 0.05 and prints as "5.00%".
std::string Percent(std::int32_t tenThousandths)
{
    return FormatText("%.2lf%%", tenThousandths * 0.0001 * 100);
}

// Drops the seconds of a time packed as hhmmss: 93000 gives 93000 / 10000 = 9 and 930 % 100 = 30,
// so "09:30".
std::string HourMinute(DWORD hhmmss)
{
    return FormatText("%02d:%02d", static_cast<int>(hhmmss / 10000), static_cast<int>(hhmmss / 100 % 100));
}

// Cuts on a whole character, so a cut never leaves half of one.
std::string Cut(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
    // character's first byte, which is dropped with the rest. With a limit of 1023 and a
    // three-byte character starting at 1022, the text ends up 1022 bytes long. The index is valid
    // because the text is longer than the limit here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string FundsHead(const SPolicyGroup& group)
{
    // The funds count as plain yuan here, so the factor inside Yuan turns them into units of
    // 10,000 yuan: 1250000 prints as 125.00万元.
    return "占用资金：" + Yuan(group.Get(head::kOccupiedFunds)) + "万元，生效时间" +
           HourMinute(group.Get(head::kTimeBegin)) + "-" + HourMinute(group.Get(head::kTimeEnd)) + "\r\n";
}

std::string ItemHead(const STradeSignalItem& item)
{
    return "(" + std::to_string(item.ItemNo()) + ")  " + item.Text(item_field::kStockCode) + "  " +
           item.Text(item_field::kStockName);
}

// Serves both buy and reverse-repo groups, which share the heading and the item list; the flag
// selects the record fields that hold price and quantity. The fields must match the group's kind,
// since the items are read without a check of their own.
std::string BuyDescription(const SPolicyGroup& group, bool repo)
{
    std::string text = FundsHead(group);
    bool first = true;
    for (const STradeSignalItem& item : group.Items()) {
        if (!first)
            text += "，";
        first = false;
        text += ItemHead(item);
        if (repo) {
            text += "  " + Yuan(static_cast<double>(item.Get(repo_field::kSellPrice))) + "元  " +
                    std::to_string(item.Get(repo_field::kSellQty)) + "股";
            continue;
        }
        const int position = item.Get(item_field::kPositionType);
        // A position type outside 1 to 200 leaves the bracket out instead of asking for a name.
        if (position >= 1 && position <= 200)
            text += "（" + std::string(GetBuyPositionTypeName(position)) + "）";
        text += "  " + Yuan(static_cast<double>(item.Get(buy_field::kOrderPrice))) + "元  " +
                std::to_string(item.Get(buy_field::kOrderQty)) + "股";
    }
    return Cut(std::move(text), kShortDescriptionBytes);
}

// The first matching rule wins: the limit-price flag, then the limit-down flag, and after those
// the market's default quote with its optional follow-up for the unfilled part. A market byte
// other than '1' or '0' gives an empty text.
std::string StopLossQuote(const STradeSignalItem& item)
{
    const auto bytes = item.Bytes();
    if (bytes[kLimitStopLoss] != 0)
        return "限价止损委托";
    if (bytes[kLimitDownStopLoss] != 0)
        return "跌停价委托";
    switch (item.MarketByte()) {
    case '1':
        return std::string("五档即成转限价") +
               (I32(item, kShanghaiRest) != 0 ? "，未成交部分转“五档即成转限价”（如已跌停则重挂“跌停价委托”）" : "");
    case '0':
        return std::string("五档即成剩撤") +
               (I32(item, kShenzhenRest) != 0 ? "，未成交部分转“对方最优价格”（如已跌停则重挂“跌停价委托”）" : "");
    default: return {};
    }
}

std::string TakeProfitQuote(const STradeSignalItem& item)
{
    // The three take-profit modes are tested in a fixed order and the first one set is shown, so a
    // touch price hides the other two even if their flags are set. With none set the text is
    // empty.
    if (I32(item, kTouchPrice) != 0) {
        const BYTE direction = item.Bytes()[kTouchDirection];
        std::string text = "触碰价格 ";
        text += direction == 0 ? " 加 " : direction == 1 ? " 减 " : "";
        text += Yuan(static_cast<double>(I64(item, kTouchPriceValue))) + "元";
        // The timed part extends the touch-price text and is not a mode of its own: 30 seconds and
        // a ratio of 2000 add "下单30秒成交≤20.00%".
        if (I32(item, kTouchTimed) != 0)
            text += "下单" + std::to_string(I32(item, kTouchSeconds)) + "秒成交≤" + Percent(I32(item, kTouchRatio));
        return text;
    }
    if (I32(item, kCancelToBest) != 0)
        return "+撤单重挂“转对方最优价格”";
    if (I32(item, kTimedRest) != 0)
        return "+下单" + std::to_string(I32(item, kTimedRestSeconds)) + "成交≤" + Percent(I32(item, kTimedRestRatio)) +
               "时撤单重挂“五档即成转限价”";
    return {};
}

// What every condition's wording reads of its entry: the four rates, as they are stored.
struct SEntryRates {
    std::int32_t r1, r2, r3, r4;
};

// Reads the same four offsets whatever the condition is; what a rate means depends on the
// condition. Overtime, for one, uses r1 as a number of bars and not as a rate.
SEntryRates RatesOf(const CConstSellConditionEntry& entry)
{
    const auto rate = [&entry](std::size_t at) { return entry.Get(RecordField<std::int32_t>{at}); };
    return {rate(4), rate(8), rate(12), rate(16)};
}

// The cost is in yuan and the ratio a plain factor, so a rise of 5% on a cost of 10 is passed as
// 1.05 and gives "10.50".
std::string Price(double ratio, double cost)
{
    return FormatText("%.2f", ratio * cost);
}

std::string RangePart(const SEntryRates& r, bool openEnded)
{
    return openEnded ? "区间最大涨幅>=" + Percent(r.r1) : Percent(r.r1) + "<=区间最大涨幅<=" + Percent(r.r2);
}

// States the same bounds as RangePart, but as prices: the rates count from the buy cost, so r1 =
// 500 and a cost of 10 give 10 * 1.05 = 10.50. An open-ended range leaves r2 unused in both.
std::string PricePart(const SEntryRates& r, bool openEnded, double cost)
{
    return openEnded ? "区间最高价>=" + Price(r.r1 * 0.0001 + 1, cost) + "元"
                     : Price(r.r1 * 0.0001 + 1, cost) + "元<=区间最高价<=" + Price(r.r2 * 0.0001 + 1, cost);
}

// The default case words both FallBack1 and ExtendedFallBack; r3 and r4 change their meaning with
// the condition.
std::string FallBackTail(ESellCondition condition, const SEntryRates& r)
{
    switch (condition) {
    case ESellCondition::FallBack2: return "且" + Percent(r.r3) + "<=区间涨幅<=" + Percent(r.r4);
    case ESellCondition::FallBack3: return "且跌幅>=" + Percent(r.r3) + "且区间涨幅>" + Percent(r.r4);
    default: return "且回落幅度>=" + Percent(r.r3) + "且区间涨幅>=" + Percent(r.r4);
    }
}

std::string LimitText(const CConstSellConditionEntry& entry)
{
    using namespace ext_fall_back_field;
    const WORD kind = entry.Get(kTimeKind);
    if (kind == 0)
        return "不限制";
    // Kinds 1 and 2 share the time window and differ in the closing word; an unknown kind yields
    // an empty text, so no window is shown for it.
    if (kind != 1 && kind != 2)
        return {};
    return HourMinute(entry.Get(kTimeBegin)) + "-" + HourMinute(entry.Get(kTimeEnd)) + (kind == 1 ? "禁止" : "不禁止");
}

// Any signal type other than 1, 2 or 3 is worded as daily bars.
const char* PeriodWord(WORD signalType)
{
    switch (signalType) {
    case 1: return "2小时";
    case 2: return "小时";
    case 3: return "30分钟";
    default: return "日";
    }
}

// The concise form gives rates alone, the full form adds the price worked out from the cost. The
// signal type matters just for Overtime, which names the length of its bars.
std::string ConditionText(const CConstSellConditionEntry& entry, WORD signalType, double cost, bool concise)
{
    const SEntryRates r = RatesOf(entry);
    // The stop-loss and take-profit lines are single-precision values, as the editor keeps them.
    const float line = static_cast<float>(r.r1 * 0.0001);
    switch (entry.Condition()) {
    case ESellCondition::StopLoss:
        // A positive r1 is the size of the loss: 500 with a cost of 10 gives a price of 10 * 0.95
        // = 9.50 and, with the sign turned, a change of -5.00%.
        return concise ? "止损线" + Percent(r.r1) : "价格<=" + Price(1 - line, cost) + "(跌幅<=" + Percent(-r.r1) + ")";
    case ESellCondition::TakeProfit:
        return concise ? "涨幅>=" + Percent(r.r1)
                       : "价格>=" + Price(line + 1, cost) + "元(涨幅>=" + Percent(r.r1) + ")";
    case ESellCondition::FallBack1:
    case ESellCondition::FallBack2:
    case ESellCondition::FallBack3:
    case ESellCondition::ExtendedFallBack: {
        // The open-end flag has its own field in an extended entry; the three plain fall-back
        // conditions are read through the FallBack1 field.
        const bool extended = entry.Condition() == ESellCondition::ExtendedFallBack;
        const bool openEnded = extended ? entry.Get(ext_fall_back_field::kNoUpperBound) != 0
                                        : entry.Get(fall_back1_field::kNoUpperBound) != 0;
        const std::string range = RangePart(r, openEnded) + FallBackTail(entry.Condition(), r);
        std::string text = concise ? range : PricePart(r, openEnded, cost) + "(" + range + ")";
        if (extended)
            text += "限制条件：" + LimitText(entry);
        return text;
    }
    case ESellCondition::Overtime: {
        std::string text = "持股周期 >= " + std::to_string(r.r1) + "个" + PeriodWord(signalType) + "K线 且";
        return text + (concise ? "涨幅<= " + Percent(r.r2)
                               : "价格<=" + Price(r.r2 * 0.0001 + 1, cost) + "元(涨幅<= " + Percent(r.r2) + ")");
    }
    }
    return {};
}

// Walks the conditions in the order of the table below, not in stored order, so the texts of
// different items line up. Entries that are switched off are skipped; an item without enabled
// entries gives an empty text.
std::string ConditionsText(const STradeSignalItem& item, WORD signalType, bool concise)
{
    static constexpr ESellCondition kShownOrder[] = {ESellCondition::StopLoss,  ESellCondition::TakeProfit,
                                                     ESellCondition::FallBack1, ESellCondition::FallBack2,
                                                     ESellCondition::FallBack3, ESellCondition::ExtendedFallBack,
                                                     ESellCondition::Overtime};
    // Converted to yuan once here, so the price helpers can multiply by plain ratios.
    const double cost = item.Get(stock_sell_field::kBuyCostPrice) * 0.0001;
    std::string text;
    for (ESellCondition condition : kShownOrder)
        for (int index = 0; index < item.CondCount(condition); ++index) {
            const CConstSellConditionEntry entry = item.Entry(condition, index);
            if (!entry.Enabled())
                continue;
            text += "[" + std::string(GetSellPolicyTypeName(static_cast<int>(ToSellPolicyType(condition)))) + "] " +
                    ConditionText(entry, signalType, cost, concise) + "。";
        }
    return text;
}

// The concise flag reaches the condition texts alone; code, quantity, time window, cost and quote
// modes are written either way. The signal type comes from the group, so its items share one bar
// length.
std::string StockSellDescription(const SPolicyGroup& group, bool concise)
{
    std::string text;
    for (const STradeSignalItem& item : group.Items()) {
        const DWORD buyDate = item.Get(stock_sell_field::kBuyDate);
        text += item.Text(item_field::kStockCode) + "  " + item.Text(item_field::kStockName) + "  ，" +
                std::to_string(item.Get(stock_sell_field::kSellQty)) + "股，生效时间" +
                HourMinute(item.Get(item_field::kTimeBegin)) + "-" + HourMinute(item.Get(item_field::kTimeEnd)) +
                "，成本价" + Yuan(static_cast<double>(item.Get(stock_sell_field::kBuyCostPrice))) +
                "元，基准区间最高价" + Yuan(static_cast<double>(item.Get(stock_sell_field::kBaseRangeHighPrice))) +
                "元，买入日期" +
                FormatText("%d/%02d/%02d", static_cast<int>(buyDate / 10000), static_cast<int>(buyDate / 100 % 100),
                           static_cast<int>(buyDate % 100)) +
                "，止损报价 " + StopLossQuote(item) + "\r\n止盈报价 " + TakeProfitQuote(item) +
                ConditionsText(item, group.Get(head::kSignalType), concise);
    }
    return Cut(std::move(text), kStockDescriptionBytes);
}

}  // namespace

// The rows stand in the order of EOneKeyMode, since the mode's value is the index; a new mode
// needs its row at the same place and a larger kOneKeyModeCount. The table is static, so the
// returned reference stays valid after the call.
const SOneKeyModeTexts& OneKeyModeTexts(EOneKeyMode mode)
{
    static const std::array<SOneKeyModeTexts, kOneKeyModeCount> texts{{
        {nullptr, nullptr, nullptr, "没有可提交的条件单！", "请选择要提交的条件单！"},
        {"一键重启", "确认重启", "是否重启以下条件单？", "没有可重启的条件单！", "请选择要重启的条件单！"},
        {"一键停止", "确认停止", "是否停止以下条件单？", "没有可停止的条件单！", "请选择要停止的条件单！"},
        {"一键停止且删除", "确认停止且删除",
         "延长失效时间前，需要先停止并删除已经导入的非日线条件单。（有成交以及异常停止的条件单将不被删除）",
         "没有可停止且删除的条件单！", "请选择要停止且删除的条件单！"},
        {"一键删除", "确认删除", "是否删除以下条件单？", "没有可删除的条件单！", "请选择要删除的条件单！"},
    }};
    return texts[static_cast<std::size_t>(mode)];
}

std::string OneKeyGroupDescription(const SPolicyGroup& group, bool concise)
{
    // Direction 0 is a buy group and 1 a sell group; the group kind is consulted for sell groups
    // only. A repo group is a sell group by direction but is worded by the buy routine.
    const WORD direction = group.Get(head::kDirection);
    if (direction == 0)
        return BuyDescription(group, false);
    if (direction != 1)
        return {};
    switch (static_cast<EGroupKind>(group.Get(head::kGroupKind))) {
    case EGroupKind::Repo: return BuyDescription(group, true);
    case EGroupKind::Stock: return StockSellDescription(group, concise);
    default: return {};
    }
}

// The endings are indexed by the step's value and must keep the order of EOneKeyStep. Group 7 with
// direction 0 and the step Submitted gives "组号：7买卖方：买 提交完成。"; any other direction reads as a sale.
std::string OneKeyProgressText(const SPolicyGroup& group, EOneKeyStep step)
{
    static constexpr std::array<const char*, 6> kEndings{" 正在提交...",      " 提交完成。",  " 正在停止且删除...",
                                                         " 停止且删除完成。", " 正在删除...", " 删除完成。"};
    return FormatText("组号：%u买卖方：", static_cast<unsigned>(group.Get(head::kGroupNo))) +
           (group.Get(head::kDirection) != 0 ? "卖" : "买") + kEndings[static_cast<std::size_t>(step)];
}
