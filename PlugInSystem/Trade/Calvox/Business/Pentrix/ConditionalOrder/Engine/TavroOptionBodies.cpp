/*
 * Converts option bodies between their structs and the packed bytes of an option. Each Layout
 * specialization ties struct members to byte offsets, and the same tuple drives both EncodeMembers
 * and DecodeMembers, so a corrected offset takes effect in both directions. Two bodies need more
 * than their tuple: the placement body has bytes whose meaning depends on btBSType, and the Huiluo
 * body carries a fixed marker. The public templates add those steps after the common members and
 * are instantiated at the end for every body that has a Layout.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"

#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <tuple>
#include <type_traits>

using namespace option_type;

namespace {

// One member of a body at its offset.
template <class Body, class T> struct Member {
    // A pointer to member lets one generic loop read or assign the struct field, while the offset
    // beside it belongs to the packed bytes and is independent of how the compiler lays out the
    // struct.
    T Body::*member;
    std::size_t offset;
    [[nodiscard]] constexpr RecordField<T> Field() const { return {offset}; }
    [[nodiscard]] constexpr std::size_t End() const { return offset + sizeof(T); }
};

// Deduces both the body and the member's type from the pointer, so the field width in the bytes
// always follows the struct's declared type. Changing a member's type in the struct therefore
// changes the encoded format too.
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
    // Both option types share this body, but the length is looked up for one of them only; the
    // build stops if the table ever gives them different lengths.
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
    // As with the time range, one struct serves two option types, so their table lengths have to
    // agree.
    static_assert(length == GetOptionBodyLength(kNewestDecreaseFromHigh));
    // Offsets are not always consecutive: the last member starts at 12, not straight after the
    // mark at 9. Keep such gaps when editing, as closing one would shift the member for the reader
    // at the other end.
    static constexpr auto members = std::tuple{At(&B::fRate, 0),           At(&B::btTavroHoldType, 4),
                                               At(&B::btCompareType, 5),   At(&B::bAsPriceBaseline, 6),
                                               At(&B::bNewestIsLine, 7),   At(&B::btNewestIsLineType, 8),
                                               At(&B::btSellUpperMark, 9), At(&B::fNewestDiffRate, 12)};
};

template <> struct Layout<STavroOptHuiluo> {
    using B = STavroOptHuiluo;
    static constexpr std::size_t length = GetOptionBodyLength(kHuiluo);
    // Byte 8 is missing here on purpose of the format: no struct member holds it, and
    // EncodeOptionBody writes it as kHuiluoMarker.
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
    // The eight-byte price addition starts at 2 and ends at 10, which is exactly where the fields
    // that depend on btBSType begin.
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
    // Fields are packed without alignment: the baseline flag sits at 16 and the price line follows
    // at 17. That is why members are copied one at a time instead of copying the struct whole.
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
    // This length, like the next three, is looked up under a kClientUse option type.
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
    // Two halves with the same spacing: stop-loss at 0, 1, 2 and 6, take-profit ten bytes further
    // on at 10, 11, 12 and 16.
    static constexpr auto members =
        std::tuple{At(&B::stopLossType, 0),       At(&B::stopLossRepostType, 1),   At(&B::stopLossRate, 2),
                   At(&B::stopLossRepostRate, 6), At(&B::takeProfitType, 10),      At(&B::takeProfitRepostType, 11),
                   At(&B::takeProfitRate, 12),    At(&B::takeProfitRepostRate, 16)};
};

// Every member must lie inside the body.
template <class Body> constexpr bool MembersFit()
{
    // Compares each member's end with the table's length: a four-byte member at offset 12 ends at
    // 16, so the length must be at least 16. Overlapping members are not detected, so offsets
    // still need checking by hand.
    return std::apply([](const auto&... m) { return ((m.End() <= Layout<Body>::length) && ...); },
                      Layout<Body>::members);
}

template <class Body> void EncodeMembers(const Body& body, std::span<BYTE> out)
{
    // Checked at compile time for each encoded body. DecodeMembers has no such check of its own
    // and relies on every decoded body also being instantiated for encoding.
    static_assert(MembersFit<Body>());
    // The fold writes the members in tuple order. Bytes that no member covers are not addressed
    // here, so their content is up to the caller's buffer and the extra steps in EncodeOptionBody.
    std::apply([&](const auto&... m) { (SetField(out, m.Field(), body.*(m.member)), ...); }, Layout<Body>::members);
}

template <class Body> void DecodeMembers(std::span<const BYTE> in, Body& body)
{
    // Mirror of the encoding fold: each field is read at its offset and assigned through the
    // member pointer. The caller has checked the input length by then.
    std::apply([&](const auto&... m) { ((body.*(m.member) = GetField(in, m.Field())), ...); }, Layout<Body>::members);
}

// The placement-type members of 1070.
constexpr BYTE kLimitOrder = 10;
constexpr BYTE kFiveLevelToLimit = 40;
constexpr BYTE kLimitDownOrder = 50;
constexpr BYTE kLatestPriceDiffType = 10;  // the only kind of protection difference written
// The three placement types reuse the bytes from 10 on, so the same byte is a flag for one and a
// protection type for another; only btBSType tells which applies. These fields are outside the
// Layout tuple, so MembersFit does not cover them: the two rates at 14 end at 18, which the length
// of 1070 has to allow for.
constexpr RecordField<BYTE> kLowestWhenLower{10};
constexpr RecordField<BYTE> kPriceProtectType{10};
constexpr RecordField<BYTE> kProtectDiffType{13};
constexpr RecordField<float> kProtectDiffRate{14};
constexpr RecordField<BYTE> kLowestNewestIsLine{10};
constexpr RecordField<BYTE> kLowestNewestIsLineType{11};
constexpr RecordField<float> kLowestNewestDiffRate{14};

constexpr RecordField<BYTE> kHuiluoMarker{8};

void EncodePlacement(const STavroOptBSFlagPrice& body, std::span<BYTE> out)
{
    // Only the fields of the chosen type are written. A type not listed has just the common
    // members, and its bytes from 10 on are left as they were.
    switch (body.btBSType) {
    case kLimitOrder: SetField(out, kLowestWhenLower, body.bLowestWhenLower); break;
    case kFiveLevelToLimit:
        SetField(out, kPriceProtectType, body.btPriceProtectType);
        // The kind of difference is a constant, not a struct member, so it is written beside every
        // rate and never taken from the body.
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

void DecodePlacement(std::span<const BYTE> in, STavroOptBSFlagPrice& body)
{
    // Depends on DecodeMembers having filled btBSType already; run earlier, it would choose by the
    // default value. Members that belong to the other types keep the defaults set by
    // DecodeOptionBody.
    switch (body.btBSType) {
    case kLimitOrder: body.bLowestWhenLower = GetField(in, kLowestWhenLower); break;
    case kFiveLevelToLimit:
        body.btPriceProtectType = GetField(in, kPriceProtectType);
        // The difference kind at byte 13 is not read back, since the struct has nowhere to keep
        // it; encoding again writes the constant.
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

}  // namespace

template <class Body> void EncodeOptionBody(const Body& body, std::span<BYTE> out)
{
    // The common members go first; the steps below write other bytes, so they do not overwrite
    // them.
    EncodeMembers(body, out);
    // The marker is 1 whatever the body holds, and decoding ignores it.
    if constexpr (std::is_same_v<Body, STavroOptHuiluo>)
        SetField(out, kHuiluoMarker, BYTE{1});
    if constexpr (std::is_same_v<Body, STavroOptBSFlagPrice>)
        EncodePlacement(body, out);
}

template <class Body> bool DecodeOptionBody(std::span<const BYTE> in, Body& body)
{
    // A short input is refused before the body is touched, so the caller's values survive a false
    // return. Longer input is accepted and the bytes past the length are ignored.
    if (in.size() < Layout<Body>::length)
        return false;
    // Clears values left from an earlier use, which matters most for placement bodies, where a
    // decode fills only the members of one type.
    body = Body{};
    DecodeMembers(in, body);
    if constexpr (std::is_same_v<Body, STavroOptBSFlagPrice>)
        DecodePlacement(in, body);
    return true;
}

// The template definitions are visible only in this source file, so callers elsewhere link against
// these instantiations. A new body needs a Layout specialization, a line here and one in the
// decode list below.
template void EncodeOptionBody(const STavroOptLevelLowByMatchRate&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptTimeRange&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptZhangfu&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptNewestRate&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptHuiluo&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptPriceCompare&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptBSFlagPrice&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptNextOp2&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptBuyExit&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptDepend&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptInvalid&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptRiseJC&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptPriceRangeAccord&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptPriceRangeLimit&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptHoldDays&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptBuyTime&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptPosition&, std::span<BYTE>);
template void EncodeOptionBody(const STavroOptPriceProtect&, std::span<BYTE>);

// Same bodies as the encode list; keeping the two in step also keeps the compile-time member check
// in force for every decoded body.
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptLevelLowByMatchRate&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptTimeRange&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptZhangfu&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptNewestRate&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptHuiluo&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptPriceCompare&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptBSFlagPrice&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptNextOp2&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptBuyExit&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptDepend&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptInvalid&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptRiseJC&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptPriceRangeAccord&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptPriceRangeLimit&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptHoldDays&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptBuyTime&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptPosition&);
template bool DecodeOptionBody(std::span<const BYTE>, STavroOptPriceProtect&);
