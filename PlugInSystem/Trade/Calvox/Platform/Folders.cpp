#include "Platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace plat {
namespace {

struct Overrides {
    std::mutex mutex;
    std::string program;
    std::string config;
    std::string data;
    std::string runtime;
};

Overrides& State()
{
    static Overrides state;
    return state;
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // No usable $HOME (a service account, a stripped environment): the password database.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/tmp";
}

// An XDG variable counts only when it is an absolute path, as the base-directory rules say.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return WithSlash(value);
    return WithSlash(HomeFolder() + fallbackBelowHome);
}

// Creates each missing folder of the path with the mode (0700: the base folders we may create,
// such as ~/.config, are meant to be private too).
bool MakeFolders(const std::string& folder, mode_t mode)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string path = folder.substr(0, slash);
        if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos || slash + 1 >= folder.size())
            break;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A runtime folder holds our lock files and the local endpoint, so nobody else may be able
// to put things there: it must be a real folder (not a link), ours, and not writable by the
// group or others. A folder of ours with loose bits is tightened.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

bool MakePrivateFolder(const std::string& folder)
{
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(trimmed.substr(0, slash + 1), 0700))
        return false;
    if (::mkdir(trimmed.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(trimmed);
}

std::string DefaultProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    const std::string exe(buffer, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

}  // namespace

std::string ProgramFolder()
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.program.empty())
        return s.program;
    static const std::string folder = DefaultProgramFolder();
    return folder;
}

std::string UserConfigFolder()
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    std::string folder = !s.config.empty() ? s.config : XdgFolder("XDG_CONFIG_HOME", "/.config") + "Calvox/";
    MakeFolders(folder, 0700);
    return folder;
}

std::string UserDataFolder()
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    return !s.data.empty() ? s.data : XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string UserRuntimeFolder()
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.runtime.empty())
        return MakePrivateFolder(s.runtime) ? s.runtime : std::string();
    const std::string name = "calvox-" + std::to_string(::getuid()) + "/";
    // $XDG_RUNTIME_DIR is the session's private folder; only when it is missing or not safely
    // ours do we fall back to /tmp, where the per-uid folder must itself pass the same check
    // (someone else may have created it first to capture our endpoint).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        const std::string base = WithSlash(runtime);
        struct stat st {};
        if (::stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            (st.st_mode & 0022) == 0 && MakePrivateFolder(base + name))
            return base + name;
    }
    std::string fallback = "/tmp/" + name;
    if (MakePrivateFolder(fallback))
        return fallback;
    // No safe folder: an empty answer makes lock files and endpoints fail to open rather
    // than live somewhere another user controls.
    return std::string();
}

void SetProgramFolder(const std::string& folder)
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    s.program = WithSlash(folder);
}

void SetUserFolders(const std::string& config, const std::string& data, const std::string& runtime)
{
    Overrides& s = State();
    std::lock_guard lock(s.mutex);
    s.config = WithSlash(config);
    s.data = WithSlash(data);
    s.runtime = WithSlash(runtime);
}

std::string SafeFileName(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        out.push_back(plain ? c : '_');
    }
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

}  // namespace plat
