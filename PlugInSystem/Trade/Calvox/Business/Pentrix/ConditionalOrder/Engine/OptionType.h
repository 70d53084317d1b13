#pragma once

// The option blocks a policy record carries after its head: each is a 6-byte head (type, body
// length, a zero byte, the role) and a body whose length the type alone decides.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <array>
#include <cstddef>

namespace option_type {
inline constexpr WORD kLevelLowByMatchRate = 1010;
inline constexpr WORD kTimeRange = 1020;
inline constexpr WORD kZhangfu = 1040;  // rise
inline constexpr WORD kNewestIncreaseFromCost = 1042;
inline constexpr WORD kNewestDecreaseFromHigh = 1043;
inline constexpr WORD kHuiluo = 1050;  // fall-back from the high
inline constexpr WORD kPriceCompare = 1060;
inline constexpr WORD kBSFlagPrice = 1070;  // order placement
inline constexpr WORD kNextOp2 = 1090;      // re-post parameters
inline constexpr WORD kBuyExit = 1100;
inline constexpr WORD kDepend = 1110;
inline constexpr WORD kInvalid = 1120;
inline constexpr WORD kRiseJC = 1130;  // rise-add range
inline constexpr WORD kPriceRangeAccord = 1140;
inline constexpr WORD kPriceRangeLimit = 1150;
inline constexpr WORD kClientUseHoldDays = 50001;
inline constexpr WORD kClientUseTimeRange = 50003;
inline constexpr WORD kClientUseSellGroupBuyTime = 50004;
inline constexpr WORD kClientUsePosition = 50005;
inline constexpr WORD kClientUseSellGroupPriceProtect = 50006;
// Blocks only the client reads back; other readers step over the whole range.
inline constexpr WORD kFirstClientUse = 50000;
inline constexpr WORD kLastClientUse = 50499;
}  // namespace option_type

namespace option_role {
inline constexpr BYTE kPlain = 0;      // order placement, client and fixed-parameter blocks
inline constexpr BYTE kCondition = 1;  // trigger conditions
inline constexpr BYTE kExitBound = 2;  // the exit bound of a rise range: readers skip it
}  // namespace option_role

inline constexpr std::size_t kOptionHeadSize = 6;
namespace option_head_field {
inline constexpr RecordField<WORD> kType{0};
inline constexpr RecordField<WORD> kBodyLength{2};  // byte 4 stays zero
inline constexpr RecordField<BYTE> kRole{5};
}  // namespace option_head_field

namespace option_type_detail {
// The body length of each type the server knows (0 for any other).
constexpr std::size_t BodyLengthOf(WORD type)
{
    using namespace option_type;
    switch (type) {
    case kLevelLowByMatchRate: return 20;
    case kTimeRange: return 17;
    case kZhangfu: return 14;
    case kNewestIncreaseFromCost:
    case kNewestDecreaseFromHigh: return 16;
    case kHuiluo: return 15;
    case kPriceCompare: return 19;
    case kBSFlagPrice: return 18;
    case kNextOp2: return 16;
    case kBuyExit: return 12;
    case kDepend: return 19;
    case kInvalid: return 16;
    case kRiseJC: return 42;
    case kPriceRangeAccord: return 33;
    case kPriceRangeLimit: return 36;
    case kClientUseHoldDays: return 10;
    case kClientUseTimeRange: return 17;
    case kClientUseSellGroupBuyTime: return 16;
    case kClientUsePosition: return 9;
    case kClientUseSellGroupPriceProtect: return 28;
    default: return 0;
    }
}

// The known types lie in two short ranges: their lengths are looked up by the type's place in
// its range (readers ask for every block they check, so no chain of comparisons per block).
inline constexpr WORD kServerTypesFirst = 1000;
inline constexpr WORD kClientTypesFirst = option_type::kFirstClientUse;
template <WORD First, std::size_t Count> constexpr std::array<BYTE, Count> BodyLengths()
{
    std::array<BYTE, Count> lengths{};
    for (std::size_t i = 0; i < Count; ++i)
        lengths[i] = static_cast<BYTE>(BodyLengthOf(static_cast<WORD>(First + i)));
    return lengths;
}
inline constexpr auto kServerBodyLengths =
    BodyLengths<kServerTypesFirst, option_type::kPriceRangeLimit - kServerTypesFirst + 1>();
inline constexpr auto kClientBodyLengths =
    BodyLengths<kClientTypesFirst, option_type::kClientUseSellGroupPriceProtect - kClientTypesFirst + 1>();
}  // namespace option_type_detail

// Taken from the type alone, never from a caller's idea of it; 0 for a type the server does
// not know.
[[nodiscard]] constexpr std::size_t GetOptionBodyLength(WORD type)
{
    using namespace option_type_detail;
    if (const std::size_t i = static_cast<std::size_t>(type) - kServerTypesFirst; i < kServerBodyLengths.size())
        return kServerBodyLengths[i];
    if (const std::size_t i = static_cast<std::size_t>(type) - kClientTypesFirst; i < kClientBodyLengths.size())
        return kClientBodyLengths[i];
    return 0;
}

[[nodiscard]] constexpr std::size_t GetOptionBlockSize(WORD type)
{
    return GetOptionBodyLength(type) + kOptionHeadSize;
}

[[nodiscard]] constexpr bool IsClientUseOption(WORD type)
{
    return type >= option_type::kFirstClientUse && type <= option_type::kLastClientUse;
}
