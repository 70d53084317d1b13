#pragma once

// The session's cipher: SM4-CBC under the agreed key, every packet starting afresh from the
// deployment's initial vector (in both directions, as the server does).
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"

#include <span>
#include <vector>

class CKyvernSessionCipher final {
public:
    CKyvernSessionCipher(std::span<const BYTE, kSm4KeySize> sessionKey, const Sm4Block& iv);

    // The plain bytes padded with zero bytes to whole blocks, enciphered.
    [[nodiscard]] std::vector<BYTE> EncryptPadded(std::span<const BYTE> plain) const;
    // Deciphers whole blocks in place; false when the size is not a multiple of 16.
    [[nodiscard]] bool DecryptInPlace(std::span<BYTE> blocks) const;

private:
    Sm4Cipher m_cipher;
    Sm4Block m_iv;
};
