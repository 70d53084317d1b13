/*
 * Performs file operations on one descriptor and turns failing system calls into CFileException,
 * built from errno and the stored name. Open differs: it returns FALSE and hands the error out
 * through osError. Reads, writes, seeks and SetLength64 share the kernel's file position, while
 * range locks use absolute offsets. Open must succeed first, as later operations pass the
 * descriptor on unchecked and a system call on -1 fails with EBADF.
 */
#include "Services/Utility/CSafeCloseFile.h"

#include "Services/Utility/CFileException.h"
#include "Services/Utility/FileOpenFlags.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Joins two halves into a signed offset: high 1, low 0 gives 4294967296; both 0xFFFFFFFF give -1.
std::int64_t Join(DWORD low, DWORD high)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

}  // namespace

CSafeCloseFile::~CSafeCloseFile()
{
    if (IsOpen() && m_closeOnDelete)
        Close();
}

BOOL CSafeCloseFile::Open(const char* name, UINT flags, int* osError)
{
    if (IsOpen()) {
        // The file already open and its name stay untouched.
        if (osError)
            *osError = EBUSY;
        return FALSE;
    }
    m_fileName = name ? name : "";
    m_fd = OpenWithFileFlags(name, flags);
    if (!IsOpen()) {
        if (osError)
            *osError = errno;
        return FALSE;
    }
    m_closeOnDelete = true;
    return TRUE;
}

void CSafeCloseFile::ThrowLastError() const
{
    // Takes errno as it stands, so call this directly after the failure, before another call can
    // overwrite it.
    throw CFileException(errno, m_fileName);
}

UINT CSafeCloseFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes read by earlier passes are not reported when a later one fails, yet the position
        // has moved past them.
        if (n < 0)
            ThrowLastError();
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CSafeCloseFile::Write(const void* buffer, UINT count)
{
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastError();
        done += static_cast<UINT>(n);
    }
}

void CSafeCloseFile::Flush()
{
    if (::fsync(m_fd) != 0)
        ThrowLastError();
}

void CSafeCloseFile::Close()
{
    if (IsOpen())
        ::close(m_fd);  // nothing a caller could do about a failed close
    m_fd = -1;
    m_closeOnDelete = false;
    m_fileName.clear();
}

void CSafeCloseFile::SetFilePath(const char* path)
{
    m_fileName = path ? path : "";
}

ULONGLONG CSafeCloseFile::GetPosition64()
{
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CSafeCloseFile::Seek64(LONG low, LONG high, UINT from)
{
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (from > 2) {
        // No system call has failed here, so errno is set by hand for ThrowLastError.
        errno = EINVAL;
        ThrowLastError();
    }
    const off_t position = ::lseek(m_fd, Join(static_cast<DWORD>(low), static_cast<DWORD>(high)), kWhence[from]);
    if (position < 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CSafeCloseFile::SeekToEnd64()
{
    return Seek64(0, 0, 2);
}

void CSafeCloseFile::SetLength64(DWORD low, LONG high)
{
    // Seeking first joins the halves into one offset and throws on a negative one before the size
    // is touched; it also leaves the position at the new end.
    const ULONGLONG end = Seek64(static_cast<LONG>(low), high, 0);
    if (::ftruncate(m_fd, static_cast<off_t>(end)) != 0)
        ThrowLastError();
}

ULONGLONG CSafeCloseFile::GetLength64()
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(info.st_size);
}

void CSafeCloseFile::ChangeLock(short kind, DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh)
{
    const std::int64_t count = Join(countLow, countHigh);
    if (count == 0)
        return;  // an empty range; a length of 0 would mean "to the end" here
    // For locking, the passed kind gives way to one chosen from the descriptor's access mode,
    // because fcntl refuses a write lock on a read-only descriptor.
    if (kind != F_UNLCK) {
        const int mode = ::fcntl(m_fd, F_GETFL);
        if (mode < 0)
            ThrowLastError();
        kind = (mode & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    }
    // The zero fill matters: open file description locks require l_pid to be 0.
    struct flock range {};
    range.l_type = kind;
    range.l_whence = SEEK_SET;
    range.l_start = Join(posLow, posHigh);
    range.l_len = count;
    // Locks of the open file itself (not of the process), like the handle locks they replace.
    if (::fcntl(m_fd, F_OFD_SETLK, &range) != 0)
        ThrowLastError();
}

void CSafeCloseFile::LockRange64(DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh)
{
    ChangeLock(F_WRLCK, posLow, posHigh, countLow, countHigh);
}

void CSafeCloseFile::UnlockRange64(DWORD posLow, DWORD posHigh, DWORD countLow, DWORD countHigh)
{
    ChangeLock(F_UNLCK, posLow, posHigh, countLow, countHigh);
}
