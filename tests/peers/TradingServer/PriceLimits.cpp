/*
 * Derives a security's up and down limits in integer thousandths and writes them as text.
 * PriceLimitsOf takes the previous close from the quote, the market and tick from the security
 * information, and hands them to PriceLimitsFrom. WithPriceLimits does this for the rows of an
 * answer and formats the results with LimitPriceText.
 */
#include "peers/TradingServer/PriceLimits.h"

#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerBookCells.h"

#include <cstdio>
#include <cstdlib>

namespace peers::trading {
namespace {

// The decimals a price cell is written with ("11.57" 2, "110.000" 3), 2 without a point.
int DecimalsOfCell(const std::string& cell)
{
    const std::size_t point = cell.find('.');
    return point == std::string::npos ? 2 : static_cast<int>(cell.size() - point - 1);
}

}  // namespace

int PriceLimitPercent(const std::string& market, const std::string& code)
{
    const auto startsWith = [&](const char* prefix) { return code.rfind(prefix, 0) == 0; };
    // The market is tested before the code prefixes, so a Beijing code gets 30 whatever it starts
    // with.
    if (market == "B")
        return 30;
    if (startsWith("688") || startsWith("300") || startsWith("301"))
        return 20;
    if ((market == "1" && startsWith("11")) || (market == "0" && startsWith("12")))
        return 20;  // convertible bonds
    return 10;
}

SPriceLimits PriceLimitsFrom(std::int64_t previousClose, int percent, int decimals)
{
    const std::int64_t tick = decimals >= 3 ? 1 : decimals == 2 ? 10 : decimals == 1 ? 100 : 1000;
    // previousClose × (100 ± percent) / 100 in whole ticks, a half tick up.
    const auto rounded = [&](std::int64_t hundredths) { return (hundredths + 50 * tick) / (100 * tick) * tick; };
    // A close of 10.25 at 10 percent with two decimals: 10250 × 110 = 1127500, plus 500, over 1000
    // is 1128 ticks, so up is 11280 (11.28). Down starts from 922500 and gives 9230 (9.23).
    return {rounded(previousClose * (100 + percent)), rounded(previousClose * (100 - percent)),
            decimals >= 3 ? 3 : decimals};
}

std::optional<SPriceLimits> PriceLimitsOf(const std::string& code, const std::map<std::string, std::string>& answers,
                                          const std::map<std::string, SPeerQuote>& quotes)
{
    const auto info = answers.find("410203@" + code);
    const auto quote = quotes.find(code);
    if (info == answers.end() || quote == quotes.end() || quote->second.previousClose <= 0)
        return std::nullopt;
    const CPeerAnswerTable table(info->second);
    const std::size_t row = table.Find("stkcode", code);
    if (row == CPeerAnswerTable::npos)
        return std::nullopt;
    const std::string up = table.Get(row, "maxrisevalue");
    if (std::atof(up.c_str()) <= 0)
        return std::nullopt;  // a security without limits (a repo, a subscription code)
    // The fixture's own maxrisevalue counts for its sign and its decimals; the amount is worked
    // out anew from the previous close.
    return PriceLimitsFrom(book_cells::Thousandths(quote->second.previousClose),
                           PriceLimitPercent(table.Get(row, "market"), code), DecimalsOfCell(up));
}

std::string WithPriceLimits(std::string answerText, const std::map<std::string, std::string>& answers,
                            const std::map<std::string, SPeerQuote>& quotes)
{
    CPeerAnswerTable table(answerText);
    if (!table.Has("maxrisevalue"))
        return answerText;
    bool changed = false;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        // The limits are looked up in the stored answers, not in the table being rewritten, so the
        // cells set here do not feed back into later rows.
        const std::optional<SPriceLimits> limits = PriceLimitsOf(table.Get(row, "stkcode"), answers, quotes);
        if (!limits)
            continue;
        changed |= table.Set(row, "maxrisevalue", LimitPriceText(limits->up, limits->decimals));
        changed |= table.Set(row, "maxdownvalue", LimitPriceText(limits->down, limits->decimals));
    }
    return changed ? table.Text() : answerText;
}

std::string LimitPriceText(std::int64_t price, int decimals)
{
    char text[32];
    // The remainder is zero-padded: 9050 is "9.05" with two decimals and "9.050" with three. Two
    // decimals drop the last thousandth, which is 0 for limits on a tick of 10 or more.
    if (decimals >= 3)
        std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000));
    else
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(price / 1000),
                      static_cast<long long>(price % 1000 / 10));
    return text;
}

}  // namespace peers::trading
