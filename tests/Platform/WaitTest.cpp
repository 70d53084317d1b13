/*
 * Checks plat::PumpUntil, which runs the event loop until a condition holds, the time limit passes
 * or a watched window is gone, and reports which of these ended it. Most tests install a fake
 * clock first, so a limit of 30 seconds passes only when the test advances it. Timers and worker
 * threads supply the events, and the wake counter, read before and after a wait, shows whether it
 * slept or polled. The last test covers local time on the same fake clock.
 */
#include "Platform/Wait.h"
#include "Platform/CWnd.h"
#include "Platform/WindowMessages.h"

#include "support/FakeClockScope.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

TEST(PumpUntil, ReturnsWhenAMessageFromAWorkerMakesTheConditionTrue)
{
    FakeClockScope clock;
    const UINT msg = plat::RegisterWindowMessage("WM_TEST_WAIT_DONE");
    bool done = false;
    CWnd wnd;
    wnd.CreateMessageWindow();
    wnd.OnMessage(msg, [&](WPARAM, LPARAM) {
        done = true;
        return 0;
    });
    const HWND hwnd = wnd.GetSafeHwnd();
    const std::uint64_t wakesBefore = plat::PumpWakeCount();
    std::thread worker([hwnd, msg] {
        // Give the waiter time to go idle: a spinning wait would wake thousands of times.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        plat::PostMessage(hwnd, msg);
    });
    EXPECT_EQ(plat::PumpUntil([&] { return done; }, 30'000), plat::WaitOutcome::Done);
    worker.join();
    EXPECT_LE(plat::PumpWakeCount() - wakesBefore, 5u);
}

TEST(PumpUntil, ReturnsAtTheDeadlineOfTheFakeClock)
{
    FakeClockScope clock;
    // Something in the loop moves the clock past the deadline; nothing else happens.
    QTimer::singleShot(0, [&] { clock.Advance(29'999); });
    // The first step stops one millisecond short, where the wait must go on; this one reaches
    // 29'999 + 1 = 30'000, the exact limit.
    QTimer::singleShot(1, [&] { clock.Advance(1); });
    const std::uint64_t start = plat::GetTickCount64();
    EXPECT_EQ(plat::PumpUntil([] { return false; }, 30'000), plat::WaitOutcome::TimedOut);
    EXPECT_EQ(plat::GetTickCount64() - start, 30'000u);
}

TEST(PumpUntil, AnAdvanceFromAnotherThreadWakesTheWait)
{
    FakeClockScope clock;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // One advance covers the whole limit, so the wait can end only if this call from another
        // thread wakes it.
        clock.Advance(10'000);
    });
    const std::uint64_t wakesBefore = plat::PumpWakeCount();
    EXPECT_EQ(plat::PumpUntil([] { return false; }, 10'000), plat::WaitOutcome::TimedOut);
    worker.join();
    EXPECT_LE(plat::PumpWakeCount() - wakesBefore, 5u);
}

TEST(PumpUntil, EndsAsWindowGoneWhenTheWatchedWindowIsDestroyed)
{
    FakeClockScope clock;
    const UINT msg = plat::RegisterWindowMessage("WM_TEST_WAIT_CLOSE");
    auto wnd = std::make_unique<CWnd>();
    wnd->CreateMessageWindow();
    // The handler frees the window's object, as a close during a synchronous step would.
    wnd->OnMessage(msg, [&](WPARAM, LPARAM) {
        // Put off until the handler has returned, because destroying the window here would also
        // destroy the handler while it runs.
        QTimer::singleShot(0, [&] { wnd.reset(); });
        return 0;
    });
    // Taken now, as wnd is null by the time the outcome is checked.
    const HWND hwnd = wnd->GetSafeHwnd();
    plat::PostMessage(hwnd, msg);
    // The condition touches the window's object: it must not run once the window is gone.
    const plat::WaitOutcome outcome = plat::PumpUntil([&] { return wnd->GetSafeHwnd() == kNullHwnd; }, 30'000, hwnd);
    EXPECT_EQ(outcome, plat::WaitOutcome::WindowGone);
    EXPECT_EQ(wnd, nullptr);
}

TEST(PumpUntil, AWindowAlreadyGoneEndsTheWaitAtOnceAndAMetConditionWins)
{
    FakeClockScope clock;
    CWnd wnd;
    wnd.CreateMessageWindow();
    const HWND hwnd = wnd.GetSafeHwnd();
    // With a limit of 0 the result is still Done, so a met condition counts before the deadline
    // does.
    EXPECT_EQ(plat::PumpUntil([] { return true; }, 0, hwnd), plat::WaitOutcome::Done);
    wnd.DestroyWindow();
    // The handle outlives its window, and a window that is gone counts before the condition, even
    // one that is true.
    EXPECT_EQ(plat::PumpUntil([] { return true; }, 30'000, hwnd), plat::WaitOutcome::WindowGone);
}

TEST(PumpUntil, RealClockDeadlineWakesTheLoop)
{
    const std::uint64_t start = plat::GetTickCount64();
    EXPECT_EQ(plat::PumpUntil([] { return false; }, 20), plat::WaitOutcome::TimedOut);
    // At least, not exactly: on the real clock the loop may wake late.
    EXPECT_GE(plat::GetTickCount64() - start, 20u);
}

TEST(FakeClockTime, LocalTimeMovesWithTheTick)
{
    FakeClockScope clock;
    // The third field is the weekday, 4 for Thursday. Adding 200 ms to 900 gives 1100, so 100 ms
    // stay and the carried second rolls minute, hour, day, month and year over to Friday, 1
    // January 2027.
    clock.Clock().SetLocalTime(SYSTEMTIME{2026, 12, 4, 31, 23, 59, 59, 900});
    clock.Advance(200);
    const SYSTEMTIME now = plat::GetLocalTime();
    EXPECT_EQ(now, (SYSTEMTIME{2027, 1, 5, 1, 0, 0, 0, 100}));
}

}  // namespace
