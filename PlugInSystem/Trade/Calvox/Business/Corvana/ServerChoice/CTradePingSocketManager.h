#pragma once

// The sockets of one speed test and the decision over them: which server answered all its
// pings fastest, and when enough servers have answered to decide. It is the socket strategy
// of the selector's worker thread, and lives and dies on that thread.
#include "Business/Corvana/ServerChoice/SServerEndpoint.h"
#include "Services/Transport/CTSThreadSocketStrategy.h"

#include <memory>
#include <vector>

class CTradePingSocket;

class CTradePingSocketManager final : public ITSThreadSocketStrategy {
public:
    // Poll entries are 8 bytes; 800 bytes serve a list of up to 100 servers, and a longer list
    // gets room for every socket.
    static constexpr int kMinPollBufferBytes = 800;
    // Once one server has answered every ping, the others get this long to catch up before
    // the fastest so far is taken.
    static constexpr DWORD kCatchUpMs = 250;

    struct SResult {
        std::unique_ptr<CTradePingSocket> socket;
        SServerEndpoint server;
    };

    CTradePingSocketManager();
    ~CTradePingSocketManager();
    CTradePingSocketManager(const CTradePingSocketManager&) = delete;
    CTradePingSocketManager& operator=(const CTradePingSocketManager&) = delete;

    // Starts a connection to every server, in list order; servers whose connection cannot be
    // started are left out. False when none started.
    [[nodiscard]] bool Start(const std::vector<SServerEndpoint>& servers, int pingsPerServer, int enoughServers);
    // True with *chosen filled when the choice is made: enough servers have answered every
    // ping (or one has and kCatchUpMs have passed since), or force; the server with the least
    // mean delay wins, the earlier one in the list on equal delays.
    [[nodiscard]] bool CheckDone(SServerEndpoint* chosen, bool force);
    void Stop();
    [[nodiscard]] int CompleteCount() const;
    [[nodiscard]] const std::vector<SResult>& Results() const { return m_results; }

    // ITSThreadSocketStrategy
    [[nodiscard]] CTSSocketMap* GetSocketMap() override { return m_sockets->GetSocketMap(); }
    int Poll(int* idle) override { return m_sockets->Poll(idle); }

private:
    int m_enoughCount = 0;
    DWORD m_firstCompleteTick = 0;
    bool m_haveFirstComplete = false;
    // The map and the poll buffer, made again by each start with room for every server.
    std::unique_ptr<CTSThreadSocketStrategy> m_sockets;
    std::vector<SResult> m_results;
};
