/*
 * Converts packed decimal dates and times to chrono values and back, so that date arithmetic runs
 * on a linear day count. The parsers reject impossible values with an empty optional, which
 * MomentOf passes on when either half fails. ServerTimeOf goes the other way through DateOfDays,
 * while AddDays and DaysBetween replace a failed parse with a plain fallback value.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"

using namespace std::chrono;

std::optional<sys_days> DaysOfDate(DWORD yyyymmdd)
{
    const year_month_day ymd{year{static_cast<int>(yyyymmdd / 10000)}, month{yyyymmdd / 100 % 100},
                             day{yyyymmdd % 100}};
    // Without this check the conversion below would roll 20240230 over to 1 March.
    if (!ymd.ok())
        return std::nullopt;
    return sys_days{ymd};
}

DWORD DateOfDays(sys_days days)
{
    const year_month_day ymd{days};
    return static_cast<DWORD>(static_cast<int>(ymd.year())) * 10000 + static_cast<unsigned>(ymd.month()) * 100 +
           static_cast<unsigned>(ymd.day());
}

std::optional<seconds> SecondsOfTime(DWORD hhmmss)
{
    const DWORD h = hhmmss / 10000;
    const DWORD m = hhmmss / 100 % 100;
    const DWORD s = hhmmss % 100;
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return hours{h} + minutes{m} + seconds{s};
}

std::optional<sys_time<milliseconds>> MomentOf(const SServerTime& time)
{
    const auto days = DaysOfDate(time.date);
    const auto secs = SecondsOfTime(time.time);
    if (!days || !secs)
        return std::nullopt;
    return sys_time<milliseconds>{*days} + *secs + milliseconds{time.milliseconds};
}

SServerTime ServerTimeOf(sys_time<milliseconds> moment)
{
    // Rounding down, not toward zero, keeps the time of day non-negative for moments before 1970.
    const sys_days day = floor<days>(moment);
    const hh_mm_ss clock{moment - day};
    return {DateOfDays(day),
            static_cast<DWORD>(clock.hours().count() * 10000 + clock.minutes().count() * 100 + clock.seconds().count()),
            static_cast<WORD>(clock.subseconds().count())};
}

DWORD AddDays(DWORD yyyymmdd, int days)
{
    const auto day = DaysOfDate(yyyymmdd);
    // Going through the day count carries month and year: 20241231 plus 1 gives 20250101.
    return day ? DateOfDays(*day + std::chrono::days(days)) : yyyymmdd;
}

int DaysBetween(DWORD from, DWORD to)
{
    const auto a = DaysOfDate(from);
    const auto b = DaysOfDate(to);
    return a && b ? static_cast<int>((*b - *a).count()) : 0;
}
