/*
 * Enciphers and deciphers packet bodies under one session key, each call starting from the stored
 * vector, so that no chaining state passes from packet to packet.
 */
#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"

#include <cstring>

CKyvernSessionCipher::CKyvernSessionCipher(std::span<const BYTE, kSm4KeySize> sessionKey, const Sm4Block& iv)
    : m_cipher(sessionKey), m_iv(iv)
{
}

std::vector<BYTE> CKyvernSessionCipher::EncryptPadded(std::span<const BYTE> plain) const
{
    // 20 plain bytes become 32, the last 12 zero.
    std::vector<BYTE> out(Sm4PaddedLength(plain.size()), 0);
    if (!plain.empty())
        std::memcpy(out.data(), plain.data(), plain.size());
    (void)m_cipher.CbcEncrypt(m_iv, out, out);  // whole blocks by construction
    return out;
}

bool CKyvernSessionCipher::DecryptInPlace(std::span<BYTE> blocks) const
{
    return m_cipher.CbcDecrypt(m_iv, blocks);
}
