/*
 * Reads whole files under a size cap, writes them through CAtomicFile and moves unreadable ones
 * aside. The write functions share one sequence of open, write and commit, in which the first
 * failure skips the rest. ReadFileInto does the reading for ReadWholeFile and hands over to
 * ReadRest when a file proves longer than its reported size.
 */
#include "Platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {
namespace {

// The rest of a file that grew while it was read, appended to out.
EReadResult ReadRest(int fd, std::string& out, std::size_t maxBytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return EReadResult::Failed;
        if (n == 0)
            return EReadResult::Read;
        // Checked before appending, so out never grows past the cap.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            return EReadResult::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     const AtomicWriteOptions& options)
{
    CAtomicFile file;
    return file.Open(path, options, error) && file.Write(bytes, error) && file.Commit(error);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, SWriteFailure& failure,
                     const AtomicWriteOptions& options)
{
    return WriteFileAtomicInPieces(
        path, [bytes](CAtomicFile& file, std::string* error) { return file.Write(bytes, error); }, failure, options);
}

bool WriteFileAtomicInPieces(const std::string& path, const std::function<bool(CAtomicFile&, std::string*)>& write,
                             SWriteFailure& failure, const AtomicWriteOptions& options)
{
    CAtomicFile file;
    if (file.Open(path, options, &failure.detail) && write(file, &failure.detail) && file.Commit(&failure.detail)) {
        // Clears what an earlier failed call may have left in the caller's record.
        failure = {};
        return true;
    }
    failure.path = path;
    failure.code = file.ErrorCode();
    return false;
}

EReadResult ReadFileInto(const std::string& path, std::string& out, std::size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.clear();
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and
        // counts as missing.
        return errno == ENOENT || errno == ENOTDIR ? EReadResult::Missing : EReadResult::Failed;
    }
    // Every exit after the open goes through here, which closes the descriptor and empties out
    // unless the read succeeded.
    const auto finish = [&](EReadResult result) {
        ::close(fd);
        if (result != EReadResult::Read)
            out.clear();
        return result;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return finish(EReadResult::Failed);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return finish(EReadResult::TooLarge);
    // Read straight into the string. Its old length is kept where it suffices: growing a string
    // fills the new part with zeros, shrinking it touches nothing. A file that grows meanwhile is
    // taken up to the cap.
    const auto size = static_cast<std::size_t>(st.st_size);
    if (out.size() < size)
        out.resize(size);
    std::size_t got = 0;
    for (;;) {
        char probe[4096];
        // Once the expected bytes are in, a read of length 0 would look like the end of the file,
        // so a separate buffer probes for more. If fstat said 10 bytes and the file now has 14,
        // the probe returns 4 and they are appended. An empty file goes straight to the probe.
        const bool full = got == size;
        const ssize_t n = full ? ::read(fd, probe, sizeof probe) : ::read(fd, out.data() + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return finish(EReadResult::Failed);
        }
        if (n == 0)
            break;
        if (full) {
            if (got + static_cast<std::size_t>(n) > maxBytes)
                return finish(EReadResult::TooLarge);
            // out may still have its longer old length, so it is cut to the bytes read before the
            // probe's bytes are appended.
            out.resize(got);
            out.append(probe, static_cast<std::size_t>(n));
            return finish(ReadRest(fd, out, maxBytes));
        }
        got += static_cast<std::size_t>(n);
    }
    // Drops leftovers of the old content: if out held 100 bytes and the file has 60, it ends at
    // 60. The same cut covers a file that shrank after fstat.
    out.resize(got);
    return finish(EReadResult::Read);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    return ReadFileInto(path, out, maxBytes) == EReadResult::Read;
}

bool KeepFileAside(const std::string& path, const std::string& reason, std::string* keptPath)
{
    // After 100 taken names it gives up, and the file stays where it was.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string target = path + "." + reason + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            if (keptPath)
                *keptPath = target;
            return true;
        }
        if (errno == EEXIST)
            continue;
        // A file system without the no-replace rename: look first, then rename.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // lstat does not follow links, so even a dangling symbolic link counts as a taken name.
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0)
            continue;
        if (::rename(path.c_str(), target.c_str()) != 0)
            return false;
        if (keptPath)
            *keptPath = target;
        return true;
    }
    return false;
}

}  // namespace plat
