/*
 * Moves text between UTF-8 strings and fixed-size record fields, either converted to the code page
 * or stored as is, and cuts strings to what such fields hold. A separate helper reads decimal
 * numbers with saturation.
 */
#include "Services/Settings/RecordFields.h"

#include "Common/Utility/RecordText.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstring>

namespace settings_fields {

std::string_view FieldBytes(const BYTE* field, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(field);
    const void* zero = std::memchr(text, 0, size);
    return std::string_view(text, zero ? static_cast<const char*>(zero) - text : size);
}

void PutCodePageText(BYTE* field, std::size_t size, std::string_view utf8, bool terminated)
{
    const std::span<BYTE> bytes(field, size);
    if (terminated)
        PutRecordText(bytes, utf8);
    else
        PutRecordTextUnterminated(bytes, utf8);
}

// With terminated set, size must be at least 1, since size - 1 would wrap around at 0.
void PutRawText(BYTE* field, std::size_t size, std::string_view utf8, bool terminated)
{
    // Clearing the whole field first supplies the terminator and leaves no old bytes behind a
    // shorter text.
    std::memset(field, 0, size);
    const std::size_t n = plat::Utf8PrefixLength(utf8, terminated ? size - 1 : size);
    std::memcpy(field, utf8.data(), n);
}

std::string GetCodePageText(const BYTE* field, std::size_t size)
{
    return GetRecordText(std::span<const BYTE>(field, size));
}

std::string GetRawText(const BYTE* field, std::size_t size)
{
    return std::string(FieldBytes(field, size));
}

}  // namespace settings_fields

std::string CutToCodePageBytes(std::string_view utf8, std::size_t maxBytes)
{
    // A text that fits is returned as given, without a round trip through GBK. Only a longer one
    // is cut in its code-page form and converted back.
    if (plat::Utf8ToGbk(utf8).size() <= maxBytes)
        return std::string(utf8);
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(utf8, maxBytes));
}

std::string CutToUtf8Bytes(std::string_view utf8, std::size_t maxBytes)
{
    return std::string(utf8.substr(0, plat::Utf8PrefixLength(utf8, maxBytes)));
}

std::int32_t LeadingDecimal(std::string_view text)
{
    constexpr long long kLimit = 2147483648LL;  // one past INT32_MAX: enough to saturate both ways
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping after each digit keeps the product small: from the limit, the next step gives at
    // most 21474836489 before it is capped again.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative)
        value = -value;
    // The negative limit is a valid int32 and is kept, while 2147483648 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit - 1));
}
