// The reverse of the assembly: policy records the server holds merged back into an order.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kLengthError = "条件单参数数据长度错误";

// Every head and declared length of a record's option run inside the data, no empty block,
// every known body as long as its layout, and the last block ending exactly at the end; starts
// (one for each of the record's blocks) then holds where each block begins.
bool FindWholeRun(const STavroPolicyItem& record, std::span<std::size_t> starts)
{
    std::size_t offset = 0;
    SOptionBlock block;
    for (std::size_t& start : starts) {
        start = offset;
        if (!NextOptionBlock(record.options, offset, block) || block.body.empty() ||
            block.body.size() < GetOptionBodyLength(block.type))
            return false;
    }
    return offset == record.options.size();
}

// The run must be whole before a byte of it is used: one walk checks it and notes where its
// blocks begin, and the blocks are then read from there, in order, until read gives false;
// role-2 blocks are checked but never read.
template <class Read> bool ReadOptionRun(const STavroPolicyItem& record, Read&& read, std::string& error)
{
    // Every block of a whole run takes its head and a byte at least: a count the bytes cannot hold
    // fails before any room is made for its blocks.
    if (record.blockCount > record.options.size() / (kOptionHeadSize + 1)) {
        error = kLengthError;
        return false;
    }
    std::array<std::size_t, kMaxPolicyOptionBlocks> held;  // only the starts the walk sets are read
    std::vector<std::size_t> more;                         // a run of more blocks than the server takes
    std::span<std::size_t> starts(held.data(), std::min<std::size_t>(record.blockCount, held.size()));
    if (record.blockCount > held.size()) {
        more.resize(record.blockCount);
        starts = more;
    }
    if (!FindWholeRun(record, starts)) {
        error = kLengthError;
        return false;
    }
    for (const std::size_t start : starts) {
        const SOptionBlock block = OptionBlockAt(record.options, start);
        if (block.role != option_role::kExitBound && !read(block))
            return false;
    }
    return true;
}

template <class Body> Body Decoded(const SOptionBlock& block)
{
    Body body;
    (void)DecodeOptionBody(block.body, body);  // the run check made sure the body is long enough
    return body;
}

// A value from outside never reaches a conversion it would overflow.
std::int32_t TruncatedToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t RateFromFloat(float rate)
{
    return TruncatedToInt32(static_cast<double>(rate) * 10000 + 0.5);
}

std::int32_t FillRatioFromFloat(float ratio)
{
    return TruncatedToInt32(static_cast<double>(ratio) * 10000);
}

// In hundredths of a percent, rounded half away from zero at the fourth decimal first.
std::int32_t RateFromPrices(std::int64_t price, std::int64_t reference, bool belowReference)
{
    const double quotient = static_cast<double>(price) / static_cast<double>(reference);
    const double difference = belowReference ? 1 - quotient : quotient - 1;
    const double scaled = difference * 1000000 + (difference > 0 ? 50 : -50);
    return TruncatedToInt32(scaled) / 100;
}

// The sign flag (1 for none or minus) and the magnitude of an order's price offset, of which
// the server keeps the low 32 bits.
BYTE OffsetSign(std::int64_t offset)
{
    return offset <= 0 ? 1 : 0;
}

std::int64_t OffsetMagnitude(std::int64_t offset)
{
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset & 0xffffffff));
    return low < 0 ? -static_cast<std::int64_t>(low) : low;
}

struct SConditionShape {
    ESellCondition condition;
    int limit;
};

std::optional<SConditionShape> ConditionOfClass(WORD policyClass)
{
    using namespace policy_class;
    switch (policyClass) {
    case kStopLoss: return SConditionShape{ESellCondition::StopLoss, 2};
    case kTakeProfit:
    case kTakeProfitMarket: return SConditionShape{ESellCondition::TakeProfit, 2};
    case kFallBack1:
    case kFallBack1Market: return SConditionShape{ESellCondition::FallBack1, 5};
    case kFallBack2:
    case kFallBack2Market: return SConditionShape{ESellCondition::FallBack2, 5};
    case kFallBack3:
    case kFallBack3Market: return SConditionShape{ESellCondition::FallBack3, 5};
    case kExtendedFallBack:
    case kExtendedFallBackMarket: return SConditionShape{ESellCondition::ExtendedFallBack, 2};
    case kOvertime:
    case kOvertimeMarket: return SConditionShape{ESellCondition::Overtime, 2};
    default: return std::nullopt;
    }
}

