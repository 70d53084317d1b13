#pragma once

// The server's key-agreement packet 101. Besides its public value it tells the client the
// address and port under which the server sees it, which the terminal text reports.
#include "Platform/Win32Types.h"

#include <array>
#include <optional>
#include <span>
#include <string>

inline constexpr std::size_t kServerKeyPacketMinBody = 54;
inline constexpr std::size_t kReportedPortDigits = 5;  // the terminal record's port field

struct SServerKeyPacket {
    std::array<BYTE, 4> clientAddress{};  // IPv4, network byte order (body bytes 0-3)
    BYTE helloFlag = 0;                   // body byte 6
    DWORD clientPort = 0;                 // body bytes 8-11, little-endian
    std::string publicHex;                // from byte 44 up to the terminator
};

// Nothing when the body is shorter than 54 bytes or its last byte is not 0 (the public
// value's terminator is the body's last byte).
[[nodiscard]] std::optional<SServerKeyPacket> ParseServerKeyPacket(std::span<const BYTE> body);

// The reported address as dotted decimal text.
[[nodiscard]] std::string ReportedAddressText(const std::array<BYTE, 4>& address);
// A port as decimal text cut to its first 5 digits (the field's width).
[[nodiscard]] std::string ReportedPortText(DWORD port);
