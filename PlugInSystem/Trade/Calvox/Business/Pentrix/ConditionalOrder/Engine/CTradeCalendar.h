#pragma once

// Which trade date is current, for which date a new group is submitted and whether submitting
// is open, on the server clock and the server's holidays. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <span>
#include <unordered_set>

class CPolicyClock;

class CTradeCalendar {
public:
    explicit CTradeCalendar(const CPolicyClock& clock) : m_clock(clock) {}

    // Holidays only ever add up.
    void AddHolidays(std::span<const DWORD> dates);

    // No holiday and no Saturday or Sunday. A value that names no calendar date has no day of
    // the week and counts as a trading day unless it is a holiday.
    [[nodiscard]] bool IsTradingDay(DWORD date) const;
    // The first trading day after the date, also after a weekend day or a holiday, so that a
    // caller can take the answer as a trading day; 0 for a value that names no date.
    [[nodiscard]] DWORD GetNextTradingDay(DWORD date) const;
    // The last trading day before the date; 0 for a value that names no date.
    [[nodiscard]] DWORD GetPrevTradingDay(DWORD date) const;

    // Today while today trades and it is before 15:30, else the next trading day.
    void UpdateTradeDate();
    // 0 until the first update.
    [[nodiscard]] DWORD TradeDate() const { return m_tradeDate; }

    // Open from 20:00 of the calendar day before the trade date; stock groups (and Any) not
    // from 15:00:00 to 15:30:00.
    [[nodiscard]] bool CanSubmitNow(EGroupKind kind) const;
    // Stock groups go to the next trading day from 15:00:00 to 15:30:00 of the trade date;
    // reverse-repo groups stay on the trade date; Any gives the later of the two, the last
    // date any group may be submitted for now.
    [[nodiscard]] DWORD GetSubmitTradeDate(EGroupKind kind) const;

    // The server clock the calendar reads "now" from.
    [[nodiscard]] const CPolicyClock& Clock() const { return m_clock; }

private:
    [[nodiscard]] DWORD StepToTradingDay(DWORD date, int direction) const;

    const CPolicyClock& m_clock;
    std::unordered_set<DWORD> m_holidays;
    DWORD m_tradeDate = 0;
};
