#pragma once

// The socket worker: a thread whose loop runs the callbacks and commands other threads post,
// polls the sockets of its strategy, and fires a one-second timer, an optional 100 ms timer
// and a date-change notice. Derived classes fill in the hooks of ITSThread.
//
// An idle worker sleeps until something can happen: a posted command or callback, a socket
// of its map becoming ready, a stop request, or the next timer falling due on plat::Clock().
// Under a fake clock there is no real deadline; tests move the clock and then Wake() it.
//
// The worker holds its pass lock whenever it is not asleep in that wait: everything its hooks
// and sockets keep is the worker's alone, except to a thread that holds the sleeping worker
// (TryHoldWaitingWorker) and so stands in for a pass of it.
#include "Platform/Win32Types.h"
#include "Services/Transport/ITSThread.h"
#include "Services/Transport/SCommandItem.h"

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ITSThreadSocketStrategy;

class CTSThreadBase : public ITSThread {
public:
    enum State : int {
        kStateNotStarted = 0,
        kStateStarting = 1,
        kStateEntered = 2,
        kStateInitialised = 3,
        kStateRunning = 4,
        kStateLoopEnded = 5,
        kStateStopping = 6,
        kStateWaitingRelease2 = 7,
        kStateExiting = 8,
        kStateEnded = 9,
    };
    // A pass moves at most this many commands out of the lock at a time, so posting threads
    // are never held while hooks run.
    static constexpr int kCommandBatch = 50;

    explicit CTSThreadBase(int commandBlockSize = 100);
    // Does not stop a running worker: owners Stop(3) and wait for state 9 first.
    ~CTSThreadBase() override;
    CTSThreadBase(const CTSThreadBase&) = delete;
    CTSThreadBase& operator=(const CTSThreadBase&) = delete;

    // any thread
    [[nodiscard]] DWORD GetThreadId() override;
    int PostCallback(TSCallback function, void* argument) override;
    [[nodiscard]] BOOL StartThread(BOOL deleteOnExit);
    // 1: end the loop and hold before OnThreadStopping; 2: run up to OnThreadExit and hold;
    // 3: run to the end. Other levels change nothing.
    void Stop(int level);
    // The name the trading view uses for Stop.
    void SetRunMode(int level) { Stop(level); }
    [[nodiscard]] int GetState();
    // Waits, looking every pollMs, until the worker has ended (9) or never ran (0); that state.
    // An ended worker that does not delete itself is joined here, so no instruction of it runs
    // after this returns (its code may be unloaded with its library next).
    // Call after Stop(3): only then is the object free to be deleted. A UI thread the worker
    // may send to waits in plat::PumpUntil on GetState() instead: the end wakes it.
    int WaitUntilEnded(int pollMs);
    void PostCommand(int command, DWORD arg1, DWORD arg2);
    // Makes an idle worker run a pass now. Owners that queue work of their own for OnPoll
    // call it after queueing.
    void Wake();
    // Any thread but the worker's own: a hold on the worker, granted (owns_lock) only while it
    // sleeps in its wait; the worker cannot start a pass until the hold ends. The holder may
    // do what a pass does with the worker's objects and sockets, except open or close a
    // socket (the wait watches them as they were), and calls Wake() when it left the worker
    // something to do, such as a socket that now waits to write.
    [[nodiscard]] std::unique_lock<std::mutex> TryHoldWaitingWorker();
    // True on the worker's own thread, from its start to its end.
    [[nodiscard]] bool OnWorkerThread() const;
    void EnableFastTimer(BOOL on);
    void SetStrategy(ITSThreadSocketStrategy* strategy);

    // Diagnostics: commands still queued, and how often the idle wait has returned.
    [[nodiscard]] int GetQueuedCommandCount();
    [[nodiscard]] std::uint64_t GetIdleWakeCount() const { return m_idleWakes.load(); }

