#pragma once

// The quote of one security as the market-data answer of kind 502 carries it: a packed
// 141-byte record, floats as 32-bit IEEE values, little-endian. The order views decode it and
// hand it to the price panel by value. Only the fields named here are read anywhere in the
// client; the two runs of further quote fields are kept as bytes so a record survives a round
// trip unchanged.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::size_t kQuoteRecordSize = 141;
inline constexpr std::size_t kQuoteLevels = 5;

namespace quote_field {
inline constexpr std::size_t kMarket = 0;  // four characters, no terminator ("SHHQ")
inline constexpr std::size_t kMarketSize = 4;
inline constexpr std::size_t kCode = 4;  // text, zero-terminated inside the area
inline constexpr std::size_t kCodeSize = 21;
inline constexpr std::size_t kPreviousClose = 25;  // f32
inline constexpr std::size_t kUnread29 = 29;
inline constexpr std::size_t kUnread29Size = 12;
inline constexpr std::size_t kLastPrice = 41;  // f32
inline constexpr std::size_t kUnread45 = 45;
inline constexpr std::size_t kUnread45Size = 16;
inline constexpr std::size_t kAsks = 61;  // level k (from 0, best first): price f32, volume f32
inline constexpr std::size_t kBids = 101;
inline constexpr std::size_t kLevelSize = 8;
}  // namespace quote_field
static_assert(quote_field::kBids + quote_field::kLevelSize * kQuoteLevels == kQuoteRecordSize,
              "the fifth bid level ends the record");
static_assert(quote_field::kAsks + quote_field::kLevelSize * kQuoteLevels == quote_field::kBids,
              "the bids follow the asks");

// One level of the order book. A price of 0 means there is no such price, a volume of 0 no
// such volume. Volumes are in shares.
struct SQuoteLevel {
    float price = 0;
    float volume = 0;
    bool operator==(const SQuoteLevel&) const = default;
};

struct SQuoteRecord {
    std::array<char, quote_field::kMarketSize> market{};
    std::array<char, quote_field::kCodeSize> code{};
    float previousClose = 0;
    std::array<BYTE, quote_field::kUnread29Size> unread29{};
    float lastPrice = 0;
    std::array<BYTE, quote_field::kUnread45Size> unread45{};
    std::array<SQuoteLevel, kQuoteLevels> asks{};  // [0] is the best (lowest) ask
    std::array<SQuoteLevel, kQuoteLevels> bids{};  // [0] is the best (highest) bid

    // The market code as one 32-bit value whose bytes spell it in memory order.
    [[nodiscard]] std::uint32_t MarketWord() const;
    // The security code: the area's text up to its terminator, the whole area without one.
    [[nodiscard]] std::string_view Code() const;

    bool operator==(const SQuoteRecord&) const = default;
};

void WriteQuoteRecord(const SQuoteRecord& quote, std::span<BYTE, kQuoteRecordSize> out);
// False when fewer than 141 bytes are given.
[[nodiscard]] bool ReadQuoteRecord(std::span<const BYTE> in, SQuoteRecord& out);

// The price a quote puts into an empty price field: a buy takes the best ask, then the best bid,
// a sell the other way round, then the last price; the previous close when none is positive.
[[nodiscard]] float QuotedFillPrice(const SQuoteRecord& quote, bool buying);
