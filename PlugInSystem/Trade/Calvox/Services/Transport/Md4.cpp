/*
 * Computes an MD4 digest in one call. Md4 feeds each whole 64-byte block to Transform, which folds
 * it into the four-word state, then pads what is left into one or two final blocks. The state
 * carries from block to block, so they must be processed in order.
 */
#include "Services/Transport/Md4.h"

#include <cstdint>
#include <cstring>

namespace {

using U32 = std::uint32_t;

// s must stay between 1 and 31, since a shift by 32 is undefined for a 32-bit value.
constexpr U32 Rotl(U32 x, int s)
{
    return (x << s) | (x >> (32 - s));
}
// Bitwise choice: where x has a 1 the result takes y's bit, elsewhere z's.
constexpr U32 F(U32 x, U32 y, U32 z)
{
    return (x & y) | (~x & z);
}
// Bitwise majority of the three words.
constexpr U32 G(U32 x, U32 y, U32 z)
{
    return (x & y) | (x & z) | (y & z);
}
constexpr U32 H(U32 x, U32 y, U32 z)
{
    return x ^ y ^ z;
}

// The additive constants of rounds 2 and 3: the square roots of 2 and 3 in fixed point.
constexpr U32 kRound2 = 0x5A827999u;
constexpr U32 kRound3 = 0x6ED9EBA1u;

void Transform(U32 state[4], const BYTE block[64])
{
    U32 x[16];
    // Words are assembled byte by byte, so the result does not depend on the host's byte order or
    // on the block's alignment.
    for (int i = 0; i < 16; ++i)
        x[i] = U32{block[i * 4]} | (U32{block[i * 4 + 1]} << 8) | (U32{block[i * 4 + 2]} << 16) |
               (U32{block[i * 4 + 3]} << 24);
    U32 a = state[0], b = state[1], c = state[2], d = state[3];

    constexpr int s1[4] = {3, 7, 11, 19};
    for (int i = 0; i < 16; ++i) {
        const U32 t = Rotl(a + F(b, c, d) + x[i], s1[i % 4]);
        a = d;
        d = c;
        c = b;
        b = t;
    }
    constexpr int s2[4] = {3, 5, 9, 13};
    for (int i = 0; i < 16; ++i) {
        // Round 2 reads the words as columns of a 4 by 4 grid: i = 0 to 4 gives 0, 4, 8, 12, 1.
        const int k = (i % 4) * 4 + i / 4;
        const U32 t = Rotl(a + G(b, c, d) + x[k] + kRound2, s2[i % 4]);
        a = d;
        d = c;
        c = b;
        b = t;
    }
    constexpr int s3[4] = {3, 9, 11, 15};
    constexpr int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; ++i) {
        const U32 t = Rotl(a + H(b, c, d) + x[order3[i]] + kRound3, s3[i % 4]);
        a = d;
        d = c;
        c = b;
        b = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

Md4Digest Md4(const void* data, std::size_t length)
{
    U32 state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    const auto* bytes = static_cast<const BYTE*>(data);
    std::size_t done = 0;
    for (; done + 64 <= length; done += 64)
        Transform(state, bytes + done);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit length little-endian.
    BYTE tail[128] = {};
    const std::size_t rest = length - done;
    // With nothing left over the copy is skipped, so data may be null when length is 0.
    if (rest > 0)
        std::memcpy(tail, bytes + done, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the length need 9 bytes: a rest of 55 just fills one block, 56 needs a
    // second.
    const std::size_t tailLength = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8u;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 8 + i] = static_cast<BYTE>(bits >> (8 * i));
    Transform(state, tail);
    if (tailLength == 128)
        Transform(state, tail + 64);

    Md4Digest digest{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<BYTE>(state[i] >> (8 * j));
    return digest;
}