    // ITSThread hooks with their default behaviour; worker thread
    BOOL OnThreadInit() override { return TRUE; }
    void OnThreadStopping() override {}
    void OnThreadExit() override {}
    void OnIdle() override {}
    void OnPoll(int* idle) override;
    void OnFastTimer(DWORD, DWORD) override {}
    void OnSecondTimer(DWORD, DWORD) override {}
    void OnDateChanged(int) override {}
    void OnCommand(int, DWORD, DWORD, BOOL) override {}

protected:
    // worker thread: the last step of every pass. Before a sleep it runs once the worker has
    // let go of its pass lock, so a thread that the worker's wait wakes may find it asleep
    // already (a holder may then run beside it); what it does takes its own locks.
    virtual void OnPassEnd() {}
    // worker thread: the local date (YYYYMMDD), time (HHMMSS) and weekday (0 Sunday) as of
    // the last one-second timer.
    [[nodiscard]] int GetLocalDate() const { return m_date; }
    [[nodiscard]] int GetLocalTimeOfDay() const { return m_time; }
    [[nodiscard]] int GetWeekday() const { return m_weekday; }
    [[nodiscard]] CTSSocketMap* GetStrategySocketMap() const { return m_socketMap; }

private:
    void ThreadProc();
    void Run();
    void RunPass();
    void JoinEndedWorker();
    // True when there was a callback to run.
    bool RunCallbacks(BOOL final);
    [[nodiscard]] bool RunCommandBatch(BOOL final);
    void DeliverRemaining();
    void HoldUntil(const BYTE& release);
    void WaitForWork();
    // After a wait: reads the wake event when the wait found it signalled, then clears the
    // pending flag.
    void TakeWake(bool signalled);
    void ReadLocalTime();
    void SetState(int state);

    std::mutex m_lock;
    // Held by the worker except while it sleeps in WaitForWork; m_waiting (guarded by it) is
    // true while it sleeps there.
    std::mutex m_passLock;
    bool m_waiting = false;
    // The worker's thread while its loop runs, else none. Not a thread_local: the sanitizer's
    // leak check at exit read a freed block of a thread-local in a library unloaded before it.
    std::atomic<std::thread::id> m_workerThread{};
    int m_state = kStateNotStarted;  // guarded by m_lock
    bool m_hasThread = false;        // guarded by m_lock
    DWORD m_threadId = 0;            // guarded by m_lock
    bool m_resumed = false;          // guarded by m_lock
    std::condition_variable m_startCv;
    BYTE m_stopRequested = 0;  // guarded by m_lock
    BYTE m_release1 = 0;       // guarded by m_lock
    BYTE m_release2 = 0;       // guarded by m_lock
    int m_deleteOnExit = 0;    // guarded by m_lock
    // The worker of an owner that waits for its end; joined once it has ended (owner's thread).
    std::thread m_thread;
    std::atomic<int> m_idle{0};
    std::atomic<bool> m_wakePending{false};  // set from a Wake's write until the worker has read it
    int m_wakeEvent = -1;                    // an eventfd: auto-resets when the worker reads it
    CTSSocketMap* m_socketMap = nullptr;
    ITSThreadSocketStrategy* m_strategy = nullptr;
    DWORD m_lastSecondTick = 0;  // worker thread
    std::atomic<DWORD> m_lastFastTick{0};
    std::atomic<int> m_fastTimerOn{0};
    int m_date = 0;  // worker thread after start
    int m_time = 0;
    int m_weekday = 0;
    std::deque<SCommandItem> m_commands;   // guarded by m_lock
    std::deque<SCommandItem> m_callbacks;  // guarded by m_lock
    std::vector<pollfd> m_waitSet;         // worker thread
    // False after a wait that found no socket of the map ready; worker thread.
    bool m_socketsMayBeReady = true;
    // True after a wait that found a socket ready, until the pass that follows; worker thread.
    bool m_waitFoundSockets = false;
    std::atomic<std::uint64_t> m_idleWakes{0};
};