bool IsLimitMethodClass(WORD policyClass)
{
    using namespace policy_class;
    return policyClass == kTakeProfit || policyClass == kFallBack1 || policyClass == kExtendedFallBack ||
           policyClass == kOvertime || policyClass == kFallBack2 || policyClass == kFallBack3;
}

RecordField<BYTE> RangeFlagOf(ESellCondition condition)
{
    switch (condition) {
    case ESellCondition::StopLoss:
    case ESellCondition::TakeProfit: return stop_loss_field::kRangeFlag;
    case ESellCondition::ExtendedFallBack: return ext_fall_back_field::kRangeFlag;
    case ESellCondition::Overtime: return overtime_field::kRangeFlag;
    default: return fall_back1_field::kRangeFlag;
    }
}

RecordField<BYTE> NoUpperBoundOf(ESellCondition condition)
{
    return condition == ESellCondition::ExtendedFallBack ? ext_fall_back_field::kNoUpperBound
                                                         : fall_back1_field::kNoUpperBound;
}

bool HasRiseBounds(ESellCondition condition)
{
    return condition == ESellCondition::FallBack1 || condition == ESellCondition::FallBack2 ||
           condition == ESellCondition::FallBack3 || condition == ESellCondition::ExtendedFallBack;
}

// The blocks one condition entry is rebuilt from (those that are not the order method's). The entry is opened in place
// (in use, its policy id, no upper rise bound until a block gives one) and held as the order gave it.
class CConditionReader {
public:
    CConditionReader(STradeSignalItem& item, ESellCondition condition, int index, WORD policyId)
        : m_item(item), m_entry(item.Entry(condition, index)), m_cost(item.Get(stock_sell_field::kBuyCostPrice))
    {
        m_entry.Set(cond_entry_field::kEnabled, DWORD{1});
        m_entry.SetPolicyId(policyId);
        if (HasRiseBounds(condition))
            m_entry.Set(NoUpperBoundOf(condition), BYTE{1});
    }

    // Each type of block is read by the conditions whose blocks it is, and passed over by the others.
    bool Read(const SOptionBlock& block)
    {
        using namespace option_type;
        using enum ESellCondition;
        const ESellCondition condition = m_entry.Condition();
        switch (block.type) {
        case kPriceRangeLimit: return ReadRange(Decoded<STavroOptPriceRangeLimit>(block));
        case kZhangfu:
            if (HasRiseBounds(condition))
                ReadRise(Decoded<STavroOptZhangfu>(block));
            break;
        case kHuiluo:
            if (condition == FallBack1 || condition == ExtendedFallBack)
                m_entry.Set(fall_back1_field::kFallBack, RateFromFloat(Decoded<STavroOptHuiluo>(block).fFudu));
            break;
        case kPriceCompare: ReadLine(Decoded<STavroOptPriceCompare>(block)); break;
        case kTimeRange:
        case kClientUseTimeRange:
            if (condition == ExtendedFallBack)
                ReadTimeWindow(block.type == kTimeRange, Decoded<STavroOptTimeRange>(block));
            break;
        case kNewestIncreaseFromCost:
        case kNewestDecreaseFromHigh:
            if (condition == FallBack2 || condition == FallBack3)
                ReadRangeRate(block.type == kNewestIncreaseFromCost, Decoded<STavroOptNewestRate>(block));
            break;
        case kClientUseHoldDays:
            if (condition == Overtime)
                m_entry.Set(overtime_field::kHoldPeriods, std::int32_t{Decoded<STavroOptHoldDays>(block).periods});
            break;
        default: break;
        }
        return true;
    }

private:
    void SetLineRate(RecordField<std::int32_t> field, std::int64_t line, bool belowCost)
    {
        if (m_cost > 0)
            m_entry.Set(field, RateFromPrices(line, m_cost, belowCost));
    }

