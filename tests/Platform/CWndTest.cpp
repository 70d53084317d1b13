/*
 * Drives windows from outside and compares what their callbacks recorded, covering timers, calls
 * from a second thread, controls addressed by id, and the life of a parent and its child. FormWnd
 * stores ticks, commands, sizes and destructions in public fields, which the tests read after
 * moving a fake clock or pumping messages. Where a fake clock is used it is declared before the
 * window, so it outlives it.
 */
#include "Platform/CWnd.h"
#include "Platform/Check.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"

#include "support/FakeClockScope.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

class FormWnd : public CWidgetWnd {
public:
    std::vector<UINT_PTR> timers;
    std::vector<std::pair<UINT, UINT>> commands;  // id, notification
    std::pair<int, int> size{-1, -1};
    int destroyed = 0;
    // Zero kills nothing; any other id is passed to KillTimer on every tick, after the tick is
    // recorded.
    UINT_PTR killOnTick = 0;

protected:
    void OnTimer(UINT_PTR id) override
    {
        timers.push_back(id);
        if (killOnTick != 0)
            KillTimer(killOnTick);
    }
    BOOL OnCommand(WPARAM w, LPARAM) override
    {
        commands.emplace_back(LOWORD(w), HIWORD(w));
        return TRUE;
    }
    void OnSize(UINT, int cx, int cy) override { size = {cx, cy}; }
    void OnDestroy() override { ++destroyed; }
};

TEST(WindowTimers, FireByIdAndStopUnderTheFakeClock)
{
    FakeClockScope clock;
    FormWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    EXPECT_EQ(wnd.SetTimer(1010, 3000), 1010u);
    EXPECT_EQ(wnd.SetTimer(7, 1000), 7u);

    clock.Advance(999);
    EXPECT_TRUE(wnd.timers.empty());
    clock.Advance(1);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{7}));
    // Advancing from 1000 to 3000 covers two periods of timer 7, due at 2000 and 3000, yet adds
    // one tick: missed periods are merged. Timer 1010 comes due at 3000 and follows it.
    clock.Advance(2000);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{7, 7, 1010}));

    EXPECT_TRUE(wnd.KillTimer(7));
    EXPECT_FALSE(wnd.KillTimer(7));
    wnd.timers.clear();
    clock.Advance(3000);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{1010}));

    // Setting an existing id again restarts it with the new interval.
    wnd.SetTimer(1010, 500);
    wnd.timers.clear();
    // The old interval would put the next tick 3000 after the last one, so a tick after 500 proves
    // that the new one took over.
    clock.Advance(500);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{1010}));
}

TEST(WindowTimers, LateTimerTicksOnceAndAKilledTimerStaysQuiet)
{
    FakeClockScope clock;
    FormWnd wnd;
    wnd.CreateMessageWindow();
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 100);
    wnd.killOnTick = 2;  // the first tick of the round kills the other timer
    // Ten periods pass at once and both timers are due. Timer 1 ticks first and kills timer 2
    // before its turn, and its own ten missed periods count as one tick.
    clock.Advance(1000);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{1}));
    wnd.killOnTick = 0;
    clock.Advance(100);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{1, 1}));
}

TEST(WindowTimers, DestroyedWindowGetsNoTimer)
{
    FakeClockScope clock;
    FormWnd wnd;
    wnd.CreateMessageWindow();
    wnd.SetTimer(1, 100);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.destroyed, 1);
    clock.Advance(1000);
    EXPECT_TRUE(wnd.timers.empty());
    EXPECT_EQ(wnd.SetTimer(1, 100), 0u);
}

