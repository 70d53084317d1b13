#pragma once

// The bodies of the option blocks as plain values, with their codecs. Field names follow the
// server's option records; rates are fractions (0.05 is 5 %), prices x10000, times hhmmss.
// Every byte a body does not name travels as zero.
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

// 1010: fixed matching parameters every order carries.
struct STavroOptLevelLowByMatchRate {
    std::int32_t first = 0;
    WORD second = 0;
    float rate = 0;
    WORD fourth = 0;
    bool operator==(const STavroOptLevelLowByMatchRate&) const = default;
};

// 1020 and 50003.
struct STavroOptTimeRange {
    BYTE restricted = 0;
    DWORD timeBegin = 0;
    DWORD timeEnd = 0;
    bool operator==(const STavroOptTimeRange&) const = default;
};

// 1040.
struct STavroOptZhangfu {
    float fZhangfu = 0;
    BYTE btTavroHoldType = 0;
    BYTE btCompareType = 0;  // 1 lower, 2 upper bound of the rise range, 4 exit bound
    bool operator==(const STavroOptZhangfu&) const = default;
};

// 1042 and 1043.
struct STavroOptNewestRate {
    float fRate = 0;
    BYTE btTavroHoldType = 0;
    BYTE btCompareType = 0;
    BYTE bAsPriceBaseline = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    BYTE btSellUpperMark = 0;  // 1 on the sell side's upper-bound blocks
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptNewestRate&) const = default;
};

// 1050; its byte 8 is always written as 1.
struct STavroOptHuiluo {
    BYTE bAsPriceBaseline = 0;
    float fFudu = 0;
    BYTE btTavroHoldType = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptHuiluo&) const = default;
};

// 1060.
struct STavroOptPriceCompare {
    BYTE bAsPriceBaseline = 0;
    BYTE btPriceCompareType = 0;  // 1 at or above, 2 at or below, 3 the line alone, 4 draw-down
    std::int64_t n64PriceLine = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptPriceCompare&) const = default;
};

// 1070. Which of the last fields travel depends on the placement type; the others are written
// as zero and read back as zero.
struct STavroOptBSFlagPrice {
    BYTE bIsNextOp = 0;  // 1 on the order re-posted after a cancel
    BYTE btBSType = 0;   // 10 limit, 20 counterparty best, 30 five-level IOC, 40 five-level to limit, 50 limit-down
    std::int64_t n64PriceAdd = 0;
    BYTE bLowestWhenLower = 0;    // type 10
    BYTE btPriceProtectType = 0;  // type 40: 30 the latest price, else the limit-down price
    float fProtectDiffRate = 0;   // type 40
    BYTE bNewestIsLine = 0;       // type 50
    BYTE btNewestIsLineType = 0;  // type 50
    float fNewestDiffRate = 0;    // type 50
    bool operator==(const STavroOptBSFlagPrice&) const = default;
};

// 1090.
struct STavroOptNextOp2 {
    float fillRatio = 0;
    DWORD seconds = 0;
    bool operator==(const STavroOptNextOp2&) const = default;
};

// 1100.
struct STavroOptBuyExit {
    float exitPercent = 0;  // in percent, not a fraction
    bool operator==(const STavroOptBuyExit&) const = default;
};

// 1110.
struct STavroOptDepend {
    WORD dependPolicyId = 0;
    BYTE dependType = 0;
    bool operator==(const STavroOptDepend&) const = default;
};

// 1120.
struct STavroOptInvalid {
    double otherPolicyMinMatchRate = 0;
    bool operator==(const STavroOptInvalid&) const = default;
};

// 1130.
struct STavroOptRiseJC {
    std::int64_t n64PriceLineLow = 0;
    std::int64_t n64PriceLineHigh = 0;
    BYTE bAsPriceBaseline = 0;
    std::int64_t n64PriceLine = 0;
    BYTE bNewestIsLine = 0;
    BYTE btNewestIsLineType = 0;
    float fNewestDiffRate = 0;
    bool operator==(const STavroOptRiseJC&) const = default;
};

// 1140.
struct STavroOptPriceRangeAccord {
    std::int64_t lowPrice = 0;
    std::int64_t highPrice = 0;
    BYTE flag = 0;
    bool operator==(const STavroOptPriceRangeAccord&) const = default;
};

// 1150.
struct STavroOptPriceRangeLimit {
    std::int64_t n64PriceLineLow = 0;
    std::int64_t n64PriceLineHigh = 0;
    DWORD dwBeforeThisTime = 0;
    bool operator==(const STavroOptPriceRangeLimit&) const = default;
};

