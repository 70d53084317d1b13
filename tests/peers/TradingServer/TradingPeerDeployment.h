#pragma once

// The deployment values the server shares with the client: the key-agreement modulus and the
// CBC vector, from the same Settings/Deployment.ini (section KyvernChannel) the program reads.
#include "peers/TradingServer/CTradingServerPeer.h"

#include <string>

namespace peers::trading {

inline constexpr const char* kDeploymentSection = "KyvernChannel";
inline constexpr const char* kDeploymentModulusKey = "Modulus";
inline constexpr const char* kDeploymentIvKey = "IV";

// Fills options.modulusText and options.iv from the file; false with the reason when the file
// lacks either value.
[[nodiscard]] bool LoadPeerDeployment(const std::string& deploymentIniPath, STradingServerPeerOptions& options,
                                      std::string& error);

}  // namespace peers::trading
