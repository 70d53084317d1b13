#pragma once

// The values of the peer programs' command lines, read whole: a value with anything but its
// digits (a sign, a blank, a trailing letter) or out of its range is refused, never cut to
// some other number.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace peers {

// A whole number of 0..max written in decimal digits only.
[[nodiscard]] inline std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t max)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value > max)
        return std::nullopt;
    return value;
}

// A TCP port: 0..65535 (0: one the system gives).
[[nodiscard]] inline std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    const auto value = ParseWholeNumber(text, 65535);
    return value ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*value)) : std::nullopt;
}

}  // namespace peers
