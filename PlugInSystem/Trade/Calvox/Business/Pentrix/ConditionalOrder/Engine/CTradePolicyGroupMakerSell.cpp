// The parts of a stock sell order's records: the two order methods and the overtime arithmetic.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include <algorithm>
#include <array>

namespace {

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

STavroOptNextOp2 Repost(std::int32_t fillRatio, std::int32_t seconds)
{
    return {static_cast<float>(fillRatio) / 10000.0f, static_cast<DWORD>(seconds)};
}

// Where a Shanghai market-order method keeps its settings in the order.
struct SShanghaiMethodFields {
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
        return Price(Placement(0, kBSFiveLevelIoc), error) &&
               (!repost || Price(Placement(1, kBSCounterpartyBest), error));
    }
    // Five-level orders turned into limit orders, each with its price protection.
    bool ShanghaiMarketOrder(const STradeSignalItem& item, const SShanghaiMethodFields& f, std::string& error)
    {
        return Price(FiveLevelToLimit(0, item.Get(f.protectType), item.Get(f.protectRate)), error) &&
               (item.Get(f.repost) == 0 ||
                (Price(FiveLevelToLimit(1, item.Get(f.repostProtectType), item.Get(f.repostProtectRate)), error) &&
                 NextOp(Repost(item.Get(f.fillRatio), item.Get(f.seconds)), error)));
    }
    bool Done(bool ok, CTradePolicyGroupMaker::SOptionRun& out) const
    {
        if (!ok)
            return false;
        out.bytes.assign(m_cursor.Written().begin(), m_cursor.Written().end());
        out.blockCount = m_cursor.BlockCount();
        return true;
    }

private:
    std::array<BYTE, 4 * 24> m_buffer{};
    COptionCursor m_cursor;
};

// Segments of one K-line period: start, whether the start itself belongs to it, end.
struct SSegment {
    DWORD start;
    bool startIncluded;
    DWORD end;
};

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
        if (aShare) {
            price.bNewestIsLine = 1;
            price.btNewestIsLineType = kLatestPriceLineType;
            price.fNewestDiffRate = kLimitDownProtectRate;
        }
        return writer.Done(writer.Price(price, error), out);
    }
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

DWORD CTradePolicyGroupMaker::GetSegmentStartTime(int period, int index)
{
    const std::span<const SSegment> segments = SegmentsOf(period);
    if (index < 0 || static_cast<std::size_t>(index) >= segments.size())
        return 0;
    return segments[static_cast<std::size_t>(index)].start;
}

bool CTradePolicyGroupMaker::GetHoldingPeriodEnd(DWORD buyDate, DWORD buyTime, int period, WORD count, DWORD& endDate,
                                                 DWORD& endTime) const
{
    const std::span<const SSegment> segments = SegmentsOf(period);
    if (segments.empty() || !IsTradingDay(buyDate))
        return false;
    const int perDay = static_cast<int>(segments.size());
    int days = count / perDay;
    int segment = GetPeriodSegment(period, buyTime) + count % perDay;
    days += segment / perDay;
    segment %= perDay;
    DWORD date = buyDate;
    for (int i = 0; i < days; ++i)
        date = GetNextTradingDay(date);
    endDate = date;
    endTime = GetSegmentStartTime(period, segment);
    return true;
}

CTradePolicyGroupMaker::SOvertimeWindow
CTradePolicyGroupMaker::GetOvertimeWindow(DWORD tradeDate, DWORD timeBegin, DWORD timeEnd, DWORD endDate, DWORD endTime)
{
    if (endDate > tradeDate)
        return {0, 0, true};
    if (endDate < tradeDate)
        return {timeBegin, timeEnd, false};
    const DWORD begin = std::max(endTime, timeBegin);
    return {begin, timeEnd, begin >= timeEnd};
}
