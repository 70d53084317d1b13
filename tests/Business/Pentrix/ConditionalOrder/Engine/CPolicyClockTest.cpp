/*
 * Checks that CPolicyClock gives the computer's local time until SetServerTime accepts a date and
 * time, and after that the accepted moment plus the elapsed ticks. Dates are numbers written
 * YYYYMMDD and times HHMMSS, so 9:30:05 is 93005. FakeClockScope supplies both the local time and
 * the tick, so a test can move one without waiting for the other.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"

#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0)
{
    SYSTEMTIME t;
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

// The system-time answer sets the clock; the tick moves it; the local time plays no part.
TEST(ServerClock, FollowsTheServerAnswerUnderTheTickNotTheLocalTime)
{
    FakeClockScope fake;
    fake.Clock().SetLocalTime(LocalTime(2026, 1, 1, 8, 0, 0));
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(20261215, 145959));
    EXPECT_TRUE(clock.IsSynchronised());
    EXPECT_EQ(clock.Now(), (SServerTime{20261215, 145959, 0}));

    // 2.5 seconds after 14:59:59 carries through second, minute and hour to 15:00:01 and 500 ms.
    fake.Advance(2500);
    EXPECT_EQ(clock.Now(), (SServerTime{20261215, 150001, 500}));
    fake.Clock().SetLocalTime(LocalTime(2030, 6, 1, 23, 0, 0));
    EXPECT_EQ(clock.Now(), (SServerTime{20261215, 150001, 500}));

    ASSERT_TRUE(clock.SetServerTime(20261231, 235959));  // a later answer moves the base
    // 1.5 seconds after 23:59:59 on 31 December carries into the next year; half a second past
    // midnight is time 0 with 500 ms.
    fake.Advance(1500);
    EXPECT_EQ(clock.Now(), (SServerTime{20270101, 0, 500}));
    EXPECT_EQ(clock.Date(), 20270101u);
}

TEST(ServerClock, IsTheLocalTimeUntilTheFirstAnswerAndRefusesNoMoment)
{
    FakeClockScope fake;
    fake.Clock().SetLocalTime(LocalTime(2026, 12, 15, 9, 30, 5, 250));
    CPolicyClock clock;
    EXPECT_FALSE(clock.IsSynchronised());
    EXPECT_EQ(clock.Now(), (SServerTime{20261215, 93005, 250}));

    // Month 13, 30 February, hour 24, minute 60 and all zeros are each refused.
    for (const auto& [date, time] : {std::pair<DWORD, DWORD>{20261301, 100000},
                                     {20260230, 100000},
                                     {20261215, 240000},
                                     {20261215, 106000},
                                     {0, 0}})
        EXPECT_FALSE(clock.SetServerTime(date, time)) << date << " " << time;
    EXPECT_FALSE(clock.IsSynchronised());
    ASSERT_TRUE(clock.SetServerTime(20261216, 93000));
    // A refusal after a good answer keeps the earlier base.
    EXPECT_FALSE(clock.SetServerTime(20261399, 93000));
    EXPECT_EQ(clock.Now(), (SServerTime{20261216, 93000, 0}));
}

}  // namespace
