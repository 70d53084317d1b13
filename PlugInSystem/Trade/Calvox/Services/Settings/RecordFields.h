#pragma once

// Field codecs shared by the settings records: little-endian integers at offsets and
// fixed-size text fields. Text fields of the code page hold GBK; in memory texts are UTF-8.
#include "Common/Utility/LittleEndian.h"
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace settings_fields {

inline void PutInt32(BYTE* p, std::int32_t v)
{
    le::Put32(p, static_cast<DWORD>(v));
}

inline std::int32_t GetInt32(const BYTE* p)
{
    return static_cast<std::int32_t>(le::Get32(p));
}

inline std::uint32_t GetUint32(const BYTE* p)
{
    return le::Get32(p);
}

// The bytes of a field up to its first zero byte, or the whole field when it has none.
std::string_view FieldBytes(const BYTE* field, std::size_t size);

// Writes text into a zero-filled field of size bytes, cut at a character boundary; with
// terminated set the last byte always stays zero.
void PutCodePageText(BYTE* field, std::size_t size, std::string_view utf8, bool terminated);
void PutRawText(BYTE* field, std::size_t size, std::string_view utf8, bool terminated);

// The field's text as UTF-8.
std::string GetCodePageText(const BYTE* field, std::size_t size);
std::string GetRawText(const BYTE* field, std::size_t size);

}  // namespace settings_fields

// The longest start of a UTF-8 text whose code-page form takes at most maxBytes bytes (the
// fixed-size buffers of the formats count code-page bytes).
[[nodiscard]] std::string CutToCodePageBytes(std::string_view utf8, std::size_t maxBytes);
// The same for a text stored unconverted: at most maxBytes UTF-8 bytes.
[[nodiscard]] std::string CutToUtf8Bytes(std::string_view utf8, std::size_t maxBytes);

// A plain decimal conversion as the settings files are read with: leading blanks, an optional
// sign and digits; 0 when there are none. Saturates at the int32 range instead of overflowing.
[[nodiscard]] std::int32_t LeadingDecimal(std::string_view text);
