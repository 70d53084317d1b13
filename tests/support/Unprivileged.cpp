#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The user and group "nobody", as Debian numbers them.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

UnprivilegedScope::UnprivilegedScope()
{
    if (::geteuid() != 0)
        return;
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, m_groups.data()) != count)
        m_groups.clear();
    // The group first: once the user is not root, the group may not change any more. Each call
    // applies to every thread of the process.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(static_cast<gid_t>(-1), kNoGroup, static_cast<gid_t>(-1)) != 0 ||
        ::setresuid(static_cast<uid_t>(-1), kNobody, static_cast<uid_t>(-1)) != 0) {
        m_error = std::string("cannot act as an unprivileged user: ") + std::strerror(errno);
        (void)::setresuid(static_cast<uid_t>(-1), 0, static_cast<uid_t>(-1));
        (void)::setresgid(static_cast<gid_t>(-1), 0, static_cast<gid_t>(-1));
        (void)::setgroups(m_groups.size(), m_groups.data());
        return;
    }
    m_switched = true;
}

UnprivilegedScope::~UnprivilegedScope()
{
    if (!m_switched)
        return;
    (void)::setresuid(static_cast<uid_t>(-1), 0, static_cast<uid_t>(-1));
    (void)::setresgid(static_cast<gid_t>(-1), 0, static_cast<gid_t>(-1));
    (void)::setgroups(m_groups.size(), m_groups.data());
    // A change of the effective user leaves the process undumpable, and the leak checker, which
    // looks at the process from a thread of its own at the end, could no longer attach.
    (void)::prctl(PR_SET_DUMPABLE, 1);
}

ReadOnlyFolder::ReadOnlyFolder(std::string folder, const std::string& tree) : m_folder(std::move(folder))
{
    if (::geteuid() == 0) {
        std::error_code ec;
        (void)::lchown(tree.c_str(), kNobody, kNoGroup);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree, ec))
            (void)::lchown(entry.path().c_str(), kNobody, kNoGroup);
    }
    struct stat st {};
    if (::stat(m_folder.c_str(), &st) == 0)
        m_mode = st.st_mode & 07777;
    (void)::chmod(m_folder.c_str(), 0555);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    (void)::chmod(m_folder.c_str(), m_mode);
}
