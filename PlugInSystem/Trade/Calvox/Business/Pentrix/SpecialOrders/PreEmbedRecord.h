#pragma once

// One pre-placed order as the book file stores it: 120 bytes, little-endian, every byte not
// named zero. The texts are GBK and zero-terminated inside their fields.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct SPreEmbedRecord {
    std::int32_t orderdate = 0;  // server date yyyymmdd when added or modified; 0 unknown
    char market = 0;
    char gap5 = 0;
    char secuid[11] = {};
    char gap17[7] = {};
    std::int64_t fundid = 0;
    char stkcode[9] = {};
    char stkname[41] = {};
    char gap82[2] = {};
    std::int32_t buyflag = 0;  // 1 buy, 0 sell
    char ordertype[3] = {};
    char gap91[5] = {};
    double price = 0;
    std::int32_t qty = 0;
    std::int32_t priceunit = 0;  // price tick in thousandths of a yuan
    char stktype[2] = {};
    char gap114[6] = {};
};

static_assert(sizeof(SPreEmbedRecord) == 120);
static_assert(offsetof(SPreEmbedRecord, fundid) == 24 && offsetof(SPreEmbedRecord, buyflag) == 84);
static_assert(offsetof(SPreEmbedRecord, price) == 96 && offsetof(SPreEmbedRecord, stktype) == 112);
static_assert(std::endian::native == std::endian::little, "the book file is little-endian");

namespace pre_embed {

inline constexpr std::size_t kRecordSize = sizeof(SPreEmbedRecord);

void StoreGbk(char* field, std::size_t size, std::string_view utf8);
std::string LoadGbk(const char* field, std::size_t size);

// Stores UTF-8 text into a fixed field as GBK, cut on a whole character so the field always
// ends in its terminating zero (a name of 40 bytes whose last byte would open a double-byte
// character keeps 39).
template <std::size_t N> void SetText(char (&field)[N], std::string_view utf8)
{
    StoreGbk(field, N, utf8);
}

// The field's text as UTF-8 (up to its first zero).
template <std::size_t N> std::string Text(const char (&field)[N])
{
    return LoadGbk(field, N);
}

// An error text of an answer (GBK) cut to at most 511 bytes on a whole character.
std::string CutErrorText(std::string_view gbk);

std::string Serialize(const SPreEmbedRecord& record);
SPreEmbedRecord Deserialize(const char* bytes);

}  // namespace pre_embed
