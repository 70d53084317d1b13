#include "Common/Utility/RecordText.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstring>

namespace {

// Field texts are a few bytes long: checked inline, byte by byte, rather than by a call into the
// platform library per field.
bool IsAsciiField(std::string_view text)
{
    return std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void PutCut(std::span<BYTE> field, std::string_view text, std::size_t maxBytes)
{
    // ASCII (most fields) is the same in the code page: copied as it stands, with no conversion.
    std::size_t length = 0;
    if (IsAsciiField(text)) {
        length = std::min(text.size(), maxBytes);
        if (length != 0)
            std::memcpy(field.data(), text.data(), length);
    } else {
        const std::string bytes = plat::Utf8ToGbkCut(text, maxBytes);
        length = std::min(bytes.size(), maxBytes);
        if (length != 0)
            std::memcpy(field.data(), bytes.data(), length);
    }
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), BYTE{0});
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
    return IsAsciiField(bytes) ? std::string(bytes) : plat::GbkToUtf8(bytes);
}
