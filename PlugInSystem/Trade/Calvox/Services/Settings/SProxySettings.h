#pragma once

// The proxy settings: edited by the communication dialog, stored in Login.dat as the struct
// value ProxySet, handed to the secure channel whose proxy socket uses them. All zero (the
// default) means no proxy.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kProxySettingsSize = 204;

enum class ProxyType : std::int32_t { None = 0, Socks4 = 1, Socks4A = 2, Socks5 = 3, Http = 4, HttpRelay = 5 };

struct SProxySettings {
    std::int32_t nType = 0;       // ProxyType
    std::string szHost;           // at most 59 code-page bytes
    std::int32_t nRelayPort = 0;  // non-zero: tunnel to the relay at this port of the destination host
    std::int32_t nPort = 0;
    std::string szUser;      // at most 63 bytes
    std::string szPassword;  // at most 47 bytes; never written to Login.dat (see CSettings)
    std::string szDomain;    // at most 15 bytes (NTLM)
    std::int32_t bAuth = 0;  // offer user name and password to a SOCKS5 proxy

    SProxySettings() = default;
    SProxySettings(const SProxySettings&) = default;
    SProxySettings(SProxySettings&&) = default;
    SProxySettings& operator=(const SProxySettings&) = default;
    SProxySettings& operator=(SProxySettings&&) = default;
    ~SProxySettings();  // wipes the password
    bool operator==(const SProxySettings&) const = default;
};

// Texts are written in the code page, cut at a character boundary, always terminated.
void WriteProxySettings(const SProxySettings& proxy, std::span<BYTE, kProxySettingsSize> out);
void ReadProxySettings(std::span<const BYTE, kProxySettingsSize> in, SProxySettings& out);

// Where the password sits in the record.
inline constexpr std::size_t kProxyPasswordOffset = 136;
inline constexpr std::size_t kProxyPasswordSize = 48;
