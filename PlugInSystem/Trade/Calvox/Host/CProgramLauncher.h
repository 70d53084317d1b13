#pragma once

// Starts programs through the platform's process launcher.
#include "Host/IProgramLauncher.h"

class CProgramLauncher final : public IProgramLauncher {
public:
    [[nodiscard]] bool Launch(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, bool shown) override;
};
