#pragma once

// Whole-file reads and crash-safe writes. Every file the program writes goes through
// WriteFileAtomic: a temporary file beside the target, flushed, then renamed over it, so a
// crash or a full disk never leaves a truncated file.
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

struct AtomicWriteOptions {
    // Called after the temporary file is complete and before the rename; returning false
    // abandons the write (the temporary file is removed, the old file stays). A test seam.
    std::function<bool()> beforeRename;
    // Permission bits for a newly created file (0600 for per-user secrets).
    unsigned mode = 0644;
};

// Writes bytes to path atomically. On failure returns false and fills error when given.
[[nodiscard]] PLATFORM_API bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                                std::string* error = nullptr, const AtomicWriteOptions& options = {});

// Reads a whole file. False when it cannot be opened or is larger than maxBytes.
[[nodiscard]] PLATFORM_API bool ReadWholeFile(const std::string& path, std::string& out,
                                              std::size_t maxBytes = 256u * 1024u * 1024u);

}  // namespace plat
