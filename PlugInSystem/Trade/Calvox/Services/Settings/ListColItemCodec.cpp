/*
 * Converts a list column between its in-memory form and a fixed 162-byte record, with both
 * directions sharing one set of offsets. Fitting cuts the texts by the same byte limits that
 * writing applies.
 */
#include "Services/Settings/ListColItemCodec.h"

#include "Services/Settings/RecordFields.h"

namespace {

// Byte-packed: the integers follow the 50-byte title unaligned.
constexpr std::size_t kTitleOffset = 0;
constexpr std::size_t kWidthOffset = 50;
constexpr std::size_t kFormatOffset = 54;
constexpr std::size_t kSortTypeOffset = 58;
constexpr std::size_t kDefaultOffset = 62;
constexpr std::size_t kKeyOffset = 112;
// These tie the field sizes to the offsets: three integers after byte 50 end at 62, then two
// 50-byte texts end at 112 and 162. A changed limit stops the build instead of shifting stored
// fields.
static_assert(kTitleOffset + kListColTitleBytes == kWidthOffset);
static_assert(kSortTypeOffset + 4 == kDefaultOffset);
static_assert(kDefaultOffset + kListColDefaultBytes == kKeyOffset);
static_assert(kKeyOffset + kListColKeyBytes == kListColItemSize);

}  // namespace

// Each text is measured in the encoding it is stored in. 25 two-byte GBK characters fill a title,
// while a key takes only 16 characters of three UTF-8 bytes, 48 bytes in all.
void FitListColItem(SListColItem& item)
{
    item.title = CutToCodePageBytes(item.title, kListColTitleBytes);
    item.defaultText = CutToCodePageBytes(item.defaultText, kListColDefaultBytes);
    item.key = CutToUtf8Bytes(item.key, kListColKeyBytes);
}

void WriteListColItem(const SListColItem& item, std::span<BYTE, kListColItemSize> out)
{
    using namespace settings_fields;
    BYTE* p = out.data();
    PutCodePageText(p + kTitleOffset, kListColTitleBytes, item.title, false);
    PutInt32(p + kWidthOffset, item.width);
    PutInt32(p + kFormatOffset, item.format);
    PutInt32(p + kSortTypeOffset, item.sortType);
    PutCodePageText(p + kDefaultOffset, kListColDefaultBytes, item.defaultText, false);
    PutRawText(p + kKeyOffset, kListColKeyBytes, item.key, false);
}

void ReadListColItem(std::span<const BYTE, kListColItemSize> in, SListColItem& out)
{
    using namespace settings_fields;
    const BYTE* p = in.data();
    out.title = GetCodePageText(p + kTitleOffset, kListColTitleBytes);
    out.width = GetInt32(p + kWidthOffset);
    out.format = GetInt32(p + kFormatOffset);
    out.sortType = GetInt32(p + kSortTypeOffset);
    out.defaultText = GetCodePageText(p + kDefaultOffset, kListColDefaultBytes);
    out.key = GetRawText(p + kKeyOffset, kListColKeyBytes);
}
