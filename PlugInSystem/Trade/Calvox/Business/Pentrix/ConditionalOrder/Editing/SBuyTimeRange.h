#pragma once

// The buy bars a sell group can name: the bar in which the position was bought decides from
// when on the range high counts. Each bar period (two-hour, sixty-minute, thirty-minute) offers
// its bars alone and each bar up to the close; the daily period has one window, the whole day.
#include "Platform/Win32Types.h"

#include <span>

struct SBuyTimeRange {
    char text[20];  // "hh:mm-hh:mm"
    int barKind;    // 1 two-hour, 2 sixty-minute, 3 thirty-minute
    int index;      // 0..24, the row's place in the table
};

inline constexpr int kBuyTimeRangeCount = 25;
inline constexpr DWORD kMarketOpen = 93000;
inline constexpr DWORD kMarketClose = 150000;

// The 25 rows in their fixed order: each kind's rows stand together, in the order its combo
// lists them, so a combo position is the position among the rows of its kind.
[[nodiscard]] std::span<const SBuyTimeRange, kBuyTimeRangeCount> BuyTimeRanges();

// The window of a sell type's combo position: the daily type always gives the whole day; a
// position the type does not have leaves begin and end as they were.
void BuyBarTimes(int sellType, int comboIndex, DWORD& begin, DWORD& end);
// The combo position of a stored window; 0 for the daily type and a begin outside every bar.
[[nodiscard]] int BuyBarIndex(int sellType, DWORD begin, DWORD end);
