/*
 * Replaces the program folder's updater with a waiting copy from one of the temporary folders. Run
 * checks the program folder first, then tries the temporary folders in their array order, checking
 * each folder before the copy inside it, and stops at the first copy that moves. A failed check or
 * move only passes on to the next folder, so a true result means that exactly one copy was
 * installed.
 */
#include "Host/CUpdaterSelfUpdate.h"

#include "Host/CUpdaterLauncher.h"
#include "Platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// An updater is at most a few tens of megabytes; the cap only keeps a hostile file from
// exhausting memory on the copy across file systems.
constexpr std::size_t kMaxUpdaterBytes = 256u * 1024u * 1024u;
constexpr unsigned kUpdaterMode = 0755;

bool WritableByOthers(const struct stat& st)
{
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps the root folder "/" from shrinking to an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

CUpdaterSelfUpdate::CUpdaterSelfUpdate(std::string programFolder) : m_programFolder(std::move(programFolder))
{
    if (!m_programFolder.empty() && m_programFolder.back() != '/')
        m_programFolder.push_back('/');
}

bool CUpdaterSelfUpdate::IsTrustedFolder(const std::string& folder) const
{
    struct stat st {};
    // With a trailing slash lstat would follow a link to the folder it points to; without it the
    // link itself is seen and fails the directory test.
    if (::lstat(WithoutTrailingSlash(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && !WritableByOthers(st);
}

bool CUpdaterSelfUpdate::MoveTrustedCopy(const std::string& source, const std::string& target) const
{
    // The file is judged by what was opened, not by its name: a link is refused by O_NOFOLLOW.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The copy must belong to the effective user; root as owner is accepted for folders but not
    // here.
    const bool trusted =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && !WritableByOthers(st);
    ::close(fd);
    if (!trusted)
        return false;
    // Within one file system rename replaces an existing target in a single step, so the updater's
    // name never goes missing.
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Another file system: copy, then remove the source, as a move across volumes does.
    std::string bytes;
    if (!plat::ReadWholeFile(source, bytes, kMaxUpdaterBytes))
        return false;
    plat::AtomicWriteOptions options;
    options.mode = kUpdaterMode;
    // The source is removed only after this write has succeeded, so a failed copy leaves it in
    // place for a later run.
    if (!plat::WriteFileAtomic(target, bytes, nullptr, options))
        return false;
    ::chmod(target.c_str(), st.st_mode & 07777);
    ::unlink(source.c_str());
    return true;
}

bool CUpdaterSelfUpdate::Run()
{
    if (m_programFolder.empty())
        return false;
    const std::string name = CUpdaterLauncher::UpdaterName(m_programFolder);
    if (!IsTrustedFolder(m_programFolder))
        return false;
    for (const char* temp : kTempFolders) {
        const std::string folder = m_programFolder + temp;
        if (!IsTrustedFolder(folder))
            continue;
        const std::string copy = folder + name;
        struct stat st {};
        // A link passes this test, since lstat describes the link and not its target;
        // MoveTrustedCopy then refuses it on opening.
        if (::lstat(copy.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (!MoveTrustedCopy(copy, m_programFolder + name))
            continue;
        // The mark occurs in "__narl_temp_tmp/" but not in "__narl_temp/", so the second folder
        // stays. The outcome of the deletion does not change the result, as the updater is already
        // in place.
        if (std::strstr(temp, kDeletedFolderMark) != nullptr)
            DeleteFolderTree(folder);
        return true;
    }
    return false;
}

bool CUpdaterSelfUpdate::DeleteFolderTree(const std::string& folder)
{
    const std::string path = WithoutTrailingSlash(folder);
    bool everything = true;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string child = path + "/" + entry->d_name;
            struct stat st {};
            if (::lstat(child.c_str(), &st) != 0) {
                everything = false;
                continue;
            }
            // Because lstat does not follow links, a link to a folder counts as a non-folder and
            // is unlinked, which leaves the folder it points to untouched.
            const bool removed = S_ISDIR(st.st_mode) ? DeleteFolderTree(child) : ::unlink(child.c_str()) == 0;
            everything = everything && removed;
        }
        ::closedir(dir);
    }
    // After any failure below, the folder cannot be empty or its state is unknown, so rmdir is not
    // tried. If the folder could not be opened, rmdir alone decides.
    return everything && ::rmdir(path.c_str()) == 0;
}
