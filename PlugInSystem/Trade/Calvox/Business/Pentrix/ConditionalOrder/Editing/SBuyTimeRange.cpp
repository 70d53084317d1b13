/*
 * Converts between a position in the buy-time combo and a begin and end time, in both directions.
 * BarsOf picks the bars of a sell type, and BuyBarTimes and BuyBarIndex share one numbering: bar i
 * alone is position 2i, and bar i up to the close is 2i + 1. The text rows in kRanges follow the
 * same order, so the bars, the rows and both functions must change together.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SBuyTimeRange.h"

#include <array>

namespace {

struct SBar {
    DWORD begin;
    DWORD end;
};

// Times are hhmmss numbers. No bar covers the midday gap from 113000 to 130000.
constexpr SBar kTwoHour[] = {{93000, 113000}, {130000, 150000}};
constexpr SBar kSixty[] = {{93000, 103000}, {103000, 113000}, {130000, 140000}, {140000, 150000}};
constexpr SBar kThirty[] = {{93000, 100000},  {100000, 103000}, {103000, 110000}, {110000, 113000},
                            {130000, 133000}, {133000, 140000}, {140000, 143000}, {143000, 150000}};

std::span<const SBar> BarsOf(int sellType)
{
    switch (sellType) {
    case 1: return kTwoHour;
    case 2: return kSixty;
    case 3: return kThirty;
    default: return {};
    }
}

// n bars give 2n - 1 rows, as the last bar already ends at the close: 3 + 7 + 15 = 25.
constexpr std::array<SBuyTimeRange, kBuyTimeRangeCount> kRanges{{
    {"09:30-11:30", 1, 0},  {"09:30-15:00", 1, 1},  {"13:00-15:00", 1, 2},  {"09:30-10:30", 2, 3},
    {"09:30-15:00", 2, 4},  {"10:30-11:30", 2, 5},  {"10:30-15:00", 2, 6},  {"13:00-14:00", 2, 7},
    {"13:00-15:00", 2, 8},  {"14:00-15:00", 2, 9},  {"09:30-10:00", 3, 10}, {"09:30-15:00", 3, 11},
    {"10:00-10:30", 3, 12}, {"10:00-15:00", 3, 13}, {"10:30-11:00", 3, 14}, {"10:30-15:00", 3, 15},
    {"11:00-11:30", 3, 16}, {"11:00-15:00", 3, 17}, {"13:00-13:30", 3, 18}, {"13:00-15:00", 3, 19},
    {"13:30-14:00", 3, 20}, {"13:30-15:00", 3, 21}, {"14:00-14:30", 3, 22}, {"14:00-15:00", 3, 23},
    {"14:30-15:00", 3, 24},
}};

}  // namespace

std::span<const SBuyTimeRange, kBuyTimeRangeCount> BuyTimeRanges()
{
    return kRanges;
}

void BuyBarTimes(int sellType, int comboIndex, DWORD& begin, DWORD& end)
{
    if (sellType == 0) {
        begin = kMarketOpen;
        end = kMarketClose;
        return;
    }
    const std::span<const SBar> bars = BarsOf(sellType);
    // The last bar ends at the close, so it has no second window "to the close".
    const int positions = static_cast<int>(bars.size()) * 2 - 1;
    // Sixty-minute bars allow positions 0 to 6. An unknown sell type has no bars, which makes
    // positions -1 and rejects every index.
    if (comboIndex < 0 || comboIndex >= positions)
        return;
    // Sixty-minute position 3 is bar 3 / 2 = 1, and being odd it runs to the close: 103000 to
    // 150000.
    const SBar& bar = bars[static_cast<std::size_t>(comboIndex / 2)];
    begin = bar.begin;
    end = comboIndex % 2 == 0 ? bar.end : kMarketClose;
}

// Undoes BuyBarTimes: sixty-minute 103000 to 150000 finds bar 1 and returns 2 + 1 = 3. A result of
// 0 is ambiguous, meaning either the first bar alone or no match.
int BuyBarIndex(int sellType, DWORD begin, DWORD end)
{
    const std::span<const SBar> bars = BarsOf(sellType);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const SBar& bar = bars[i];
        // A two-hour bar also owns a begin stored at its end.
        const bool inside = begin >= bar.begin && (sellType == 1 ? begin <= bar.end : begin < bar.end);
        if (!inside)
            continue;
        const int alone = static_cast<int>(i) * 2;
        if (i + 1 == bars.size())
            return alone;
        // An end of 0 counts as not set and selects the bar alone.
        if (end == 0 || end <= bar.end)
            return alone;
        // Any end after the bar but not past the close counts as "to the close": 103000 to 140000
        // also gives 3, while an end of 160000 gives 0.
        return end <= kMarketClose ? alone + 1 : 0;
    }
    return 0;
}
