#pragma once

// Host name lookup for the transport: the first IPv4 address of a name, through getaddrinfo.
// Tests install their own table so that no lookup leaves the machine.
#include <netinet/in.h>

#include <functional>
#include <string>

class CTSHostResolver final {
public:
    using Lookup = std::function<bool(const std::string& host, in_addr* address)>;

    // any thread. False when the name has no IPv4 address.
    [[nodiscard]] static bool ResolveIPv4(const char* host, in_addr* address);

    // Replaces the lookup; an empty function puts getaddrinfo back.
    static void SetLookup(Lookup lookup);
};
