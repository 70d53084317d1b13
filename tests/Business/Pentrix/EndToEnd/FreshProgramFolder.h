#pragma once

// A program folder as a fresh install lays it out (the build's bin folder that scripts/run.sh
// starts from): the demo deployment's Settings files and nothing the program writes itself, so
// no risk-tip file until the login fetches it.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"

#include <filesystem>
#include <string>

// Copies the deployment's Settings files into program's (ending in '/'), before the central
// plug-in's fixture starts, which places "Deployment.ini" itself.
inline void LayOutProgramFolder(const std::string& program)
{
    namespace fs = std::filesystem;
    fs::create_directories(program + "Settings");
    for (const fs::directory_entry& entry : fs::directory_iterator(CALVOX_SOURCE_DIR "deploy/Settings"))
        if (entry.is_regular_file() && entry.path().filename() != "Deployment.ini")
            fs::copy_file(entry.path(), program + "Settings/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

// The public file the login dialog asks for after a login; true when it arrived.
inline bool FetchRiskTipsAsTheLoginDoes(CCorvanaObject& central)
{
    central_test::CStandInProgress progress;
    const std::string name = "RiskTipInfo.ini";
    (void)central.DownloadPublicFile(&name, &progress);
    progress.CloseWindow();
    return !progress.cancel;
}
