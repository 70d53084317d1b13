#pragma once

// A user secret store file made here rather than by the store: its plain text (count, then
// {name length, name, value length, value} each, little-endian) enciphered and authenticated
// under a 32-byte key file's bytes as the store does it, so that a test can hand the store an
// authentic file whose plain text the store never writes.
#include "Services/Settings/Aes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace sealed_secret_store {

inline constexpr std::size_t kKeyFileBytes = 32;  // the cipher's key, then the MAC's
inline constexpr std::size_t kCipherKeyBytes = 16;
inline constexpr std::size_t kMacBytes = 32;

// A zero vector, the AES-128-CBC ciphertext (the last block filled with zeros), and the
// HMAC-SHA256 of both. key: kKeyFileBytes bytes.
inline std::string Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain)
{
    std::string file(kAesBlockSize, '\0');
    file.resize(kAesBlockSize + AesPaddedLength(plain.size()));
    SAesKey schedule;
    (void)AesSetEncryptKey(key.data(), 128, &schedule);
    BYTE iv[kAesBlockSize] = {};
    AesCbcEncrypt(plain.data(), reinterpret_cast<BYTE*>(file.data()) + kAesBlockSize, plain.size(), &schedule, iv);
    std::array<BYTE, kMacBytes> mac{};
    unsigned int macSize = 0;
    HMAC(EVP_sha256(), key.data() + kCipherKeyBytes, static_cast<int>(kKeyFileBytes - kCipherKeyBytes),
         reinterpret_cast<const unsigned char*>(file.data()), file.size(), mac.data(), &macSize);
    file.append(reinterpret_cast<const char*>(mac.data()), mac.size());
    return file;
}

}  // namespace sealed_secret_store
