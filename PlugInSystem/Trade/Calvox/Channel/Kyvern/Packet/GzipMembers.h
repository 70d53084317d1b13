#pragma once

// Compressed channel bodies: gzip data (RFC 1952) of one or more members. Each member's
// header is parsed here and its deflate data inflated raw, so the CRC-32 of every member is
// checked against its own output.
#include "Platform/Win32Types.h"

#include <span>
#include <vector>

// Inflates data into out, which has exactly the expected size. True when every member
// inflated, every member's CRC-32 matched and the output filled out exactly. Bytes after a
// member that do not start another member are copied to the output unchanged (the server's
// compressor may leave padding there). Fails, without writing past out, when the size in the
// last four bytes of data exceeds out, when a member is damaged or truncated, or when the
// output would not fit.
[[nodiscard]] bool InflateGzipMembers(std::span<const BYTE> data, std::span<BYTE> out);

// One gzip member holding data (for the peers and the tests; the client never compresses).
[[nodiscard]] std::vector<BYTE> MakeGzipMember(std::span<const BYTE> data);
