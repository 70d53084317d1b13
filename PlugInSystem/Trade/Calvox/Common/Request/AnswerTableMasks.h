#pragma once

// The wide steps of the answer-table parser: bit masks of 64 bytes of table text, computed
// 16 bytes per instruction (SSE2, every x86-64 processor) or 32 (AVX2, chosen at run time).
// Internal to the parser.
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define CALVOX_TOKENIZER_AVX2 1
#define CALVOX_AVX2_TARGET __attribute__((target("avx2,popcnt,bmi,bmi2")))
#endif

namespace answer_table {

inline std::uint64_t LowestBit(std::uint64_t x) noexcept
{
    return x & (~x + 1);
}

#if defined(CALVOX_TOKENIZER_AVX2)
CALVOX_AVX2_TARGET inline unsigned Tzcnt(std::uint64_t x) noexcept
{
    return static_cast<unsigned>(_tzcnt_u64(x));
}
#endif

// The place of the lowest set bit, or 63 or more when x is 0. With kBmi (inlined into AVX2 code,
// whose processors all have it) the instruction, which gives 64 for 0; without it the count of a
// value with the top bit set.
template <bool kBmi> [[gnu::always_inline]] inline unsigned LowestBitIndex(std::uint64_t x) noexcept
{
#if defined(CALVOX_TOKENIZER_AVX2)
    if constexpr (kBmi)
        return Tzcnt(x);
#endif
    return static_cast<unsigned>(__builtin_ctzll(x | (std::uint64_t{1} << 63)));
}

// With kPopcnt the instruction (inlined into AVX2 code, whose processors all have it); without
// it a bit-twiddling count, as the baseline target may lack the instruction.
template <bool kPopcnt> [[gnu::always_inline]] inline unsigned CountBits(std::uint64_t x) noexcept
{
    if constexpr (kPopcnt) {
        return static_cast<unsigned>(__builtin_popcountll(x));
    } else {
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
    }
}

// 64-byte masks: bit i stands for byte i.
struct SCountingMasks {
    std::uint64_t comma = 0;
    std::uint64_t semicolon = 0;
    std::uint64_t high = 0;
    std::uint64_t zero = 0;
};

// Separators are ',' and ';'. A NUL ends the text; nul is not 0 when the 64 bytes hold one
// (its bits do not say where).
struct SCopyMasks {
    std::uint64_t separators = 0;
    std::uint64_t semicolons = 0;
    std::uint64_t hashes = 0;
    std::uint64_t high = 0;
    std::uint32_t nul = 0;

    // The separators, semicolons and high bytes of the bytes below (a mask of low bits) only.
    void KeepBelow(std::uint64_t below) noexcept
    {
        separators &= below;
        semicolons &= below;
        high &= below;
    }
    // Those of the bytes above below's bits moved down by one, over the byte taken out there.
    void CloseUpAbove(std::uint64_t below) noexcept
    {
        separators = (separators & below) | ((separators >> 1) & ~below);
        semicolons = (semicolons & below) | ((semicolons >> 1) & ~below);
        high = (high & below) | ((high >> 1) & ~below);
    }
};

#if defined(__SSE2__)
inline std::uint64_t Bits(__m128i compared, int shift) noexcept
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(compared))) << shift;
}

inline __m128i Load(const char* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline SCountingMasks CountingMasksSse2(const char* p) noexcept
{
    SCountingMasks m;
    __m128i v[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        v[i] = Load(p + 16 * i);
        m.comma |= Bits(_mm_cmpeq_epi8(v[i], _mm_set1_epi8(',')), 16 * i);
        m.semicolon |= Bits(_mm_cmpeq_epi8(v[i], _mm_set1_epi8(';')), 16 * i);
    }
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]))) != 0) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            m.high |= Bits(v[i], 16 * i);
    }
    // A NUL is rare; its exact place is worked out only when the smallest byte is one.
    const __m128i smallest = _mm_min_epu8(_mm_min_epu8(v[0], v[1]), _mm_min_epu8(v[2], v[3]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(smallest, _mm_setzero_si128())) != 0) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            m.zero |= Bits(_mm_cmpeq_epi8(v[i], _mm_setzero_si128()), 16 * i);
    }
    return m;
}

