/*
 * AES block cipher for 128, 192 and 256-bit keys, with CBC chaining on top. The S-boxes and
 * multiplication tables are built at compile time from the field arithmetic. A key is first
 * expanded into an SAesKey, and the direction matters: the encrypt functions need the schedule of
 * AesSetEncryptKey, the decrypt functions that of AesSetDecryptKey. The CBC functions then run the
 * block functions over the data and carry the chain in iv.
 */
#include "Services/Settings/Aes.h"

#include <array>
#include <cstring>

namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr BYTE XTime(BYTE a)
{
    // The cast drops bit 8 of the shifted value and 0x1B folds it back in: 0x80 becomes 0x1B,
    // while 0x40 simply becomes 0x80.
    return static_cast<BYTE>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
}

constexpr BYTE Mul(BYTE a, BYTE b)
{
    BYTE result = 0;
    // Shift-and-add with XOR as the addition: a doubles at each step and is added where b has a
    // bit set. Mul(3, 3) is 3 ^ 6 = 5.
    while (b != 0) {
        if (b & 1)
            result ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return result;
}

// The S-box is derived as the standard defines it (multiplicative inverse, then the affine
// transform) rather than typed in, so no table entry can be mistyped.
constexpr std::array<BYTE, 256> MakeSBox()
{
    std::array<BYTE, 256> box{};
    for (int x = 0; x < 256; ++x) {
        // x^254 is the inverse of x (and 0 for 0).
        BYTE inv = 1;
        BYTE power = static_cast<BYTE>(x);
        // Square-and-multiply: power runs through x, x^2, x^4 and so on, and the bits of 254
        // select x^2 to x^128, whose product is x^254.
        for (int e = 254; e != 0; e >>= 1) {
            if (e & 1)
                inv = Mul(inv, power);
            power = Mul(power, power);
        }
        if (x == 0)
            inv = 0;
        BYTE s = inv;
        // XORs inv with its rotations by 1 to 4 bits. For x = 1, inv is 1 and s becomes 0x1F, so
        // the entry is 0x1F ^ 0x63 = 0x7C.
        for (int shift = 1; shift <= 4; ++shift)
            s ^= static_cast<BYTE>((inv << shift) | (inv >> (8 - shift)));
        box[static_cast<std::size_t>(x)] = static_cast<BYTE>(s ^ 0x63);
    }
    return box;
}

constexpr std::array<BYTE, 256> MakeInverse(const std::array<BYTE, 256>& box)
{
    std::array<BYTE, 256> inverse{};
    // The S-box is a permutation, so each slot of the inverse is filled exactly once.
    for (int x = 0; x < 256; ++x)
        inverse[box[static_cast<std::size_t>(x)]] = static_cast<BYTE>(x);
    return inverse;
}

// Products with the MixColumns constants, so that a round is table look-ups.
constexpr std::array<BYTE, 256> MakeMulTable(BYTE factor)
{
    std::array<BYTE, 256> table{};
    for (int x = 0; x < 256; ++x)
        table[static_cast<std::size_t>(x)] = Mul(static_cast<BYTE>(x), factor);
    return table;
}

constexpr std::array<BYTE, 256> kSBox = MakeSBox();
constexpr std::array<BYTE, 256> kInvSBox = MakeInverse(kSBox);
// Stops the build if the derivation above is broken, checking the first, the last and one middle
// entry.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xED && kSBox[0xFF] == 0x16);
constexpr std::array<BYTE, 256> kMul2 = MakeMulTable(2);
constexpr std::array<BYTE, 256> kMul3 = MakeMulTable(3);
constexpr std::array<BYTE, 256> kMul9 = MakeMulTable(9);
constexpr std::array<BYTE, 256> kMul11 = MakeMulTable(11);
constexpr std::array<BYTE, 256> kMul13 = MakeMulTable(13);
constexpr std::array<BYTE, 256> kMul14 = MakeMulTable(14);

// Each constant is the previous one doubled in the field, hence 0x1B after 0x80. A 128-bit key
// uses all ten, the longer keys fewer.
constexpr BYTE kRcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

std::uint32_t SubWord(std::uint32_t w)
{
    return (std::uint32_t{kSBox[(w >> 24) & 0xFF]} << 24) | (std::uint32_t{kSBox[(w >> 16) & 0xFF]} << 16) |
           (std::uint32_t{kSBox[(w >> 8) & 0xFF]} << 8) | std::uint32_t{kSBox[w & 0xFF]};
}

std::uint32_t RotWord(std::uint32_t w)
{
    // Rotates left by one byte: 0x01020304 becomes 0x02030401.
    return (w << 8) | (w >> 24);
}

// Words are big-endian over the key bytes, as the standard writes them.
std::uint32_t LoadWord(const BYTE* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Inverse MixColumns for one column held as a big-endian word. It serves both the state, through
// InvMixColumns, and the round keys in AesSetDecryptKey, which must be transformed alike.
std::uint32_t InvMixWord(std::uint32_t w)
{
    const BYTE a0 = static_cast<BYTE>(w >> 24), a1 = static_cast<BYTE>(w >> 16);
    const BYTE a2 = static_cast<BYTE>(w >> 8), a3 = static_cast<BYTE>(w);
    const BYTE b0 = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
    const BYTE b1 = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
    const BYTE b2 = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
    const BYTE b3 = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

using State = BYTE[16];  // column-major: state[row + 4 * column], the order of the input bytes

void AddRoundKey(State s, const std::uint32_t* w)
{
    // XOR undoes itself, so the same step serves both directions.
    for (int c = 0; c < 4; ++c) {
        s[4 * c + 0] ^= static_cast<BYTE>(w[c] >> 24);
        s[4 * c + 1] ^= static_cast<BYTE>(w[c] >> 16);
        s[4 * c + 2] ^= static_cast<BYTE>(w[c] >> 8);
        s[4 * c + 3] ^= static_cast<BYTE>(w[c]);
    }
}

void SubBytes(State s, const std::array<BYTE, 256>& box)
{
    for (int i = 0; i < 16; ++i)
        s[i] = box[s[i]];
}

// Row r moves r columns to the left (encryption) or right (decryption).
void ShiftRows(State s, bool inverse)
{
    BYTE t[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Adding 4 keeps the remainder from going negative: for the inverse, row 1 of column 0
            // comes from column 3.
            const int from = inverse ? (c + 4 - r) % 4 : (c + r) % 4;
            t[r + 4 * c] = s[r + 4 * from];
        }
    }
    std::memcpy(s, t, 16);
}

void MixColumns(State s)
{
    for (int c = 0; c < 4; ++c) {
        BYTE* col = s + 4 * c;
        // Copies are needed because each output byte depends on all four inputs and the column is
        // overwritten in place.
        const BYTE a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = kMul2[a0] ^ kMul3[a1] ^ a2 ^ a3;
        col[1] = a0 ^ kMul2[a1] ^ kMul3[a2] ^ a3;
        col[2] = a0 ^ a1 ^ kMul2[a2] ^ kMul3[a3];
        col[3] = kMul3[a0] ^ a1 ^ a2 ^ kMul2[a3];
    }
}

void InvMixColumns(State s)
{
    for (int c = 0; c < 4; ++c) {
        BYTE* col = s + 4 * c;
        const std::uint32_t w = InvMixWord(LoadWord(col));
        col[0] = static_cast<BYTE>(w >> 24);
        col[1] = static_cast<BYTE>(w >> 16);
        col[2] = static_cast<BYTE>(w >> 8);
        col[3] = static_cast<BYTE>(w);
    }
}

int RoundsFor(int bits)
{
    switch (bits) {
    case 128: return 10;
    case 192: return 12;
    case 256: return 14;
    default: return 0;
    }
}

}  // namespace

int AesSetEncryptKey(const BYTE* key, int bits, SAesKey* out)
{
    if (key == nullptr || out == nullptr)
        return -1;
    const int rounds = RoundsFor(bits);
    if (rounds == 0)
        return -2;
    // Key length in words (4, 6 or 8); the schedule needs one four-word key more than there are
    // rounds, so 44, 52 or 60 words.
    const int nk = bits / 32;
    const int total = 4 * (rounds + 1);
    std::uint32_t* w = out->roundKeys;
    for (int i = 0; i < nk; ++i)
        w[i] = LoadWord(key + 4 * i);
    // Each word is the one nk places back XORed with the previous word, which is rotated,
    // substituted and given a round constant at every multiple of nk. Only 256-bit keys substitute
    // once more in between, at i = 12, 20 and so on.
    for (int i = nk; i < total; ++i) {
        std::uint32_t t = w[i - 1];
        if (i % nk == 0)
            t = SubWord(RotWord(t)) ^ (std::uint32_t{kRcon[i / nk - 1]} << 24);
        else if (nk > 6 && i % nk == 4)
            t = SubWord(t);
        w[i] = w[i - nk] ^ t;
    }
    out->rounds = rounds;
    return 0;
}

int AesSetDecryptKey(const BYTE* key, int bits, SAesKey* out)
{
    // Expanded into a local first, since the order is reversed while copying; on an error out
    // stays untouched.
    SAesKey enc;
    const int result = AesSetEncryptKey(key, bits, &enc);
    if (result != 0)
        return result;
    // Equivalent inverse cipher: round keys in reverse order, the inner ones passed through
    // InvMixColumns so that decryption has the same shape as encryption.
    const int rounds = enc.rounds;
    for (int round = 0; round <= rounds; ++round) {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t w = enc.roundKeys[4 * (rounds - round) + c];
            // InvMixColumns is linear, so applying it to state and key separately equals applying
            // it to their XOR. That lets it run before AddRoundKey. The first and last round keys
            // have no such step beside them and stay as they are.
            out->roundKeys[4 * round + c] = (round == 0 || round == rounds) ? w : InvMixWord(w);
        }
    }
    out->rounds = rounds;
    return 0;
}

