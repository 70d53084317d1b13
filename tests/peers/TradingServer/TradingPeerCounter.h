#pragma once

// The peer as a paper counter: one book per demo account (TradingPeerBook.h) that every answer
// about orders, funds, holdings, trades and maximum quantities reads, and the quotes (502) as
// the account's book stands. Written from the wire layout, independently of the client's
// codecs. The owner serialises calls.
//
// The counter's functions are one table (kCounterRows in TradingPeerCounter.cpp): a row names
// the function, when it applies (a test of the request text, or none) and the handler that
// answers it from the account's book; the first row that applies answers. A new function is a
// row there and a handler beside it.
#include "peers/TradingServer/TradingPeerBook.h"
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <map>
#include <optional>
#include <string>

namespace peers::trading {

// 502 request: service tag at 0 (4 letters), the code from 4 (13 bytes, zero-filled).
// 502 answer: the 141-byte quote record: market word at 0, code at 4 (21), previous close f32 at
// 25, last price f32 at 41, five asks (price f32, volume f32) from 61, five bids from 101.
inline constexpr std::size_t kQuoteAnswerBytes = 141;

// The answer to a quote request: the quote given, or a record of the code alone (no prices).
[[nodiscard]] Bytes QuoteAnswer(const Bytes& request, const SPeerQuote* quote);
// The code a quote request asks for.
[[nodiscard]] std::string QuoteCode(const Bytes& request);

// What the counter does with one order: accept it, refuse it with a reason, or never answer.
struct SOrderScript {
    bool silent = false;
    std::string refusal;  // UTF-8; empty: the order goes to the book (unless silent)
};

// A counter answer: the answer text, or (refusal non-empty, code page) an error answer.
struct SCounterAnswer {
    std::string text;
    std::string refusal;
};

// One request as a counter row's handler sees it.
struct SCounterCall {
    CDemoBook& book;
    const std::string& function;
    const std::string& requestText;  // code page
    const SBookContext& context;
};

struct SCounterRow {
    const char* function;
    bool (*applies)(const std::string& requestText);  // null: every request of the function
    SCounterAnswer (*answer)(SCounterCall& call);
};

class CPaperCounter {
public:
    // How the arrival-th order (1 for the first the counter sees) is met; unscripted orders go
    // to the book.
    void ScriptOrder(std::size_t arrival, SOrderScript script) { m_scripts[arrival] = std::move(script); }
    // Counts an arriving order and tells how to meet it.
    [[nodiscard]] SOrderScript NextArrival();

    // Whether a row of the counter answers the function.
    [[nodiscard]] static bool Answers(const std::string& function);
    // The answer of the first row that applies to the request; none when no row does.
    [[nodiscard]] std::optional<SCounterAnswer> Answer(const std::string& account, const std::string& requestText,
                                                       const SBookContext& context);
    // 502 for the account: its book's levels of the code.
    [[nodiscard]] Bytes Quote(const std::string& account, const Bytes& request, const SBookContext& context);

    [[nodiscard]] CDemoBook& Book(const std::string& account);
    // The orders every book took.
    [[nodiscard]] std::size_t OrderCount() const;

private:
    std::map<std::string, CDemoBook> m_books;  // by fund account text
    std::map<std::size_t, SOrderScript> m_scripts;
    std::size_t m_arrivals = 0;
};

}  // namespace peers::trading
