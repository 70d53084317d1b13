#pragma once

// Profile (INI) files with the semantics of the Windows profile functions, so that a file
// written by either reads the same in the other:
// - a missing file, section or key gives the default, less its trailing spaces;
// - CR LF, CR alone and LF alone each end a line;
// - section and key names compare case-insensitively; the file's names and values lose the
//   white space around them, the section and key asked for lose spaces only; a value in
//   matching quotes loses them;
// - a header without its closing bracket names the rest of its line;
// - the first of repeated sections or keys wins;
// - lines starting with ';' are comments;
// - the file is in the code page (GBK): the API takes and returns UTF-8;
// - struct values are two upper-case hex digits per byte plus a checksum byte (the sum of the
//   bytes modulo 256), and must match the asked size and checksum exactly;
// - writes keep every other byte of the file, add a new section straight after the last line,
//   and replace the file atomically. A file that is there but cannot be read (no permission,
//   larger than the 16 MiB cap) is left alone and the write returns false.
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

// Creates the file and the section when missing. Refuses (false) what would change the file's
// structure: a line break anywhere, '=' in the key or a key starting with ';' or '[', ']' in the
// section, a blank key or section.
PLATFORM_API bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                                     std::string_view value);
// Nothing to delete is success.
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
