/*
 * Checks day arithmetic on dates held as decimal yyyymmdd numbers. A table drives DaysSince over
 * leap years, year ends and days or months out of range, and the other tests cover dates made from
 * parts, a negative month and today's date under a replaced clock.
 */
#include "Services/Utility/CYmdDate.h"

#include "Platform/Clock.h"
#include "Platform/FakeClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DaysCase {
    const char* name;
    int date;
    int other;
    int days;
};

class DaysSince : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysSince, FollowsTheTable)
{
    const DaysCase& c = GetParam();
    EXPECT_EQ(CYmdDate(c.date).DaysSince(CYmdDate(c.other)), c.days);
    // Swapping the dates must flip the sign, so every row is checked both ways.
    EXPECT_EQ(CYmdDate(c.other).DaysSince(CYmdDate(c.date)), -c.days);
}

// A day past the month's end runs on into the next month, while a month out of range wraps within
// its year. From 1900 to 2000 there are 100 * 365 days plus 24 leap days, 36524.
const DaysCase kDaysCases[] = {
    {"sameDay", 20240315, 20240315, 0},
    {"leapYearEndOfFebruary", 20240301, 20240228, 2},
    {"commonYearEndOfFebruary", 20230301, 20230228, 1},
    {"year1900IsNotLeap", 19000301, 19000228, 1},
    {"year2000IsLeap", 20000301, 20000228, 2},
    {"year2100IsNotLeap", 21000301, 21000228, 1},
    {"januaryAndFebruaryOf1900", 19000301, 19000101, 59},
    {"januaryAndFebruaryOf2000", 20000301, 20000101, 60},
    {"newYear", 20240101, 20231231, 1},
    {"intoLeapJanuary", 20240131, 20231231, 31},
    {"wholeLeapYear", 20250101, 20240101, 366},
    {"wholeCommonYear", 20240101, 20230101, 365},
    {"centuryFrom1900To2000", 20000101, 19000101, 36524},
    {"earlierIsNegative", 20240101, 20240110, -9},
    {"day32IsTheDayAfter31", 20240132, 20240131, 1},
    {"day32OfJanuaryIsFirstOfFebruary", 20240201, 20240132, 0},
    {"month13IsJanuaryOfTheSameYear", 20231301, 20230101, 0},
    {"month0IsDecemberOfTheSameYear", 20230001, 20231201, 0},
};

INSTANTIATE_TEST_SUITE_P(YmdDate, DaysSince, ::testing::ValuesIn(kDaysCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YmdDate, PartsMakeTheNumber)
{
    EXPECT_EQ(CYmdDate(2024, 2, 29).GetValue(), 20240229);
    EXPECT_EQ(CYmdDate(2024, 2, 29), CYmdDate(20240229));
}

// Month -11 plus 12 is 1, so it counts as January.
TEST(YmdDate, NegativeMonthsStayInsideTheYear)
{
    // Nothing validates the parts; a negative month must still count as some month.
    EXPECT_EQ(CYmdDate::DayNumber(2023, -11, 1), CYmdDate::DayNumber(2023, 1, 1));
}

TEST(YmdDate, TodayIsTheClocksLocalDate)
{
    FakeClock clock;
    SYSTEMTIME now;
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 15;
    now.wHour = 23;
    clock.SetLocalTime(now);
    plat::SetClock(&clock);
    EXPECT_EQ(CYmdDate::Today().GetValue(), 20240315);
    // The fake clock is a local object, so its pointer is withdrawn before it goes.
    plat::SetClock(nullptr);
}

}  // namespace