// A window is used on its own thread; from another one its timers and its destruction are
// refused (and reported), and its own SendMessage takes the route by handle.
TEST(WindowThreadRules, TimersDestructionAndSendsFromAnotherThread)
{
    FakeClockScope clock;
    FormWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    const UINT ping = plat::RegisterWindowMessage("WM_TEST_THREAD_RULE_PING");
    // The 41 sent below comes back as 42, so an answer of 0 can stand for no answer yet.
    wnd.OnMessage(ping, [](WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); });
    const std::uint64_t before = plat::BrokenRuleCount();
    UINT_PTR timer = 99;
    BOOL killed = TRUE;
    std::thread other([&] {
        timer = wnd.SetTimer(5, 100);
        killed = wnd.KillTimer(5);
        wnd.DestroyWindow();
    });
    // The plain variables written by the thread may be read only after the join.
    other.join();
    EXPECT_EQ(timer, 0u);
    EXPECT_EQ(killed, FALSE);
    EXPECT_TRUE(plat::IsWindow(wnd.GetSafeHwnd()));
    EXPECT_EQ(wnd.destroyed, 0);
    // One broken rule for each refused call: SetTimer, KillTimer and DestroyWindow.
    EXPECT_EQ(plat::BrokenRuleCount() - before, 3u);

    std::atomic<LRESULT> answer{0};
    std::thread sender([&] {
        answer = wnd.SendMessage(ping, 41);
        plat::WakeWaiters();
    });
    // This thread owns the window and must pump for the handler to run. Joining the sender first
    // would leave each thread waiting for the other.
    EXPECT_EQ(plat::PumpUntil([&] { return answer != 0; }, 10'000), plat::WaitOutcome::Done);
    sender.join();
    EXPECT_EQ(answer, 42);
    // The send is answered, yet it still counts as a fourth broken rule.
    EXPECT_EQ(plat::BrokenRuleCount() - before, 4u);

    clock.Advance(1000);
    EXPECT_TRUE(wnd.timers.empty());
}

TEST(WindowControls, ById)
{
    FormWnd wnd;
    ASSERT_TRUE(wnd.CreateWidgetWindow(nullptr));
    auto* edit = new QLineEdit;
    auto* button = new QPushButton("确定");
    auto* check = new QCheckBox;
    wnd.AddControl(1001, edit);
    wnd.AddControl(1, button);
    wnd.AddControl(1002, check);
    // The window's widget becomes the Qt parent, which deletes the control with it, so the bare
    // new needs no delete here.
    EXPECT_EQ(edit->parentWidget(), wnd.GetWidget());

    wnd.SetDlgItemText(1001, "600000");
    EXPECT_EQ(wnd.GetDlgItemText(1001), "600000");
    EXPECT_EQ(wnd.GetDlgItemText(1), "确定");
    EXPECT_EQ(wnd.GetDlgItemText(4242), "");
    EXPECT_EQ(wnd.GetDlgItem(4242), nullptr);

    wnd.CheckDlgButton(1002, BST_CHECKED);
    EXPECT_EQ(wnd.IsDlgButtonChecked(1002), BST_CHECKED);
    wnd.EnableDlgItem(1, false);
    EXPECT_FALSE(button->isEnabled());
    // QPushButton ignores click() while disabled, so the click further down needs this.
    wnd.EnableDlgItem(1, true);

    std::vector<std::pair<UINT, UINT>> notices;
    wnd.OnClicked(1, [&] { notices.emplace_back(1, BN_CLICKED); });
    wnd.OnNotice(1001, EN_CHANGE, [&] { notices.emplace_back(1001, EN_CHANGE); });
    wnd.OnNotice(1001, BN_CLICKED, [&] { notices.emplace_back(1001, BN_CLICKED); });  // never reported
    wnd.OnClicked(4242, [&] { notices.emplace_back(4242, BN_CLICKED); });             // no such control
    wnd.commands.clear();
    button->click();
    edit->setText("600001");
    EXPECT_EQ(notices, (std::vector<std::pair<UINT, UINT>>{{1, BN_CLICKED}, {1001, EN_CHANGE}}));
    // A click inside the window is a call to its code, not a command to the window itself.
    EXPECT_TRUE(wnd.commands.empty());
}

TEST(WindowControls, NothingReachesAWindowThatHasGoneThoughItsControlsLinger)
{
    FormWnd wnd;
    ASSERT_TRUE(wnd.CreateWidgetWindow(nullptr));
    // A QPointer turns null when its object is deleted, so the test can tell whether the button
    // still exists.
    const QPointer<QPushButton> button = new QPushButton;
    wnd.AddControl(1, button);
    int notices = 0;
    int connected = 0;
    int later = 0;
    wnd.OnClicked(1, [&] { ++notices; });
    // Qt drops this connection by itself once the context widget is destroyed, but that widget
    // outlives the window for a while, and the count must stay at 1 even then.
    QObject::connect(button, &QPushButton::clicked, wnd.GetWidget(), [&] { ++connected; });
    wnd.CallLater([&] { ++later; });
    button->click();
    EXPECT_EQ(later, 0);  // not inside the current event
    plat::ProcessPendingMessages();
    EXPECT_EQ((std::vector<int>{notices, connected, later}), (std::vector<int>{1, 1, 1}));

    // Still queued when the window goes, so it must be dropped: later stays at 1.
    wnd.CallLater([&] { ++later; });
    wnd.DestroyWindow();
    // The widget and its controls are deleted later; until then a click finds no window.
    ASSERT_FALSE(button.isNull());
    button->click();
    plat::ProcessPendingMessages();
    EXPECT_EQ((std::vector<int>{notices, connected, later}), (std::vector<int>{1, 1, 1}));
}

TEST(WindowWidget, SizeCloseAndChildren)
{
    FormWnd parent;
    ASSERT_TRUE(parent.CreateWidgetWindow(nullptr));
    FormWnd child;
    ASSERT_TRUE(child.CreateWidgetWindow(nullptr, &parent));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetWidget()->parentWidget(), parent.GetWidget());

    parent.MoveWindow(0, 0, 320, 200);
    parent.ShowWindow(SW_SHOW);
    plat::ProcessPendingMessages();
    EXPECT_EQ(parent.size, (std::pair<int, int>{320, 200}));

    parent.SetWindowText("交易");
    EXPECT_EQ(parent.GetWindowText(), "交易");
    const std::vector<HWND> tops = plat::TopLevelWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), parent.GetSafeHwnd()), tops.end());
    EXPECT_EQ(std::find(tops.begin(), tops.end(), child.GetSafeHwnd()), tops.end());

    // Closing the frame destroys it (the default OnClose) and its child with it.
    const HWND childHwnd = child.GetSafeHwnd();
    // The child's handle was copied beforehand because a destroyed window reports kNullHwnd, and
    // IsWindow has to be asked about the old handle.
    parent.GetWidget()->close();
    EXPECT_EQ(parent.destroyed, 1);
    EXPECT_EQ(child.destroyed, 1);
    EXPECT_FALSE(plat::IsWindow(childHwnd));
    EXPECT_EQ(parent.GetSafeHwnd(), kNullHwnd);
}

}  // namespace
