#pragma once

// Outgoing packets, each built whole (header and body in one buffer) as the send queue keeps
// them. Socket-free: the connection queues the result.
#include "Channel/Kyvern/Packet/KyvernPacketHeader.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CKyvernSessionCipher;

// The header (written as it stands) and the body in one buffer.
[[nodiscard]] std::vector<BYTE> FramePacket(const KyvernPacketHeader& header, std::span<const BYTE> body);

// A request: the header carries the code, the body length, the id, no compression, unpacked
// length = body length and the content checksum over the plain body plus the code. The body
// is enciphered (plain checksum and plain length in the header, the body padded with zero
// bytes to whole blocks) unless it is empty or the code goes plain (112, 500-599).
// Nothing when the body on the wire would exceed kMaxOutgoingBody, or it must be enciphered
// and no cipher is given.
[[nodiscard]] std::optional<std::vector<BYTE>>
BuildRequestPacket(WORD functionCode, DWORD requestId, std::span<const BYTE> body, const CKyvernSessionCipher* cipher);

// The login packet: code 2010, id 0, no content checksum, always enciphered.
[[nodiscard]] std::optional<std::vector<BYTE>> BuildLoginPacket(std::span<const BYTE> loginBody,
                                                                const CKyvernSessionCipher& cipher);

// The keep-alive: code 110, id 0, 8 zero bytes, plain, no checksums.
[[nodiscard]] std::vector<BYTE> BuildKeepAlivePacket();

// The client's key-agreement packet 101 (never enciphered): a body of the public value's
// text length + 45 bytes, zero except byte 4 = 2, byte 5 = the product's marker (3 for
// product 3, 2 for product 4, else 0) and the public value's hex text with its terminator
// from byte 44.
[[nodiscard]] std::vector<BYTE> BuildClientKeyPacket(std::string_view publicHex, int productId);

inline constexpr std::size_t kKeyPacketValueOffset = 44;
inline constexpr std::size_t kClientKeyPacketExtra = 45;  // body = text length + this
