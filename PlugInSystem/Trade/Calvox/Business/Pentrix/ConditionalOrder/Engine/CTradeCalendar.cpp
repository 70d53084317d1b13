/*
 * Works out the current trade date and whether submitting is open from the server clock and a set
 * of holidays. Both neighbour-day lookups share one stepping routine, which puts each candidate
 * day to the trading-day test. UpdateTradeDate stores the date that the two submission queries
 * read; they take the time afresh but leave the date as it is, so it must run before them and
 * again once the clock passes the roll.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"

#include <algorithm>
#include <chrono>

using namespace std::chrono;

namespace {

constexpr DWORD kCloseOfStocks = 150000;
constexpr DWORD kTradeDateRolls = 153000;
// Submitting for a trade date opens four hours before its midnight.
constexpr SServerTime OpeningOfEve(DWORD eve)
{
    return {eve, 200000, 0};
}
// A holiday table never closes the market for ten years; stepping stops there instead of
// running on through a damaged table.
constexpr int kMaxDaysToStep = 3660;

}  // namespace

void CTradeCalendar::AddHolidays(std::span<const DWORD> dates)
{
    // A date given twice is kept once; m_tradeDate takes new holidays into account only at the
    // next UpdateTradeDate.
    m_holidays.insert(dates.begin(), dates.end());
}

bool CTradeCalendar::IsTradingDay(DWORD date) const
{
    if (m_holidays.contains(date))
        return false;
    const auto days = DaysOfDate(date);
    if (!days)
        return true;
    const weekday wd{*days};
    return wd != Saturday && wd != Sunday;
}

DWORD CTradeCalendar::StepToTradingDay(DWORD date, int direction) const
{
    const auto start = DaysOfDate(date);
    if (!start)
        return 0;
    sys_days day = *start;
    for (int i = 0; i < kMaxDaysToStep; ++i) {
        // Stepping comes before the test, so the start is no candidate: from a Friday forwards,
        // Saturday and Sunday fail and Monday is returned unless it is a holiday.
        day += std::chrono::days{direction};
        const DWORD candidate = DateOfDays(day);
        if (IsTradingDay(candidate))
            return candidate;
    }
    return 0;
}

DWORD CTradeCalendar::GetNextTradingDay(DWORD date) const
{
    return StepToTradingDay(date, 1);
}

DWORD CTradeCalendar::GetPrevTradingDay(DWORD date) const
{
    return StepToTradingDay(date, -1);
}

void CTradeCalendar::UpdateTradeDate()
{
    const SServerTime now = m_clock.Now();
    m_tradeDate = IsTradingDay(now.date) && now.time < kTradeDateRolls ? now.date : GetNextTradingDay(now.date);
}

bool CTradeCalendar::CanSubmitNow(EGroupKind kind) const
{
    const auto tradeDay = DaysOfDate(m_tradeDate);
    if (!tradeDay)
        return false;
    const SServerTime now = m_clock.Now();
    // The eve is the calendar day before, not the trading day before: for a Monday trade date this
    // opens on Sunday at 20:00.
    if (now < OpeningOfEve(DateOfDays(*tradeDay - std::chrono::days{1})))
        return false;
    switch (kind) {
    case EGroupKind::Stock: return now.time < kCloseOfStocks || now.time > kTradeDateRolls;
    case EGroupKind::Repo:
    case EGroupKind::Any: return true;
    }
    return false;
}

DWORD CTradeCalendar::GetSubmitTradeDate(EGroupKind kind) const
{
    const DWORD t = m_tradeDate;
    const SServerTime now = m_clock.Now();
    // Holds only while t is still today: at 15:10 a stock group moves to the next trading day, and
    // once UpdateTradeDate has rolled t, t already is that day.
    const bool afterClose =
        now.date == t && now.time >= kCloseOfStocks && now.time <= kTradeDateRolls && IsTradingDay(now.date);
    const DWORD n = afterClose ? GetNextTradingDay(now.date) : t;
    switch (kind) {
    case EGroupKind::Stock: return n;
    case EGroupKind::Any: return std::min(n, t);  // the earlier: the trade date itself
    case EGroupKind::Repo: break;
    }
    return t;
}
