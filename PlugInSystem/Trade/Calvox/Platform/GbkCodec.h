#pragma once

// The system code page of the formats is GBK. Inside the program text is UTF-8; these
// functions are the only place where the two meet (request texts, answer texts, records,
// INI and XML files of the code page).
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 → GBK. A character GBK cannot hold becomes '?'; invalid UTF-8 bytes become '?'.
PLATFORM_API std::string Utf8ToGbk(std::string_view utf8);

// GBK → UTF-8. An invalid or truncated byte sequence becomes U+FFFD; never fails.
PLATFORM_API std::string GbkToUtf8(std::string_view gbk);

// The longest prefix of a GBK text of at most maxBytes bytes that does not split a
// double-byte character.
PLATFORM_API std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

// UTF-8 → GBK, cut to at most maxBytes bytes at a character boundary (a fixed-size field).
PLATFORM_API std::string Utf8ToGbkCut(std::string_view utf8, std::size_t maxBytes);

// The longest prefix of a UTF-8 text of at most maxBytes bytes that does not split a character.
PLATFORM_API std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);

// True when every byte is 7-bit ASCII (both encodings agree; no conversion needed).
PLATFORM_API bool IsAscii(std::string_view text);

// True when the text is well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
PLATFORM_API bool IsUtf8(std::string_view text);

}  // namespace plat
