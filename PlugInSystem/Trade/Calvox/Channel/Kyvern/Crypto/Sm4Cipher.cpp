/*
 * Encrypts and decrypts 16-byte blocks with SM4, singly or chained as CBC. The constructor expands
 * the key into 32 round keys and stores them a second time in reverse, so one round routine serves
 * both directions and only the key array differs. Blocks are loaded as four big-endian words, run
 * through table look-ups and stored back. After construction the methods only read the round keys,
 * so calls do not depend on each other; a CBC call takes its starting vector from the caller and
 * does not hand back the last one.
 */
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"

#include "Common/Utility/SecureWipe.h"

#include <cstring>

namespace {

// GB/T 32907, the S-box.
constexpr std::array<BYTE, 256> kSbox = {
    0xd6, 0x90, 0xe9, 0xfe, 0xcc, 0xe1, 0x3d, 0xb7, 0x16, 0xb6, 0x14, 0xc2, 0x28, 0xfb, 0x2c, 0x05, 0x2b, 0x67, 0x9a,
    0x76, 0x2a, 0xbe, 0x04, 0xc3, 0xaa, 0x44, 0x13, 0x26, 0x49, 0x86, 0x06, 0x99, 0x9c, 0x42, 0x50, 0xf4, 0x91, 0xef,
    0x98, 0x7a, 0x33, 0x54, 0x0b, 0x43, 0xed, 0xcf, 0xac, 0x62, 0xe4, 0xb3, 0x1c, 0xa9, 0xc9, 0x08, 0xe8, 0x95, 0x80,
    0xdf, 0x94, 0xfa, 0x75, 0x8f, 0x3f, 0xa6, 0x47, 0x07, 0xa7, 0xfc, 0xf3, 0x73, 0x17, 0xba, 0x83, 0x59, 0x3c, 0x19,
    0xe6, 0x85, 0x4f, 0xa8, 0x68, 0x6b, 0x81, 0xb2, 0x71, 0x64, 0xda, 0x8b, 0xf8, 0xeb, 0x0f, 0x4b, 0x70, 0x56, 0x9d,
    0x35, 0x1e, 0x24, 0x0e, 0x5e, 0x63, 0x58, 0xd1, 0xa2, 0x25, 0x22, 0x7c, 0x3b, 0x01, 0x21, 0x78, 0x87, 0xd4, 0x00,
    0x46, 0x57, 0x9f, 0xd3, 0x27, 0x52, 0x4c, 0x36, 0x02, 0xe7, 0xa0, 0xc4, 0xc8, 0x9e, 0xea, 0xbf, 0x8a, 0xd2, 0x40,
    0xc7, 0x38, 0xb5, 0xa3, 0xf7, 0xf2, 0xce, 0xf9, 0x61, 0x15, 0xa1, 0xe0, 0xae, 0x5d, 0xa4, 0x9b, 0x34, 0x1a, 0x55,
    0xad, 0x93, 0x32, 0x30, 0xf5, 0x8c, 0xb1, 0xe3, 0x1d, 0xf6, 0xe2, 0x2e, 0x82, 0x66, 0xca, 0x60, 0xc0, 0x29, 0x23,
    0xab, 0x0d, 0x53, 0x4e, 0x6f, 0xd5, 0xdb, 0x37, 0x45, 0xde, 0xfd, 0x8e, 0x2f, 0x03, 0xff, 0x6a, 0x72, 0x6d, 0x6c,
    0x5b, 0x51, 0x8d, 0x1b, 0xaf, 0x92, 0xbb, 0xdd, 0xbc, 0x7f, 0x11, 0xd9, 0x5c, 0x41, 0x1f, 0x10, 0x5a, 0xd8, 0x0a,
    0xc1, 0x31, 0x88, 0xa5, 0xcd, 0x7b, 0xbd, 0x2d, 0x74, 0xd0, 0x12, 0xb8, 0xe5, 0xb4, 0xb0, 0x89, 0x69, 0x97, 0x4a,
    0x0c, 0x96, 0x77, 0x7e, 0x65, 0xb9, 0xf1, 0x09, 0xc5, 0x6e, 0xc6, 0x84, 0x18, 0xf0, 0x7d, 0xec, 0x3a, 0xdc, 0x4d,
    0x20, 0x79, 0xee, 0x5f, 0x3e, 0xd7, 0xcb, 0x39, 0x48,
};

// GB/T 32907, the system parameter FK.
constexpr std::array<std::uint32_t, 4> kFk = {0xa3b1bac6, 0x56aa3350, 0x677d9197, 0xb27022dc};

// n must lie between 1 and 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit word.
constexpr std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The fixed parameter CK: byte j of word i is (4i + j) × 7 mod 256.
constexpr std::array<std::uint32_t, kSm4Rounds> MakeCk()
{
    std::array<std::uint32_t, kSm4Rounds> ck{};
    for (int i = 0; i < kSm4Rounds; ++i) {
        std::uint32_t word = 0;
        // For i = 1 the bytes are 28, 35, 42 and 49, so the word is 0x1c232a31. The mask takes the
        // remainder: i = 9, j = 1 gives 37 × 7 = 259, which becomes 3.
        for (int j = 0; j < 4; ++j)
            word = (word << 8) | static_cast<std::uint32_t>(((4 * i + j) * 7) & 0xff);
        ck[i] = word;
    }
    return ck;
}
constexpr auto kCk = MakeCk();

// The round function T = L(tau(x)) is linear over the four S-box outputs, so it splits into
// four 256-entry tables, one per input byte: a round is four look-ups and three XORs.
using RoundTable = std::array<std::uint32_t, 256>;
constexpr RoundTable MakeRoundTable(int shift)
{
    RoundTable table{};
    for (int b = 0; b < 256; ++b) {
        // shift puts the S-box output where its byte sits in the word before L is applied. For b =
        // 0 and shift 0, s is 0xd6 and the entry becomes 0xd55b5b8e.
        const std::uint32_t s = static_cast<std::uint32_t>(kSbox[b]) << shift;
        table[b] = s ^ Rotl(s, 2) ^ Rotl(s, 10) ^ Rotl(s, 18) ^ Rotl(s, 24);
    }
    return table;
}
alignas(64) constexpr RoundTable kT0 = MakeRoundTable(24);
alignas(64) constexpr RoundTable kT1 = MakeRoundTable(16);
alignas(64) constexpr RoundTable kT2 = MakeRoundTable(8);
alignas(64) constexpr RoundTable kT3 = MakeRoundTable(0);

[[gnu::always_inline]] inline std::uint32_t RoundT(std::uint32_t x)
{
    return kT0[x >> 24] ^ kT1[(x >> 16) & 0xff] ^ kT2[(x >> 8) & 0xff] ^ kT3[x & 0xff];
}

// The key schedule's variant of T, with L'(B) = B ^ (B <<< 13) ^ (B <<< 23); used 32 times per key.
std::uint32_t KeyT(std::uint32_t x)
{
    // The round tables already contain L, so they cannot serve here: the key schedule has a
    // different linear step and goes through the S-box itself.
    const std::uint32_t b = (static_cast<std::uint32_t>(kSbox[x >> 24]) << 24) |
                            (static_cast<std::uint32_t>(kSbox[(x >> 16) & 0xff]) << 16) |
                            (static_cast<std::uint32_t>(kSbox[(x >> 8) & 0xff]) << 8) |
                            static_cast<std::uint32_t>(kSbox[x & 0xff]);
    return b ^ Rotl(b, 13) ^ Rotl(b, 23);
}

[[gnu::always_inline]] inline std::uint32_t LoadBe(const BYTE* p)
{
    // memcpy lets p have any alignment. The swap fits a little-endian machine: the bytes 01 23 45
    // 67 become the word 0x01234567.
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

[[gnu::always_inline]] inline void StoreBe(BYTE* p, std::uint32_t v)
{
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

struct BlockWords {
    std::uint32_t w[4];
};

[[gnu::always_inline]] inline BlockWords LoadBlock(const BYTE* p)
{
    return {{LoadBe(p), LoadBe(p + 4), LoadBe(p + 8), LoadBe(p + 12)}};
}

[[gnu::always_inline]] inline void StoreBlock(BYTE* p, const BlockWords& b)
{
    StoreBe(p, b.w[0]);
    StoreBe(p + 4, b.w[1]);
    StoreBe(p + 8, b.w[2]);
    StoreBe(p + 12, b.w[3]);
}

// 32 rounds on one block held in four registers; afterwards the block in output order is
// (x3, x2, x1, x0). Always inlined: a call per block would spill the words through memory.
[[gnu::always_inline]] inline void Rounds(std::uint32_t& x0, std::uint32_t& x1, std::uint32_t& x2, std::uint32_t& x3,
                                          const std::uint32_t* rk)
{
#pragma GCC unroll 8
    for (int i = 0; i < kSm4Rounds; i += 4) {
        // The standard shifts the four words along after each round. Here the words stay and their
        // roles move instead: each line replaces the oldest word, and after four rounds the names
        // fit again. This needs a round count divisible by 4.
        x0 ^= RoundT(x1 ^ x2 ^ x3 ^ rk[i]);
        x1 ^= RoundT(x2 ^ x3 ^ x0 ^ rk[i + 1]);
        x2 ^= RoundT(x3 ^ x0 ^ x1 ^ rk[i + 2]);
        x3 ^= RoundT(x0 ^ x1 ^ x2 ^ rk[i + 3]);
    }
}

[[gnu::always_inline]] inline BlockWords Crypt(BlockWords in, const std::uint32_t* rk)
{
    std::uint32_t x0 = in.w[0], x1 = in.w[1], x2 = in.w[2], x3 = in.w[3];
    Rounds(x0, x1, x2, x3, rk);
    // The reversed word order is part of the cipher. It also makes the same rounds undo themselves
    // when the round keys run backwards.
    return {{x3, x2, x1, x0}};
}

// Four independent blocks side by side: CBC decryption has no chain between the blocks'
// cipher runs, so the processor overlaps the four look-up chains.
constexpr std::size_t kLanes = 4;
[[gnu::always_inline]] inline void Crypt4(BlockWords (&b)[kLanes], const std::uint32_t* rk)
{
    std::uint32_t x[kLanes][4];
    for (std::size_t l = 0; l < kLanes; ++l)
        for (int j = 0; j < 4; ++j)
            x[l][j] = b[l].w[j];
    // Each round is done for all four lanes before the next one starts. Word r is replaced and the
    // mask wraps the other three indexes: r = 3 reads words 0, 1 and 2.
    for (int i = 0; i < kSm4Rounds; i += 4) {
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
#pragma GCC unroll 4
            for (std::size_t l = 0; l < kLanes; ++l)
                x[l][r] ^= RoundT(x[l][(r + 1) & 3] ^ x[l][(r + 2) & 3] ^ x[l][(r + 3) & 3] ^ rk[i + r]);
        }
    }
    for (std::size_t l = 0; l < kLanes; ++l)
        b[l] = {{x[l][3], x[l][2], x[l][1], x[l][0]}};
}

}  // namespace

Sm4Cipher::Sm4Cipher(std::span<const BYTE, kSm4KeySize> key)
{
    // A sliding window over the last four schedule words, started from the key XOR FK.
    std::uint32_t k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = LoadBe(key.data() + 4 * i) ^ kFk[i];
    for (int i = 0; i < kSm4Rounds; ++i) {
        // The new word is both the round key and the newest word of the window, so the rounds
        // cannot be computed out of order.
        const std::uint32_t next = k[0] ^ KeyT(k[1] ^ k[2] ^ k[3] ^ kCk[i]);
        m_encryptKeys[i] = next;
        k[0] = k[1];
        k[1] = k[2];
        k[2] = k[3];
        k[3] = next;
    }
    // Decryption starts with the last round key: entry 0 takes encrypt key 31, entry 31 takes key
    // 0.
    for (int i = 0; i < kSm4Rounds; ++i)
        m_decryptKeys[i] = m_encryptKeys[kSm4Rounds - 1 - i];
    // The window now holds the last four round keys, from which the schedule can be run back to
    // the key.
    SecureWipe(k, sizeof k);
}

Sm4Cipher::~Sm4Cipher()
{
    SecureWipe(m_encryptKeys.data(), sizeof m_encryptKeys);
    SecureWipe(m_decryptKeys.data(), sizeof m_decryptKeys);
}

void Sm4Cipher::EncryptBlock(const BYTE* in, BYTE* out) const
{
    // The whole block is in local words before the first byte is stored; that is what lets in and
    // out be the same.
    StoreBlock(out, Crypt(LoadBlock(in), m_encryptKeys.data()));
}

void Sm4Cipher::DecryptBlock(const BYTE* in, BYTE* out) const
{
    StoreBlock(out, Crypt(LoadBlock(in), m_decryptKeys.data()));
}

bool Sm4Cipher::CbcEncrypt(std::span<const BYTE, kSm4BlockSize> iv, std::span<const BYTE> in, std::span<BYTE> out) const
{
    // There is no padding here: the caller brings whole blocks, so 20 bytes have to be extended to
    // 32 first. Empty input passes and writes nothing.
    if (in.size() != out.size() || in.size() % kSm4BlockSize != 0)
        return false;
    // The chain stays in registers: each block's output is the next block's vector.
    std::uint32_t c0 = LoadBe(iv.data()), c1 = LoadBe(iv.data() + 4), c2 = LoadBe(iv.data() + 8),
                  c3 = LoadBe(iv.data() + 12);
    const std::uint32_t* rk = m_encryptKeys.data();
    const BYTE* src = in.data();
    BYTE* dst = out.data();
    for (std::size_t offset = 0; offset < in.size(); offset += kSm4BlockSize) {
        // All 16 source bytes are read before any is written, so encrypting in place works when
        // both spans start at the same address.
        std::uint32_t x0 = LoadBe(src + offset) ^ c0, x1 = LoadBe(src + offset + 4) ^ c1,
                      x2 = LoadBe(src + offset + 8) ^ c2, x3 = LoadBe(src + offset + 12) ^ c3;
        Rounds(x0, x1, x2, x3, rk);
        // Rounds leaves the words in reverse, so the first output word is x3. The stored
        // ciphertext and the next chain value are the same four words.
        c0 = x3;
        c1 = x2;
        c2 = x1;
        c3 = x0;
        StoreBe(dst + offset, c0);
        StoreBe(dst + offset + 4, c1);
        StoreBe(dst + offset + 8, c2);
        StoreBe(dst + offset + 12, c3);
    }
    return true;
}

bool Sm4Cipher::CbcDecrypt(std::span<const BYTE, kSm4BlockSize> iv, std::span<BYTE> buffer) const
{
    if (buffer.size() % kSm4BlockSize != 0)
        return false;
    BlockWords chain = LoadBlock(iv.data());
    const std::uint32_t* rk = m_decryptKeys.data();
    BYTE* p = buffer.data();
    std::size_t left = buffer.size() / kSm4BlockSize;
    // Nine blocks, for example, take two passes of four here and leave one for the single-block
    // loop below.
    for (; left >= kLanes; left -= kLanes, p += kLanes * kSm4BlockSize) {
        BlockWords cipher[kLanes];
        BlockWords plain[kLanes];
        // The ciphertext is kept apart from the working copy, because storing the plaintext
        // overwrites it in the buffer while the next lane still needs it.
        for (std::size_t l = 0; l < kLanes; ++l)
            plain[l] = cipher[l] = LoadBlock(p + l * kSm4BlockSize);
        Crypt4(plain, rk);
        for (std::size_t l = 0; l < kLanes; ++l) {
            // Lane 0 continues from the block before this group, or from iv in the first group;
            // the other lanes use their left neighbour's ciphertext.
            const BlockWords& previous = l == 0 ? chain : cipher[l - 1];
            for (int j = 0; j < 4; ++j)
                plain[l].w[j] ^= previous.w[j];
            StoreBlock(p + l * kSm4BlockSize, plain[l]);
        }
        // The last ciphertext block carries the chain into the next group or into the single-block
        // loop.
        chain = cipher[kLanes - 1];
    }
    for (; left > 0; --left, p += kSm4BlockSize) {
        // Copied before the store for the same reason as above: it becomes the chain value once
        // its place in the buffer holds plaintext.
        const BlockWords cipher = LoadBlock(p);
        BlockWords plain = Crypt(cipher, rk);
        for (int j = 0; j < 4; ++j)
            plain.w[j] ^= chain.w[j];
        StoreBlock(p, plain);
        chain = cipher;
    }
    return true;
}
