#include "Business/Corvana/TradeView/CTradeView.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeViewWidget.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Platform/Clock.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/HangWatch.h"
#include "support/Waits.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace tradeview_test {
namespace {

using TradeViewLifecycle = TradeViewFixture;

TEST_F(TradeViewLifecycle, CreateMakesTheWindowTheChildrenAndARunningLink)
{
    EXPECT_EQ(tradeView->QueryInterface(0), static_cast<IView*>(tradeView));
    EXPECT_EQ(tradeView->QueryInterface(InterfaceId::kView), static_cast<IView*>(tradeView));
    EXPECT_EQ(tradeView->QueryInterface(1), nullptr);
    EXPECT_EQ(tradeView->GetWindowText(), "CTradeView");
    EXPECT_EQ(tradeView->GetDlgItem(CTradeView::kTreeControlId), tradeView->TreeWnd());
    EXPECT_EQ(tradeView->GetDlgItem(CTradeView::kTitleBarControlId), tradeView->TitleBar());
    EXPECT_EQ(link->calls, std::vector<std::string>({"start"}));
    // A second Create finds the worker and answers -1 without starting another.
    EXPECT_EQ(tradeView->Create(frame.get(), 0), -1);
    EXPECT_EQ(tradeView->Create(nullptr, 0), FALSE);

    // The regions follow the window's size.
    EXPECT_EQ(tradeView->TreeWnd()->geometry(), QRect(0, 0, 170, 600));
    EXPECT_EQ(tradeView->TitleBar()->geometry(), QRect(173, 0, 627, 30));
}

TEST_F(TradeViewLifecycle, AWorkerThatDoesNotStartAnswersMinusOne)
{
    CTradeView* second = new CTradeView(
        *object, [shared = link] { return std::make_unique<CTestLinkWorker>(shared, false); }, Profile());
    EXPECT_EQ(second->Create(frame.get(), 0), -1);
    second->Destroy();
    CTradeView* third = new CTradeView(*object, {}, Profile());
    EXPECT_EQ(third->Create(frame.get(), 0), -1);
    // Without a link, a packet is freed at once (the sanitizers would see a leak).
    EXPECT_EQ(third->SendToZeltClient(std::malloc(8)), FALSE);
    third->Destroy();
    EXPECT_EQ(object->TradeView(), tradeView);
}

TEST_F(TradeViewLifecycle, DestroyEndsTheLinkSavesClosesAndIsForgotten)
{
    const auto log = std::make_shared<SBusinessLog>();
    Register("\\股票\\买入", log);
    tradeView->OpenBusinessWindow("买入", prototypes.back().get());
    // The splitter dragged to 50 keeps 48 for the next start.
    tradeView->RecalcLayout(50);
    const QPointer<QWidget> widget = tradeView->GetWidget();
    DestroyView();
    // Gone at once: the host unloads the plug-in right after, so nothing of it may wait.
    EXPECT_TRUE(widget.isNull());

    EXPECT_EQ(link->calls, std::vector<std::string>({"start", "stop"}));
    EXPECT_TRUE(link->threadEnded);
    EXPECT_EQ(plat::GetProfileString(Profile(), "CTradeView", "LeftWndWidth", ""), "48");
    EXPECT_EQ(plat::GetProfileString(Profile(), "CTradeView", "LockMinute", ""), "30");
    // The active instance goes first, then every registered prototype.
    EXPECT_EQ(log->events, std::vector<std::string>({"new \\股票\\买入#1", "create \\股票\\买入#1",
                                                     "close \\股票\\买入#1", "close \\股票\\买入"}));
    EXPECT_EQ(object->TradeView(), nullptr);
    EXPECT_EQ(object->TradeViewWindow(), kNullHwnd);
}

// The user closes the trading screen while the link's worker hands the UI thread a packet:
// the view's wait for the worker's end handles that send, so neither waits for the other.
TEST_F(TradeViewLifecycle, ADestroyWhileTheWorkerSendsToTheUiThreadEnds)
{
    CWnd sink;
    ASSERT_TRUE(sink.CreateMessageWindow());
    int sends = 0;
    bool viewLinkedAtTheSend = false;
    sink.OnMessage(CTestLinkWorker::kSendMessage, [&](WPARAM, LPARAM) {
        ++sends;
        viewLinkedAtTheSend = object->TradeView() != nullptr;
        return LRESULT{0};
    });
    {
        std::lock_guard lock(link->mutex);
        link->sendTo = sink.GetSafeHwnd();
    }
    link->changed.notify_all();
    // Nothing is pumped here, so the send stays pending until the destroy.
    ASSERT_TRUE(WaitUntil([&] { return link->sending.load(); }));

    {
        HangWatch watch("the trading view's destroy while its link worker sends to it");
        DestroyView();
    }
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(viewLinkedAtTheSend);  // handled before anything of the view went
    EXPECT_TRUE(link->threadEnded);
    EXPECT_EQ(link->calls, std::vector<std::string>({"start", "stop"}));
    EXPECT_EQ(object->TradeView(), nullptr);
}

TEST_F(TradeViewLifecycle, TimersAreArmedOnTheClockOfTheirView)
{
    FakeClockScope clock;
    // The timers were set on the real clock; a fresh view arms them on the fake one.
    DestroyView();
    tradeView = new CTradeView(*object, {}, Profile());
    (void)tradeView->Create(frame.get(), 0);
    // Idle for the lock minutes without a logged-in account: no lock is asked for, and the
    // measurement starts again (the idle lock itself is the lock screen's test).
    clock.Advance(30 * 60'000);
    plat::ProcessPendingMessages();
    EXPECT_EQ(tradeView->LockRequests(), 0);
    EXPECT_EQ(tradeView->LastActivity(), plat::GetTickCount());
}

TEST_F(TradeViewLifecycle, KeysAndMovesCountAsActivityAndReachTheActiveWindow)
{
    const auto log = std::make_shared<SBusinessLog>();
    Register("\\股票\\买入", log);
    tradeView->OpenBusinessWindow("买入", prototypes.back().get());
    log->events.clear();

    MSG msg;
    msg.message = WM_KEYUP;
    EXPECT_EQ(tradeView->PreTranslateMessage(&msg), TRUE);
    EXPECT_TRUE(tradeView->ActivitySeen());
    EXPECT_TRUE(log->events.empty());  // only key-down and mouse moves are offered
    msg.message = WM_KEYDOWN;
    (void)tradeView->PreTranslateMessage(&msg);
    msg.message = 0x0200;  // mouse move
    (void)tradeView->PreTranslateMessage(&msg);
    EXPECT_EQ(log->events, std::vector<std::string>({"key \\股票\\买入#1 256", "key \\股票\\买入#1 512"}));
}

TEST_F(TradeViewLifecycle, DraggingTheSplitterMovesTheRegionsOnRelease)
{
    Resize(800, 600);
    auto* widget = dynamic_cast<CTradeViewWidget*>(tradeView->GetWidget());
    ASSERT_NE(widget, nullptr);
    Mouse(widget, MouseStep::Press, QPoint(100, 300));  // not on the splitter
    EXPECT_FALSE(widget->IsDragging());
    Mouse(widget, MouseStep::Release, QPoint(100, 300));
    Mouse(widget, MouseStep::Press, QPoint(171, 300));
    ASSERT_TRUE(widget->IsDragging());
    Mouse(widget, MouseStep::Move, QPoint(120, 310));
    Mouse(widget, MouseStep::Move, QPoint(50, 310));
    // Only the drag line moves until the release.
    EXPECT_TRUE(widget->IsDragLineShown());
    EXPECT_EQ(tradeView->TreeWnd()->geometry(), QRect(0, 0, 170, 600));
    Mouse(widget, MouseStep::Release, QPoint(50, 310));
    EXPECT_FALSE(widget->IsDragging());
    EXPECT_FALSE(widget->IsDragLineShown());
    EXPECT_EQ(tradeView->TreeWnd()->geometry(), QRect(0, 0, 48, 600));
    EXPECT_EQ(tradeView->TitleBar()->geometry(), QRect(51, 0, 749, 30));
    EXPECT_EQ(tradeView->Areas().splitter, QRect(48, 0, 3, 600));
    EXPECT_EQ(tradeView->Settings().leftWidth, 48);

    // A narrow window then takes the tree down to its width less 6.
    Resize(40, 600);
    EXPECT_EQ(tradeView->Settings().leftWidth, 34);
}

}  // namespace
}  // namespace tradeview_test
