#pragma once

// The conditional-order view's worker: runs one of its two jobs (1 rebuild groups from the
// server's group list, 2 unpack a history download) on a background thread and carries what
// the job reports back to the UI thread through the safe-message queue, which the view's
// timer empties. The job's input (the server's lists or the download, the shareholder
// accounts) is copied when it starts; the job reads nothing else the UI thread owns. The groups
// it builds wait in the worker until the UI thread takes them into the store, at each of the
// job's refreshes and when the job is stopped. Start, Stop and Dispatch run on the UI thread;
// the job on the worker thread.
#include "Business/Pentrix/ConditionalOrder/Windows/CWorkerPolicyMaker.h"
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
        // The server client whose lists a job starts from; it also names the built orders.
        const CRichesOrderManagerEx* server = nullptr;
        CPolicyGroupManager* store = nullptr;
        std::function<void()> refresh;                           // the store takes the lists, the lists the store
        std::function<void(const std::string& text)> showError;  // a box titled "错误"
    };

    explicit CPolicyViewWorker(SParts parts);
    // Stops the job and waits for it.
    ~CPolicyViewWorker();

    // False when a job runs, the job is unknown or has nothing to work on.
    bool Start(int job);
    [[nodiscard]] bool Busy() const { return m_thread.IsBusy(); }
    // Asks the job to stop, waits (on a condition) until it has returned and takes what it built
    // into the store.
    void Stop();
    // Hands what the job reported to the UI.
    void Dispatch() { m_messages.DispatchMessages(); }

private:
    bool Execute(const std::atomic<bool>* stopFlag) override;
    int OnSafeMessage(int teardown, int message, int wParam, int lParam) override;
    [[nodiscard]] SJobReport Report();
    // UI thread: the groups built so far into the store.
    void TakeBuilt();

    SParts m_parts;
    CSafeWorkThread m_thread;
    CSafeMessageHelper m_messages{16};
    int m_job = 0;
    SServerListSnapshot m_list;
    std::vector<BYTE> m_history;
    std::vector<SShareholderAccount> m_accounts;
    CWorkerPolicyMaker m_maker;
    std::mutex m_lock;  // the two queues below, which the job fills and the UI thread empties
    std::deque<std::string> m_errors;
    std::vector<SBuiltGroup> m_built;
};
