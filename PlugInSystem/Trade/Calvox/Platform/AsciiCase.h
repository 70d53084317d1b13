#pragma once

// Case-insensitive comparison of names as Win32 compares them in profile files, the registry
// and protocol headers: ASCII letters fold, every other byte compares exactly (UTF-8 keeps
// all bytes of a multi-byte character above 0x7F, so Chinese names are safe).
#include <string_view>

namespace plat {

[[nodiscard]] constexpr char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

[[nodiscard]] constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace plat
