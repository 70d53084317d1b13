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

}  // namespace

CAtomicFile::~CAtomicFile()
{
    Abandon();
}

bool CAtomicFile::Open(const std::string& path, const AtomicWriteOptions& options, std::string* error)
{
    Abandon();
    m_failed = false;
    if (path.empty() || path.back() == '/') {
        SetError(error, "invalid path '" + path + "'", EINVAL);
        return false;
    }
    m_path = path;
    m_options = options;
    // An existing file keeps its permission bits; a new one gets the asked mode.
    mode_t mode = static_cast<mode_t>(options.mode & 07777);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            m_inPlace = m_fd >= 0;
            if (m_fd < 0)
                SetError(error, "cannot open '" + path + "'", errno);
            return m_fd >= 0;
        }
        mode = existing.st_mode & 07777;
    }
    // mkstemp in the same folder: the rename must not cross a file system, and the random
    // name means two writers never share a temporary file.
    m_temp = path + ".tmpXXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        SetError(error, "cannot create a temporary file beside '" + path + "'", errno);
        m_temp.clear();
        return false;
    }
    if (::fchmod(m_fd, mode) != 0)
        return Fail(error, "cannot set the mode of '" + m_temp + "'", errno);
    return true;
}

bool CAtomicFile::Write(std::string_view bytes, std::string* error)
{
    if (m_fd < 0) {
        SetError(error, "no file open for '" + m_path + "'", EBADF);
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_failed = true;
            SetError(error, "cannot write '" + (m_inPlace ? m_path : m_temp) + "'", errno);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CAtomicFile::Commit(std::string* error)
{
    if (m_fd < 0 || m_failed) {
        SetError(error, "no complete file to put in the place of '" + m_path + "'", m_fd < 0 ? EBADF : EIO);
        return false;
    }
    if (m_inPlace) {
        const int fd = m_fd;
        m_fd = -1;
        m_inPlace = false;
        if (::close(fd) != 0) {
            SetError(error, "cannot close '" + m_path + "'", errno);
            return false;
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
        SetError(error, "cannot close the temporary file of '" + m_path + "'", err);
        return false;
    }
    if (m_options.beforeRename && !m_options.beforeRename()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        SetError(error, "write of '" + m_path + "' abandoned before the rename", ECANCELED);
        return false;
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        SetError(error, "cannot rename '" + m_temp + "' to '" + m_path + "'", err);
        m_temp.clear();
        return false;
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
    SetError(error, what, err);
    return false;
}

}  // namespace plat
