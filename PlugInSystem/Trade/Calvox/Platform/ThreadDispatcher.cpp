#include "Platform/ThreadDispatcher.h"

#include "Platform/CWnd.h"
#include "Platform/Clock.h"
#include "Platform/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

// Qt orders a posted event's making and its delivery with a lock inside its own library,
// which ThreadSanitizer does not see (Debian's Qt is not built with it). The two ends say so
// themselves: whatever the poster wrote before posting happens before the receiver's handling.
#if defined(__SANITIZE_THREAD__)
#define CALVOX_TSAN_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CALVOX_TSAN_ANNOTATIONS 1
#endif
#endif
#if defined(CALVOX_TSAN_ANNOTATIONS)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace plat::detail {
namespace {

// Posts e to receiver, with the hand-off visible to ThreadSanitizer.
void PostToDispatcher(QObject* receiver, QEvent* e)
{
#if defined(CALVOX_TSAN_ANNOTATIONS)
    __tsan_release(e);
#endif
    QCoreApplication::postEvent(receiver, e);
}

void ReceivedFromPoster([[maybe_unused]] QEvent* e)
{
#if defined(CALVOX_TSAN_ANNOTATIONS)
    __tsan_acquire(e);
#endif
}

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kSendWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kTimerCheckEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage final : QEvent {
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l, std::shared_ptr<const void> r)
        : QEvent(kPostedMessageEvent), hwnd(h), message(m), wParam(w), lParam(l), record(std::move(r))
    {
    }
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // A record lParam points to: it goes with the event, delivered or dropped.
    std::shared_ptr<const void> record;
};

// Owns the calling thread's dispatcher; the main thread's goes when Qt shuts down, before
// the process's static objects.
struct Holder {
    ThreadDispatcher* dispatcher = nullptr;
    ~Holder() { delete dispatcher; }
};
thread_local Holder t_holder;

void DeleteMainDispatcher()
{
    delete t_holder.dispatcher;
    t_holder.dispatcher = nullptr;
}

}  // namespace

ThreadDispatcher::ThreadDispatcher() : m_thread(std::this_thread::get_id())
{
    m_realTimer = new QTimer(this);
    m_realTimer->setSingleShot(true);
    m_realTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_realTimer, &QTimer::timeout, this, [this] { CheckTimers(); });
    WindowRegistry::Instance().AddDispatcher(this);
}

ThreadDispatcher::~ThreadDispatcher()
{
    WindowRegistry::Instance().RemoveDispatcher(this);
    // Senders still waiting on this thread get 0, as for a window that went away.
    std::deque<std::shared_ptr<PendingSend>> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_sends);
    }
    for (auto& send : left)
        CompleteSend(send, 0);
}

ThreadDispatcher& ThreadDispatcher::Current()
{
    if (t_holder.dispatcher == nullptr) {
        t_holder.dispatcher = new ThreadDispatcher;
        if (QCoreApplication::instance() != nullptr &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine(DeleteMainDispatcher);
    }
    return *t_holder.dispatcher;
}

ThreadDispatcher* ThreadDispatcher::CurrentIfAny()
{
    return t_holder.dispatcher;
}

void ThreadDispatcher::ClockAdvanced()
{
    ThreadDispatcher* self = CurrentIfAny();
    WindowRegistry::Instance().ForEachDispatcher([self](ThreadDispatcher& d) {
        if (&d != self)
            d.RequestTimerCheck();
    });
    if (self != nullptr)
        self->CheckTimers();
}

void ThreadDispatcher::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const void> record)
{
    PostToDispatcher(this, new PostedMessage(hwnd, message, wParam, lParam, std::move(record)));
}

void ThreadDispatcher::QueueSend(const std::shared_ptr<PendingSend>& send)
{
    {
        std::lock_guard lock(m_mutex);
        m_sends.push_back(send);
    }
    m_cv.notify_all();  // the thread may itself be blocked in a send
    PostToDispatcher(this, new QEvent(kSendWakeEvent));
}

void ThreadDispatcher::RequestTimerCheck()
{
    PostToDispatcher(this, new QEvent(kTimerCheckEvent));
}

