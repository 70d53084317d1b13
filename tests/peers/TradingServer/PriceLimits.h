#pragma once

// The demo's price limits: the day's highest and lowest order prices of a security, worked out
// from its previous close as the exchange does (the board's percentage either way, rounded half
// up to the price tick). The security information (410203) reports them and the paper counter
// refuses a limit order beyond them, so the two never disagree.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace peers::trading {

struct SPriceLimits {
    std::int64_t up = 0;    // thousandths
    std::int64_t down = 0;  // thousandths
    int decimals = 2;       // of the price tick: 2 for 0.01, 3 for 0.001
};

// The percentage a board's price may move from the previous close: 20 on the science and
// technology board (688), ChiNext (300, 301) and for convertible bonds (Shanghai 11, Shenzhen
// 12), 30 in Beijing (market "B"), else 10.
[[nodiscard]] int PriceLimitPercent(const std::string& market, const std::string& code);
// The limits of a previous close (thousandths) at a percentage, on a tick of decimals.
[[nodiscard]] SPriceLimits PriceLimitsFrom(std::int64_t previousClose, int percent, int decimals);
// The limits of the code: its security information (answers' "410203@<code>", code page) says
// whether it has any (a non-zero "maxrisevalue") and their tick (that cell's decimals), its
// quote the previous close. None without either, or for a quote without a previous close.
[[nodiscard]] std::optional<SPriceLimits> PriceLimitsOf(const std::string& code,
                                                        const std::map<std::string, std::string>& answers,
                                                        const std::map<std::string, SPeerQuote>& quotes);
// A security information answer (410203) with each row's "maxrisevalue" and "maxdownvalue"
// those of PriceLimitsOf; rows without limits as they came.
[[nodiscard]] std::string WithPriceLimits(std::string answerText, const std::map<std::string, std::string>& answers,
                                          const std::map<std::string, SPeerQuote>& quotes);
// The price in thousandths as the tick of decimals writes it ("11.53", "2.310").
[[nodiscard]] std::string LimitPriceText(std::int64_t price, int decimals);

}  // namespace peers::trading
