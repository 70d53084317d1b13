#pragma once

// Text values of the current user's registry for the central plug-in. A key is opened, never
// created: writing under a key that does not exist fails. UI thread.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>

// What a value may hold to be read: the size of the buffer it is read into, in code-page bytes.
inline constexpr std::size_t kRegistryTextBytes = 260;

// The value's text, or "" when the key or value cannot be read or the text is longer than
// kRegistryTextBytes.
[[nodiscard]] std::string ReadRegistryString(const std::string& key, const std::string& valueName);
// FALSE when the key does not exist or the write fails.
BOOL WriteRegistryString(const std::string& key, const std::string& valueName, const std::string& text);
// Writes an empty text.
BOOL ClearRegistryString(const std::string& key, const std::string& valueName);
