/*
 * Stores a text, converted to GBK, in the item's fixed buffer.
 */
#include "Business/Mirelle/FundRequest/SRequestItem.h"

#include "Platform/GbkCodec.h"

#include <cstring>
#include <string>

void SRequestItem::SetText(std::string_view utf8)
{
    const std::string gbk = plat::Utf8ToGbkCut(utf8, kTextBytes - 1);
    // The zero fill supplies the terminator, since memcpy copies none.
    text.fill('\0');
    std::memcpy(text.data(), gbk.data(), gbk.size());
}
