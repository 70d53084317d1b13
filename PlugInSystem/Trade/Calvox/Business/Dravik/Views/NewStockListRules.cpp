/*
 * Works out paging, date ranges and money sums for the new-stock lists from the arguments alone,
 * with no state kept between calls. Input that cannot be used gives a plain result (no further
 * page, no window, 0 cents).
 */
#include "Business/Dravik/Views/NewStockListRules.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace newstock_list {

SPageStep NextPage(int added, std::string_view sentCursor, std::string_view lastRowCursor)
{
    SPageStep step{std::string(sentCursor), false};
    if (added < 1)
        return step;
    step.cursor = std::string(lastRowCursor);
    // After 100 added rows with a moved cursor the next page is asked for; 99 rows end the query.
    step.askAgain = added >= kPageRows && !lastRowCursor.empty() && lastRowCursor != sentCursor;
    return step;
}

std::optional<SDateWindow> WindowBefore(int yyyymmdd, int days)
{
    const QDate end(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    if (!end.isValid() || yyyymmdd <= 0)
        return std::nullopt;
    // QDate counts real calendar days: 30 days before 20240301 is 20240131.
    const QDate begin = end.addDays(-days);
    return SDateWindow{Yyyymmdd(begin.year(), begin.month(), begin.day()), yyyymmdd};
}

std::int64_t Cents(std::string_view decimal)
{
    // Amounts of the counter are far below 2^53 cents, where a double holds every cent exactly;
    // rounding takes off the binary fraction (0.29 × 100 is 28.999…).
    constexpr double kLargest = 9e15;
    const double cents = std::strtod(std::string(decimal).c_str(), nullptr) * 100;
    if (!std::isfinite(cents))
        return 0;
    return std::llround(std::clamp(cents, -kLargest, kLargest));
}

std::string CentsText(std::int64_t cents)
{
    // Negating as unsigned keeps even the smallest 64-bit value defined. The sign is written apart
    // because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    return text;
}

}  // namespace newstock_list
