#pragma once

// The verification record: an id the login carries back to the server, and the picture of the
// code the user must type. The same bytes come over the secure channel (the answer to request
// 112) and from the verification-code server; little-endian, packed:
//   0 char[20] verification id (not necessarily terminated)   20 u8 kept   21 u32 kept
//  25 u32 refetch interval in ms   29 u8 kept   30 u32 image length N   34 N bytes: the image
// (a bitmap file). The server's wire format around it: a 6-byte head {u16 function 100,
// u32 body length} before the record, and the 35-byte request of VerifyCodeRequest.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kVerifyIdSize = 20;
inline constexpr std::size_t kVerifyRefetchOffset = 25;
inline constexpr std::size_t kVerifyImageLengthOffset = 30;
inline constexpr std::size_t kVerifyRecordHeadSize = 34;

inline constexpr std::uint16_t kVerifyCodeFunction = 100;
inline constexpr std::size_t kVerifyAnswerHeadSize = 6;
inline constexpr std::size_t kVerifyRequestSize = 35;
// The server's bodies are below 5 MiB: a larger length is a broken or hostile head.
inline constexpr std::uint32_t kVerifyBodyLimit = 0x500000;
// The picture the client asks for at 96 dpi; both sides scale with the screen.
inline constexpr std::uint32_t kVerifyPictureWidth = 80;
inline constexpr std::uint32_t kVerifyPictureHeight = 25;

class SVerifyCodeRecord {
public:
    // A record from the channel: exactly its head and the N image bytes its head announces.
    [[nodiscard]] static std::optional<SVerifyCodeRecord> FromChannelAnswer(std::span<const BYTE> bytes);
    // A record from the verification-code server (the answer body): at least one image byte,
    // and the image length of its head within what was received (the bytes after the
    // announced image are dropped).
    [[nodiscard]] static std::optional<SVerifyCodeRecord> FromServerBody(std::span<const BYTE> bytes);

    // The first 20 bytes as the login carries them (up to the first zero byte).
    [[nodiscard]] std::string Id() const;
    [[nodiscard]] std::uint32_t RefetchMs() const;
    [[nodiscard]] std::span<const BYTE> Image() const;
    [[nodiscard]] std::span<const BYTE> Bytes() const { return m_bytes; }

private:
    explicit SVerifyCodeRecord(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    std::vector<BYTE> m_bytes;
};

// The 35-byte request for a picture of width × height pixels.
[[nodiscard]] std::array<BYTE, kVerifyRequestSize> VerifyCodeRequest(std::uint32_t width, std::uint32_t height);
// The 8-byte body of channel request 112 for the same picture.
[[nodiscard]] std::array<BYTE, 8> VerifyCodeChannelRequest(std::uint32_t width, std::uint32_t height);

// An answer head: the body length it announces, or nothing when the function is not 100 or
// the length is 0 or at least kVerifyBodyLimit.
[[nodiscard]] std::optional<std::uint32_t> ReadVerifyAnswerHead(std::span<const BYTE, kVerifyAnswerHeadSize> head);

// Where a bitmap file's headers and pixels lie, when all of it lies inside the bytes: the
// signature "BM", an information header of at least 40 bytes right after the 14-byte file
// header, and pixel rows (padded to 4 bytes) for the width, height and bit depth it gives,
// from the file header's pixel offset.
[[nodiscard]] bool BitmapFitsInBytes(std::span<const BYTE> bitmap);
