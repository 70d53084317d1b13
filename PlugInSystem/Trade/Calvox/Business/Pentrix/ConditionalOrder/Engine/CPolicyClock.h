#pragma once

// "Now" for conditional orders: the server's date and time of the last system-time answer,
// moved on by the platform clock's monotonic tick since then, so that a wrong local clock or a
// change of it never moves a trade date. Until the first answer it is the local time. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"

#include <cstdint>

class CPolicyClock {
public:
    // Stores a new base; false, and the base stays, for a date or time that names no moment.
    bool SetServerTime(DWORD date, DWORD hhmmss);
    [[nodiscard]] bool IsSynchronised() const { return m_date != 0; }
    [[nodiscard]] SServerTime Now() const;
    [[nodiscard]] DWORD Date() const { return Now().date; }

    // The clock of the process: every data manager reads and sets this one.
    [[nodiscard]] static CPolicyClock& Process();

private:
    DWORD m_date = 0;
    DWORD m_time = 0;
    std::uint64_t m_baseTick = 0;
};
