/*
 * Starts child processes through posix_spawn, waits for them and splits command-line texts into
 * arguments. A launch prepares the signal attributes and file actions, builds an argument array
 * that borrows the caller's strings, and spawns. The exit status of a child can be collected once,
 * either by the detached thread a launch starts or by the caller's own wait, so the reap option
 * decides which of the two owns it.
 */
#include "Platform/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace plat {
namespace {

// posix_spawn reports failure as a returned error number; these free what it allocated.
class SpawnAttributes {
public:
    SpawnAttributes() { m_ok = ::posix_spawnattr_init(&m_attr) == 0; }
    ~SpawnAttributes()
    {
        // Only attributes whose init succeeded may be destroyed.
        if (m_ok)
            ::posix_spawnattr_destroy(&m_attr);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    [[nodiscard]] bool Ok() const { return m_ok; }
    posix_spawnattr_t* Get() { return &m_attr; }

private:
    posix_spawnattr_t m_attr{};
    bool m_ok = false;
};

class SpawnActions {
public:
    SpawnActions() { m_ok = ::posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ok)
            ::posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    [[nodiscard]] bool Ok() const { return m_ok; }
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

// Folds both ways a process can end into one number, as shells do: exit(3) gives 3, SIGKILL (9)
// gives 137.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

LaunchResult LaunchProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const LaunchOptions& options)
{
    LaunchResult result;
    if (program.empty()) {
        result.error = "no program given";
        return result;
    }
    SpawnAttributes attr;
    SpawnActions actions;
    if (!attr.Ok() || !actions.Ok()) {
        result.error = "cannot prepare the start of '" + program + "'";
        return result;
    }
    // The child starts clean: no blocked signals, and signals we ignore (SIGPIPE for our
    // sockets) back to their defaults.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, while a handled one returns to its default by
    // itself, so the ignored ones must be named here.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    ::posix_spawnattr_setsigmask(attr.Get(), &none);
    ::posix_spawnattr_setsigdefault(attr.Get(), &defaults);
    ::posix_spawnattr_setflags(attr.Get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The change of folder is only recorded here and happens in the child, so our own working
    // folder stays as it is for the other threads.
    if (!options.workingFolder.empty() &&
        ::posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingFolder.c_str()) != 0) {
        result.error = "cannot use the working folder '" + options.workingFolder + "'";
        return result;
    }

    std::vector<char*> argv;
    // Two more than the arguments: the program's name in front and the null pointer that ends the
    // list.
    argv.reserve(arguments.size() + 2);
    // The casts only satisfy the C signature; the strings must outlive the spawn call, which they
    // do as the caller's references.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // "tool" is looked up in PATH, while "./tool" and "/opt/tool" are used as paths.
    const bool searchPath = program.find('/') == std::string::npos;
    const int rc = searchPath ? ::posix_spawnp(&pid, program.c_str(), actions.Get(), attr.Get(), argv.data(), environ)
                              : ::posix_spawn(&pid, program.c_str(), actions.Get(), attr.Get(), argv.data(), environ);
    if (rc != 0) {
        // The error number is the return value; errno is not the place to look for it.
        result.error = "cannot start '" + program + "': " + std::strerror(rc);
        return result;
    }
    result.started = true;
    result.pid = pid;
    if (options.reap) {
        // The thread takes pid by value because it outlives this call. It blocks until the child
        // ends and discards the status.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    }
    return result;
}

bool WaitForProgram(pid_t pid, int* exitCode)
{
    int status = 0;
    pid_t rc;
    // A signal handled by this thread can interrupt the wait before the child has ended, so that
    // case waits again.
    do {
        rc = ::waitpid(pid, &status, 0);
    } while (rc < 0 && errno == EINTR);
    // Fails at once when pid is not our child or its status was already collected; exitCode is
    // then left untouched.
    if (rc != pid)
        return false;
    if (exitCode)
        *exitCode = ExitCodeOf(status);
    return true;
}

std::vector<std::string> SplitCommandLine(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
            ++pos;
        // Blanks at the end of the text leave an empty run here, which is skipped: " /a  /b "
        // gives "/a" and "/b".
        if (pos > start)
            arguments.emplace_back(text.substr(start, pos - start));
    }
    return arguments;
}

}  // namespace plat
