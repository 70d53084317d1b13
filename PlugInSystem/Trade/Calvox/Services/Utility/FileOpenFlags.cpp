#include "Services/Utility/FileOpenFlags.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// New files get the usual permissions; the user's umask narrows them.
constexpr mode_t kFileMode = 0666;

void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Empties the open file. A read-only descriptor cannot be truncated, so a second, writable
// one is opened on the same name and checked to be the same file.
bool Empty(int fd, const char* name, const struct stat& info)
{
    if (::ftruncate(fd, 0) == 0)
        return true;
    if (errno != EBADF && errno != EINVAL)
        return false;
    const int writable = ::open(name, O_WRONLY | O_CLOEXEC);
    if (writable < 0)
        return false;
    struct stat other {};
    const bool same = ::fstat(writable, &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
    const bool emptied = same && ::ftruncate(writable, 0) == 0;
    if (!same)
        errno = ENOENT;  // replaced meanwhile
    CloseKeepingErrno(writable);
    return emptied;
}

}  // namespace

int OpenWithFileFlags(const char* name, UINT flags)
{
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    int openFlags = O_CLOEXEC;
    switch (flags & FileOpenFlags::accessMask) {
    case FileOpenFlags::modeRead: openFlags |= O_RDONLY; break;
    case FileOpenFlags::modeWrite: openFlags |= O_WRONLY; break;
    case FileOpenFlags::modeReadWrite: openFlags |= O_RDWR; break;
    default: errno = EINVAL; return -1;
    }
    int lockKind = 0;
    switch (flags & FileOpenFlags::shareMask) {
    case FileOpenFlags::shareCompat:
    case FileOpenFlags::shareExclusive: lockKind = LOCK_EX; break;
    case FileOpenFlags::shareDenyWrite:
    case FileOpenFlags::shareDenyRead:
    case FileOpenFlags::shareDenyNone: lockKind = LOCK_SH; break;
    default: errno = EINVAL; return -1;
    }
    const bool create = (flags & FileOpenFlags::modeCreate) != 0;
    if (create)
        openFlags |= O_CREAT;

    const int fd = ::open(name, openFlags, kFileMode);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    // Emptying waits for the lock, so a file another handle holds exclusively stays whole.
    if (::flock(fd, lockKind | LOCK_NB) != 0 ||
        (create && !(flags & FileOpenFlags::modeNoTruncate) && !Empty(fd, name, info))) {
        CloseKeepingErrno(fd);
        return -1;
    }
    return fd;
}