// Stores the 64 bytes at in at out with separators turned into '\0'.
inline void StoreWithTerminatorsSse2(const char* in, char* out) noexcept
{
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const __m128i v = Load(in + 16 * i);
        const __m128i separator =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8(';')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), _mm_andnot_si128(separator, v));
    }
}

// Also stores the 64 bytes at out with separators turned into '\0'.
inline SCopyMasks CopyMasksSse2(const char* in, char* out) noexcept
{
    SCopyMasks m;
    __m128i v[4];
    __m128i hash[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        v[i] = Load(in + 16 * i);
        const __m128i semicolon = _mm_cmpeq_epi8(v[i], _mm_set1_epi8(';'));
        const __m128i separator = _mm_or_si128(_mm_cmpeq_epi8(v[i], _mm_set1_epi8(',')), semicolon);
        m.separators |= Bits(separator, 16 * i);
        m.semicolons |= Bits(semicolon, 16 * i);
        hash[i] = _mm_cmpeq_epi8(v[i], _mm_set1_epi8('#'));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), _mm_andnot_si128(separator, v[i]));
    }
    // Escapes and high bytes are looked for in all 64 bytes at once; many blocks have none.
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]))) != 0) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            m.high |= Bits(v[i], 16 * i);
    }
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(hash[0], hash[1]), _mm_or_si128(hash[2], hash[3]))) != 0) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            m.hashes |= Bits(hash[i], 16 * i);
    }
    const __m128i smallest = _mm_min_epu8(_mm_min_epu8(v[0], v[1]), _mm_min_epu8(v[2], v[3]));
    m.nul = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(smallest, _mm_setzero_si128())));
    return m;
}
#endif

#if defined(CALVOX_TOKENIZER_AVX2)
CALVOX_AVX2_TARGET inline std::uint64_t Bits2(__m256i low, __m256i high) noexcept
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32);
}

CALVOX_AVX2_TARGET inline SCountingMasks CountingMasksAvx2(const char* p) noexcept
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    SCountingMasks m;
    m.comma = Bits2(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(',')), _mm256_cmpeq_epi8(b, _mm256_set1_epi8(',')));
    m.semicolon = Bits2(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(';')), _mm256_cmpeq_epi8(b, _mm256_set1_epi8(';')));
    m.high = Bits2(a, b);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), _mm256_setzero_si256())) != 0)
        m.zero = Bits2(_mm256_cmpeq_epi8(a, _mm256_setzero_si256()), _mm256_cmpeq_epi8(b, _mm256_setzero_si256()));
    return m;
}

CALVOX_AVX2_TARGET inline void StoreWithTerminatorsAvx2(const char* in, char* out) noexcept
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
    const __m256i separatorA =
        _mm256_or_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(',')), _mm256_cmpeq_epi8(a, _mm256_set1_epi8(';')));
    const __m256i separatorB =
        _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(',')), _mm256_cmpeq_epi8(b, _mm256_set1_epi8(';')));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_andnot_si256(separatorA, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_andnot_si256(separatorB, b));
}

CALVOX_AVX2_TARGET inline SCopyMasks CopyMasksAvx2(const char* in, char* out) noexcept
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
    const __m256i semicolonA = _mm256_cmpeq_epi8(a, _mm256_set1_epi8(';'));
    const __m256i semicolonB = _mm256_cmpeq_epi8(b, _mm256_set1_epi8(';'));
    const __m256i separatorA = _mm256_or_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(',')), semicolonA);
    const __m256i separatorB = _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(',')), semicolonB);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_andnot_si256(separatorA, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_andnot_si256(separatorB, b));
    SCopyMasks m;
    m.separators = Bits2(separatorA, separatorB);
    m.semicolons = Bits2(semicolonA, semicolonB);
    m.hashes = Bits2(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('#')), _mm256_cmpeq_epi8(b, _mm256_set1_epi8('#')));
    m.high = Bits2(a, b);
    m.nul = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), _mm256_setzero_si256())));
    return m;
}

inline bool HasAvx2() noexcept
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2");
    }();
    return has;
}
#endif

}  // namespace answer_table
