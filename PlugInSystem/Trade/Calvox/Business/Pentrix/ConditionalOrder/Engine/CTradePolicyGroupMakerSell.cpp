// The parts of a stock sell order's records: the two order methods and the overtime arithmetic.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PriceArithmetic.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// Order types as they are written into the price block. The stored kOrderType of a take-profit
// order is compared with the first of them directly, so that setting uses the same number.
constexpr BYTE kBSLimit = 10;
constexpr BYTE kBSCounterpartyBest = 20;
constexpr BYTE kBSFiveLevelIoc = 30;
constexpr BYTE kBSFiveLevelToLimit = 40;
constexpr BYTE kBSLimitDown = 50;
constexpr BYTE kLatestPriceLineType = 10;
constexpr float kLimitDownProtectRate = 0.01f;

// The offset as the sign byte says: 0 plus, 1 minus, anything else no offset.
std::int64_t SignedOffset(BYTE sign, std::int64_t magnitude)
{
    switch (sign) {
    case 0: return magnitude;
    case 1: return -magnitude;
    default: return 0;
    }
}

// Builds a price block with its defaults except for these three fields. nextOp is 0 for the order
// placed first and 1 for the one that is re-posted.
STavroOptBSFlagPrice Placement(BYTE nextOp, BYTE type, std::int64_t add = 0)
{
    STavroOptBSFlagPrice price;
    price.bIsNextOp = nextOp;
    price.btBSType = type;
    price.n64PriceAdd = add;
    return price;
}

STavroOptBSFlagPrice FiveLevelToLimit(BYTE nextOp, BYTE protectType, float protectRate)
{
    STavroOptBSFlagPrice price = Placement(nextOp, kBSFiveLevelToLimit);
    price.btPriceProtectType = protectType;
    price.fProtectDiffRate = protectRate;
    return price;
}

// The ratio is stored in ten-thousandths and sent as a fraction: 5000 becomes 0.5.
STavroOptNextOp2 Repost(std::int32_t fillRatio, std::int32_t seconds)
{
    return {static_cast<float>(fillRatio) / 10000.0f, static_cast<DWORD>(seconds)};
}

// Where a Shanghai market-order method keeps its settings in the order.
struct SShanghaiMethodFields {
    // Stop loss and take profit keep the same seven settings in different fields of the order.
    // Passing the fields in lets ShanghaiMarketOrder serve both; the initialisers are positional,
    // so a new order of members must be followed at both call sites.
    RecordField<BYTE> protectType;
    RecordField<float> protectRate;
    RecordField<std::int32_t> repost;
    RecordField<BYTE> repostProtectType;
    RecordField<float> repostProtectRate;
    RecordField<std::int32_t> fillRatio;
    RecordField<std::int32_t> seconds;
};

// Blocks are written into a buffer of the largest set and handed over as an owned copy.
class CMethodWriter {
public:
    CMethodWriter() : m_cursor(m_buffer) {}
    bool Price(const STavroOptBSFlagPrice& body, std::string& error)
    {
        return Fill_STavroOpt_BSFlag_Price(&m_cursor, body, error, option_role::kPlain);
    }
    bool NextOp(const STavroOptNextOp2& body, std::string& error)
    {
        return Fill_STavroOpt_NextOp2(&m_cursor, body, error, option_role::kPlain);
    }
    // Five-level orders, the rest cancelled, re-posted at the counterparty's best price.
    bool ShenzhenMarketOrder(bool repost, std::string& error)
    {
        // The chain stops at the first block that fails. Unlike the Shanghai form, this re-post
        // has no NextOp block, so no fill ratio or waiting time is sent.
        return Price(Placement(0, kBSFiveLevelIoc), error) &&
               (!repost || Price(Placement(1, kBSCounterpartyBest), error));
    }
    // Five-level orders turned into limit orders, each with its price protection.
    bool ShanghaiMarketOrder(const STradeSignalItem& item, const SShanghaiMethodFields& f, std::string& error)
    {
        // The re-post takes two blocks, the price it uses and then the NextOp with its fill ratio
        // and seconds. When the repost field is 0 neither is written.
        return Price(FiveLevelToLimit(0, item.Get(f.protectType), item.Get(f.protectRate)), error) &&
               (item.Get(f.repost) == 0 ||
                (Price(FiveLevelToLimit(1, item.Get(f.repostProtectType), item.Get(f.repostProtectRate)), error) &&
                 NextOp(Repost(item.Get(f.fillRatio), item.Get(f.seconds)), error)));
    }
    // Takes the result of the writing as an argument, so that a caller can write and finish in one
    // expression: the argument is evaluated before the body reads the cursor. On failure out stays
    // untouched.
    bool Done(bool ok, CTradePolicyGroupMaker::SOptionRun& out) const
    {
        if (!ok)
            return false;
        out.bytes.assign(m_cursor.Written().begin(), m_cursor.Written().end());
        out.blockCount = m_cursor.BlockCount();
        return true;
    }

private:
    // Must be declared before the cursor, which is built over it, as members are initialised in
    // the order of declaration. It has 96 bytes, and the longest sequence written here is three
    // blocks.
    std::array<BYTE, 4 * 24> m_buffer{};
    COptionCursor m_cursor;
};