// 50001.
struct STavroOptHoldDays {
    WORD periods = 0;  // K-line periods
    bool operator==(const STavroOptHoldDays&) const = default;
};

// 50004.
struct STavroOptBuyTime {
    DWORD buyTime = 0;
    DWORD buyTimeHhmmss = 0;
    bool operator==(const STavroOptBuyTime&) const = default;
};

// 50005.
struct STavroOptPosition {
    BYTE positionType = 0;
    bool operator==(const STavroOptPosition&) const = default;
};

// 50006: the stop-loss and take-profit protection of a sell order, first order and re-post.
struct STavroOptPriceProtect {
    BYTE stopLossType = 0;
    BYTE stopLossRepostType = 0;
    float stopLossRate = 0;
    float stopLossRepostRate = 0;
    BYTE takeProfitType = 0;
    BYTE takeProfitRepostType = 0;
    float takeProfitRate = 0;
    float takeProfitRepostRate = 0;
    bool operator==(const STavroOptPriceProtect&) const = default;
};

// The codecs are defined here, inline: a block's writer or reader runs its body's codec in place
// instead of calling out for every block.
namespace option_body_detail {

using namespace option_type;

// One member of a body at its offset.
template <class Body, class T> struct Member {
    T Body::*member;
    std::size_t offset;
    [[nodiscard]] constexpr RecordField<T> Field() const { return {offset}; }
    [[nodiscard]] constexpr std::size_t End() const { return offset + sizeof(T); }
};

template <class Body, class T> constexpr Member<Body, T> At(T Body::*member, std::size_t offset)
{
    return {member, offset};
}

// A body's bytes: its length and its members. The length is the table's for the type, so the
// two cannot drift apart.
template <class Body> struct Layout;

template <> struct Layout<STavroOptLevelLowByMatchRate> {
    using B = STavroOptLevelLowByMatchRate;
    static constexpr std::size_t length = GetOptionBodyLength(kLevelLowByMatchRate);
    static constexpr auto members =
        std::tuple{At(&B::first, 0), At(&B::second, 4), At(&B::rate, 6), At(&B::fourth, 10)};
};

template <> struct Layout<STavroOptTimeRange> {
    using B = STavroOptTimeRange;
    static constexpr std::size_t length = GetOptionBodyLength(kTimeRange);
    static_assert(length == GetOptionBodyLength(kClientUseTimeRange));
    static constexpr auto members = std::tuple{At(&B::restricted, 0), At(&B::timeBegin, 1), At(&B::timeEnd, 5)};
};

template <> struct Layout<STavroOptZhangfu> {
    using B = STavroOptZhangfu;
    static constexpr std::size_t length = GetOptionBodyLength(kZhangfu);
    static constexpr auto members =
        std::tuple{At(&B::fZhangfu, 0), At(&B::btTavroHoldType, 4), At(&B::btCompareType, 5)};
};

template <> struct Layout<STavroOptNewestRate> {
    using B = STavroOptNewestRate;
    static constexpr std::size_t length = GetOptionBodyLength(kNewestIncreaseFromCost);
    static_assert(length == GetOptionBodyLength(kNewestDecreaseFromHigh));
    static constexpr auto members = std::tuple{At(&B::fRate, 0),           At(&B::btTavroHoldType, 4),
                                               At(&B::btCompareType, 5),   At(&B::bAsPriceBaseline, 6),
                                               At(&B::bNewestIsLine, 7),   At(&B::btNewestIsLineType, 8),
                                               At(&B::btSellUpperMark, 9), At(&B::fNewestDiffRate, 12)};
};

template <> struct Layout<STavroOptHuiluo> {
    using B = STavroOptHuiluo;
    static constexpr std::size_t length = GetOptionBodyLength(kHuiluo);
    static constexpr auto members = std::tuple{At(&B::bAsPriceBaseline, 0),   At(&B::fFudu, 1),
                                               At(&B::btTavroHoldType, 5),    At(&B::bNewestIsLine, 6),
                                               At(&B::btNewestIsLineType, 7), At(&B::fNewestDiffRate, 11)};
};

template <> struct Layout<STavroOptPriceCompare> {
    using B = STavroOptPriceCompare;
    static constexpr std::size_t length = GetOptionBodyLength(kPriceCompare);
    static constexpr auto members =
        std::tuple{At(&B::bAsPriceBaseline, 0), At(&B::btPriceCompareType, 1),  At(&B::n64PriceLine, 2),
                   At(&B::bNewestIsLine, 10),   At(&B::btNewestIsLineType, 11), At(&B::fNewestDiffRate, 15)};
};

// The members every placement type carries; the rest is by type (below).
template <> struct Layout<STavroOptBSFlagPrice> {
    using B = STavroOptBSFlagPrice;
    static constexpr std::size_t length = GetOptionBodyLength(kBSFlagPrice);
    static constexpr auto members = std::tuple{At(&B::bIsNextOp, 0), At(&B::btBSType, 1), At(&B::n64PriceAdd, 2)};
};

template <> struct Layout<STavroOptNextOp2> {
    using B = STavroOptNextOp2;
    static constexpr std::size_t length = GetOptionBodyLength(kNextOp2);
    static constexpr auto members = std::tuple{At(&B::fillRatio, 0), At(&B::seconds, 4)};
};

template <> struct Layout<STavroOptBuyExit> {
    using B = STavroOptBuyExit;
    static constexpr std::size_t length = GetOptionBodyLength(kBuyExit);
    static constexpr auto members = std::tuple{At(&B::exitPercent, 0)};
};

template <> struct Layout<STavroOptDepend> {
    using B = STavroOptDepend;
    static constexpr std::size_t length = GetOptionBodyLength(kDepend);
    static constexpr auto members = std::tuple{At(&B::dependPolicyId, 0), At(&B::dependType, 2)};
};

template <> struct Layout<STavroOptInvalid> {
    using B = STavroOptInvalid;
    static constexpr std::size_t length = GetOptionBodyLength(kInvalid);
    static constexpr auto members = std::tuple{At(&B::otherPolicyMinMatchRate, 0)};
};

template <> struct Layout<STavroOptRiseJC> {
    using B = STavroOptRiseJC;
    static constexpr std::size_t length = GetOptionBodyLength(kRiseJC);
    static constexpr auto members =
        std::tuple{At(&B::n64PriceLineLow, 0), At(&B::n64PriceLineHigh, 8), At(&B::bAsPriceBaseline, 16),
                   At(&B::n64PriceLine, 17),   At(&B::bNewestIsLine, 25),   At(&B::btNewestIsLineType, 26),
                   At(&B::fNewestDiffRate, 30)};
};

template <> struct Layout<STavroOptPriceRangeAccord> {
    using B = STavroOptPriceRangeAccord;
    static constexpr std::size_t length = GetOptionBodyLength(kPriceRangeAccord);
    static constexpr auto members = std::tuple{At(&B::lowPrice, 0), At(&B::highPrice, 8), At(&B::flag, 16)};
};

template <> struct Layout<STavroOptPriceRangeLimit> {
    using B = STavroOptPriceRangeLimit;
    static constexpr std::size_t length = GetOptionBodyLength(kPriceRangeLimit);
    static constexpr auto members =
        std::tuple{At(&B::n64PriceLineLow, 0), At(&B::n64PriceLineHigh, 8), At(&B::dwBeforeThisTime, 16)};
};

template <> struct Layout<STavroOptHoldDays> {
    using B = STavroOptHoldDays;
    static constexpr std::size_t length = GetOptionBodyLength(kClientUseHoldDays);
    static constexpr auto members = std::tuple{At(&B::periods, 0)};
};

template <> struct Layout<STavroOptBuyTime> {
    using B = STavroOptBuyTime;
    static constexpr std::size_t length = GetOptionBodyLength(kClientUseSellGroupBuyTime);
    static constexpr auto members = std::tuple{At(&B::buyTime, 0), At(&B::buyTimeHhmmss, 4)};
};

template <> struct Layout<STavroOptPosition> {
    using B = STavroOptPosition;
    static constexpr std::size_t length = GetOptionBodyLength(kClientUsePosition);
    static constexpr auto members = std::tuple{At(&B::positionType, 0)};
};

template <> struct Layout<STavroOptPriceProtect> {
    using B = STavroOptPriceProtect;
    static constexpr std::size_t length = GetOptionBodyLength(kClientUseSellGroupPriceProtect);
    static constexpr auto members =
        std::tuple{At(&B::stopLossType, 0),       At(&B::stopLossRepostType, 1),   At(&B::stopLossRate, 2),
                   At(&B::stopLossRepostRate, 6), At(&B::takeProfitType, 10),      At(&B::takeProfitRepostType, 11),
                   At(&B::takeProfitRate, 12),    At(&B::takeProfitRepostRate, 16)};
};

// Every member must lie inside the body.
template <class Body> constexpr bool MembersFit()
{
    return std::apply([](const auto&... m) { return ((m.End() <= Layout<Body>::length) && ...); },
                      Layout<Body>::members);
}

template <class Body> void EncodeMembers(const Body& body, std::span<BYTE> out)
{
    static_assert(MembersFit<Body>());
    std::apply([&](const auto&... m) { (SetField(out, m.Field(), body.*(m.member)), ...); }, Layout<Body>::members);
}

// Each member is read with its place as a constant (taken from the layout at compile time, not
// from the table at run time), so a reader's decode comes down to a few loads it keeps in registers.
template <class Body, std::size_t... I>
void DecodeMembersAt(std::span<const BYTE, Layout<Body>::length> in, Body& body, std::index_sequence<I...>)
{
    (
        [&] {
            constexpr auto m = std::get<I>(Layout<Body>::members);
            body.*(m.member) = GetField(in, m.Field());
        }(),
        ...);
}

template <class Body> void DecodeMembers(std::span<const BYTE, Layout<Body>::length> in, Body& body)
{
    static_assert(MembersFit<Body>());
    DecodeMembersAt(in, body, std::make_index_sequence<std::tuple_size_v<decltype(Layout<Body>::members)>>{});
}

// The placement-type members of 1070.
inline constexpr BYTE kLimitOrder = 10;
inline constexpr BYTE kFiveLevelToLimit = 40;
inline constexpr BYTE kLimitDownOrder = 50;
inline constexpr BYTE kLatestPriceDiffType = 10;  // the only kind of protection difference written
inline constexpr RecordField<BYTE> kLowestWhenLower{10};
inline constexpr RecordField<BYTE> kPriceProtectType{10};
inline constexpr RecordField<BYTE> kProtectDiffType{13};
inline constexpr RecordField<float> kProtectDiffRate{14};
inline constexpr RecordField<BYTE> kLowestNewestIsLine{10};
inline constexpr RecordField<BYTE> kLowestNewestIsLineType{11};
inline constexpr RecordField<float> kLowestNewestDiffRate{14};

inline constexpr RecordField<BYTE> kHuiluoMarker{8};

inline void EncodePlacement(const STavroOptBSFlagPrice& body, std::span<BYTE> out)
{
    switch (body.btBSType) {
    case kLimitOrder: SetField(out, kLowestWhenLower, body.bLowestWhenLower); break;
    case kFiveLevelToLimit:
        SetField(out, kPriceProtectType, body.btPriceProtectType);
        SetField(out, kProtectDiffType, kLatestPriceDiffType);
        SetField(out, kProtectDiffRate, body.fProtectDiffRate);
        break;
    case kLimitDownOrder:
        SetField(out, kLowestNewestIsLine, body.bNewestIsLine);
        SetField(out, kLowestNewestIsLineType, body.btNewestIsLineType);
        SetField(out, kLowestNewestDiffRate, body.fNewestDiffRate);
        break;
    default: break;
    }
}

inline void DecodePlacement(std::span<const BYTE> in, STavroOptBSFlagPrice& body)
{
    switch (body.btBSType) {
    case kLimitOrder: body.bLowestWhenLower = GetField(in, kLowestWhenLower); break;
    case kFiveLevelToLimit:
        body.btPriceProtectType = GetField(in, kPriceProtectType);
        body.fProtectDiffRate = GetField(in, kProtectDiffRate);
        break;
    case kLimitDownOrder:
        body.bNewestIsLine = GetField(in, kLowestNewestIsLine);
        body.btNewestIsLineType = GetField(in, kLowestNewestIsLineType);
        body.fNewestDiffRate = GetField(in, kLowestNewestDiffRate);
        break;
    default: break;
    }
}

}  // namespace option_body_detail

// Writes the named fields into a zeroed body of the type's length (a shorter span takes only
// the fields that fit).
template <class Body> void EncodeOptionBody(const Body& body, std::span<BYTE> out)
{
    using namespace option_body_detail;
    EncodeMembers(body, out);
    if constexpr (std::is_same_v<Body, STavroOptHuiluo>)
        SetField(out, kHuiluoMarker, BYTE{1});
    if constexpr (std::is_same_v<Body, STavroOptBSFlagPrice>)
        EncodePlacement(body, out);
}

// False when in is shorter than the body's layout; the body is then left alone.
template <class Body> [[nodiscard]] bool DecodeOptionBody(std::span<const BYTE> in, Body& body)
{
    using namespace option_body_detail;
    if (in.size() < Layout<Body>::length)
        return false;
    body = Body{};
    DecodeMembers(in.first<Layout<Body>::length>(), body);
    if constexpr (std::is_same_v<Body, STavroOptBSFlagPrice>)
        DecodePlacement(in, body);
    return true;
}
