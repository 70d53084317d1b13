#pragma once

// A calendar date held as yyyymmdd. Day differences come from a running day number; neither
// day nor month is checked (day 32 is the day after day 31, month 13 counts as January).
#include <cstdint>

class CYmdDate {
public:
    explicit CYmdDate(int yyyymmdd) : m_value(yyyymmdd) {}
    CYmdDate(int year, int month, int day);

    // The local date of the installed clock.
    [[nodiscard]] static CYmdDate Today();

    [[nodiscard]] int GetValue() const { return m_value; }
    // Days from other to this date (negative when this date is earlier).
    [[nodiscard]] int DaysSince(const CYmdDate& other) const;

    // The running day number; only differences matter.
    [[nodiscard]] static int DayNumber(int year, int month, int day);

    bool operator==(const CYmdDate&) const = default;

private:
    std::int32_t m_value;
};
