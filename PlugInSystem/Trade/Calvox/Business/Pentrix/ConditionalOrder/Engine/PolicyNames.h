#pragma once

// The names the conditional-order lists and editors show for a group's period and a buy
// order's position.
#include "Platform/Win32Types.h"

#include <string_view>

// Only the low 16 bits count; the empty text for a value above 3 (also 4, which a group copied
// under "all periods" carries).
[[nodiscard]] std::string_view GetSignalPeriodName(DWORD period);

// 0 is an order stored before positions existed and is a first position, here as everywhere;
// "---" for any other unknown value.
[[nodiscard]] std::string_view GetBuyPositionTypeName(int positionType);