    // The price line: the stop-loss's and take-profit's line, the overtime's rise, and the rise of
    // the first and extended fall-backs when it is a lower bound.
    void ReadLine(const STavroOptPriceCompare& line)
    {
        using enum ESellCondition;
        switch (m_entry.Condition()) {
        case StopLoss:
        case TakeProfit: SetLineRate(stop_loss_field::kLine, line.n64PriceLine, m_entry.Condition() == StopLoss); break;
        case FallBack1:
        case ExtendedFallBack:
            if (line.btPriceCompareType == 1)
                SetLineRate(fall_back1_field::kRise, line.n64PriceLine, false);
            break;
        case Overtime: SetLineRate(overtime_field::kRise, line.n64PriceLine, false); break;
        case FallBack2:
        case FallBack3: break;
        }
    }

    // Both rise bounds share their places in every fall-back table.
    void ReadRise(const STavroOptZhangfu& rise)
    {
        if (rise.btCompareType == 1)
            m_entry.Set(fall_back1_field::kMaxRiseLow, RateFromFloat(rise.fZhangfu));
        else if (rise.btCompareType == 2) {
            m_entry.Set(fall_back1_field::kMaxRiseHigh, RateFromFloat(rise.fZhangfu));
            m_entry.Set(NoUpperBoundOf(m_entry.Condition()), 0);
        }
    }

    void ReadTimeWindow(bool server, const STavroOptTimeRange& window)
    {
        if (server != (window.restricted != 0))
            return;
        using ext_fall_back_field::ETimeKind;
        m_entry.Set(ext_fall_back_field::kTimeKind,
                    static_cast<WORD>(server ? ETimeKind::DisabledBefore : ETimeKind::NotDisabledBefore));
        m_entry.Set(ext_fall_back_field::kTimeBegin, window.timeBegin);
        m_entry.Set(ext_fall_back_field::kTimeEnd, window.timeEnd);
    }

    void ReadRangeRate(bool fromCost, const STavroOptNewestRate& rate)
    {
        if (m_entry.Condition() == ESellCondition::FallBack2 && fromCost) {
            if (rate.btCompareType == 1)
                m_entry.Set(fall_back2_field::kRangeRiseLow, RateFromFloat(rate.fRate));
            else if (rate.btCompareType == 2)
                m_entry.Set(fall_back2_field::kRangeRiseHigh, RateFromFloat(rate.fRate));
        } else if (m_entry.Condition() == ESellCondition::FallBack3) {
            if (!fromCost && rate.btCompareType == 2)
                m_entry.Set(fall_back3_field::kFall, RateFromFloat(rate.fRate));
            else if (fromCost && rate.btCompareType == 1)
                m_entry.Set(fall_back3_field::kRangeRise, RateFromFloat(rate.fRate));
        }
    }

    bool ReadRange(const STavroOptPriceRangeLimit& range)
    {
        using namespace stock_sell_field;
        const std::int64_t preClose = m_item.Get(kPreClose);
        if (preClose <= 0)
            return false;
        m_entry.Set(RangeFlagOf(m_entry.Condition()), 1);
        m_item.Set(kPriceRangeLimit, 1);
        m_item.Set(kPriceRangeLowRate, RateFromPrices(range.n64PriceLineLow, preClose, false));
        m_item.Set(kPriceRangeHighRate, RateFromPrices(range.n64PriceLineHigh, preClose, false));
        m_item.Set(kPriceRangeTime, range.dwBeforeThisTime);
        return true;
    }

    STradeSignalItem& m_item;
    CSellConditionEntry m_entry;
    std::int64_t m_cost;
};

