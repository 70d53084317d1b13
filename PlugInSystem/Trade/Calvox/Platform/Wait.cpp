#include "Platform/Wait.h"
#include "Platform/WaitProbe.h"

#include "Platform/Clock.h"
#include "Platform/ThreadDispatcher.h"
#include "Platform/WindowMessages.h"
#include "Platform/WindowRegistry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>

namespace plat {
namespace {
std::atomic<std::uint64_t> g_wakes{0};
std::atomic<std::uint64_t> g_deadlinesSet{0};
}  // namespace

WaitOutcome PumpUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs, HWND watched)
{
    // Having a dispatcher makes this thread reachable by WakeWaiters and a fake clock.
    detail::ThreadDispatcher& self = detail::ThreadDispatcher::Current();
    const std::uint64_t start = Clock().TickMs();
    const std::uint64_t deadline = timeoutMs == kWaitForever ? UINT64_MAX : start + timeoutMs;
    if (deadline != UINT64_MAX)
        g_deadlinesSet.fetch_add(1, std::memory_order_release);
    QTimer deadlineTimer;  // wakes the loop at the deadline of a real clock
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    const auto gone = [&] { return watched != kNullHwnd && !IsWindow(watched); };
    const auto finished = [&] { return gone() || condition() || Clock().TickMs() >= deadline; };
    // A dispatcher may deliver the events that end the wait and then block for more within one
    // processEvents call; looking again just before it blocks closes that gap.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection beforeBlocking;
    if (dispatcher != nullptr)
        beforeBlocking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [&] {
            if (finished())
                dispatcher->interrupt();
        });
    WaitOutcome outcome = WaitOutcome::TimedOut;
    for (;;) {
        if (gone()) {
            outcome = WaitOutcome::WindowGone;
            break;
        }
        if (condition()) {
            outcome = WaitOutcome::Done;
            break;
        }
        const std::uint64_t now = Clock().TickMs();
        if (now >= deadline)
            break;
        if (Clock().IsReal() && deadline != UINT64_MAX)
            deadlineTimer.start(static_cast<int>(std::min<std::uint64_t>(deadline - now, 0x7FFFFFFF)));
        self.ProcessSends();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        g_wakes.fetch_add(1, std::memory_order_relaxed);
    }
    QObject::disconnect(beforeBlocking);
    return outcome;
}

void WakeWaiters()
{
    detail::WindowRegistry::Instance().ForEachDispatcher([](detail::ThreadDispatcher& d) { d.RequestTimerCheck(); });
}

std::uint64_t PumpDeadlinesSet()
{
    return g_deadlinesSet.load(std::memory_order_acquire);
}

std::uint64_t PumpWakeCount()
{
    return g_wakes.load(std::memory_order_relaxed);
}

}  // namespace plat
