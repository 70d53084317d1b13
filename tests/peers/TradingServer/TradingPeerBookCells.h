#pragma once

// The demo book's cells as its answers write them: money in cents, prices in thousandths,
// times of the day as six digits, cells set by column name. Internal to the peer's books.
#include "peers/TradingServer/PeerAnswerTable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace peers::trading::book_cells {

inline std::int64_t Scaled(const std::string& text, double scale)
{
    return static_cast<std::int64_t>(std::llround(std::atof(text.c_str()) * scale));
}
inline std::int64_t Cents(const std::string& text)
{
    return Scaled(text, 100);
}
inline std::int64_t Thousandths(const std::string& text)
{
    return Scaled(text, 1000);
}
inline std::int64_t Thousandths(float price)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(price) * 1000));
}

// The cents a quantity costs at a price in thousandths.
inline std::int64_t AmountCents(std::int64_t price, std::int64_t quantity)
{
    return (price * quantity + 5) / 10;
}

inline std::string MoneyText(std::int64_t cents)
{
    char text[32];
    const std::int64_t whole = std::llabs(cents);
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(whole / 100),
                  static_cast<long long>(whole % 100));
    return text;
}

inline std::string PriceText(std::int64_t price)
{
    char text[32];
    if (price % 10 == 0)
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000 / 10));
    else
        std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000));
    return text;
}

// hhmmss with its leading zero: "093005", never "93005".
inline std::string TimeText(std::int32_t hhmmss)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06d", hhmmss);
    return text;
}

// Set on each of the columns the table has.
inline void SetEach(CPeerAnswerTable& table, std::size_t row, std::initializer_list<const char*> columns,
                    const std::string& value)
{
    for (const char* column : columns)
        (void)table.Set(row, column, value);
}

// The currency of a row: its "moneytype", renminbi without one.
inline std::string MoneytypeOf(const CPeerAnswerTable& table, std::size_t row)
{
    const std::string moneytype = table.Get(row, "moneytype");
    return moneytype.empty() ? "0" : moneytype;
}

}  // namespace peers::trading::book_cells
