#pragma once

// One trading server of the server list (Connect.ini, section TRADEHOST).
#include <cstddef>
#include <cstdint>
#include <string>

// The list's fixed buffers hold 64 and 46 code-page bytes with their terminator.
inline constexpr std::size_t kServerNameMaxBytes = 63;
inline constexpr std::size_t kServerAddressMaxBytes = 45;

struct SServerInfo {
    std::string szName;     // display name, UTF-8
    std::string szAddress;  // host name or address
    std::int32_t nPort = 0;
    bool operator==(const SServerInfo&) const = default;
};
