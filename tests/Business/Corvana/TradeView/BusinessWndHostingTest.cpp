#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Messages/CommonMessages.h"
#include "Platform/CWnd.h"
#include "Platform/WindowMessages.h"
#include "support/HexBytes.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace tradeview_test {
namespace {

class BusinessWndHosting : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        Register("\\股票\\买入", buy);
        Register("\\股票\\查询\\当日委托", orders);
    }
    std::shared_ptr<SBusinessLog> buy = std::make_shared<SBusinessLog>();
    std::shared_ptr<SBusinessLog> orders = std::make_shared<SBusinessLog>();
};

TEST_F(BusinessWndHosting, EveryOpeningMakesAFreshInstanceAndClosesTheOldOne)
{
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    EXPECT_NE(tradeView->ActiveBusinessWnd(), nullptr);
    EXPECT_EQ(orders->events,
              std::vector<std::string>({"new \\股票\\查询\\当日委托#1", "create \\股票\\查询\\当日委托#1",
                                        "close \\股票\\查询\\当日委托#1", "new \\股票\\查询\\当日委托#2",
                                        "create \\股票\\查询\\当日委托#2"}));
    EXPECT_EQ(tradeView->TitleBar()->Title(), "查询\\当日委托");
    // The new window fills the business area and is shown.
    CWnd* window = CWnd::FromHandle(tradeView->ActiveBusinessWnd()->GetHwnd());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    tradeView->OpenBusinessWindow("x", nullptr);  // a null prototype changes nothing
    EXPECT_EQ(orders->instances, 2);
}

TEST_F(BusinessWndHosting, AWindowThatCannotBeCreatedFallsBackToBuyingOnce)
{
    tradeView->BuildTabPages();
    // From the bond page: the fall-back rebuilds the tree for the stock page.
    presenter.AnswerNextBox(IDOK);  // the bond page's first item is registered by nobody here
    tradeView->TreeWnd()->SetCurTabPage(1);
    tradeView->OnPageChanged(1);
    orders->failCreate = true;
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    plat::ProcessPendingMessages();
    EXPECT_EQ(orders->events,
              std::vector<std::string>({"new \\股票\\查询\\当日委托#1", "create \\股票\\查询\\当日委托#1",
                                        "close \\股票\\查询\\当日委托#1"}));
    EXPECT_EQ(buy->instances, 1);
    EXPECT_EQ(tradeView->TitleBar()->Title(), "买入");

    // The buy window failing as well leaves the business area empty, without a loop.
    buy->failCreate = true;
    presenter.AnswerNextBox(IDOK);
    tradeView->TreeWnd()->SetCurTabPage(1);
    tradeView->OnPageChanged(1);
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    plat::ProcessPendingMessages();
    EXPECT_EQ(tradeView->ActiveBusinessWnd(), nullptr);
    EXPECT_EQ(orders->instances, 2);
    EXPECT_EQ(buy->instances, 2);
}

TEST_F(BusinessWndHosting, AnAnswerToTheViewsWindowReachesTheActiveWindowAsARelayPacket)
{
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    const std::vector<BYTE> text = {'A', 'B', 'C', 0};
    orders->relayBodyBytes = text.size();
    Answer(0x01020304, 2015, text, tradeView->GetHwnd());
    ASSERT_EQ(orders->relayed.size(), 1u);
    EXPECT_EQ(orders->relayed[0], FromHex("DF07 00000000 04030201 00000000000000000000000000000000000000000000"
                                          "41424300"));
    // An answer naming another window is that window's own business.
    Answer(7, 2015, text, frame->GetHwnd());
    EXPECT_EQ(orders->relayed.size(), 1u);
}

TEST_F(BusinessWndHosting, WithoutAnActiveWindowAnAnswerIsDropped)
{
    Answer(7, 2015, {'A', 0}, tradeView->GetHwnd());
    EXPECT_TRUE(ownAnswers.empty());
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(BusinessWndHosting, AnswersAreRoutedInOrder)
{
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    orders->relayBodyBytes = 0;
    STradeViewRequests& own = tradeView->Requests();
    own.tradePoll = 11;
    own.test = 12;
    own.others[0] = 13;
    const HWND view = tradeView->GetHwnd();

    // A code table is the view's own answer first, and then goes on to the active window,
    // which may be the one that asked for it.
    Answer(22, 503, std::vector<BYTE>(42, 0), view);
    ASSERT_EQ(ownAnswers.size(), 1u);
    EXPECT_EQ(ownAnswers[0].functionCode, 503);
    ASSERT_EQ(orders->relayed.size(), 1u);
    orders->relayed.clear();
    ownAnswers.clear();

    // An error answer is shown in a box, never relayed; the trade poll stops with it.
    presenter.AnswerNextBox(IDOK);
    Answer(11, 2009, central_test::ErrorAnswerBody(5, "委托不存在"), view);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "委托不存在");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_EQ(own.tradePoll, 0u);
    EXPECT_TRUE(orders->relayed.empty());

    // The test request's answer is the test menu's (nothing to show for this text); the own
    // requests' answers are the view's.
    Answer(12, 2015, {'x', 0}, view);
    EXPECT_EQ(own.test, 0u);
    EXPECT_TRUE(ownAnswers.empty());
    Answer(13, 2015, {'x', 0}, view);
    ASSERT_EQ(ownAnswers.size(), 1u);
    EXPECT_TRUE(orders->relayed.empty());

    // A time-out of an own request clears its id and goes nowhere else.
    own.others[1] = 14;
    central_test::DeliverEventTo(view, view, KyvernEventTimeout, 14, 0, {});
    EXPECT_EQ(own.others[1], 0u);

    // Any other answer to the view's window goes on to the active window.
    Answer(15, 2015, {'y', 0}, view);
    EXPECT_EQ(orders->relayed.size(), 1u);
    EXPECT_EQ(ownAnswers.size(), 1u);
}

TEST_F(BusinessWndHosting, ARelayPacketTheViewReceivesIsPassedOnUnchanged)
{
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    std::vector<BYTE> packet(36, 0x5A);
    orders->relayBodyBytes = 4;
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_RECVPACKET_MESSAGE, 0, reinterpret_cast<LPARAM>(packet.data()));
    ASSERT_EQ(orders->relayed.size(), 1u);
    EXPECT_EQ(orders->relayed[0], packet);
}

TEST_F(BusinessWndHosting, APageSwitchHidesTheActiveWindowWithoutClosingIt)
{
    tradeView->BuildTabPages();
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    ITradeBusiWnd* active = tradeView->ActiveBusinessWnd();
    presenter.AnswerNextBox(IDOK);  // the bond page selects its first item, registered by nobody here
    tradeView->OnPageChanged(1);
    EXPECT_EQ(tradeView->ActiveBusinessWnd(), active);
    EXPECT_FALSE(CWnd::FromHandle(active->GetHwnd())->IsWindowVisible());
    // The bar's title named the hidden window: it is not drawn over the blank area until a
    // window opens again.
    EXPECT_FALSE(tradeView->TitleBar()->TitleDrawn());
    tradeView->OpenBusinessWindow("查询\\当日委托", prototypes[1].get());
    EXPECT_TRUE(tradeView->TitleBar()->TitleDrawn());
}

}  // namespace
}  // namespace tradeview_test
