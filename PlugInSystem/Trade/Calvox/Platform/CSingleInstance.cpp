/*
 * Holds one exclusive flock per object, and m_fd is at least 0 exactly while that lock is held.
 * Acquire turns a name into a path, opens the file, locks it without waiting and keeps the
 * descriptor only on success. Release, also run by the destructor, unlocks and closes it.
 */
#include "Platform/CSingleInstance.h"

#include "Platform/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CSingleInstance::~CSingleInstance()
{
    Release();
}

std::string CSingleInstance::LockFilePath(const std::string& name)
{
    const std::string folder = plat::UserRuntimeFolder();
    if (folder.empty())
        return std::string();
    return folder + plat::SafeFileName(name) + ".lock";
}

bool CSingleInstance::Acquire(const std::string& name)
{
    // Whatever this object held is given up first, so a failed Acquire leaves it with no lock at
    // all, even when the same name is asked for again.
    Release();
    m_heldElsewhere = false;
    m_error.clear();
    const std::string path = LockFilePath(name);
    if (path.empty()) {
        m_error = "no private runtime folder for the lock '" + name + "'";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = "cannot open the lock file '" + path + "': " + std::strerror(errno);
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may overwrite errno. Only EWOULDBLOCK means another holder;
        // other errors leave m_heldElsewhere false.
        const int err = errno;
        ::close(fd);
        m_heldElsewhere = err == EWOULDBLOCK;
        m_error = m_heldElsewhere ? "another instance holds '" + name + "'"
                                  : "cannot lock '" + path + "': " + std::strerror(err);
        return false;
    }
    m_fd = fd;
    return true;
}

void CSingleInstance::Release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it while another process waits to open it would let two
    // processes lock two different files of the same name.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
