#pragma once

// The speed test's ping and the server's answer. The ping is 48 bytes: a 32-byte header laid
// out like the secure channel's packet header, of which only the function code (u16 at 0),
// the body length (u32 at 2) and the sequence number (u32 at 6) are set, then 16 zero body
// bytes. The answer is a 32-byte header of the same layout followed by its body. Little-endian.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <span>

inline constexpr WORD kPingFunctionCode = 601;
inline constexpr std::size_t kPingHeaderSize = 32;
inline constexpr DWORD kPingBodyLength = 16;
inline constexpr std::size_t kPingPacketSize = kPingHeaderSize + kPingBodyLength;
inline constexpr std::size_t kPingCodeOffset = 0;
inline constexpr std::size_t kPingBodyLengthOffset = 2;
inline constexpr std::size_t kPingSequenceOffset = 6;
// An answer's body is never looked at; a server that announces more than this is not
// answering a ping, so the connection is dropped rather than read on.
inline constexpr DWORD kMaxPingAnswerBody = 64u * 1024u;

struct SPingHeader {
    WORD functionCode = 0;
    DWORD bodyLength = 0;
    DWORD sequence = 0;
    bool operator==(const SPingHeader&) const = default;
};

// The ping with the given sequence number.
void WritePingPacket(DWORD sequence, std::span<BYTE, kPingPacketSize> out);
[[nodiscard]] SPingHeader ReadPingHeader(std::span<const BYTE, kPingHeaderSize> in);

// any thread: the next sequence number of the process (the first ping carries 1), so that a
// late answer on one connection can never be taken for an answer to another ping.
[[nodiscard]] DWORD NextPingSequence();
