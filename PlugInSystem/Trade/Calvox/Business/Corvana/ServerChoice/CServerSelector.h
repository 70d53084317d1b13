#pragma once

// The automatic server choice: a worker thread that pings every trading server of a list at
// the same time and picks the one that answers fastest, within a time-out. The caller starts
// it, waits for the result with its window messages flowing, and stops it.
#include "Business/Corvana/ServerChoice/SServerEndpoint.h"
#include "Services/Transport/CTSThreadBase.h"

#include <atomic>
#include <memory>
#include <vector>

class CTradePingSocketManager;

class CServerSelector final : public CTSThreadBase {
public:
    // Below this a time-out leaves no room for even one round of pings.
    static constexpr DWORD kMinTimeoutMs = 100;
    // StopAndWait looks at the worker's state this often.
    static constexpr int kStopPollMs = 50;

    CServerSelector();
    // Stops and waits for the worker when it still runs.
    ~CServerSelector() override;

    // UI thread
    // False (after StopAndWait) for an empty list, a time-out below kMinTimeoutMs, or a
    // worker that cannot start.
    [[nodiscard]] bool Start(const std::vector<SServerEndpoint>& servers, int pingsPerServer, DWORD timeoutMs,
                             int enoughServers);
    // Runs the calling thread's messages until the worker has decided (at once without a
    // worker); the chosen server, or one with an empty address and port 0 when none was chosen.
    [[nodiscard]] const SServerEndpoint* WaitResult();
    // Asks the worker to end and waits until it has; its last state (0 or 9).
    int StopAndWait();

    // any thread: for tests that drive the worker under a fake clock.
    [[nodiscard]] bool IsResultReady() const { return m_resultReady.load(); }
    [[nodiscard]] DWORD LastTimerTick() const { return m_lastTimerTick.load(); }
    [[nodiscard]] int CompleteServers() const { return m_completeServers.load(); }

    // worker thread
    BOOL OnThreadInit() override;
    void OnThreadExit() override;
    void OnFastTimer(DWORD lastTick, DWORD nowTick) override;
    void OnPoll(int* idle) override;
    void OnCommand(int, DWORD, DWORD, BOOL) override {}

private:
    void SignalResult();

    std::unique_ptr<CTradePingSocketManager> m_manager;  // worker thread
    DWORD m_timeoutMs = 0;
    DWORD m_startTick = 0;
    bool m_haveStartTick = false;
    std::atomic<bool> m_resultReady{false};
    // Written by the worker before m_resultReady is set, read by the caller after.
    SServerEndpoint m_chosen;
    std::vector<SServerEndpoint> m_servers;
    int m_pingsPerServer = 0;
    int m_enoughServers = 0;
    std::atomic<DWORD> m_lastTimerTick{0};
    std::atomic<int> m_completeServers{0};
};
