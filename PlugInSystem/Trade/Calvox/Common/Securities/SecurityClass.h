#pragma once

// The class of a security, from its market code and the prefix of its code: the key that the
// buy and sell limits of the order views are looked up by, and by which the conditional orders
// choose latest-price protection. 0 means not classified.
#include <cstdint>
#include <string_view>

// A market code as the 32-bit value whose bytes spell it in memory order, as the quote record
// holds it ("SHHQ" → 'S' in the low byte).
[[nodiscard]] constexpr std::uint32_t MarketWord(const char (&code)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// The first rule that matches decides; an unknown market gives 0. Codes compare byte by byte
// as unsigned characters.
[[nodiscard]] int ClassifySecurity(std::uint32_t market, std::string_view code);
// The same for a zero-terminated code; a null code gives 0.
[[nodiscard]] int ClassifySecurity(std::uint32_t market, const char* code);
