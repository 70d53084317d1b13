/*
 * Opens a ping connection to each server of a list and decides which one to use. Start builds a
 * fresh socket map and keeps the sockets that could begin connecting; the worker's polling then
 * moves them along. CheckDone is asked repeatedly and remembers when it first saw a complete
 * server, so that slower ones get a limited time to catch up.
 */
#include "Business/Corvana/ServerChoice/CTradePingSocketManager.h"

#include "Business/Corvana/ServerChoice/CTradePingSocket.h"
#include "Platform/Clock.h"
#include "Services/Transport/CTSSocket.h"

#include <algorithm>

namespace {

constexpr int kSocketMapBuckets = 17;

}  // namespace

CTradePingSocketManager::CTradePingSocketManager()
    : m_sockets(std::make_unique<CTSThreadSocketStrategy>(kSocketMapBuckets, kSocketMapBuckets, kMinPollBufferBytes))
{
}

CTradePingSocketManager::~CTradePingSocketManager()
{
    Stop();
}

bool CTradePingSocketManager::Start(const std::vector<SServerEndpoint>& servers, int pingsPerServer, int enoughServers)
{
    // The old sockets must go before m_sockets is replaced, because they leave its map as they
    // close.
    Stop();
    // With 8-byte entries the minimum gives room for 100 sockets; a list of 250 servers raises the
    // buffer to 2000 bytes.
    const std::size_t entries = std::max<std::size_t>(kMinPollBufferBytes / kTSPollEntrySize, servers.size());
    m_sockets = std::make_unique<CTSThreadSocketStrategy>(kSocketMapBuckets, kSocketMapBuckets,
                                                          static_cast<int>(entries * kTSPollEntrySize));
    for (const SServerEndpoint& server : servers) {
        auto socket = std::make_unique<CTradePingSocket>(m_sockets->GetSocketMap());
        if (!socket->PingStart(server, server.port, pingsPerServer))
            continue;
        m_results.push_back(SResult{std::move(socket), server});
    }
    m_enoughCount = std::min(enoughServers, static_cast<int>(servers.size()));
    m_haveFirstComplete = false;
    m_firstCompleteTick = 0;
    if (m_results.empty()) {
        Stop();
        return false;
    }
    return true;
}

int CTradePingSocketManager::CompleteCount() const
{
    return static_cast<int>(
        std::count_if(m_results.begin(), m_results.end(), [](const SResult& r) { return r.socket->IsComplete(); }));
}

bool CTradePingSocketManager::CheckDone(SServerEndpoint* chosen, bool force)
{
    if (m_results.empty())
        return false;
    if (!force) {
        const int complete = CompleteCount();
        if (complete == 0)
            return false;
        // With m_enoughCount 3 and the first complete server seen at tick 1000, a check at 1250
        // still waits and one at 1251 decides, even if only one server is complete.
        if (complete < m_enoughCount) {
            const DWORD now = plat::GetTickCount();
            if (!m_haveFirstComplete) {
                m_haveFirstComplete = true;
                m_firstCompleteTick = now;
                return false;
            }
            if (now - m_firstCompleteTick <= kCatchUpMs)
                return false;
        }
    }
    const SResult* best = nullptr;
    int bestDelay = -1;
    for (const SResult& r : m_results) {
        const int delay = r.socket->GetAverageDelay();
        // A delay of -1 means there is no mean to compare and must be skipped, or it would win as
        // the smallest number.
        if (delay != -1 && (best == nullptr || delay < bestDelay)) {
            best = &r;
            bestDelay = delay;
        }
    }
    if (best == nullptr)
        return false;
    if (chosen != nullptr)
        *chosen = best->server;
    return true;
}

void CTradePingSocketManager::Stop()
{
    m_results.clear();  // each socket closes itself and leaves the map
}
