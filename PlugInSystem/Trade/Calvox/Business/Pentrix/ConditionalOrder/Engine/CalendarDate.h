#pragma once

// yyyymmdd dates and hhmmss times as calendar values, for the trade calendar and the server
// clock.
#include "Platform/Win32Types.h"

#include <chrono>
#include <compare>
#include <optional>

// A moment on the server's calendar; ordered by date, time and milliseconds.
struct SServerTime {
    DWORD date = 0;  // yyyymmdd
    DWORD time = 0;  // hhmmss
    WORD milliseconds = 0;

    auto operator<=>(const SServerTime&) const = default;
};

// Nothing for a value that names no calendar date (month 13, 30 February, 0).
[[nodiscard]] std::optional<std::chrono::sys_days> DaysOfDate(DWORD yyyymmdd);
[[nodiscard]] DWORD DateOfDays(std::chrono::sys_days days);
// The date moved by whole days; the value itself when it names no date.
[[nodiscard]] DWORD AddDays(DWORD yyyymmdd, int days);
// Days from one date to the other; 0 when either names no date.
[[nodiscard]] int DaysBetween(DWORD from, DWORD to);
// Nothing for a time past 23:59:59 or with minutes or seconds above 59.
[[nodiscard]] std::optional<std::chrono::seconds> SecondsOfTime(DWORD hhmmss);

// The moment as milliseconds since the epoch of the calendar; nothing when it is no moment.
[[nodiscard]] std::optional<std::chrono::sys_time<std::chrono::milliseconds>> MomentOf(const SServerTime& time);
[[nodiscard]] SServerTime ServerTimeOf(std::chrono::sys_time<std::chrono::milliseconds> moment);