// Segments of one K-line period: start, whether the start itself belongs to it, end.
struct SSegment {
    // Times are plain numbers of the form hhmmss, so 93000 is 09:30:00. A shared boundary belongs
    // to the earlier segment, which is why a segment that follows directly on another excludes its
    // start; the first after a break includes it.
    DWORD start;
    bool startIncluded;
    DWORD end;
};

// The number of segments is also the number of periods in a trading day, on which HoldingPeriodEnd
// bases its division. An unknown period gives an empty span, and callers must test for it before
// dividing.
std::span<const SSegment> SegmentsOf(int period)
{
    static constexpr SSegment kDaily[] = {{93000, true, 150000}};
    static constexpr SSegment kTwoHour[] = {{93000, true, 113000}, {130000, true, 150000}};
    static constexpr SSegment kHourly[] = {
        {93000, true, 103000}, {103000, false, 113000}, {130000, true, 140000}, {140000, false, 150000}};
    static constexpr SSegment kHalfHour[] = {{93000, true, 100000},   {100000, false, 103000}, {103000, false, 110000},
                                             {110000, false, 113000}, {130000, true, 133000},  {133000, false, 140000},
                                             {140000, false, 143000}, {143000, false, 150000}};
    switch (period) {
    case 0: return kDaily;
    case 1: return kTwoHour;
    case 2: return kHourly;
    case 3: return kHalfHour;
    default: return {};
    }
}

}  // namespace

// The settings are tried in a fixed order: a limit order wins over a limit-down order, and only
// without either does the market decide. The first two therefore work for any market text, while a
// market order for another market gives false.
bool CTradePolicyGroupMaker::BuildStopLossOrderMethod(bool aShare, std::string_view market,
                                                      const STradeSignalItem& item, SOptionRun& out,
                                                      std::string& error) const
{
    using namespace stop_loss_method_field;
    CMethodWriter writer;
    if (item.Get(kLimitOrder) != 0)
        return writer.Done(
            writer.Price(Placement(0, kBSLimit, SignedOffset(item.Get(kPriceSign), item.Get(kPriceOffset))), error),
            out);
    if (item.Get(kLimitDownOrder) != 0) {
        STavroOptBSFlagPrice price = Placement(0, kBSLimitDown);
        // Only A shares get the extra line around the latest price, at a rate of 0.01, which is
        // one percent. For other codes these fields keep their defaults.
        if (aShare) {
            price.bNewestIsLine = 1;
            price.btNewestIsLineType = kLatestPriceLineType;
            price.fNewestDiffRate = kLimitDownProtectRate;
        }
        return writer.Done(writer.Price(price, error), out);
    }
    // The test for an empty text keeps an order without a market from matching, whatever the
    // market function returns.
    if (!market.empty() && market == GetSZMarketText())
        return writer.Done(writer.ShenzhenMarketOrder(item.Get(kSZRepost) != 0, error), out);
    if (!market.empty() && market == GetSHMarketText()) {
        return writer.Done(writer.ShanghaiMarketOrder(item,
                                                      {kProtectType, kProtectRate, kSHRepost, kRepostProtectType,
                                                       kRepostProtectRate, kRepostFillRatio, kRepostSeconds},
                                                      error),
                           out);
    }
    return false;
}

// The market is settled before the order type, so here even a limit order needs Shenzhen or
// Shanghai, unlike in BuildStopLossOrderMethod.
bool CTradePolicyGroupMaker::BuildTakeProfitOrderMethod(std::string_view market, const STradeSignalItem& item,
                                                        SOptionRun& out, std::string& error) const
{
    using namespace take_profit_method_field;
    const bool shenzhen = !market.empty() && market == GetSZMarketText();
    const bool shanghai = !market.empty() && market == GetSHMarketText();
    if (!shenzhen && !shanghai)
        return false;
    CMethodWriter writer;
    if (item.Get(kOrderType) == kBSLimit) {
        STavroOptBSFlagPrice price = Placement(0, kBSLimit, SignedOffset(item.Get(kPriceSign), item.Get(kPriceOffset)));
        price.bLowestWhenLower = item.Get(kLowestWhenLower);
        bool ok = writer.Price(price, error);
        if (ok && item.Get(kLimitRepost) != 0) {
            // Both markets follow the re-post price with a NextOp block, and only the price
            // differs between them. This path reads kRepostFillRatio and kRepostSeconds; the
            // Shanghai market order further down has its own pair of fields.
            ok =
                writer.Price(shenzhen ? Placement(1, kBSCounterpartyBest)
                                      : FiveLevelToLimit(1, item.Get(kRepostProtectType), item.Get(kRepostProtectRate)),
                             error) &&
                writer.NextOp(Repost(item.Get(kRepostFillRatio), item.Get(kRepostSeconds)), error);
        }
        return writer.Done(ok, out);
    }
    if (shenzhen)
        return writer.Done(writer.ShenzhenMarketOrder(item.Get(kSZRepost) != 0, error), out);
    return writer.Done(writer.ShanghaiMarketOrder(item,
                                                  {kProtectType, kProtectRate, kSHRepost, kRepostProtectType,
                                                   kRepostProtectRate, kSHRepostFillRatio, kSHRepostSeconds},
                                                  error),
                       out);
}