void ReadStopLossMethod(STradeSignalItem& item, const SOptionBlock& block, bool shenzhen, bool shanghai)
{
    using namespace stop_loss_method_field;
    if (block.type == option_type::kNextOp2) {
        if (shanghai) {
            const auto repost = Decoded<STavroOptNextOp2>(block);
            item.Set(kRepostFillRatio, FillRatioFromFloat(repost.fillRatio));
            item.Set(kRepostSeconds, static_cast<std::int32_t>(repost.seconds));
        }
        return;
    }
    if (block.type != option_type::kBSFlagPrice || (!shenzhen && !shanghai))
        return;
    const auto price = Decoded<STavroOptBSFlagPrice>(block);
    if (price.bIsNextOp == 1) {
        item.Set(shenzhen ? kSZRepost : kSHRepost, 1);
        return;
    }
    if (price.btBSType == 10)
        item.Set(kLimitOrder, 1);
    else if (price.btBSType == 50)
        item.Set(kLimitDownOrder, 1);
    else if (price.btBSType == (shenzhen ? 30 : 40))
        item.Set(kLimitOrder, 0);
    if (price.bIsNextOp == 0) {
        item.Set(kPriceSign, OffsetSign(price.n64PriceAdd));
        item.Set(kPriceOffset, OffsetMagnitude(price.n64PriceAdd));
    }
}

// What a record's class and market decide about reading its order method, worked out once per
// record rather than for each of its blocks.
struct SMethodShape {
    bool stopLoss = false;     // read with the conditions instead
    bool limitMethod = false;  // the take-profit's limit method
    bool shenzhen = false;
    bool shanghai = false;
};

// The order method's blocks, with the buy time and the price protection it carries; no condition
// reads them, and the order method reads no other block.
bool IsOrderMethodBlock(WORD type)
{
    using namespace option_type;
    return type == kBSFlagPrice || type == kNextOp2 || type == kClientUseSellGroupBuyTime ||
           type == kClientUseSellGroupPriceProtect;
}

// Any block but the buy time and the protection, of a record whose class has no limit method,
// says the take-profit's limit method is off.
void MarkNoLimitMethod(STradeSignalItem& item, const SMethodShape& shape)
{
    if (!shape.stopLoss && !shape.limitMethod)
        item.Set(take_profit_method_field::kLimitMethod, 0);
}

void ReadOrderMethod(STradeSignalItem& item, const SOptionBlock& block, const SMethodShape& shape)
{
    const auto [stopLoss, limitMethod, shenzhen, shanghai] = shape;
    using namespace take_profit_method_field;
    if (block.type == option_type::kClientUseSellGroupBuyTime) {
        const auto time = Decoded<STavroOptBuyTime>(block);
        item.Set(stock_sell_field::kBuyTime, time.buyTime);
        item.Set(stock_sell_field::kBuyTimeHhmmss, time.buyTimeHhmmss);
        return;
    }
    if (block.type == option_type::kClientUseSellGroupPriceProtect) {
        const auto protect = Decoded<STavroOptPriceProtect>(block);
        item.Set(stop_loss_method_field::kProtectType, protect.stopLossType);
        item.Set(stop_loss_method_field::kProtectRate, protect.stopLossRate);
        item.Set(stop_loss_method_field::kRepostProtectType, protect.stopLossRepostType);
        item.Set(stop_loss_method_field::kRepostProtectRate, protect.stopLossRepostRate);
        item.Set(kProtectType, protect.takeProfitType);
        item.Set(kProtectRate, protect.takeProfitRate);
        item.Set(kRepostProtectType, protect.takeProfitRepostType);
        item.Set(kRepostProtectRate, protect.takeProfitRepostRate);
        return;
    }
    MarkNoLimitMethod(item, shape);
    if (stopLoss)
        return;
    if (block.type == option_type::kNextOp2) {
        const auto repost = Decoded<STavroOptNextOp2>(block);
        if (limitMethod || shanghai) {
            item.Set(limitMethod ? kRepostFillRatio : kSHRepostFillRatio, FillRatioFromFloat(repost.fillRatio));
            item.Set(limitMethod ? kRepostSeconds : kSHRepostSeconds, static_cast<std::int32_t>(repost.seconds));
        }
        return;
    }
    if (block.type != option_type::kBSFlagPrice)
        return;
    const auto price = Decoded<STavroOptBSFlagPrice>(block);
    if (limitMethod) {
        if (price.bIsNextOp == 1) {
            item.Set(kLimitRepost, 1);
        } else if (price.bIsNextOp == 0) {
            item.Set(kLimitMethod, 1);
            item.Set(kOrderType, WORD{10});
            item.Set(kPriceSign, OffsetSign(price.n64PriceAdd));
            item.Set(kPriceOffset, OffsetMagnitude(price.n64PriceAdd));
            item.Set(kLowestWhenLower, price.bLowestWhenLower);
        }
    } else if (shenzhen || shanghai) {
        if (price.bIsNextOp == 1)
            item.Set(shenzhen ? kSZRepost : kSHRepost, 1);
        else
            item.Set(kOrderType, static_cast<WORD>(shenzhen ? 30 : 40));
    }
}

