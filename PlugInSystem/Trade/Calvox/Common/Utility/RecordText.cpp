#include "Common/Utility/RecordText.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstring>

namespace {

void PutCut(std::span<BYTE> field, std::string_view text, std::size_t maxBytes)
{
    std::fill(field.begin(), field.end(), BYTE{0});
    // ASCII (most fields) is the same in the code page: copied as it stands, with no conversion.
    if (plat::IsAscii(text)) {
        if (!text.empty())
            std::memcpy(field.data(), text.data(), std::min(text.size(), maxBytes));
        return;
    }
    const std::string bytes = plat::Utf8ToGbkCut(text, maxBytes);
    if (!bytes.empty())
        std::memcpy(field.data(), bytes.data(), bytes.size());
}

}  // namespace

void PutRecordText(std::span<BYTE> field, std::string_view text)
{
    if (!field.empty())
        PutCut(field, text, field.size() - 1);
}

void PutRecordTextUnterminated(std::span<BYTE> field, std::string_view text)
{
    PutCut(field, text, field.size());
}

std::string GetRecordText(std::span<const BYTE> field)
{
    const auto end = std::find(field.begin(), field.end(), BYTE{0});
    const std::string_view bytes(reinterpret_cast<const char*>(field.data()),
                                 static_cast<std::size_t>(end - field.begin()));
    return plat::IsAscii(bytes) ? std::string(bytes) : plat::GbkToUtf8(bytes);
}
