#include "Platform/CAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

void SetError(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows the symbolic links the path's last part names to the file they lead to, which need
// not exist yet. 0, or the error number (ELOOP for a loop of links).
int FollowLinks(std::string& path)
{
    constexpr int kMaxLinks = 40;  // as the system's own path resolution allows
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (n == 0 || static_cast<std::size_t>(n) == target.size())
            return n == 0 ? ENOENT : ENAMETOOLONG;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return ELOOP;
}

// Whether this user may replace an existing file: the permission the system gives the
// effective user, and no file without any write permission (a read-only file, which the
// administrator, to whom the system refuses nothing, must not replace either). 0 or why not.
int ReplaceRefusal(const std::string& path, const struct stat& existing)
{
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

CAtomicFile::~CAtomicFile()
{
    Abandon();
}

bool CAtomicFile::Open(const std::string& path, const AtomicWriteOptions& options, std::string* error)
{
    Abandon();
    m_failed = false;
    m_errorCode = 0;
    if (path.empty() || path.back() == '/')
        return Report(error, "invalid path '" + path + "'", EINVAL);
    m_path = path;
    m_options = options;
    if (const int err = options.followLinks ? FollowLinks(m_path) : 0; err != 0)
        return Report(error, "cannot follow the link '" + path + "'", err);
    // An existing file keeps its permission bits; a new one gets the asked mode.
    mode_t mode = static_cast<mode_t>(options.mode & 07777);
    struct stat existing {};
    if (::stat(m_path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (m_fd < 0) {
                const int err = errno;
                return Report(error, "cannot open '" + m_path + "'", err);
            }
            m_inPlace = true;
            return true;
        }
        if (const int err = ReplaceRefusal(m_path, existing); err != 0)
            return Report(error, "'" + m_path + "' may not be written", err);
        mode = existing.st_mode & 07777;
    }
    // mkstemp in the same folder: the rename must not cross a file system, and the random
    // name means two writers never share a temporary file.
    m_temp = m_path + ".tmpXXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        m_temp.clear();
        return Report(error, "cannot create a temporary file beside '" + m_path + "'", err);
    }
    if (::fchmod(m_fd, mode) != 0)
        return Fail(error, "cannot set the mode of '" + m_temp + "'", errno);
    return true;
}

bool CAtomicFile::Write(std::string_view bytes, std::string* error)
{
    if (m_fd < 0) {
        return Report(error, "no file open for '" + m_path + "'", EBADF);
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            m_failed = true;
            return Report(error, "cannot write '" + (m_inPlace ? m_path : m_temp) + "'", err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CAtomicFile::Commit(std::string* error)
{
    if (m_fd < 0 || m_failed)
        return Report(error, "no complete file to put in the place of '" + m_path + "'",
                      m_fd < 0 ? EBADF : (m_errorCode != 0 ? m_errorCode : EIO));
    if (m_inPlace) {
        const int fd = m_fd;
        m_fd = -1;
        m_inPlace = false;
        if (::close(fd) != 0) {
            const int err = errno;
            return Report(error, "cannot close '" + m_path + "'", err);
        }
        return true;
    }
    if (::fsync(m_fd) != 0)
        return Fail(error, "cannot flush '" + m_temp + "'", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return Report(error, "cannot close the temporary file of '" + m_path + "'", err);
    }
    if (m_options.beforeRename && !m_options.beforeRename()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return Report(error, "write of '" + m_path + "' abandoned before the rename", ECANCELED);
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        // Forgotten at once: another writer's temporary file may take the name now, and the
        // destructor must not remove it.
        const std::string what = "cannot rename '" + m_temp + "' to '" + m_path + "'";
        m_temp.clear();
        return Report(error, what, err);
    }
    m_temp.clear();
    // The rename is durable only once the folder entry is on disk.
    const int dirFd = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void CAtomicFile::Abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_inPlace && !m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    m_inPlace = false;
    m_failed = false;
}

bool CAtomicFile::Fail(std::string* error, const std::string& what, int err)
{
    Abandon();
    return Report(error, what, err);
}

bool CAtomicFile::Report(std::string* error, const std::string& what, int err)
{
    m_errorCode = err;
    SetError(error, what, err);
    return false;
}

}  // namespace plat