// The position and the dependency, which buy and reverse-repo orders both carry.
bool ReadOrderLink(STradeSignalItem& item, const SOptionBlock& block)
{
    if (block.type == option_type::kClientUsePosition)
        item.Set(signal_item_field::kPositionType, Decoded<STavroOptPosition>(block).positionType);
    else if (block.type == option_type::kDepend)
        item.Set(signal_item_field::kDependPolicyId, Decoded<STavroOptDepend>(block).dependPolicyId);
    else
        return false;
    return true;
}

bool ReadBuyBlock(STradeSignalItem& item, SPolicyGroup& group, const STavroPolicyItem& record,
                  const SOptionBlock& block)
{
    using namespace option_type;
    if (ReadOrderLink(item, block))
        return true;
    if (block.type == kPriceCompare) {
        const auto line = Decoded<STavroOptPriceCompare>(block);
        if (line.btPriceCompareType == 2 || line.btPriceCompareType == 3) {
            item.Set(buy_field::kOrderPrice, line.n64PriceLine);
            // Wraps as the server's 64-bit product does, never overflows.
            item.Set(buy_field::kOrderAmount, static_cast<std::int64_t>(static_cast<std::uint64_t>(line.n64PriceLine) *
                                                                        static_cast<std::uint64_t>(record.qty)));
        } else if (line.btPriceCompareType == 4 && line.bAsPriceBaseline == 0 && record.refPrice > 0) {
            group.Set(policy_group_field::kCheckDrawDown, BYTE{1});
            group.Set(policy_group_field::kDrawDownPercent,
                      static_cast<float>(100.0 - static_cast<double>(line.n64PriceLine) /
                                                     static_cast<double>(record.refPrice) * 100.0));
        }
    } else if (block.type == kRiseJC) {
        const auto range = Decoded<STavroOptRiseJC>(block);
        item.Set(buy_field::kRangeLowPrice, range.n64PriceLineLow);
        item.Set(buy_field::kRangeHighPrice, range.n64PriceLineHigh);
    } else if (block.type == kBSFlagPrice) {
        const auto price = Decoded<STavroOptBSFlagPrice>(block);
        if (price.bIsNextOp == 0 && price.btBSType == 10) {
            item.Set(buy_field::kPriceFloatDir, OffsetSign(price.n64PriceAdd));
            item.Set(buy_field::kPriceFloat, OffsetMagnitude(price.n64PriceAdd));
        }
    }
    return true;
}

bool ReadRepoBlock(STradeSignalItem& item, const SOptionBlock& block)
{
    if (ReadOrderLink(item, block) || block.type != option_type::kPriceCompare)
        return true;
    const auto line = Decoded<STavroOptPriceCompare>(block);
    if (line.btPriceCompareType == 1 || line.btPriceCompareType == 3)
        item.Set(repo_field::kSellPrice, line.n64PriceLine);
    return true;
}

