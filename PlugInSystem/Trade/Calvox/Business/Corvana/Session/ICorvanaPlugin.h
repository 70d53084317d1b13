#pragma once

// The central plug-in's IPlugin with the one operation of its own after those every plug-in
// has: fetching a public file of the trading server while the login dialog shows progress.
// Its place follows IPlugin's table: under the Itanium C++ ABI (g++ and clang on Linux) the
// virtual destructor takes two entries (6 and 7: the complete and the deleting destructor), so
// DownloadPublicFile is entry 8, where the Windows layout has it at 7 after its single
// destructor entry. Only the central plug-in calls it (its login dialog), so both sides agree.
#include "Common/Interfaces/IPlugin.h"

#include <string>

class IDownloadProgress;

class ICorvanaPlugin : public IPlugin {
public:
    // 8: asks for the public file fileName and waits (the dialog's cancel flag and window end
    // the wait early); always 0.
    virtual int DownloadPublicFile(const std::string* fileName, IDownloadProgress* dialog) = 0;

protected:
    ~ICorvanaPlugin() override = default;
};
