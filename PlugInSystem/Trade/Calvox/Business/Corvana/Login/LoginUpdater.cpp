/*
 * Turns the program folder and updater name into a start description, then runs it through a
 * launcher the caller supplies, so the platform's process start is only one possible launcher.
 */
#include "Business/Corvana/Login/LoginUpdater.h"

#include "Platform/ProcessLauncher.h"

#include <sys/stat.h>

#include <cstdio>

SUpdaterStart LoginUpdaterStart(const std::string& programFolder, const std::string& updaterName, HWND dialog)
{
    char parameters[96];
    std::snprintf(parameters, sizeof parameters, " /model=1 /slient=1 /md5=1 /pwnd=%u ", HandleValue(dialog));
    return {programFolder + updaterName, plat::SplitCommandLine(parameters), programFolder};
}

bool StartLoginUpdater(const SUpdaterStart& start, const ProgramLauncher& launcher)
{
    struct stat info {};
    // An empty launcher would throw when called, so it is ruled out first. stat follows links: a
    // link to a regular file passes, a folder does not.
    if (!launcher || ::stat(start.program.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return launcher(start.program, start.arguments, start.workingFolder);
}

ProgramLauncher PlatformProgramLauncher()
{
    return [](const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
        plat::LaunchOptions options;
        options.workingFolder = folder;
        return plat::LaunchProgram(program, arguments, options).started;
    };
}