// The head texts of the order as the last merged record set them, with what follows from them:
// a record that spells the same account, market and code as that one leaves the texts, the
// stock name and the market comparisons as they stand, so the records of one order set them once.
struct SMergedHead {
    const STavroPolicyItem* texts = nullptr;
    bool shenzhen = false;
    bool shanghai = false;
};

bool IsDigitStyle(BYTE style)
{
    return style == market_code_style::kDigits || style == market_code_style::kDigitsAlt;
}

bool SameHeadTexts(const STavroPolicyItem& a, const STavroPolicyItem& b, BYTE style)
{
    const auto cut = [](const std::string& text, std::size_t size) { return std::string_view(text).substr(0, size); };
    return cut(a.secuid, 20) == cut(b.secuid, 20) && cut(a.stockCode, 8) == cut(b.stockCode, 8) &&
           (IsDigitStyle(style) ? a.market == b.market : cut(a.marketText, 4) == cut(b.marketText, 4));
}

void MergeHeadTexts(const CTradePolicyGroupMaker& maker, BYTE style, STradeSignalItem& item,
                    const STavroPolicyItem& record, SMergedHead& head)
{
    if (head.texts != nullptr && SameHeadTexts(*head.texts, record, style)) {
        head.texts = &record;
        return;
    }
    head.texts = &record;
    item.SetText(signal_item_field::kSecuid, std::string_view(record.secuid).substr(0, 20));
    const char marketDigit = static_cast<char>(record.market);
    if (IsDigitStyle(style))
        item.SetText(signal_item_field::kMarket, std::string_view(&marketDigit, 1));
    else
        item.SetText(signal_item_field::kMarket, std::string_view(record.marketText).substr(0, 4));
    item.SetText(signal_item_field::kStockCode, std::string_view(record.stockCode).substr(0, 8));
    std::string marketStorage;
    std::string codeStorage;
    const std::string_view market = RecordTextView(
        item.Bytes().subspan(signal_item_field::kMarket.offset, signal_item_field::kMarket.size), marketStorage);
    const std::string_view code = RecordTextView(
        item.Bytes().subspan(signal_item_field::kStockCode.offset, signal_item_field::kStockCode.size), codeStorage);
    std::string name;
    if (maker.GetStockName(code, market, name))
        item.SetText(signal_item_field::kStockName, name);
    head.shenzhen = market == CTradePolicyGroupMaker::ShenzhenMarketText(style);
    head.shanghai = market == CTradePolicyGroupMaker::ShanghaiMarketText(style);
}

