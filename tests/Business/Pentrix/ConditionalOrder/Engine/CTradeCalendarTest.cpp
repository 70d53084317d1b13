/*
 * Checks the trade calendar against a fake clock, on dates around a weekend, a holiday Monday and
 * the turn of the year. A CPolicyClock gets a server time, or falls back on the local time, and
 * the calendar built on it is given its holidays and then told to update its trade date. From that
 * date it answers whether a kind of group can be submitted now and for which day. A table covers
 * these answers; single tests cover stepping between trading days and the closed state before the
 * first update.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// December 2026: Friday 11, Saturday 12, Sunday 13, Monday 14, Tuesday 15, Wednesday 16;
// Thursday 31 is the last day of the year, Friday 1 January 2027 a holiday, Monday 4 the next
// trading day.
constexpr DWORD kYearEnd = 20261231, kNewYear = 20270101, kJan4 = 20270104;

// The order is that of the open and submitDate arrays in the table, which are read with the same
// index.
constexpr std::array kKinds{EGroupKind::Stock, EGroupKind::Repo, EGroupKind::Any};

struct CalendarCase {
    const char* name;
    DWORD date;
    DWORD time;
    std::uint64_t elapsedMs;
    std::vector<DWORD> holidays;
    DWORD tradeDate;
    std::array<bool, 3> open;         // stock, repo, any
    std::array<DWORD, 3> submitDate;  // stock, repo, any
};

// On a trading day the trade date moves on at 15:30. Stock closes at 15:00 already: 14:59:59 plus
// 2,500 ms is past it, so stock goes to Wednesday while the other kinds stay on Tuesday. At 20:00
// submission opens again if the following calendar day is a trading day, so Sunday evening opens
// for Monday, but Friday evening and the eve of a holiday stay closed.
const CalendarCase kCalendarCases[] = {
    {"tuesday145959", kTue, 145959, 0, {}, kTue, {true, true, true}, {kTue, kTue, kTue}},
    {"tuesday145959Plus2500ms", kTue, 145959, 2500, {}, kTue, {false, true, true}, {kWed, kTue, kTue}},
    {"tuesday152959", kTue, 152959, 0, {}, kTue, {false, true, true}, {kWed, kTue, kTue}},
    {"tuesday153000", kTue, 153000, 0, {}, kWed, {false, false, false}, {kWed, kWed, kWed}},
    {"tuesday200000", kTue, 200000, 0, {}, kWed, {true, true, true}, {kWed, kWed, kWed}},
    {"sunday195959", kSun, 195959, 0, {}, kMon, {false, false, false}, {kMon, kMon, kMon}},
    {"sunday200000", kSun, 200000, 0, {}, kMon, {true, true, true}, {kMon, kMon, kMon}},
    {"friday203000", kFri, 203000, 0, {}, kMon, {false, false, false}, {kMon, kMon, kMon}},
    {"saturday", kSat, 100000, 0, {}, kMon, {false, false, false}, {kMon, kMon, kMon}},
    {"fridayAfterCloseBeforeHolidayMonday", kFri, 151000, 0, {kMon}, kFri, {false, true, true}, {kTue, kFri, kFri}},
    {"sunday200000BeforeHolidayMonday", kSun, 200000, 0, {kMon}, kTue, {false, false, false}, {kTue, kTue, kTue}},
    {"holidayMonday", kMon, 100000, 0, {kMon}, kTue, {false, false, false}, {kTue, kTue, kTue}},
    {"yearEndAfterClose", kYearEnd, 151000, 0, {kNewYear}, kYearEnd, {false, true, true}, {kJan4, kYearEnd, kYearEnd}},
    {"yearEnd153000", kYearEnd, 153000, 0, {kNewYear}, kJan4, {false, false, false}, {kJan4, kJan4, kJan4}},
    {"newYearsEve200000", 20270103, 200000, 0, {kNewYear}, kJan4, {true, true, true}, {kJan4, kJan4, kJan4}},
};

class TradeCalendarAt : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(TradeCalendarAt, GivesTradeDateOpeningAndSubmitDates)
{
    const CalendarCase& c = GetParam();
    FakeClockScope fake;
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(c.date, c.time));
    // The advance comes after the server time is set, as the clock has to run on from that answer.
    fake.Advance(c.elapsedMs);
    CTradeCalendar calendar(clock);
    // Holidays go in before the update, because the trade date must step over them.
    calendar.AddHolidays(c.holidays);
    calendar.UpdateTradeDate();

    EXPECT_EQ(calendar.TradeDate(), c.tradeDate);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        EXPECT_EQ(calendar.CanSubmitNow(kKinds[k]), c.open[k]) << "kind " << int(kKinds[k]);
        EXPECT_EQ(calendar.GetSubmitTradeDate(kKinds[k]), c.submitDate[k]) << "kind " << int(kKinds[k]);
    }
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Boundaries, TradeCalendarAt, ::testing::ValuesIn(kCalendarCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The next trading day is a trading day from any date, a weekend day or a holiday included.
TEST(TradeCalendar, StepsToTradingDaysFromWeekendsAndHolidays)
{
    FakeClockScope fake;
    CPolicyClock clock;
    CTradeCalendar calendar(clock);
    // 20261332 is no date, yet it is kept as a holiday and found again below.
    const DWORD holidays[] = {kMon, kNewYear, 20261332};
    calendar.AddHolidays(holidays);

    const struct {
        DWORD date;
        DWORD next;
        DWORD previous;
    } cases[] = {
        {kFri, kTue, 20261210}, {kSat, kTue, kFri},          {kSun, kTue, kFri},          {kMon, kTue, kFri},
        {kTue, kWed, kFri},     {kYearEnd, kJan4, 20261230}, {kJan4, 20270105, kYearEnd}, {20261332, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar.GetNextTradingDay(c.date), c.next) << c.date;
        EXPECT_EQ(calendar.GetPrevTradingDay(c.date), c.previous) << c.date;
        // 0 means that there is no such day, as for the impossible date, so nothing is left to
        // check.
        if (c.next != 0) {
            EXPECT_TRUE(calendar.IsTradingDay(c.next)) << c.date;
        }
    }
    EXPECT_FALSE(calendar.IsTradingDay(kSat));
    EXPECT_FALSE(calendar.IsTradingDay(kSun));
    EXPECT_FALSE(calendar.IsTradingDay(kMon));
    EXPECT_TRUE(calendar.IsTradingDay(kFri));
    EXPECT_TRUE(calendar.IsTradingDay(20261340));   // no date, no weekday
    EXPECT_FALSE(calendar.IsTradingDay(20261332));  // ... unless a holiday
}

TEST(TradeCalendar, IsClosedWithoutATradeDateAndForUnknownKinds)
{
    FakeClockScope fake;
    CPolicyClock clock;
    ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
    CTradeCalendar calendar(clock);
    // Tuesday at 10:00 would be open, but before the first update there is no trade date, so
    // submission is closed and its date is 0.
    for (const EGroupKind kind : kKinds) {
        EXPECT_FALSE(calendar.CanSubmitNow(kind));
        EXPECT_EQ(calendar.GetSubmitTradeDate(kind), 0u);
    }
    calendar.UpdateTradeDate();
    // An unknown kind is closed even in trading hours, yet its submit date is still the trade
    // date.
    EXPECT_FALSE(calendar.CanSubmitNow(static_cast<EGroupKind>(7)));
    EXPECT_EQ(calendar.GetSubmitTradeDate(static_cast<EGroupKind>(7)), kTue);
}

// Without a system-time answer the calendar runs on the local time.
TEST(TradeCalendar, RunsOnTheLocalTimeUntilTheServerAnswers)
{
    FakeClockScope fake;
    SYSTEMTIME local;
    local.wYear = 2026;
    local.wMonth = 12;
    local.wDay = 15;
    local.wHour = 15;
    local.wMinute = 10;
    // 15:10 lies between the stock close and the move of the trade date, so both limits are tested
    // on local time.
    fake.Clock().SetLocalTime(local);
    CPolicyClock clock;
    CTradeCalendar calendar(clock);
    calendar.UpdateTradeDate();
    EXPECT_EQ(calendar.TradeDate(), kTue);
    EXPECT_FALSE(calendar.CanSubmitNow(EGroupKind::Stock));
    EXPECT_EQ(calendar.GetSubmitTradeDate(EGroupKind::Stock), kWed);
}

}  // namespace
