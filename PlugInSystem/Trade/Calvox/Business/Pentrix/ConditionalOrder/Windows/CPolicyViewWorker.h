#pragma once

// The conditional-order view's worker: runs one of its two jobs (1 rebuild groups from the
// server's group list, 2 unpack a history download) on a background thread and carries what
// the job reports back to the UI thread through the safe-message queue, which the view's
// timer empties. The job's input is copied when it starts. Start, Stop and Dispatch run on the
// UI thread; the job on the worker thread.
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"
#include "Common/Utility/CSafeMessageHelper.h"
#include "Common/Utility/CSafeWorkThread.h"
#include "Common/Utility/ISafeMessageEvent.h"
#include "Common/Utility/ISafeWorkItem.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CPolicyGroupManager;

class CPolicyViewWorker final : private ISafeWorkItem, private ISafeMessageEvent {
public:
    static constexpr int kRebuildFromList = 1;
    static constexpr int kParseHistory = 2;

    struct SParts {
        const CRichesOrderManagerEx* server = nullptr;
        CPolicyGroupManager* store = nullptr;
        SServerPolicyParts policies;
        std::function<void()> refresh;                           // the store takes the lists, the lists the store
        std::function<void(const std::string& text)> showError;  // a box titled "错误"
    };

    explicit CPolicyViewWorker(SParts parts);
    // Stops the job and waits for it.
    ~CPolicyViewWorker();

    // False when a job runs, the job is unknown or has nothing to work on.
    bool Start(int job);
    [[nodiscard]] bool Busy() const { return m_thread.IsBusy(); }
    // Asks the job to stop and waits (on a condition) until it has returned.
    void Stop();
    // Hands what the job reported to the UI.
    void Dispatch() { m_messages.DispatchMessages(); }

private:
    bool Execute(const std::atomic<bool>* stopFlag) override;
    int OnSafeMessage(int teardown, int message, int wParam, int lParam) override;
    [[nodiscard]] SJobReport Report();

    SParts m_parts;
    CSafeWorkThread m_thread;
    CSafeMessageHelper m_messages{16};
    int m_job = 0;
    SServerListSnapshot m_list;
    std::vector<BYTE> m_history;
    std::mutex m_errorLock;
    std::deque<std::string> m_errors;
};
