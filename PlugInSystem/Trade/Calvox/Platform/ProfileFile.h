#pragma once

// Profile (INI) files with the semantics of the Windows profile functions:
// - a missing file, section or key gives the default;
// - section and key names compare case-insensitively; spaces around names and values are
//   dropped; a value in matching quotes loses them;
// - the first of repeated sections or keys wins;
// - lines starting with ';' are comments;
// - the file is in the code page (GBK): the API takes and returns UTF-8;
// - struct values are two upper-case hex digits per byte plus a checksum byte (the sum of the
//   bytes modulo 256), and must match the asked size and checksum exactly;
// - writes keep the other lines of the file and replace the file atomically.
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

[[nodiscard]] PLATFORM_API std::string GetProfileString(const std::string& file, std::string_view section,
                                                        std::string_view key, std::string_view defaultValue);

// The leading decimal integer of the value (sign allowed; "0x" for hex); a value without
// digits is 0; a missing key gives the default.
[[nodiscard]] PLATFORM_API int GetProfileInt(const std::string& file, std::string_view section, std::string_view key,
                                             int defaultValue);

// Creates the file and the section when missing.
PLATFORM_API bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                                     std::string_view value);
PLATFORM_API bool DeleteProfileKey(const std::string& file, std::string_view section, std::string_view key);
PLATFORM_API bool DeleteProfileSection(const std::string& file, std::string_view section);

[[nodiscard]] PLATFORM_API bool GetProfileStruct(const std::string& file, std::string_view section,
                                                 std::string_view key, void* data, std::size_t size);
PLATFORM_API bool WriteProfileStruct(const std::string& file, std::string_view section, std::string_view key,
                                     const void* data, std::size_t size);

// The text a struct value is stored as (hex digits plus checksum), and its reverse.
[[nodiscard]] PLATFORM_API std::string EncodeProfileStruct(const void* data, std::size_t size);
[[nodiscard]] PLATFORM_API bool DecodeProfileStruct(std::string_view text, void* data, std::size_t size);

[[nodiscard]] PLATFORM_API std::vector<std::string> GetProfileSectionNames(const std::string& file);
[[nodiscard]] PLATFORM_API std::vector<std::string> GetProfileKeys(const std::string& file, std::string_view section);

}  // namespace plat
