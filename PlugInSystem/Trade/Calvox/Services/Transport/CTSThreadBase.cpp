#include "Services/Transport/CTSThreadBase.h"

#include "Platform/Clock.h"
#include "Platform/Wait.h"
#include "Services/Transport/CTSSocket.h"
#include "Services/Transport/ITSThreadSocketStrategy.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The one-second timer fires when more than 999 ms have passed, the fast timer after more
// than 99 ms.
constexpr DWORD kSecondTimerMs = 1000;
constexpr DWORD kFastTimerMs = 100;

int DateOf(const SYSTEMTIME& t)
{
    return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
}

int TimeOf(const SYSTEMTIME& t)
{
    return t.wHour * 10000 + t.wMinute * 100 + t.wSecond;
}

// Milliseconds until a timer started at last with the given period falls due.
int RemainingMs(DWORD now, DWORD last, DWORD period)
{
    const DWORD elapsed = now - last;
    return elapsed >= period ? 0 : static_cast<int>(period - elapsed);
}

}  // namespace

CTSThreadBase::CTSThreadBase(int /*commandBlockSize*/)
{
    m_wakeEvent = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const DWORD now = plat::GetTickCount();
    m_lastSecondTick = now;
    m_lastFastTick = now;
    ReadLocalTime();
}

CTSThreadBase::~CTSThreadBase()
{
    JoinEndedWorker();
    if (m_thread.joinable())
        m_thread.detach();  // deleted by its own worker, or while it runs: nothing to wait for
    if (m_wakeEvent >= 0)
        ::close(m_wakeEvent);
}

DWORD CTSThreadBase::GetThreadId()
{
    std::lock_guard lock(m_lock);
    return m_threadId;
}

int CTSThreadBase::PostCallback(TSCallback function, void* argument)
{
    if (function == nullptr)
        return 0;
    {
        std::lock_guard lock(m_lock);
        m_callbacks.push_back(
            SCommandItem{0, reinterpret_cast<UINT_PTR>(function), reinterpret_cast<UINT_PTR>(argument)});
    }
    // An idle worker may sleep until its next timer, so a callback wakes it like a command.
    Wake();
    return 1;
}

BOOL CTSThreadBase::StartThread(BOOL deleteOnExit)
{
    std::unique_lock lock(m_lock);
    if (m_hasThread)
        return FALSE;
    m_stopRequested = m_release1 = m_release2 = 0;
    m_deleteOnExit = deleteOnExit;
    m_state = kStateStarting;
    m_threadId = 0;
    m_resumed = false;
    try {
        // A worker that ran before has ended (m_hasThread is clear): its thread is done.
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
        std::thread worker(&CTSThreadBase::ThreadProc, this);
        if (deleteOnExit != 0)
            worker.detach();
        else
            m_thread = std::move(worker);
    } catch (...) {
        m_state = kStateNotStarted;
        return FALSE;
    }
    m_hasThread = true;
    // The new thread tells its id and then holds until it is let go, so the id is known
    // before anything of the worker runs.
    m_startCv.wait(lock, [this] { return m_threadId != 0; });
    m_resumed = true;
    m_startCv.notify_all();
    return TRUE;
}

void CTSThreadBase::Stop(int level)
{
    std::lock_guard lock(m_lock);
    switch (level) {
    case 1:
        m_stopRequested = 1;
        m_release1 = m_release2 = 0;
        break;
    case 2:
        m_stopRequested = m_release1 = 1;
        m_release2 = 0;
        break;
    case 3: m_stopRequested = m_release1 = m_release2 = 1; break;
    default: return;
    }
    // Woken under the lock: a worker that deletes itself at its end cannot get there before
    // this call has let go of it, and the wake must not touch the object after that.
    Wake();
}

int CTSThreadBase::GetState()
{
    std::lock_guard lock(m_lock);
    return m_state;
}