// Finds the segment that holds a time. For period 2, 103000 gives 0 because the boundary ends the
// first hour, and 103001 gives 1. A time in no segment, such as 120000, also gives 0, as does an
// unknown period.
int CTradePolicyGroupMaker::GetPeriodSegment(int period, DWORD hhmmss)
{
    const std::span<const SSegment> segments = SegmentsOf(period);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const SSegment& s = segments[i];
        if ((s.startIncluded ? hhmmss >= s.start : hhmmss > s.start) && hhmmss <= s.end)
            return period == 0 ? 0 : static_cast<int>(i);
    }
    return 0;
}

// For period 3, index 4 gives 130000. An index outside the day or an unknown period gives 0, which
// is not the start of any segment.
DWORD CTradePolicyGroupMaker::GetSegmentStartTime(int period, int index)
{
    const std::span<const SSegment> segments = SegmentsOf(period);
    if (index < 0 || static_cast<std::size_t>(index) >= segments.size())
        return 0;
    return segments[static_cast<std::size_t>(index)].start;
}

// Starts a walk of its own for a single question. BuildSellRecords calls HoldingPeriodEnd with a
// shared walk instead, so that days already stepped through are not looked up again.
bool CTradePolicyGroupMaker::GetHoldingPeriodEnd(DWORD buyDate, DWORD buyTime, int period, WORD count, DWORD& endDate,
                                                 DWORD& endTime) const
{
    STradingDayWalk walk{buyDate, buyDate, 0};
    return HoldingPeriodEnd(walk, buyTime, period, count, endDate, endTime);
}

// Gives the trading day that many steps after walk.from, going on from where the last call
// stopped: after a question for 3 days, one for 5 takes two more steps.
DWORD CTradePolicyGroupMaker::TradingDaysAfter(STradingDayWalk& walk, int days) const
{
    // A walk cannot go back, so a smaller number starts again from the first date and keeps the
    // same limit.
    if (days < walk.days)
        walk = {walk.from, walk.from, 0, walk.past};
    // Once the date is later than walk.past, stepping ends and that date is returned even if days
    // remain. A caller that sets past may then only compare the result with it, not take it as the
    // exact day.
    for (; walk.days < days && walk.date <= walk.past; ++walk.days)
        walk.date = GetNextTradingDay(walk.date);
    return walk.date;
}

// Counts whole periods from the segment that holds the purchase. The walk must start on a trading
// day, and the period must be known; otherwise the result is false and both outputs are untouched.
bool CTradePolicyGroupMaker::HoldingPeriodEnd(STradingDayWalk& walk, DWORD buyTime, int period, WORD count,
                                              DWORD& endDate, DWORD& endTime) const
{
    const std::span<const SSegment> segments = SegmentsOf(period);
    if (segments.empty() || !IsTradingDay(walk.from))
        return false;
    const int perDay = static_cast<int>(segments.size());
    int days = count / perDay;
    // For period 2 a day has 4 segments. A purchase at 133000 lies in segment 2; with a count of 7
    // that makes 1 day and segment 2 + 3 = 5, which carries over to 2 days and segment 1. The
    // holding period ends two trading days later at 103000.
    int segment = GetPeriodSegment(period, buyTime) + count % perDay;
    days += segment / perDay;
    segment %= perDay;
    endDate = TradingDaysAfter(walk, days);
    endTime = GetSegmentStartTime(period, segment);
    return true;
}

// Compares the end of the holding period with the trade date. A later end is not due and has no
// window; an earlier one leaves the whole window of the order.
CTradePolicyGroupMaker::SOvertimeWindow
CTradePolicyGroupMaker::GetOvertimeWindow(DWORD tradeDate, DWORD timeBegin, DWORD timeEnd, DWORD endDate, DWORD endTime)
{
    if (endDate > tradeDate)
        return {0, 0, true};
    if (endDate < tradeDate)
        return {timeBegin, timeEnd, false};
    // On the day itself the window opens at the later of the two times. With an order from 93000
    // to 150000 and an end at 103000 it runs from 103000 to 150000; if nothing is left before
    // timeEnd, the policy is not due.
    const DWORD begin = std::max(endTime, timeBegin);
    return {begin, timeEnd, begin >= timeEnd};
}

