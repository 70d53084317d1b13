#pragma once

// The communication settings' proxy fields and the record they make, as plain values: what the
// fields show for a stored record, which of them the user may edit, and the record the fields
// give on OK. An address of digits and points only is kept as the proxy's address, any other
// text as its domain; SOCKS4 has no user or password to offer.
#include "Services/Settings/SProxySettings.h"
#include "Services/Settings/SServerInfo.h"

#include <string>

// Which kind radio is checked.
enum class ProxyKindChoice { None, Socks4, Socks5, Http };

struct SProxyFields {
    bool useProxy = false;
    ProxyKindChoice kind = ProxyKindChoice::None;
    std::string address;
    std::string port;
    std::string user;
    std::string password;
};

// What the fields show for a stored record (the SOCKS4 radio for a kind they cannot show).
[[nodiscard]] SProxyFields ProxyFieldsOf(const SProxySettings& proxy);

// The record the fields give: all zero without the proxy; else the kind, the address (at most
// 59 bytes) or the domain (at most 15), the port (0 unless the text is a signed 32-bit number),
// user and password (63 and 47 bytes), and the flag to offer them, set for SOCKS5 and HTTP when
// either is given.
[[nodiscard]] SProxySettings MakeProxySettings(const SProxyFields& fields);

struct SProxyEnables {
    bool kinds = false;        // the three radios
    bool address = false;      // address and port, with their labels
    bool credentials = false;  // user and password, with their labels
    bool operator==(const SProxyEnables&) const = default;
};
[[nodiscard]] SProxyEnables ProxyFieldEnables(bool proxyOn, ProxyKindChoice checked);

// A line of the server list: "name(address)".
[[nodiscard]] std::string ServerLine(const SServerInfo& server);
