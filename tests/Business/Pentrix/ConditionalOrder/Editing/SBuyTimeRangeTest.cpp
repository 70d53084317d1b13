/*
 * Checks the table that ties each buy-bar combo position to a time window, in both directions.
 * BuyBarTimes turns a bar kind and position into begin and end times, and BuyBarIndex turns a
 * stored pair back into a position. The first test walks the whole table as a round trip, so a
 * changed row must agree with its text and both lookups. The others pin down stored windows that
 * match no row exactly and positions outside the table.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SBuyTimeRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The combo texts of a kind, as the editor lists them.
std::vector<std::string> TextsOf(int kind)
{
    std::vector<std::string> texts;
    for (const SBuyTimeRange& range : BuyTimeRanges())
        if (range.barKind == kind)
            texts.emplace_back(range.text);
    return texts;
}

std::string Window(int type, int index)
{
    // Both start at 1, so a lookup that writes nothing reads "1-1", which no real window can
    // produce.
    DWORD begin = 1, end = 1;
    BuyBarTimes(type, index, begin, end);
    return std::to_string(begin) + "-" + std::to_string(end);
}

TEST(BuyTimeRange, EveryComboPositionMatchesItsTextBothWays)
{
    // Forward and reverse agree with the table's text for every row of every kind.
    for (int kind = 1; kind <= 3; ++kind) {
        const std::vector<std::string> texts = TextsOf(kind);
        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
            DWORD begin = 0, end = 0;
            BuyBarTimes(kind, i, begin, end);
            char text[20];
            // Times are packed as HHMMSS: 103000 / 10000 gives 10 and 103000 / 100 % 100 gives 30,
            // printed as "10:30".
            std::snprintf(text, sizeof text, "%02u:%02u-%02u:%02u", begin / 10000, begin / 100 % 100, end / 10000,
                          end / 100 % 100);
            EXPECT_EQ(texts[static_cast<std::size_t>(i)], text) << kind << "/" << i;
            EXPECT_EQ(BuyBarIndex(kind, begin, end), i) << kind << "/" << i;
        }
    }
    // Keeps the loops from passing on an empty table. Every bar but the last has a second "to the
    // close" row, so the kinds hold 3, 7 and 15 rows.
    EXPECT_EQ(TextsOf(1).size() + TextsOf(2).size() + TextsOf(3).size(), 25u);
}

TEST(BuyTimeRange, StoredWindowsFindTheirEntry)
{
    struct Case {
        const char* name;
        int type;
        DWORD begin, end;
        int index;
    };
    // Position 0 is also the fallback, so a window that fits no row comes back as the first entry.
    const Case cases[] = {
        {"sixtyBarAlone", 2, 103000, 113000, 2},    // "10:30-11:30"
        {"sixtyBarToClose", 2, 103000, 150000, 3},  // "10:30-15:00"
        {"endZeroIsTheBarAlone", 2, 103000, 0, 2},       {"endPastTheCloseFallsBack", 2, 103000, 160000, 0},
        {"lastBarWhateverTheEnd", 2, 140000, 999999, 6}, {"beginInsideABar", 3, 101500, 103000, 2},
        {"twoHourOwnsItsEnd", 1, 113000, 113000, 0},     {"sixtyDoesNotOwnItsEnd", 2, 113000, 113000, 0},
        {"lunchBreakIsNoBar", 3, 120000, 150000, 0},     {"dailyIsAlwaysFirst", 0, 103000, 113000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuyBarIndex(c.type, c.begin, c.end), c.index) << c.name;
}

TEST(BuyTimeRange, ForwardLookupOfTheDailyTypeAndOutOfRangePositions)
{
    EXPECT_EQ(Window(0, 5), "93000-150000");
    EXPECT_EQ(Window(1, 3), "1-1");  // two-hour bars have positions 0..2
    EXPECT_EQ(Window(2, -1), "1-1");
    EXPECT_EQ(Window(3, 15), "1-1");  // the last thirty-minute bar has no "to the close"
    EXPECT_EQ(Window(3, 14), "143000-150000");
}

}  // namespace