namespace {

constexpr std::size_t kSellPolicyBufferBytes = 2048;  // the largest sell policy takes under 600
constexpr std::size_t kSellRecordBufferBytes = kTavroPolicyItemHeadSize + kSellPolicyBufferBytes;
// Room for every condition kind with a full table of entries, so neither the buffers nor the list
// of policies has to grow while an order is built.
constexpr std::size_t kMaxSellPolicies = static_cast<std::size_t>(kSellConditionKinds) * kCondEntriesPerTable;

// The records of one order while they are built, one after the other: the thread's own, reused
// for every order, so that building takes no buffer per policy. Left unset: a record's head is
// copied in whole and the cursor writes every byte of each block it appends, and only those
// bytes are read.
std::span<BYTE> SellRecordBuffers()
{
    // Allocated when a thread first builds an order. Since the next order on that thread writes
    // over the same bytes, a finished record has to be copied out before the call ends.
    thread_local const std::unique_ptr<BYTE[]> buffers =
        std::make_unique_for_overwrite<BYTE[]>(kMaxSellPolicies * kSellRecordBufferBytes);
    return {buffers.get(), kMaxSellPolicies * kSellRecordBufferBytes};
}

// One sell policy while it is built: its record, written in the buffers from at: the order's
// head with the policy's own fields, then room for kSellPolicyBufferBytes of blocks.
struct SSellPolicy {
    // Both members refer to bytes in the shared buffers and own none of them.
    std::span<BYTE, kTavroPolicyItemHeadSize> head;
    COptionCursor cursor;

    SSellPolicy(const TavroPolicyHead& orderHead, WORD policyClass, WORD id, BYTE notDue, BYTE* at)
        : head(at, kTavroPolicyItemHeadSize), cursor({at + kTavroPolicyItemHeadSize, kSellPolicyBufferBytes})
    {
        // The shared head has to be copied first, because the next call overwrites the class,
        // category, id and due mark within it.
        std::copy(orderHead.begin(), orderHead.end(), head.begin());
        SetTavroPolicyOfHead(head, id, PolicyCategory(policyClass), notDue, policyClass);
    }

