/*
 * Runs the whole server test as one blocking call: it converts the endpoints, starts a selector,
 * waits for its choice and converts that back. A refused start and a test without a winner both
 * give nullopt.
 */
#include "Business/Corvana/ServerChoice/ChooseFastestServer.h"

#include "Business/Corvana/ServerChoice/CServerSelector.h"

std::optional<CSettings::ServerEndpoint> ChooseFastestEndpoint(const std::vector<CSettings::ServerEndpoint>& endpoints,
                                                               int pingsPerServer, DWORD timeoutMs, int enoughServers)
{
    std::vector<SServerEndpoint> servers;
    servers.reserve(endpoints.size());
    for (const auto& [address, port] : endpoints)
        servers.push_back(SServerEndpoint{address, port});
    CServerSelector selector;
    if (!selector.Start(servers, pingsPerServer, timeoutMs, enoughServers))
        return std::nullopt;
    // Copied, because WaitResult points into the selector.
    const SServerEndpoint chosen = *selector.WaitResult();
    selector.StopAndWait();
    if (chosen.address.empty() && chosen.port == 0)
        return std::nullopt;
    return CSettings::ServerEndpoint{chosen.address, chosen.port};
}
