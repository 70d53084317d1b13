#pragma once

// The speed test as the settings store runs it when the automatic server choice is on: the
// fastest of the endpoints, or nothing. UI thread; its messages flow while the test runs.
#include "Services/Settings/CSettings.h"

#include <optional>
#include <vector>

[[nodiscard]] std::optional<CSettings::ServerEndpoint>
ChooseFastestEndpoint(const std::vector<CSettings::ServerEndpoint>& endpoints, int pingsPerServer, DWORD timeoutMs,
                      int enoughServers);
