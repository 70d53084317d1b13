#pragma once

// A trading server as the speed test sees it: its address text and port.
#include <cstdint>
#include <string>

struct SServerEndpoint {
    std::string address;
    std::uint16_t port = 0;
    bool operator==(const SServerEndpoint&) const = default;
};