int CTSThreadBase::WaitUntilEnded(int pollMs)
{
    for (;;) {
        const int state = GetState();
        if (state == kStateNotStarted || state == kStateEnded) {
            JoinEndedWorker();
            return state;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

void CTSThreadBase::JoinEndedWorker()
{
    // The worker marks itself ended and then still runs a few instructions of its own: joined,
    // it has run them all. Never from the worker itself.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id() && GetState() == kStateEnded)
        m_thread.join();
}

void CTSThreadBase::PostCommand(int command, DWORD arg1, DWORD arg2)
{
    {
        std::lock_guard lock(m_lock);
        m_commands.push_back(SCommandItem{command, arg1, arg2});
    }
    Wake();
}

void CTSThreadBase::Wake()
{
    m_idle = 0;
    // No lock: the worker this write wakes would find it still held.
    if (m_wakePending.exchange(true, std::memory_order_acq_rel))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeEvent, &one, sizeof one);
}

std::unique_lock<std::mutex> CTSThreadBase::TryHoldWaitingWorker()
{
    if (OnWorkerThread())
        return {};
    std::unique_lock hold(m_passLock, std::try_to_lock);
    if (hold.owns_lock() && !m_waiting)
        hold.unlock();
    return hold;
}

bool CTSThreadBase::OnWorkerThread() const
{
    // Only the worker's own thread finds its own id there: the worker writes it before its
    // loop and clears it before it ends.
    return m_workerThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void CTSThreadBase::EnableFastTimer(BOOL on)
{
    if (on != 0)
        m_lastFastTick = plat::GetTickCount();
    m_fastTimerOn = on != 0 ? 1 : 0;
    Wake();  // the worker's next deadline changes
}

void CTSThreadBase::SetStrategy(ITSThreadSocketStrategy* strategy)
{
    m_strategy = strategy;
    if (strategy != nullptr)
        m_socketMap = strategy->GetSocketMap();
}

int CTSThreadBase::GetQueuedCommandCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_commands.size());
}

void CTSThreadBase::OnPoll(int* idle)
{
    if (idle != nullptr)
        *idle = 1;
}

void CTSThreadBase::SetState(int state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
}

void CTSThreadBase::ThreadProc()
{
    {
        std::unique_lock lock(m_lock);
        m_threadId = static_cast<DWORD>(::gettid());
        m_startCv.notify_all();
        m_startCv.wait(lock, [this] { return m_resumed; });
    }
    Run();
}

void CTSThreadBase::Run()
{
    m_workerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_passLock.lock();
    SetState(kStateEntered);
    if (OnThreadInit() == FALSE) {
        SetState(kStateStopping);
        OnThreadStopping();
        SetState(kStateWaitingRelease2);
        SetState(kStateExiting);
        OnThreadExit();
        DeliverRemaining();
    } else {
        SetState(kStateInitialised);
        m_lastSecondTick = plat::GetTickCount();
        SetState(kStateRunning);
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (m_stopRequested != 0)
                    break;
            }
            RunPass();
        }
        SetState(kStateLoopEnded);
        HoldUntil(m_release1);
        SetState(kStateStopping);
        OnThreadStopping();
        DeliverRemaining();
        SetState(kStateWaitingRelease2);
        HoldUntil(m_release2);
        SetState(kStateExiting);
        OnThreadExit();
        DeliverRemaining();
    }
    m_passLock.unlock();
    m_workerThread.store(std::thread::id{}, std::memory_order_relaxed);
    bool deleteSelf = false;
    {
        std::lock_guard lock(m_lock);
        deleteSelf = m_deleteOnExit != 0;
        m_hasThread = false;
        m_threadId = 0;
        m_state = kStateEnded;
    }
    // An owner on a UI thread waits for this end in its event loop rather than in a join (the
    // worker may have been inside a send to it): it looks at the state again now.
    plat::WakeWaiters();
    if (deleteSelf)
        delete this;
}

void CTSThreadBase::RunPass()
{
    m_idle = 1;
    bool ranSomething = RunCallbacks(FALSE);
    while (RunCommandBatch(FALSE))
        ranSomething = true;
    // A pass that follows a wait in which no socket was ready has nothing to look for: the
    // wait has just polled them, and a socket that becomes ready since ends the next wait. One
    // that follows a wait which found sockets ready, with nothing run since that could have
    // changed them, delivers the wait's own answer rather than asking the system again (a
    // thread that held the sleeping worker may have written, but opened or closed nothing).
    // Notifications delivered here leave the worker free to wait: whatever their handlers
    // start shows in the sockets' interest or wakes the worker, and the wait ends at once.
    if (m_strategy != nullptr && m_socketsMayBeReady) {
        const bool answered =
            m_waitFoundSockets && !ranSomething &&
            m_strategy->DispatchWaitAnswer(m_waitSet.data() + 1, static_cast<int>(m_waitSet.size()) - 1);
        if (!answered)
            (void)m_strategy->Poll(nullptr);
    }
    m_socketsMayBeReady = true;
    m_waitFoundSockets = false;
    DWORD now = plat::GetTickCount();
    if (now - m_lastSecondTick > kSecondTimerMs - 1) {
        const int previousDate = m_date;
        ReadLocalTime();
        if (m_date != previousDate)
            OnDateChanged(m_date);
        OnSecondTimer(m_lastSecondTick, now);
        m_lastSecondTick = plat::GetTickCount();
    }
    now = plat::GetTickCount();
    if (m_fastTimerOn != 0 && now - m_lastFastTick > kFastTimerMs - 1) {
        OnFastTimer(m_lastFastTick, now);
        m_lastFastTick = plat::GetTickCount();
    }
    int flag = 1;
    OnPoll(&flag);
    if (flag == 0)
        m_idle = 0;
    if (m_idle != 0) {
        OnIdle();
        WaitForWork();
    } else {
        OnPassEnd();
    }
}