    // The head and the blocks written so far.
    [[nodiscard]] std::span<BYTE> Written() const { return {head.data(), kTavroPolicyItemHeadSize + cursor.Length()}; }
    bool Append(const CTradePolicyGroupMaker::SOptionRun& run)
    {
        return cursor.AppendBlocks(run.bytes, run.blockCount);
    }
};

// 250 becomes 0.025, and 10000 becomes 1.
float Rate(std::int32_t hundredthsOfAPercent)
{
    return static_cast<float>(hundredthsOfAPercent) / 10000.0f;
}

// The context every condition builder shares.
struct SSellContext {
    // References to locals of BuildSellRecords, so a context must not outlive that call.
    const STradeSignalItem& item;
    const CTradePolicyGroupMaker::SOptionRun& stopLossSet;
    const CTradePolicyGroupMaker::SOptionRun& takeProfitSet;
    bool limitTakeProfit;  // the first of two policy types
    BYTE period;
    std::int64_t cost;
    // The price range of the order, which every condition that carries it shares.
    std::optional<std::int64_t> rangeLow;
    std::optional<std::int64_t> rangeHigh;
};

// A condition without the flag writes nothing and succeeds. With the flag both lines are needed,
// so an order whose range could not be worked out fails only when an enabled condition asks for
// the range.
bool WriteRange(SSellPolicy& policy, const SSellContext& c, bool rangeFlag, std::string& error)
{
    if (!rangeFlag)
        return true;
    return c.rangeLow && c.rangeHigh &&
           Fill_STavroOpt_PriceRange_Limit(&policy.cursor,
                                           {*c.rangeLow, *c.rangeHigh, c.item.Get(stock_sell_field::kPriceRangeTime)},
                                           error, option_role::kCondition);
}

// The calls here use compare 1 for the lower bound of the rise, 2 for the upper and 4 for the exit
// bound; the role tells the last apart from an entry condition on the same rate.
bool WriteRise(SSellPolicy& policy, const SSellContext& c, std::int32_t rate, BYTE compare, BYTE role,
               std::string& error)
{
    return Fill_STavroOpt_Zhangfu(&policy.cursor, {Rate(rate), c.period, compare}, error, role);
}

// The extended fall-back has its flag in a field of its own, while the other three kinds share the
// one of fall_back1_field.
bool NoUpperBound(const CConstSellConditionEntry& e)
{
    return e.Condition() == ESellCondition::ExtendedFallBack ? e.Get(ext_fall_back_field::kNoUpperBound) != 0
                                                             : e.Get(fall_back1_field::kNoUpperBound) != 0;
}

// The common end of the fall-back policies: the price range, the exit bound, then the take-profit
// blocks. An entry without an upper bound gets no exit bound either, as both use kMaxRiseHigh.
bool WriteExitBoundAndMethod(SSellPolicy& policy, const SSellContext& c, const CConstSellConditionEntry& e,
                             bool rangeFlag, std::string& error)
{
    return WriteRange(policy, c, rangeFlag, error) &&
           (NoUpperBound(e) ||
            WriteRise(policy, c, e.Get(fall_back1_field::kMaxRiseHigh), 4, option_role::kExitBound, error)) &&
           policy.Append(c.takeProfitSet);
}

// The common start of the first and the extended fall-back. The extended entry is read through
// fall_back1_field too, so these fields have to stay valid for both kinds.
bool WriteFallBackHead(SSellPolicy& policy, const SSellContext& c, const CConstSellConditionEntry& e,
                       std::string& error)
{
    const auto line = PriceLineAbove(c.cost, e.Get(fall_back1_field::kRise));
    STavroOptHuiluo fall;
    fall.bAsPriceBaseline = 1;
    fall.fFudu = Rate(e.Get(fall_back1_field::kFallBack));
    fall.btTavroHoldType = c.period;
    fall.bNewestIsLine = 1;
    // Testing the line first means that no block is written without it, and that it holds a value
    // when the price comparison reads it.
    return line && WriteRise(policy, c, e.Get(fall_back1_field::kMaxRiseLow), 1, option_role::kCondition, error) &&
           (NoUpperBound(e) ||
            WriteRise(policy, c, e.Get(fall_back1_field::kMaxRiseHigh), 2, option_role::kCondition, error)) &&
           Fill_STavroOpt_Huiluo(&policy.cursor, fall, error, option_role::kCondition) &&
           Fill_STavroOpt_PriceCompare(&policy.cursor, {0, 1, *line, 0, 0, 0}, error, option_role::kCondition);
}

// A baseline sets two marks together, bAsPriceBaseline and bNewestIsLine. In the second and third
// fall-back one of the two rate blocks is the baseline and the other carries the upper mark.
STavroOptNewestRate NewestRate(std::int32_t rate, BYTE period, BYTE compare, bool baseline, BYTE upperMark)
{
    STavroOptNewestRate body;
    body.fRate = Rate(rate);
    body.btTavroHoldType = period;
    body.btCompareType = compare;
    body.bAsPriceBaseline = baseline ? 1 : 0;
    body.bNewestIsLine = baseline ? 1 : 0;
    body.btSellUpperMark = upperMark;
    return body;
}

}  // namespace

// Builds a policy for each enabled condition, and for an extended fall-back its first segment.
std::size_t CTradePolicyGroupMaker::BuildSellPolicies(const STradeSignalItem& item, Records& out,
                                                      std::string& error) const
{
    return BuildSellRecords(item, false, out, error);
}

// Builds only the second segments of the extended fall-back, as policies with ids of their own. An
// order without any gives 0 and no records.
std::size_t CTradePolicyGroupMaker::BuildSecondSegmentPolicies(const STradeSignalItem& item, Records& out,
                                                               std::string& error) const
{
    return BuildSellRecords(item, true, out, error);
}

