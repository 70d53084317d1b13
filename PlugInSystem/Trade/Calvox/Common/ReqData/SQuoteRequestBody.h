#pragma once

// The body of a quote request (channel function code 502): which exchange's quote service to
// ask and for which security. 17 bytes: bytes 0-3 the service tag as four ASCII letters
// without terminator ("SZHQ", "SHHQ", "BJHQ"), bytes 4-16 the security code, zero-filled.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::size_t kQuoteRequestBodySize = 17;
inline constexpr std::size_t kQuoteRequestCodeOffset = 4;
// The code field keeps a terminator, so at most 12 bytes of a code are sent.
inline constexpr std::size_t kQuoteRequestCodeBytes = kQuoteRequestBodySize - kQuoteRequestCodeOffset;

using QuoteRequestBytes = std::array<BYTE, kQuoteRequestBodySize>;

// The tags as callers of RequestQuoteFor pass them: the four letters read as a little-endian
// 32-bit number, so the bytes on the wire are the letters in reading order.
inline constexpr std::uint32_t QuoteServiceTag(const char (&letters)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3])) << 24;
}
inline constexpr std::uint32_t kQuoteTagShenzhen = QuoteServiceTag("SZHQ");
inline constexpr std::uint32_t kQuoteTagShanghai = QuoteServiceTag("SHHQ");
inline constexpr std::uint32_t kQuoteTagBeijing = QuoteServiceTag("BJHQ");

// The service of an answer table's market code: '0' and '2' Shenzhen, '1' and '3' Shanghai,
// 'B' Beijing; none for any other market.
[[nodiscard]] std::optional<std::uint32_t> QuoteTagOfMarket(char market);

struct SQuoteRequestBody {
    std::uint32_t serviceTag = 0;
    std::string_view code;  // cut to 12 bytes when written
};

[[nodiscard]] QuoteRequestBytes WriteQuoteRequestBody(const SQuoteRequestBody& body);
