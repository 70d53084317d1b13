/*
 * Moves text and whole records between memory and their fixed-size byte form, with text held as
 * GBK in the fields and as UTF-8 outside.
 */
#include "Business/Pentrix/SpecialOrders/PreEmbedRecord.h"

#include "Platform/GbkCodec.h"

#include <cstring>

namespace pre_embed {

void StoreGbk(char* field, std::size_t size, std::string_view utf8)
{
    // One byte is kept back for the closing zero, so size must be at least 1.
    const std::string gbk = plat::Utf8ToGbkCut(utf8, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, gbk.data(), gbk.size());
}

std::string LoadGbk(const char* field, std::size_t size)
{
    // The length is bounded by size, so a completely filled field without a zero is not read past
    // its end.
    return plat::GbkToUtf8(std::string_view(field, strnlen(field, size)));
}

std::string CutErrorText(std::string_view gbk)
{
    return std::string(gbk.substr(0, plat::GbkPrefixLength(gbk, 511)));
}

std::string Serialize(const SPreEmbedRecord& record)
{
    std::string bytes(kRecordSize, '\0');
    std::memcpy(bytes.data(), &record, kRecordSize);
    return bytes;
}

SPreEmbedRecord Deserialize(const char* bytes)
{
    SPreEmbedRecord record;
    // The caller must supply at least kRecordSize readable bytes, since no length is passed.
    std::memcpy(&record, bytes, kRecordSize);
    return record;
}

}  // namespace pre_embed
