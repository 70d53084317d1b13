#pragma once

// A message from another process of the same user (the single-instance hand-off, the
// external exit and restart messages, copy-data commands), and its frame on the local
// socket. Registered messages travel by name: each process numbers its registered messages
// itself, so only the name means the same thing on both sides.
//
// Frame, little-endian:
//   0  u32 magic "CVXM"       4  u16 version (1)     6  u16 name length (0 = numeric id)
//   8  u32 message id        12  u64 wParam         20  i64 lParam
//  28  u32 data length       32  name bytes, then data bytes
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct LocalMessage {
    std::string name;      // a registered message's name; empty when id is used
    std::uint32_t id = 0;  // a numeric message (WM_COPYDATA, WM_CLOSE, ...) when name is empty
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::string data;  // the copy-data block (bytes as sent)
    bool operator==(const LocalMessage&) const = default;
};

inline constexpr std::uint32_t kLocalFrameMagic = 0x4D585643;  // "CVXM" read little-endian
inline constexpr std::uint16_t kLocalFrameVersion = 1;
inline constexpr std::size_t kLocalFrameHeaderSize = 32;
inline constexpr std::size_t kLocalFrameNameOffset = 6;
inline constexpr std::size_t kLocalFrameIdOffset = 8;
inline constexpr std::size_t kLocalFrameWParamOffset = 12;
inline constexpr std::size_t kLocalFrameLParamOffset = 20;
inline constexpr std::size_t kLocalFrameDataLengthOffset = 28;
// Registered message names are short; 255 bytes leaves room and stops a hostile length.
inline constexpr std::size_t kMaxLocalMessageName = 255;
// Copy-data commands are a line of text; 64 KiB is far above any of them and keeps one
// frame well inside the socket buffer, so a send never waits on the reader.
inline constexpr std::size_t kMaxLocalMessageData = 64u * 1024u;
inline constexpr std::size_t kMaxLocalFrameSize = kLocalFrameHeaderSize + kMaxLocalMessageName + kMaxLocalMessageData;

// The frame for a message; false (out untouched) when the name or the data is over its cap.
[[nodiscard]] PLATFORM_API bool EncodeLocalFrame(const LocalMessage& message, std::string& out);

enum class LocalFrameStatus { Complete, NeedMore, Invalid };

// Reads one frame from the start of bytes. Complete: message filled and consumed set to the
// frame's length. NeedMore: the bytes so far are a valid beginning. Invalid: wrong magic or
// version, or a length over its cap; the connection is to be dropped.
[[nodiscard]] PLATFORM_API LocalFrameStatus DecodeLocalFrame(std::string_view bytes, LocalMessage& message,
                                                             std::size_t& consumed);

}  // namespace plat
