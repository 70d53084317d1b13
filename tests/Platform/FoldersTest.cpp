/*
 * Checks where the program, configuration, data and runtime folders resolve and which permissions
 * they get. The answers depend on environment variables and on overrides that last between calls,
 * so the tests put both back: ScopedEnv in its destructor, the overrides by passing empty strings.
 * Folders made along the way lie mostly inside a TempFolder.
 */
#include "Platform/Folders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

// Gives 0 when stat fails, so a missing folder cannot match an expected mode.
unsigned FileModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again, not left as an empty string.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Folders, ProgramFolderIsTheExecutablesUnlessOverridden)
{
    char exe[4096] = {};
    // readlink adds no terminator; the spare last byte of the zeroed buffer provides it.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string path(exe);
    EXPECT_EQ(plat::ProgramFolder(), path.substr(0, path.rfind('/') + 1));
    plat::SetProgramFolder("/opt/calvox");
    EXPECT_EQ(plat::ProgramFolder(), "/opt/calvox/");
    plat::SetProgramFolder("");
    EXPECT_EQ(plat::ProgramFolder(), path.substr(0, path.rfind('/') + 1));
}

TEST(Folders, XdgFoldersAreUsedAndCreatedPrivate)
{
    TempFolder temp;
    ScopedEnv config("XDG_CONFIG_HOME", temp.File("cfg"));
    ScopedEnv data("XDG_DATA_HOME", temp.File("share"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", temp.File("run"));
    ASSERT_EQ(::mkdir(temp.File("run").c_str(), 0700), 0);

    EXPECT_EQ(plat::UserConfigFolder(), temp.File("cfg/Calvox/"));
    EXPECT_EQ(FileModeOf(temp.File("cfg/Calvox")), 0700u);
    EXPECT_EQ(plat::UserDataFolder(), temp.File("share/"));
    const std::string own = temp.File("run/calvox-" + std::to_string(::getuid()) + "/");
    EXPECT_EQ(plat::UserRuntimeFolder(), own);
    EXPECT_EQ(FileModeOf(own), 0700u);

    // A relative XDG value does not count.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");
    // rfind from position 0 returns 0 only for a text that starts with the prefix.
    EXPECT_NE(plat::UserConfigFolder().rfind("relative/", 0), 0u);
}

TEST(Folders, RuntimeFolderThatOthersCouldWriteIsRefused)
{
    TempFolder temp;
    const std::string shared = temp.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // The umask cuts mkdir's mode, for instance 0777 to 0755 under 022, so chmod sets the open
    // bits exactly.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", shared);
    // Not the open folder itself: the per-uid fallback under /tmp, checked to be ours.
    const std::string folder = plat::UserRuntimeFolder();
    EXPECT_EQ(folder, "/tmp/calvox-" + std::to_string(::getuid()) + "/");

    // Our own folder with loose bits is tightened; a file in its place is refused.
    const std::string loose = temp.File("loose/");
    ASSERT_EQ(::mkdir(loose.c_str(), 0755), 0);
    plat::SetUserFolders("", "", loose);
    EXPECT_EQ(plat::UserRuntimeFolder(), loose);
    EXPECT_EQ(FileModeOf(loose), 0700u);
    std::ofstream(temp.File("file")) << "x";
    plat::SetUserFolders("", "", temp.File("file"));
    EXPECT_EQ(plat::UserRuntimeFolder(), "");
    // Someone else's folder (only root can make one to try).
    if (::getuid() == 0) {
        // The mode is already 0700, so the owner alone is the reason for the refusal.
        const std::string foreign = temp.File("foreign/");
        ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        plat::SetUserFolders("", "", foreign);
        EXPECT_EQ(plat::UserRuntimeFolder(), "");
    }
    // Clears the override, which would otherwise still point into the deleted temporary folder.
    plat::SetUserFolders("", "", "");
}

}  // namespace