void AesEncryptBlock(const BYTE in[kAesBlockSize], BYTE out[kAesBlockSize], const SAesKey* key)
{
    State s;
    std::memcpy(s, in, 16);
    AddRoundKey(s, key->roundKeys);
    for (int round = 1; round < key->rounds; ++round) {
        SubBytes(s, kSBox);
        ShiftRows(s, false);
        MixColumns(s);
        AddRoundKey(s, key->roundKeys + 4 * round);
    }
    // The last round leaves out MixColumns, as the standard requires.
    SubBytes(s, kSBox);
    ShiftRows(s, false);
    AddRoundKey(s, key->roundKeys + 4 * key->rounds);
    std::memcpy(out, s, 16);
}

void AesDecryptBlock(const BYTE in[kAesBlockSize], BYTE out[kAesBlockSize], const SAesKey* key)
{
    // Working on a local copy lets in and out be the same block.
    State s;
    std::memcpy(s, in, 16);
    AddRoundKey(s, key->roundKeys);
    for (int round = 1; round < key->rounds; ++round) {
        SubBytes(s, kInvSBox);
        ShiftRows(s, true);
        InvMixColumns(s);
        AddRoundKey(s, key->roundKeys + 4 * round);
    }
    SubBytes(s, kInvSBox);
    ShiftRows(s, true);
    AddRoundKey(s, key->roundKeys + 4 * key->rounds);
    std::memcpy(out, s, 16);
}

