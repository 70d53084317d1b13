#pragma once

// Starting other programs (the updater, the program itself for a restart, a page opener)
// with an argument list. No shell ever sees the arguments, so no text from a settings file
// or a peer can turn into a command.
#include "Platform/PlatformApi.h"

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct LaunchOptions {
    // The child's working folder; empty keeps ours.
    std::string workingFolder;
    // Collect the child's exit status on a background thread, so a program that starts
    // helpers and runs on does not gather zombies. Off when the caller waits itself.
    bool reap = true;
};

struct LaunchResult {
    bool started = false;
    pid_t pid = -1;
    std::string error;  // why it did not start
};

// Starts program (a path, or a name looked up in PATH when it holds no '/') with the
// arguments (argv[1] on; argv[0] is the program). The child gets our environment, the default
// signal dispositions and none of our descriptors (they are all opened close-on-exec).
[[nodiscard]] PLATFORM_API LaunchResult LaunchProgram(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const LaunchOptions& options = {});

// Waits for a child started with reap = false. True with its exit code (128 + the signal
// number when a signal ended it).
[[nodiscard]] PLATFORM_API bool WaitForProgram(pid_t pid, int* exitCode = nullptr);

// Splits a command-line text at blanks (spaces and tabs) into arguments; runs of blanks and
// blanks at either end give no empty arguments. No quoting: the command lines we build
// (" /model=2 /slient=0 /startmain=1 /md5=1 /pwnd=42 ") have none.
[[nodiscard]] PLATFORM_API std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace plat
