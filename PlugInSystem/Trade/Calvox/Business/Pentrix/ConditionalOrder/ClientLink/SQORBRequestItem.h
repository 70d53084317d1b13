#pragma once

// One request of the market-data client waiting for the conditional-order view: the fund
// account the client named (two 32-bit halves) and a copy of its packet, kept as one block
// of packet length + 8 bytes:
//   0 u32 account low   4 u32 account high   8 u32 kind   12 u32 length   16 the rest
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class SQORBRequestItem {
public:
    static constexpr std::size_t kPacketOffset = 8;

    // packet: exactly its length field's bytes.
    SQORBRequestItem(DWORD accountLow, DWORD accountHigh, std::span<const BYTE> packet);

    [[nodiscard]] DWORD AccountLow() const;
    [[nodiscard]] DWORD AccountHigh() const;
    [[nodiscard]] std::int64_t FundAccount() const;
    [[nodiscard]] DWORD Kind() const;
    [[nodiscard]] std::span<const BYTE> Packet() const { return std::span(m_bytes).subspan(kPacketOffset); }
    [[nodiscard]] std::span<const BYTE> Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};