// Gives the total size of the records in bytes. Zero can mean that there is nothing to build or
// that building failed; a failure sets error, so a caller has to look at that as well.
std::size_t CTradePolicyGroupMaker::BuildSellRecords(const STradeSignalItem& item, bool secondSegments, Records& out,
                                                     std::string& error) const
{
    using namespace signal_item_field;
    using namespace stock_sell_field;
    // Emptied before any return, so that records of an earlier order are not left behind after a
    // failure.
    out.clear();
    if (item.IsBuy())
        return 0;
    const std::string market = item.Text(kMarket);
    const std::string code = item.Text(kStockCode);
    SOptionRun stopLossSet;
    SOptionRun takeProfitSet;
    // Second segments sell by the take-profit method alone, so the stop-loss set stays empty for
    // them and its settings are not checked.
    if (!secondSegments) {
        if (!BuildStopLossOrderMethod(IsAShareMarketCode(code, market), market, item, stopLossSet, error)) {
            error = "构造卖出条件单的止损卖出条件错误";
            return 0;
        }
        if (stopLossSet.blockCount == 0) {
            error = "转换止损报价方式错误";
            return 0;
        }
    }
    // Needed even for an order that has only a stop loss. As this method refuses every other
    // market, all orders that get past it are from Shenzhen or Shanghai.
    if (!BuildTakeProfitOrderMethod(market, item, takeProfitSet, error)) {
        error = "构造卖出条件单的止盈卖出条件错误";
        return 0;
    }
    if (takeProfitSet.blockCount == 0) {
        error = "转换止盈报价方式错误";
        return 0;
    }
    const bool limitTakeProfit = item.Get(take_profit_method_field::kOrderType) == 10;
    // The range lines are drawn from the close the record carries, so that the rates read back
    // from a record are the ones that were sent.
    const std::optional<std::int64_t> refPrice = RoundPriceToHundred(item.Get(kPreClose));
    // A close that cannot be rounded counts as 0 both for the range lines and in the head.
    const SSellContext c{item,
                         stopLossSet,
                         takeProfitSet,
                         limitTakeProfit,
                         static_cast<BYTE>(item.Get(kHoldType)),
                         item.Get(kBuyCostPrice),
                         PriceLineAbove(refPrice.value_or(0), item.Get(kPriceRangeLowRate)),
                         PriceLineAbove(refPrice.value_or(0), item.Get(kPriceRangeHighRate))};
    // The head every record of the order shares, written once; each record starts with a copy of
    // it and sets its own class and id there.
    STavroPolicyItem shared;
    shared.signalId = item.Get(kSignalId);
    shared.signalGroupId = item.Get(kSignalGroupId);
    shared.tradeDate = item.Get(kTradeDate);
    shared.groupId = item.Get(kGroupId);
    shared.timeBegin = item.Get(kTimeBegin);
    shared.timeEnd = item.Get(kTimeEnd);
    shared.secuid = item.Text(kSecuid);
    shared.market = static_cast<BYTE>(item.MarketByte());
    shared.stockCode = code;
    shared.qty = item.Get(kSellQty);
    shared.refPrice = refPrice.value_or(0);
    shared.marketText = market;
    const TavroPolicyHead head = WriteTavroPolicyHead(shared);
    // Each take-profit kind has one policy class for limit orders and another for market orders;
    // this picks between them. The stop loss has a single class and does not use it.
    const auto type = [&](WORD limit, WORD market) { return limitTakeProfit ? limit : market; };
    // An overtime order is due or not by whether its holding period ends after the trade date
    // (GetOvertimeWindow): its walk stops once past it.
    STradingDayWalk buyDays{item.Get(kBuyDate), item.Get(kBuyDate), 0, item.Get(kTradeDate)};
    const std::span<BYTE> buffers = SellRecordBuffers();
    // The thread's own list, like the buffers: reused for every order.
    thread_local std::vector<SSellPolicy> policies;
    // The old entries refer to buffer bytes that are about to be overwritten, so they have to go
    // before the first new policy.
    policies.clear();
    policies.reserve(kMaxSellPolicies);
    // A policy is started in place, in the buffers after the one before; one that fails goes with
    // its step's others. Each ends within its kSellRecordBufferBytes, so the buffers hold them all.
    SSellPolicy* policy = nullptr;
    const auto start = [&](WORD type, WORD id, BYTE notDue = 0) {
        // A policy begins where the written bytes of the one before end, not at a fixed distance.
        // A policy must therefore be complete before the next starts: a block added to an earlier
        // one would run into its neighbour. Only the last can still grow.
        BYTE* const at = policies.empty() ? buffers.data() : std::to_address(policies.back().Written().end());
        policy = &policies.emplace_back(head, type, id, notDue, at);
    };

    struct SStep {
        ESellCondition condition;
        const char* failure;
    };
    // The order of the steps is the order of the records. The text of a step replaces whatever a
    // block writer put into error.
    const SStep steps[] = {
        {ESellCondition::StopLoss, "构造止损卖出条件单错误"},
        {ESellCondition::TakeProfit, "构造止盈卖出条件单错误"},
        {ESellCondition::FallBack1, "构造回落卖出条件单错误"},
        {ESellCondition::FallBack2, "构造低位回落卖出条件单错误"},
        {ESellCondition::FallBack3, "构造高回落卖出条件单错误"},
        {ESellCondition::ExtendedFallBack, "构造扩展回落卖出条件单错误"},
        {ESellCondition::Overtime, "构造超时卖出条件单错误"},
    };
    for (const SStep& step : steps) {
        if (secondSegments && step.condition != ESellCondition::ExtendedFallBack)
            continue;
        const std::size_t before = policies.size();
        bool ok = true;
        for (int i = 0; ok && i < item.CondCount(step.condition); ++i) {
            const CConstSellConditionEntry e = item.Entry(step.condition, i);
            if (!e.Enabled())
                continue;
            using namespace policy_class;
            switch (step.condition) {
            case ESellCondition::StopLoss: {
                using namespace stop_loss_method_field;
                const bool limit = item.Get(stop_loss_method_field::kLimitOrder) != 0;
                const auto line = PriceLineBelow(c.cost, e.Get(stop_loss_field::kLine));
                const BYTE style = GetDefaultValue();
                start(kStopLoss, e.PolicyId());
                // The policy is already in the list at this point, so a missing line or a failed
                // block leaves it unfinished there until the cleanup after the loop. The first
                // value is 1 for a limit or limit-down order and 0 for a market order; the last is
                // 1 only for a limit order under the digit or letter code style.
                ok = line &&
                     Fill_STavroOpt_PriceCompare(&policy->cursor,
                                                 {static_cast<BYTE>(limit || item.Get(kLimitDownOrder) != 0 ? 1 : 0), 2,
                                                  *line,
                                                  static_cast<BYTE>(limit && (style == market_code_style::kDigits ||
                                                                              style == market_code_style::kLetters)
                                                                        ? 1
                                                                        : 0)},
                                                 error, option_role::kCondition) &&
                     WriteRange(*policy, c, e.Get(stop_loss_field::kRangeFlag) != 0, error) &&
                     policy->Append(stopLossSet);
                break;
            }
            case ESellCondition::TakeProfit: {
                // Take-profit entries are read through stop_loss_field as well; the difference
                // lies in the line, drawn above the cost instead of below, and in the comparison
                // type.
                const auto line = PriceLineAbove(c.cost, e.Get(stop_loss_field::kLine));
                start(type(kTakeProfit, kTakeProfitMarket), e.PolicyId());
                ok = line &&
                     Fill_STavroOpt_PriceCompare(&policy->cursor, {1, 1, *line, 1}, error, option_role::kCondition) &&
                     WriteRange(*policy, c, e.Get(stop_loss_field::kRangeFlag) != 0, error) &&
                     policy->Append(takeProfitSet);
                break;
            }
            case ESellCondition::FallBack1:
                start(type(kFallBack1, kFallBack1Market), e.PolicyId());
                ok = WriteFallBackHead(*policy, c, e, error) &&
                     WriteExitBoundAndMethod(*policy, c, e, e.Get(fall_back1_field::kRangeFlag) != 0, error);
                break;
            case ESellCondition::FallBack2:
            case ESellCondition::FallBack3: {
                // The two kinds share the bounds of the rise and the exit part. In between, the
                // second takes a low and a high rise from the cost, and the third a fall from the
                // high together with a rise from the cost.
                const bool low = step.condition == ESellCondition::FallBack2;
                start(low ? type(kFallBack2, kFallBack2Market) : type(kFallBack3, kFallBack3Market), e.PolicyId());
                auto& cursor = policy->cursor;
                ok = WriteRise(*policy, c, e.Get(fall_back1_field::kMaxRiseLow), 1, option_role::kCondition, error) &&
                     (NoUpperBound(e) || WriteRise(*policy, c, e.Get(fall_back1_field::kMaxRiseHigh), 2,
                                                   option_role::kCondition, error)) &&
                     (low ? Fill_STavroOpt_Newest_Increase_From_Cost(
                                &cursor, NewestRate(e.Get(fall_back2_field::kRangeRiseLow), c.period, 1, true, 0),
                                error, option_role::kCondition) &&
                                Fill_STavroOpt_Newest_Increase_From_Cost(
                                    &cursor, NewestRate(e.Get(fall_back2_field::kRangeRiseHigh), c.period, 2, false, 1),
                                    error, option_role::kCondition)
                          : Fill_STavroOpt_Newest_Decrease_From_High(
                                &cursor, NewestRate(e.Get(fall_back3_field::kFall), c.period, 2, false, 1), error,
                                option_role::kCondition) &&
                                Fill_STavroOpt_Newest_Increase_From_Cost(
                                    &cursor, NewestRate(e.Get(fall_back3_field::kRangeRise), c.period, 1, true, 0),
                                    error, option_role::kCondition)) &&
                     WriteExitBoundAndMethod(*policy, c, e, e.Get(fall_back1_field::kRangeFlag) != 0, error);
                break;
            }
            case ESellCondition::ExtendedFallBack: {
                using namespace ext_fall_back_field;
                // The continue goes on with the next entry, not the next step, so an order may mix
                // entries with and without a second segment.
                if (secondSegments && e.Get(kSecondSegment) == 0)
                    continue;
                start(type(kExtendedFallBack, kExtendedFallBackMarket),
                      secondSegments ? e.SecondPolicyId() : e.PolicyId());
                // Kind 1 makes the time range a condition, kind 2 sends it as a plain client
                // block, and any other kind writes no range at all.
                const WORD kind = e.Get(secondSegments ? kSecondTimeKind : ext_fall_back_field::kTimeKind);
                const STavroOptTimeRange window{static_cast<BYTE>(kind == 1 ? 1 : 0),
                                                e.Get(secondSegments ? kSecondBegin : ext_fall_back_field::kTimeBegin),
                                                e.Get(secondSegments ? kSecondEnd : ext_fall_back_field::kTimeEnd)};
                ok = WriteFallBackHead(*policy, c, e, error) &&
                     (kind == 1 ? Fill_STavroOpt_TimeRange(&policy->cursor, window, error, option_role::kCondition)
                      : kind == 2
                          ? Fill_STavroOpt_ClientUse_TimeRange(&policy->cursor, window, error, option_role::kPlain)
                          : true) &&
                     WriteExitBoundAndMethod(*policy, c, e, e.Get(kRangeFlag) != 0, error);
                break;
            }
            case ESellCondition::Overtime: {
                const auto line = PriceLineAbove(c.cost, e.Get(overtime_field::kRise));
                const auto periods = static_cast<WORD>(e.Get(overtime_field::kHoldPeriods));
                DWORD endDate = 0;
                DWORD endTime = 0;
                // Worked out before the policy is started, because the due mark goes into the head
                // as the policy is created. A failure here leaves the switch with ok false and no
                // unfinished policy.
                ok = line && HoldingPeriodEnd(buyDays, item.Get(kBuyTimeHhmmss), c.period, periods, endDate, endTime);
                if (!ok)
                    break;
                const SOvertimeWindow window =
                    GetOvertimeWindow(item.Get(kTradeDate), item.Get(kTimeBegin), item.Get(kTimeEnd), endDate, endTime);
                // A policy that is not due is still built and sent with its mark set. When the
                // holding period ends after the trade date, its time range is 0 to 0.
                start(type(kOvertime, kOvertimeMarket), e.PolicyId(), window.notDue ? 1 : 0);
                ok = Fill_STavroOpt_PriceCompare(&policy->cursor, {1, 2, *line, 1}, error, option_role::kCondition) &&
                     Fill_STavroOpt_TimeRange(&policy->cursor, {0, window.begin, window.end}, error,
                                              option_role::kCondition) &&
                     WriteRange(*policy, c, e.Get(overtime_field::kRangeFlag) != 0, error) &&
                     policy->Append(takeProfitSet) &&
                     Fill_STavroOpt_ClientUse_HoldDays(&policy->cursor, {periods}, error, option_role::kPlain);
                break;
            }
            }
        }
        // One failed entry gives up the whole order: out is still empty, as records are copied
        // only after all steps have succeeded.
        if (!ok) {
            policies.erase(policies.begin() + static_cast<std::ptrdiff_t>(before), policies.end());
            error = step.failure;
            return 0;
        }
    }
    // No enabled condition is not an error here, so no text is set.
    if (policies.empty())
        return 0;

    // The blocks for the order as a whole are put on the last policy. It is the one with free room
    // behind it, and each block is thus sent once, whatever number of conditions there is.
    SSellPolicy& last = policies.back();
    if (!Fill_STavroOpt_ClientUse_SellGroup_BuyTime(&last.cursor, {item.Get(kBuyTime), item.Get(kBuyTimeHhmmss)}, error,
                                                    option_role::kPlain)) {
        error = "构造卖出条件单买入时间错误";
        return 0;
    }
    // The protection settings go along only for Shanghai and only with the first segments: four of
    // the stop loss and four of the take profit, each type pair before its rate pair.
    if (!secondSegments && market == GetSHMarketText()) {
        using namespace stop_loss_method_field;
        namespace tp = take_profit_method_field;
        const STavroOptPriceProtect protect{item.Get(kProtectType),     item.Get(kRepostProtectType),
                                            item.Get(kProtectRate),     item.Get(kRepostProtectRate),
                                            item.Get(tp::kProtectType), item.Get(tp::kRepostProtectType),
                                            item.Get(tp::kProtectRate), item.Get(tp::kRepostProtectRate)};
        if (!Fill_STavroOpt_ClientUse_SellGroup_PriceProtect(&last.cursor, protect, error, option_role::kPlain)) {
            error = "构造卖出条件单保护限价错误";
            return 0;
        }
    }

    out.reserve(policies.size());
    std::size_t total = 0;
    for (const SSellPolicy& built : policies) {
        // The copy takes the record out of the thread's buffers and is given its block count,
        // which is known only now that the last policy has its extra blocks.
        std::vector<BYTE> record = CopyTavroPolicyRecord(built.Written(), built.cursor.BlockCount());
        if (record.empty()) {
            // Drops the records already copied, so that a caller gets either the full set or none.
            out.clear();
            error = "构造卖出条件单错误";
            return 0;
        }
        total += record.size();
        out.push_back(std::move(record));
    }
    return total;
}
