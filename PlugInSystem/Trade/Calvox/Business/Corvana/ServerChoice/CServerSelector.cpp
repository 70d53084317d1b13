/*
 * Runs one timed server test on a worker thread and hands its decision to the thread that asked.
 * Start stores the list and the limits before the thread exists, so the worker can read them
 * without a lock. OnThreadInit opens the connections, OnFastTimer asks the manager for a decision
 * until there is one or the time is up, and SignalResult publishes it by setting m_resultReady. A
 * new Start first ends the previous worker.
 */
#include "Business/Corvana/ServerChoice/CServerSelector.h"

#include "Business/Corvana/ServerChoice/CTradePingSocketManager.h"
#include "Platform/Wait.h"

namespace {

// The worker's command list grows in blocks of this many.
constexpr int kCommandBlock = 1000;

}  // namespace

CServerSelector::CServerSelector() : CTSThreadBase(kCommandBlock) {}

CServerSelector::~CServerSelector()
{
    StopAndWait();
}

bool CServerSelector::Start(const std::vector<SServerEndpoint>& servers, int pingsPerServer, DWORD timeoutMs,
                            int enoughServers)
{
    StopAndWait();
    if (servers.empty() || timeoutMs < kMinTimeoutMs)
        return false;
    m_servers = servers;
    m_pingsPerServer = pingsPerServer;
    m_timeoutMs = timeoutMs;
    m_enoughServers = enoughServers;
    m_resultReady = false;
    m_chosen = SServerEndpoint{};
    return StartThread(FALSE) != FALSE;
}

const SServerEndpoint* CServerSelector::WaitResult()
{
    // Without a worker (never started, or Start refused) nothing would ever answer.
    (void)plat::PumpUntil(
        [this] {
            const int state = GetState();
            return m_resultReady.load() || state == kStateNotStarted || state == kStateEnded;
        },
        plat::kWaitForever);
    return &m_chosen;
}

int CServerSelector::StopAndWait()
{
    Stop(3);
    return WaitUntilEnded(kStopPollMs);
}

BOOL CServerSelector::OnThreadInit()
{
    m_chosen = SServerEndpoint{};
    m_manager = std::make_unique<CTradePingSocketManager>();
    if (!m_manager->Start(m_servers, m_pingsPerServer, m_enoughServers)) {
        m_manager.reset();
        return FALSE;
    }
    SetStrategy(m_manager.get());
    m_haveStartTick = false;
    m_startTick = 0;
    EnableFastTimer(TRUE);
    return TRUE;
}

void CServerSelector::OnThreadExit()
{
    // The base was given a plain pointer to the manager, so it has to let go of it before the
    // manager is destroyed.
    SetStrategy(nullptr);
    m_manager.reset();
    // Also after a failed start: the caller waiting for a result gets "none".
    SignalResult();
}

void CServerSelector::OnPoll(int*)
{
    if (m_manager)
        m_completeServers = m_manager->CompleteCount();
}

void CServerSelector::OnFastTimer(DWORD lastTick, DWORD nowTick)
{
    if (!m_manager || m_resultReady.load()) {
        m_lastTimerTick = nowTick;
        return;
    }
    if (!m_haveStartTick) {
        m_haveStartTick = true;
        m_startTick = lastTick;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x64 it gives
    // 116 ms. On a time-out CheckDone is forced, and if it still finds no server, m_chosen stays
    // empty and the wait ends anyway.
    const bool timedOut = nowTick - m_startTick > m_timeoutMs;
    if (m_manager->CheckDone(&m_chosen, timedOut) || timedOut) {
        SignalResult();
        Stop(3);
    }
    m_lastTimerTick = nowTick;
}

void CServerSelector::SignalResult()
{
    m_resultReady = true;
    plat::WakeWaiters();
}