// One record merged into item; style is the maker's market_code_style.
bool MergePolicyRecord(const CTradePolicyGroupMaker& maker, BYTE style, SMergedHead& head, STradeSignalItem& item,
                       SPolicyGroup& group, const STavroPolicyGroupItem& groupRecord, const STavroPolicyItem& record,
                       std::string& error)
{
    item.Set(signal_item_field::kIsBuy, DWORD{record.isBuy});
    item.Set(signal_item_field::kTradeDate, record.tradeDate);
    item.Set(signal_item_field::kGroupId, record.groupId);
    item.Set(signal_item_field::kItemNo, DWORD{record.policyId});
    item.Set(signal_item_field::kSignalId, record.signalId);
    item.Set(signal_item_field::kSignalGroupId, record.signalGroupId);
    item.Set(signal_item_field::kHoldType, WORD{groupRecord.signalType});
    MergeHeadTexts(maker, style, item, record, head);
    item.Set(signal_item_field::kTimeBegin, record.timeBegin);
    item.Set(signal_item_field::kTimeEnd, record.timeEnd);
    if (groupRecord.createDate != 0)
        item.Set(signal_item_field::kItemFlags,
                 static_cast<WORD>(item.Get(signal_item_field::kItemFlags) | signal_item_field::kServerMark));
    const BYTE kind = group.Get(policy_group_field::kGroupKind);
    item.Set(signal_item_field::kItemKind, kind);

    if (group.Get(policy_group_field::kDirection) == 0) {
        item.Set(buy_field::kBuyPolicyId, record.policyId);
        item.Set(buy_field::kPreClose, record.refPrice);
        item.Set(buy_field::kOrderQty, record.qty);
        (void)ReadOptionRun(
            record, [&](const SOptionBlock& block) { return ReadBuyBlock(item, group, record, block); }, error);
        return true;
    }
    if (kind == static_cast<BYTE>(EGroupKind::Repo)) {
        item.Set(signal_item_field::kItemNo, DWORD{record.policyId});
        item.Set(repo_field::kRepoPolicyId, record.policyId);
        item.Set(repo_field::kSellQty, record.qty);
        (void)ReadOptionRun(
            record, [&](const SOptionBlock& block) { return ReadRepoBlock(item, block); }, error);
        return true;
    }
    if (kind != static_cast<BYTE>(EGroupKind::Stock))
        return true;

    using namespace stock_sell_field;
    item.Set(signal_item_field::kItemNo, DWORD{1});
    item.Set(kSellQty, record.qty);
    item.Set(kBuyCostPrice, groupRecord.buyCostPrice);
    item.Set(kBuyDate, groupRecord.buyDate);
    item.Set(kBaseRangeHighPrice, groupRecord.baseRangeHighPrice);
    item.Set(kPreClose, record.refPrice);
    const std::optional<SConditionShape> shape = ConditionOfClass(record.policyClass);
    if (!shape)  // no condition to merge into, but the run must still be whole
        return ReadOptionRun(
            record, [](const SOptionBlock&) { return true; }, error);
    const int index = item.CondCount(shape->condition);
    if (index >= shape->limit)
        return false;
    CConditionReader conditions(item, shape->condition, index, record.policyId);
    const SMethodShape method{shape->condition == ESellCondition::StopLoss, IsLimitMethodClass(record.policyClass),
                              head.shenzhen, head.shanghai};
    // One reading of the run serves the condition and the order method. A range the order's
    // previous close cannot carry stops it halfway: a merge that fails leaves a part-merged
    // order, which every caller drops with its group.
    if (!ReadOptionRun(
            record,
            [&](const SOptionBlock& block) {
                if (!IsOrderMethodBlock(block.type)) {
                    if (!conditions.Read(block))
                        return false;
                    MarkNoLimitMethod(item, method);
                    return true;
                }
                if (method.stopLoss)
                    ReadStopLossMethod(item, block, method.shenzhen, method.shanghai);
                ReadOrderMethod(item, block, method);
                return true;
            },
            error))
        return false;
    item.SetCondCount(shape->condition, index + 1);
    return true;
}

}  // namespace

bool CTradePolicyGroupMaker::IsSamePolicyIdBlock(int type, WORD firstId, WORD secondId)
{
    return IsSamePolicySlot(type, firstId, secondId);
}

int CTradePolicyGroupMaker::CompareFloats(float a, float b)
{
    if (a > b)
        return 1;
    return a >= b ? 0 : -1;
}

bool CTradePolicyGroupMaker::ParsePolicyOptions(STradeSignalItem& item, SPolicyGroup* group,
                                                const STavroPolicyGroupItem* groupRecord,
                                                const STavroPolicyItem* record, std::string& error) const
{
    if (group == nullptr || groupRecord == nullptr || record == nullptr)
        return false;
    return ParseOrderPolicies(item, *group, *groupRecord, std::span(&record, 1), error);
}

bool CTradePolicyGroupMaker::ParseOrderPolicies(STradeSignalItem& item, SPolicyGroup& group,
                                                const STavroPolicyGroupItem& groupRecord,
                                                std::span<const STavroPolicyItem* const> records,
                                                std::string& error) const
{
    const BYTE style = GetDefaultValue();
    SMergedHead head;
    for (const STavroPolicyItem* record : records) {
        if (record == nullptr || record->options.empty() ||
            !MergePolicyRecord(*this, style, head, item, group, groupRecord, *record, error))
            return false;
    }
    return true;
}
