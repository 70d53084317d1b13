/*
 * Wraps one POSIX descriptor and reports failures through return values. Open gets the descriptor
 * from OpenWithFileFlags, the other calls work on it, and Close or the destructor gives it up.
 * Read and Write loop until the whole count is done, since one system call may move fewer bytes
 * than asked.
 */
#include "Services/Utility/CRawFile.h"

#include "Services/Utility/FileOpenFlags.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

CRawFile::~CRawFile()
{
    Close();
}

BOOL CRawFile::Open(const char* name, UINT flags)
{
    if (!name || IsOpen())
        return FALSE;
    m_fd = OpenWithFileFlags(name, flags);
    return IsOpen() ? TRUE : FALSE;
}

BOOL CRawFile::Seek(LONG low, LONG high, DWORD from)
{
    if (!IsOpen() || from > 2)
        return FALSE;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Going through uint32_t keeps a negative low from spreading its sign into high: low -1 with
    // high 0 gives 4294967295, and both -1 give -1.
    const auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                                  static_cast<std::uint32_t>(low));
    return ::lseek(m_fd, offset, kWhence[from]) >= 0 ? TRUE : FALSE;
}

BOOL CRawFile::GetSize(ULONGLONG* size) const
{
    if (!size)
        return FALSE;
    *size = 0;
    struct stat info {};
    if (!IsOpen() || ::fstat(m_fd, &info) != 0)
        return FALSE;
    *size = static_cast<ULONGLONG>(info.st_size);
    return TRUE;
}

DWORD CRawFile::Read(void* buffer, DWORD count)
{
    if (!IsOpen() || count == 0 || !buffer)
        return 0;
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // An error after some bytes also gives 0, though the file position has already moved on.
        if (n < 0)
            return 0;
        if (n == 0)
            break;  // end of file
        done += static_cast<DWORD>(n);
    }
    return done;
}

DWORD CRawFile::Write(const void* buffer, DWORD count)
{
    if (!IsOpen() || count == 0 || !buffer)
        return 0;
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        done += static_cast<DWORD>(n);
    }
    return done;
}

BOOL CRawFile::Close()
{
    if (!IsOpen())
        return TRUE;
    const int result = ::close(m_fd);
    // Cleared even when close fails, so the destructor cannot close a descriptor number reused
    // since.
    m_fd = -1;
    return result == 0 ? TRUE : FALSE;
}
