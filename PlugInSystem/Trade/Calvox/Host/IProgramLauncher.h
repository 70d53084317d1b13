#pragma once

// How the host starts another program (the updater, itself for a restart): with an argument
// list, never through a shell. Tests put a recorder here to see the exact arguments.
#include <string>
#include <vector>

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // True when the program was started. shown: whether its window is meant to be seen (the
    // silent updater is started hidden); programs here decide that themselves.
    [[nodiscard]] virtual bool Launch(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& workingFolder, bool shown) = 0;
};