void ThreadDispatcher::WaitForSend(const std::shared_ptr<PendingSend>& send)
{
    std::unique_lock lock(m_mutex);
    while (!send->done) {
        if (!m_sends.empty()) {
            lock.unlock();
            ProcessSends();
            lock.lock();
            continue;
        }
        m_cv.wait(lock);
    }
}

void ThreadDispatcher::ProcessSends()
{
    for (;;) {
        std::shared_ptr<PendingSend> send;
        {
            std::lock_guard lock(m_mutex);
            if (m_sends.empty())
                return;
            send = m_sends.front();
            m_sends.pop_front();
        }
        CompleteSend(send, Deliver(send->hwnd, send->message, send->wParam, send->lParam));
    }
}

void ThreadDispatcher::CompleteSend(const std::shared_ptr<PendingSend>& send, LRESULT result)
{
    ThreadDispatcher* sender = send->sender;
    // Woken under its lock: once the sender sees the send done it may end its thread and free
    // its dispatcher, so nothing of the sender is touched after the lock is let go.
    std::lock_guard lock(sender->m_mutex);
    send->result = result;
    send->done = true;
    sender->m_cv.notify_all();
}

LRESULT ThreadDispatcher::Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* window = WindowRegistry::Instance().FindOnThisThread(hwnd);
    if (window == nullptr)
        return 0;
    return window->WindowProc(message, wParam, lParam);
}

void ThreadDispatcher::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    {
        std::lock_guard lock(m_mutex);
        m_timers[{HandleValue(hwnd), id}] = Timer{elapseMs, plat::Clock().TickMs() + elapseMs};
    }
    if (std::this_thread::get_id() == m_thread)
        Reschedule();
    else
        RequestTimerCheck();
}

bool ThreadDispatcher::KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(m_mutex);
    return m_timers.erase({HandleValue(hwnd), id}) != 0;
}

void ThreadDispatcher::KillTimers(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [hwnd](const auto& item) { return item.first.first == HandleValue(hwnd); });
}

void ThreadDispatcher::CheckTimers()
{
    const std::uint64_t now = plat::Clock().TickMs();
    std::vector<std::pair<std::uint32_t, UINT_PTR>> due;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [key, timer] : m_timers) {
            if (timer.due <= now) {
                due.push_back(key);
                // Like window timers: one tick per expiry, however late, then a full interval.
                timer.due = now + std::max<UINT>(timer.elapseMs, 1);
            }
        }
    }
    for (const auto& [hwndValue, id] : due) {
        {
            std::lock_guard lock(m_mutex);
            if (m_timers.count({hwndValue, id}) == 0)
                continue;  // killed by an earlier handler of this round
        }
        Deliver(static_cast<HWND>(hwndValue), WM_TIMER, id, 0);
    }
    Reschedule();
}

void ThreadDispatcher::Reschedule()
{
    if (!plat::Clock().IsReal()) {
        m_realTimer->stop();  // a fake clock's Advance drives the timers
        return;
    }
    std::uint64_t next = UINT64_MAX;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, timer] : m_timers)
            next = std::min(next, timer.due);
    }
    if (next == UINT64_MAX) {
        m_realTimer->stop();
        return;
    }
    const std::uint64_t now = plat::Clock().TickMs();
    const std::uint64_t delay = next > now ? next - now : 0;
    m_realTimer->start(static_cast<int>(std::min<std::uint64_t>(delay, 0x7FFFFFFF)));
}

bool ThreadDispatcher::event(QEvent* e)
{
    ReceivedFromPoster(e);
    if (e->type() == kPostedMessageEvent) {
        auto* posted = static_cast<PostedMessage*>(e);
        Deliver(posted->hwnd, posted->message, posted->wParam, posted->lParam);
        return true;
    }
    if (e->type() == kSendWakeEvent) {
        ProcessSends();
        return true;
    }
    if (e->type() == kTimerCheckEvent) {
        CheckTimers();
        return true;
    }
    return QObject::event(e);
}

}  // namespace plat::detail
