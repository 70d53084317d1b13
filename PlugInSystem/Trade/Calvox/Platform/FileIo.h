#pragma once

// Whole-file reads and crash-safe writes. Every file the program writes goes through
// WriteFileAtomic or, written a piece at a time, CAtomicFile: a temporary file beside the
// target, flushed, then renamed over it, so a crash or a full disk never leaves a truncated file.
#include "Platform/CAtomicFile.h"
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Writes bytes to path atomically. On failure returns false and fills error when given.
[[nodiscard]] PLATFORM_API bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                                std::string* error = nullptr, const AtomicWriteOptions& options = {});
// The same, saying on failure which file and why (the path as given, the error number), for the
// message that tells the user.
[[nodiscard]] PLATFORM_API bool WriteFileAtomic(const std::string& path, std::string_view bytes, SWriteFailure& failure,
                                                const AtomicWriteOptions& options = {});
// The same with the bytes given a piece at a time: write puts them into the open file (false,
// with the reason in the text it is given, when a piece could not be written), so that a large
// file needs no buffer of its size.
[[nodiscard]] PLATFORM_API bool WriteFileAtomicInPieces(const std::string& path,
                                                        const std::function<bool(CAtomicFile&, std::string*)>& write,
                                                        SWriteFailure& failure, const AtomicWriteOptions& options = {});

enum class EReadResult {
    Read,
    Missing,   // no such file
    TooLarge,  // more than maxBytes
    Failed,    // there, but not a regular file or not readable
};
// Reads a whole file into out, reusing out's memory, so that reading files of a like size again
// touches no new page. out is empty unless the file was read.
[[nodiscard]] PLATFORM_API EReadResult ReadFileInto(const std::string& path, std::string& out, std::size_t maxBytes);

// Reads a whole file. False when it cannot be opened or is larger than maxBytes.
[[nodiscard]] PLATFORM_API bool ReadWholeFile(const std::string& path, std::string& out,
                                              std::size_t maxBytes = 256u * 1024u * 1024u);

// Renames a file that cannot be read whole out of the way, so that nothing is ever written over
// it: to "<path>.<reason>", or "<path>.<reason>-2" and on when that name is taken (an earlier
// file kept aside is never replaced). False when the rename failed; keptPath is the new name.
[[nodiscard]] PLATFORM_API bool KeepFileAside(const std::string& path, const std::string& reason,
                                              std::string* keptPath = nullptr);

}  // namespace plat
