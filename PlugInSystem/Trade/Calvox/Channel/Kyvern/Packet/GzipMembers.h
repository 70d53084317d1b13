#pragma once

// Compressed channel bodies: gzip data (RFC 1952) of one or more members. Each member's
// header is parsed here and its deflate data inflated raw, so the CRC-32 of every member is
// checked against its own output.
#include "Platform/Win32Types.h"

#include <span>
#include <vector>

// Inflates data, which should unpack to expectedSize bytes, into out. True when every member
// inflated, every member's CRC-32 matched and the output came to exactly expectedSize bytes.
// Bytes after a member that do not start another member are copied to the output unchanged
// (the server's compressor may leave padding there). The output grows as data actually
// inflates and never past expectedSize, so a false claim costs only what really inflated.
// Fails when the size in the last four bytes of data exceeds expectedSize, when a member is
// damaged or truncated, or when the output would go past expectedSize.
[[nodiscard]] bool InflateGzipMembers(std::span<const BYTE> data, std::size_t expectedSize, std::vector<BYTE>& out);

// One gzip member holding data (for the peers and the tests; the client never compresses).
[[nodiscard]] std::vector<BYTE> MakeGzipMember(std::span<const BYTE> data);
