/*
 * Maps stored codes to fixed display texts, with a fallback for unknown codes.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"

#include <array>

std::string_view GetSignalPeriodName(DWORD period)
{
    static constexpr std::array<std::string_view, 4> kNames{"日线", "两小时", "小时线", "30分钟线"};
    // The cut to 16 bits precedes the bound check, so 0x00010002 still gives entry 2.
    const WORD low = static_cast<WORD>(period);
    return low < kNames.size() ? kNames[low] : std::string_view{};
}

std::string_view GetBuyPositionTypeName(int positionType)
{
    switch (positionType) {
    case 0:
    case 1: return "首仓";
    case 2: return "2仓";
    case 3: return "3仓";
    case 200: return "上涨加仓";
    default: return "---";
    }
}
