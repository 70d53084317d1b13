#pragma once

// The peer as a small paper counter for the order views: it answers quotes (502) from its
// fixtures, accepts buy and sell orders (410411, 410611) with an order number of its own, and
// lists the orders it accepted today (410510) and cancels them (410413). Nothing is matched or
// filled. Written from the
// wire layout, independently of the client's codecs. The owner serialises calls.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace peers::trading {

// 502 request: service tag at 0 (4 letters), the code from 4 (13 bytes, zero-filled).
// 502 answer: the 141-byte quote record: market word at 0, code at 4 (21), previous close f32 at
// 25, last price f32 at 41, five asks (price f32, volume f32) from 61, five bids from 101.
inline constexpr std::size_t kQuoteAnswerBytes = 141;

// The answer to a quote request: the fixture's quote of the code, or a record of the code alone
// (no prices) when the fixtures have none.
[[nodiscard]] Bytes QuoteAnswer(const Bytes& request, const std::map<std::string, SPeerQuote>& quotes);

// What the counter does with one order: accept it, refuse it with a reason, or never answer.
struct SOrderScript {
    bool silent = false;
    std::string refusal;  // UTF-8; empty: the order is accepted (unless silent)
};

class CPaperCounter {
public:
    // How the arrival-th order (1 for the first the counter sees) is met; unscripted orders are
    // accepted.
    void ScriptOrder(std::size_t arrival, SOrderScript script) { m_scripts[arrival] = std::move(script); }
    // Counts an arriving order and tells how to meet it.
    [[nodiscard]] SOrderScript NextArrival();
    // The accepted order's answer text (code page): "ordersno,orderid,ordergroup".
    [[nodiscard]] std::string Accept(const std::string& function, const std::string& requestText);
    // Today's orders (410510): answerGbk (the fixtures' answer, or none) with a row for every
    // accepted order after its rows, each value under the column the answer names for it
    // ("price" or "orderprice", "qty" or "orderqty", ...); unknown columns stay empty.
    [[nodiscard]] std::string TodaysOrders(const std::string* answerGbk) const;
    [[nodiscard]] std::size_t OrderCount() const { return m_orders.size(); }
    // The cancel of an accepted order (410413, by its "ordersno"): its answer text, or nothing
    // and the refusal's message in *refusal when the order is unknown or cancelled already.
    [[nodiscard]] std::optional<std::string> Cancel(const std::string& requestText, std::string* refusal);

private:
    struct SOrder {
        int sequence = 0;
        std::string market;
        std::string secuid;
        std::string stkcode;
        std::string bsflag;
        std::string fundid;
        std::string price;
        std::string quantity;
        bool cancelled = false;
    };
    std::vector<SOrder> m_orders;
    std::map<std::size_t, SOrderScript> m_scripts;
    std::size_t m_arrivals = 0;
};

}  // namespace peers::trading
