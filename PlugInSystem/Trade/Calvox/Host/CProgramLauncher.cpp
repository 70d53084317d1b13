/*
 * Passes each start request to the platform's launcher, prints the launcher's error text to stderr
 * on failure and returns whether the program started; the shown flag has no effect here.
 */
#include "Host/CProgramLauncher.h"

#include "Platform/ProcessLauncher.h"

#include <cstdio>

bool CProgramLauncher::Launch(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, bool /*shown*/)
{
    plat::LaunchOptions options;
    options.workingFolder = workingFolder;
    const plat::LaunchResult result = plat::LaunchProgram(program, arguments, options);
    if (!result.started)
        std::fprintf(stderr, "Ostrel: %s\n", result.error.c_str());
    return result.started;
}
