#pragma once

// Permissions as the investor meets them, also where the tests run as root (as on CI), to whom
// the system refuses no write: for its lifetime, UnprivilegedScope makes the process act as the
// unprivileged user "nobody" (its effective user and group, no supplementary groups), root
// staying the saved user it returns to afterwards. Run as any other user it changes nothing,
// since the permissions bind that user already. ReadOnlyFolder takes the write permission off a
// folder for its lifetime.
#include <string>
#include <sys/types.h>
#include <vector>

class UnprivilegedScope {
public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    // False when the process is root and could not become unprivileged (the reason in Error):
    // what the scope runs would then pass every permission.
    [[nodiscard]] bool Holds() const { return m_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    bool m_switched = false;
    std::vector<gid_t> m_groups;
    std::string m_error;
};

// The folder's permissions become r-x for everyone (0555) until the end of the scope, then what
// they were. tree is the test's own folder, which holds it: where the tests run as root, what it
// holds is handed to the unprivileged user, who then owns the program's files as the investor
// does, and only the read-only folder refuses a write.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(std::string folder, const std::string& tree);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string m_folder;
    unsigned m_mode = 0755;
};
