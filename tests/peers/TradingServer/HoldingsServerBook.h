#pragma once

// The trading-server peer's per-account holdings state beyond the fixture answers: the watched
// stocks each fund account keeps (kind 7001 reads them, 7002 adds or removes), and the cost
// prices set through function 410450, which the following 410503 answers report (buycost =
// the set price × stkqty, the profit following it). Written from the wire layouts,
// independently of the client's codecs. Not thread-safe: the peer calls it under its lock.
//
// Fixture lines (watched.txt), one watched stock each: <fund account>|<market>|<code>.
#include "peers/TradingServer/TradingPeerWire.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peers::trading {

class CHoldingsServerBook {
public:
    static constexpr std::uint16_t kWatchedList = 7001;
    static constexpr std::uint16_t kWatchedUpdate = 7002;
    // 7001 answer: u32 count at 0, 16 zero bytes, the 41-byte items from 20 (code at 0, at most
    // 6 characters; market at 7, at most 2). 7002 request: flag at 0 (0 add, 1 remove), u32
    // count at 1, 16 bytes, items from 21; answer: i32 result at 0, a text from 20.
    static constexpr std::size_t kItemBytes = 41;

    // False with the reason on a malformed line.
    [[nodiscard]] bool Load(const std::string& lines, std::string& error);

    [[nodiscard]] static bool IsWatchedKind(std::uint16_t code)
    {
        return code == kWatchedList || code == kWatchedUpdate;
    }
    [[nodiscard]] Bytes Answer(const std::string& account, std::uint16_t code, const Bytes& body);

    // 410450 (request text in the code page): records the cost price of the market and code and
    // answers the text of a done reset; none for another function.
    [[nodiscard]] std::optional<std::string> CostReset(const std::string& account, const std::string& requestText);
    // A 410503 answer text with the account's set costs applied; other answers unchanged.
    [[nodiscard]] std::string ApplyCosts(const std::string& account, std::string answerText) const;

    // (market, code) in order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Watched(const std::string& account) const;

private:
    using Stock = std::pair<std::string, std::string>;  // market, code
    std::map<std::string, std::vector<Stock>> m_watched;
    std::map<std::string, std::map<Stock, std::string>> m_costs;
};

}  // namespace peers::trading
