#pragma once

// A text that travels in a message's lParam and belongs to the message: the sender allocates
// it, the receiver reads it and frees it, whichever deliverable each of them is in (the one
// allocator of this library serves both). The text is UTF-16 with its length kept in front of
// the characters, so it may hold zeros, and is zero-terminated as well. any thread
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <string>
#include <string_view>

namespace plat {

// The lParam that carries the text; never 0, also for an empty text.
[[nodiscard]] PLATFORM_API LPARAM AllocMessageText(std::u16string_view text);
[[nodiscard]] PLATFORM_API LPARAM AllocMessageTextUtf8(std::string_view utf8);

// The text an lParam of AllocMessageText carries; empty for 0.
[[nodiscard]] PLATFORM_API std::u16string_view MessageText(LPARAM text);
[[nodiscard]] PLATFORM_API std::string MessageTextUtf8(LPARAM text);

// The receiver's part: frees the text; 0 is ignored.
PLATFORM_API void FreeMessageText(LPARAM text);

}  // namespace plat