bool CTSThreadBase::RunCallbacks(BOOL final)
{
    std::deque<SCommandItem> taken;
    {
        std::lock_guard lock(m_lock);
        if (m_callbacks.empty())
            return false;
        taken.swap(m_callbacks);
    }
    for (const SCommandItem& item : taken) {
        const auto function = reinterpret_cast<TSCallback>(item.arg1);
        function(m_socketMap, reinterpret_cast<void*>(item.arg2), final);
    }
    return true;
}

bool CTSThreadBase::RunCommandBatch(BOOL final)
{
    SCommandItem batch[kCommandBatch];
    int count = 0;
    {
        std::lock_guard lock(m_lock);
        while (count < kCommandBatch && !m_commands.empty()) {
            batch[count++] = m_commands.front();
            m_commands.pop_front();
        }
    }
    if (count == 0)
        return false;
    m_idle = 0;
    for (int i = 0; i < count; ++i)
        OnCommand(batch[i].command, static_cast<DWORD>(batch[i].arg1), static_cast<DWORD>(batch[i].arg2), final);
    return true;
}

void CTSThreadBase::DeliverRemaining()
{
    for (;;) {
        RunCallbacks(TRUE);
        if (!RunCommandBatch(TRUE)) {
            std::lock_guard lock(m_lock);
            if (m_callbacks.empty() && m_commands.empty())
                return;
        }
    }
}

void CTSThreadBase::HoldUntil(const BYTE& release)
{
    std::vector<pollfd> wake{pollfd{m_wakeEvent, POLLIN, 0}};
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (release != 0)
                return;
        }
        ::poll(wake.data(), 1, -1);
        TakeWake(wake[0].revents != 0);
    }
}

void CTSThreadBase::TakeWake(bool signalled)
{
    // The event is read only once its write has landed, and the pending flag falls only after
    // that read: a Wake that finds the flag still up writes nothing, and what it was called for
    // was done before it, so the pass that follows this read sees it. A flag cleared before
    // the read could swallow the write of a Wake that comes in between, and every later Wake
    // would then find the flag up and write nothing.
    if (!signalled)
        return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wakeEvent, &count, sizeof count);
    (void)m_wakePending.exchange(false, std::memory_order_acq_rel);
}

void CTSThreadBase::WaitForWork()
{
    int timeout = -1;
    if (plat::Clock().IsReal()) {
        const DWORD now = plat::GetTickCount();
        timeout = RemainingMs(now, m_lastSecondTick, kSecondTimerMs);
        if (m_fastTimerOn != 0)
            timeout = std::min(timeout, RemainingMs(now, m_lastFastTick, kFastTimerMs));
    }
    m_waitSet.clear();
    m_waitSet.push_back(pollfd{m_wakeEvent, POLLIN, 0});
    CTSSocket::AppendWaitSet(m_socketMap, m_waitSet);
    // Another thread may hold the worker only from here on: its wait set is made.
    m_waiting = true;
    m_passLock.unlock();
    OnPassEnd();
    const int ready = ::poll(m_waitSet.data(), static_cast<nfds_t>(m_waitSet.size()), timeout);
    m_passLock.lock();
    m_waiting = false;
    m_waitFoundSockets = ready > 0 && std::any_of(m_waitSet.begin() + 1, m_waitSet.end(),
                                                  [](const pollfd& entry) { return entry.revents != 0; });
    m_socketsMayBeReady = ready < 0 || m_waitFoundSockets;
    TakeWake(m_waitSet[0].revents != 0);
    ++m_idleWakes;
}

void CTSThreadBase::ReadLocalTime()
{
    const SYSTEMTIME now = plat::GetLocalTime();
    m_date = DateOf(now);
    m_time = TimeOf(now);
    m_weekday = now.wDayOfWeek;
}
