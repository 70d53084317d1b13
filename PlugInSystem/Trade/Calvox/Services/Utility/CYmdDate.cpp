#include "Services/Utility/CYmdDate.h"

#include "Platform/Clock.h"

namespace {

constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

CYmdDate::CYmdDate(int year, int month, int day)
    // Computed wide and wrapped, so absurd parts give an absurd date rather than overflow.
    : m_value(static_cast<std::int32_t>(static_cast<std::int64_t>(year) * 10000 +
                                        static_cast<std::int64_t>(month) * 100 + day))
{
}

CYmdDate CYmdDate::Today()
{
    const SYSTEMTIME now = plat::GetLocalTime();
    return CYmdDate(now.wYear, now.wMonth, now.wDay);
}

int CYmdDate::DayNumber(int year, int month, int day)
{
    // Month modulo 12 with 0 meaning December; kept in 1..12 for negative months as well.
    int m = ((month % 12) + 12) % 12;
    if (m == 0)
        m = 12;
    int n = year * 365 + year / 4 - year / 100 + year / 400 + kDaysBeforeMonth[m] + day;
    if (m <= 2 && IsLeapYear(year))
        --n;
    return n;
}

int CYmdDate::DaysSince(const CYmdDate& other) const
{
    const auto split = [](int value) { return DayNumber(value / 10000, (value / 100) % 100, value % 100); };
    return split(m_value) - split(other.m_value);
}