void AesCbcEncrypt(const BYTE* in, BYTE* out, std::size_t length, const SAesKey* key, BYTE iv[kAesBlockSize])
{
    for (std::size_t pos = 0; pos < length; pos += kAesBlockSize) {
        // Output is written in whole blocks, so out needs length rounded up to 16: 20 bytes in
        // give 32 out. The true length is not recorded, and decrypting those 32 bytes returns the
        // 20 followed by 12 zeros.
        const std::size_t n = length - pos < kAesBlockSize ? length - pos : kAesBlockSize;
        BYTE block[kAesBlockSize] = {};  // zero bytes stand in for a short last block's missing plaintext
        std::memcpy(block, in + pos, n);
        for (std::size_t i = 0; i < kAesBlockSize; ++i)
            block[i] ^= iv[i];
        AesEncryptBlock(block, out + pos, key);
        // The ciphertext block is the next block's iv. It remains in the caller's buffer, so a
        // further call continues the chain.
        std::memcpy(iv, out + pos, kAesBlockSize);
    }
}

void AesCbcDecrypt(const BYTE* in, BYTE* out, std::size_t length, const SAesKey* key, BYTE iv[kAesBlockSize])
{
    // Only whole blocks can be decrypted; of 20 bytes, 16 are and the last 4 are passed through
    // unchanged.
    const std::size_t whole = length / kAesBlockSize * kAesBlockSize;
    for (std::size_t pos = 0; pos < whole; pos += kAesBlockSize) {
        BYTE cipher[kAesBlockSize];
        std::memcpy(cipher, in + pos, kAesBlockSize);  // kept before out may overwrite it
        AesDecryptBlock(cipher, out + pos, key);
        for (std::size_t i = 0; i < kAesBlockSize; ++i)
            out[pos + i] ^= iv[i];
        std::memcpy(iv, cipher, kAesBlockSize);
    }
    if (whole < length && in != out)
        std::memmove(out + whole, in + whole, length - whole);
}
