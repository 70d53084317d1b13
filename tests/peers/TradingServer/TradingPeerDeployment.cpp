/*
 * Copies the channel's modulus text and CBC vector from an ini file into the server's options. The
 * first value found lacking sets error and ends the load, so a false return can leave modulusText
 * already replaced.
 */
#include "peers/TradingServer/TradingPeerDeployment.h"

#include "Common/Utility/CDeploymentSettings.h"

#include <algorithm>

namespace peers::trading {

bool LoadPeerDeployment(const std::string& path, STradingServerPeerOptions& options, std::string& error)
{
    const CDeploymentSettings deployment = CDeploymentSettings::FromFile(path);
    if (!deployment.Exists()) {
        error = "cannot read " + path;
        return false;
    }
    options.modulusText = deployment.GetString(kDeploymentSection, kDeploymentModulusKey);
    // Only an empty text is refused here; one without a leading hex digit passes, and
    // CTradingPeerDh then reports no modulus.
    if (options.modulusText.empty()) {
        error = path + " has no [" + std::string(kDeploymentSection) + "] " + kDeploymentModulusKey;
        return false;
    }
    const auto iv = deployment.GetHexBytes(kDeploymentSection, kDeploymentIvKey, options.iv.size());
    if (!iv) {
        error = path + " has no [" + std::string(kDeploymentSection) + "] " + kDeploymentIvKey + " of 32 hex digits";
        return false;
    }
    std::copy(iv->begin(), iv->end(), options.iv.begin());
    return true;
}

}  // namespace peers::trading
