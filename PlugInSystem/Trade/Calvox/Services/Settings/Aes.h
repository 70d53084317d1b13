#pragma once

// AES (FIPS-197) with 128-, 192- and 256-bit keys, and CBC over it. The enciphered settings
// files use AES-128-CBC; the per-user secret store uses the same code.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr int kAesMaxRounds = 14;

// A key schedule: 4 × (rounds + 1) words are used of the 60. Either an encryption schedule or
// a decryption one (the equivalent inverse cipher's), as built by the two functions below.
struct SAesKey {
    std::uint32_t roundKeys[4 * (kAesMaxRounds + 1)] = {};
    int rounds = 0;
};

// 0 on success, -1 when key or out is null, -2 when bits is not 128, 192 or 256.
[[nodiscard]] int AesSetEncryptKey(const BYTE* key, int bits, SAesKey* out);
[[nodiscard]] int AesSetDecryptKey(const BYTE* key, int bits, SAesKey* out);

// One 16-byte block; in and out may be the same buffer.
void AesEncryptBlock(const BYTE in[kAesBlockSize], BYTE out[kAesBlockSize], const SAesKey* key);
void AesDecryptBlock(const BYTE in[kAesBlockSize], BYTE out[kAesBlockSize], const SAesKey* key);

// CBC over length bytes; in may equal out. iv holds the last ciphertext block afterwards.
// Encryption: a last partial block is enciphered as if zero bytes filled it, so out must hold
// length rounded up to a multiple of 16. Decryption: only whole blocks are deciphered; a
// trailing part shorter than a block is copied unchanged.
void AesCbcEncrypt(const BYTE* in, BYTE* out, std::size_t length, const SAesKey* key, BYTE iv[kAesBlockSize]);
void AesCbcDecrypt(const BYTE* in, BYTE* out, std::size_t length, const SAesKey* key, BYTE iv[kAesBlockSize]);

// length rounded up to whole blocks.
[[nodiscard]] constexpr std::size_t AesPaddedLength(std::size_t length)
{
    return (length + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize;
}
