/*
 * Stores a report list's layout as one contiguous block: a header with the column count and id,
 * then one fixed-size record per column in order. The header can also be written and read alone,
 * so a reader can learn the count before it takes the records.
 */
#include "Services/Settings/SListColCfg.h"

#include "Services/Settings/RecordFields.h"

namespace {

constexpr std::size_t kCountOffset = 0;
constexpr std::size_t kIdOffset = 4;
static_assert(kIdOffset + kListColIdBytes == kListColCfgHeaderSize);

}  // namespace

void WriteListColCfgHeader(std::int32_t count, std::string_view id, std::span<BYTE, kListColCfgHeaderSize> out)
{
    settings_fields::PutInt32(out.data() + kCountOffset, count);
    settings_fields::PutRawText(out.data() + kIdOffset, kListColIdBytes, id, false);
}

void ReadListColCfgHeader(std::span<const BYTE, kListColCfgHeaderSize> in, SListColCfgHeader& out)
{
    out.count = settings_fields::GetInt32(in.data() + kCountOffset);
    out.id = settings_fields::GetRawText(in.data() + kIdOffset, kListColIdBytes);
}

std::string EncodeListColCfg(const SListColCfg& cfg)
{
    // Sized up front for everything written below: two columns take 24 + 2 * 162 = 348 bytes, and
    // p ends exactly at the block's end.
    std::string block(kListColCfgHeaderSize + kListColItemSize * cfg.items.size(), '\0');
    auto* p = reinterpret_cast<BYTE*>(block.data());
    WriteListColCfgHeader(cfg.Count(), cfg.id, std::span<BYTE, kListColCfgHeaderSize>(p, kListColCfgHeaderSize));
    p += kListColCfgHeaderSize;
    for (const SListColItem& item : cfg.items) {
        WriteListColItem(item, std::span<BYTE, kListColItemSize>(p, kListColItemSize));
        p += kListColItemSize;
    }
    return block;
}
