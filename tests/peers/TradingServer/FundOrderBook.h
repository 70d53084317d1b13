#pragma once

// The peer's OTC fund orders: a redemption (410803), a conversion (410805) or a dividend mode
// setting (410806) is accepted and answered with its number ("sno") of the peer's fund order
// serial. Redemptions and conversions move their shares from the fund's available shares
// ("ofavl") of the shares answer (410809) to its frozen ones ("oftrdfrz"), and every accepted
// order is listed by today's fund orders (410815) after the fixtures' own rows, with the columns
// those rows fill: the fund's company, name and accounts from the shares answer (the company and
// name from the fund list, 410810, for a fund not held), an amount of 0.00 (the order is in
// shares) and its shares with two decimals. A cancel (410804) of one of its orders takes
// effect: the order is listed "6" (已撤) and its shares are available again; a second cancel is
// refused. Texts in the code page. The owner serialises calls.
#include "peers/TradingServer/FundOrderSerial.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace peers::trading {

class CFundOrderBook {
public:
    // The answer of a fund order of account's request, numbered by serial; nothing for other
    // functions. answersGbk: the peer's answers by function, where the fund is looked up.
    [[nodiscard]] std::optional<std::string> Accept(const std::string& account, const std::string& function,
                                                    const std::string& requestGbk, std::int32_t date, std::int32_t time,
                                                    const std::map<std::string, std::string>& answersGbk,
                                                    CFundOrderSerial& serial);
    // The answer of account's cancel of one of the book's orders (410804), or the refusal (UTF-8)
    // with an empty answer; nothing for another request or an order the book did not take.
    [[nodiscard]] std::optional<std::string> Cancel(const std::string& account, const std::string& function,
                                                    const std::string& requestGbk, std::string* refusal);
    // The shares (410809) or today's orders (410815) answer of account with its orders applied;
    // other answers as they are.
    [[nodiscard]] std::string Apply(const std::string& account, const std::string& function,
                                    std::string answerGbk) const;
    [[nodiscard]] std::size_t OrderCount() const { return m_orders.size(); }

private:
    struct SOrder {
        std::string account;
        std::string function;
        std::string sno;
        std::string ofcode;
        std::string quantity;
        std::string tacode;
        std::string name;
        std::string taacc;
        std::string transacc;
        std::int32_t date = 0;
        std::int32_t time = 0;
        bool cancelled = false;
    };

    std::vector<SOrder> m_orders;
};

}  // namespace peers::trading
