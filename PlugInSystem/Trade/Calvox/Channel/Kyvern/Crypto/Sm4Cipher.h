#pragma once

// SM4 (GB/T 32907): 128-bit key, 128-bit blocks, 32 rounds, and CBC over it. Every channel
// body after the key agreement travels under it. Round keys for both directions are made
// once per session key; the tables of the round function are built at compile time.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kSm4BlockSize = 16;
inline constexpr std::size_t kSm4KeySize = 16;
inline constexpr int kSm4Rounds = 32;

using Sm4Key = std::array<BYTE, kSm4KeySize>;
using Sm4Block = std::array<BYTE, kSm4BlockSize>;

// length rounded up to whole blocks.
[[nodiscard]] constexpr std::size_t Sm4PaddedLength(std::size_t length)
{
    return (length + kSm4BlockSize - 1) / kSm4BlockSize * kSm4BlockSize;
}

class Sm4Cipher final {
public:
    explicit Sm4Cipher(std::span<const BYTE, kSm4KeySize> key);
    // The round keys are key material: wiped on the way out.
    ~Sm4Cipher();
    Sm4Cipher(const Sm4Cipher&) = default;
    Sm4Cipher& operator=(const Sm4Cipher&) = default;

    // One block; in and out may be the same.
    void EncryptBlock(const BYTE* in, BYTE* out) const;
    void DecryptBlock(const BYTE* in, BYTE* out) const;

    // CBC from iv over whole blocks. False (nothing done) when the sizes differ or are not a
    // multiple of the block size. in and out may be the same buffer.
    [[nodiscard]] bool CbcEncrypt(std::span<const BYTE, kSm4BlockSize> iv, std::span<const BYTE> in,
                                  std::span<BYTE> out) const;
    // In place.
    [[nodiscard]] bool CbcDecrypt(std::span<const BYTE, kSm4BlockSize> iv, std::span<BYTE> buffer) const;

private:
    std::array<std::uint32_t, kSm4Rounds> m_encryptKeys{};
    std::array<std::uint32_t, kSm4Rounds> m_decryptKeys{};  // the same, in reverse order
};
