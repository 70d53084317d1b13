#pragma once

// The current user's registry: a per-user store in the user's configuration folder. Keys are
// named like registry paths ("Software\\Velmora\\Ostrel\\Settings"); names compare
// case-insensitively, as in the registry. Values are texts or 32-bit numbers.
#include "Platform/PlatformApi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

[[nodiscard]] PLATFORM_API std::optional<std::string> RegGetString(std::string_view key, std::string_view name);
[[nodiscard]] PLATFORM_API std::optional<std::uint32_t> RegGetDword(std::string_view key, std::string_view name);
PLATFORM_API bool RegSetString(std::string_view key, std::string_view name, std::string_view value);
PLATFORM_API bool RegSetDword(std::string_view key, std::string_view name, std::uint32_t value);
PLATFORM_API bool RegDeleteValue(std::string_view key, std::string_view name);
// Whether the key exists: it, or a key below it, holds a value (the store keeps no empty
// keys). For callers that may open a key but must not create it.
[[nodiscard]] PLATFORM_API bool RegKeyExists(std::string_view key);

}  // namespace plat
