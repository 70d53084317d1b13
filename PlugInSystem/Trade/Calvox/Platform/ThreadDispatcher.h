#pragma once

// One per thread that owns windows, sends or waits: delivers posted and sent messages and
// window timers on that thread. Internal to the platform layer.
#include "Platform/Win32Types.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;

namespace plat::detail {

struct PendingSend;

class ThreadDispatcher final : public QObject {
public:
    ThreadDispatcher();
    ~ThreadDispatcher() override;

    // The calling thread's dispatcher, made on first use.
    static ThreadDispatcher& Current();
    // The calling thread's dispatcher when it has one.
    static ThreadDispatcher* CurrentIfAny();
    // any thread: a fake clock moved; every thread looks at its timers (the caller's at once).
    static void ClockAdvanced();

    [[nodiscard]] std::thread::id ThreadId() const { return m_thread; }

    // any thread; the registry lock is held by the caller so the dispatcher stays alive.
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const void> record = {});
    void QueueSend(const std::shared_ptr<PendingSend>& send);
    void RequestTimerCheck();

    // own thread: blocks until the send has been handled, handling sends to this thread.
    void WaitForSend(const std::shared_ptr<PendingSend>& send);
    // own thread
    void ProcessSends();
    void CheckTimers();

    // any thread
    void SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimers(HWND hwnd);

    // own thread: delivers one message to a live window of this thread.
    static LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool event(QEvent* e) override;

private:
    struct Timer {
        UINT elapseMs = 0;
        std::uint64_t due = 0;
    };
    void Reschedule();
    void CompleteSend(const std::shared_ptr<PendingSend>& send, LRESULT result);

    std::thread::id m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<PendingSend>> m_sends;              // guarded by m_mutex
    std::map<std::pair<std::uint32_t, UINT_PTR>, Timer> m_timers;  // guarded by m_mutex
    QTimer* m_realTimer = nullptr;
};

struct PendingSend {
    HWND hwnd{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;  // guarded by the sender's dispatcher lock
    ThreadDispatcher* sender = nullptr;
};

}  // namespace plat::detail
