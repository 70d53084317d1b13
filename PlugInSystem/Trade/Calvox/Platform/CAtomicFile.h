#pragma once

// A file replaced as a whole. The bytes go to a temporary file beside the target; only Commit
// flushes it to disk and renames it over the target. Until then, and whenever a step fails or
// the writer is abandoned or destroyed, the target stays exactly as it was and the temporary
// file is removed. Every file the program replaces goes through this class, directly or
// through WriteFileAtomic (FileIo.h).
//
// A target that exists and is not a regular file (a device, a pipe) cannot be replaced: it is
// written in place, and nothing of it is ever removed. A symbolic link is replaced by the file,
// unless the options say to follow it: then the file it leads to is replaced (the temporary file
// beside that file) and the link stays. An existing file the user may not write, or that has no
// write permission for anyone (read-only, which even the administrator's writes respect here),
// is refused, never replaced.
#include "Platform/PlatformApi.h"

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Why a write failed: the file it was for, the system's error number and, for a log, the step
// that failed in words.
struct SWriteFailure {
    std::string path;
    int code = 0;
    std::string detail;
};

struct AtomicWriteOptions {
    // Called after the temporary file is complete and before the rename; returning false
    // abandons the write (the temporary file is removed, the old file stays). A test seam.
    // Every member has its default here, so that a designated initialiser names only the
    // ones it changes ({.followLinks = true}) without a warning from any compiler.
    std::function<bool()> beforeRename{};
    // Permission bits for a newly created file (0600 for per-user secrets).
    unsigned mode = 0644;
    // A symbolic link at the path is written through to the file it leads to (a file the user
    // named, such as an export's), instead of being replaced by a file of its own (every file of
    // the program's, whose link may have been planted).
    bool followLinks = false;
};

class PLATFORM_API CAtomicFile {
public:
    CAtomicFile() = default;
    // Abandons a file not committed.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file beside path (abandoning a write still open). False, with the
    // reason in error when given, when it cannot be made.
    [[nodiscard]] bool Open(const std::string& path, const AtomicWriteOptions& options = {},
                            std::string* error = nullptr);
    // Appends bytes; false on a write error, after which the file stays open but can only be
    // abandoned (Commit refuses it).
    [[nodiscard]] bool Write(std::string_view bytes, std::string* error = nullptr);
    // Flushes the temporary file to disk and renames it over the target; false when a step
    // failed, and the target is then untouched.
    [[nodiscard]] bool Commit(std::string* error = nullptr);
    // Drops what was written; the target stays as it was.
    void Abandon();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    // The file written: the target, or the file a link target leads to.
    [[nodiscard]] const std::string& Path() const { return m_path; }
    // The system's error number of the last step that failed; 0 when none did.
    [[nodiscard]] int ErrorCode() const { return m_errorCode; }

private:
    // Abandons the file, then reports.
    bool Fail(std::string* error, const std::string& what, int err);
    // Keeps the error number and its text; false.
    bool Report(std::string* error, const std::string& what, int err);

    int m_fd = -1;
    int m_errorCode = 0;
    bool m_inPlace = false;
    bool m_failed = false;
    std::string m_path;
    std::string m_temp;
    AtomicWriteOptions m_options;
};

}  // namespace plat
