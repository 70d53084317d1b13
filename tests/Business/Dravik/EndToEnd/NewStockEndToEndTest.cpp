// The new-stock plug-in against the trading-server peer, as the program runs it: the central
// plug-in logged in with the demo account, the plug-in registered with it, each subscription
// window opened from its path with every request it sends answered by the demo fixtures, and a
// subscription that reaches the counter and today's orders.
#include "Business/Dravik/EndToEnd/DravikPeerFixture.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuyBJ.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Business/Sablet/QueryList/CViewQueryOrder.h"
#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using BuyView = CViewNewGoodsBuy;

class NewStockAgainstThePeer : public DravikPeerFixture {
protected:
    // Every request of the showing answered (an unanswered one would have shown a box, which
    // the scripted presenter fails).
    bool AllAnswered(const BuyView& view)
    {
        return Await([&] {
            const auto ids = view.RequestIds();
            return std::all_of(ids.begin(), ids.end(), [](unsigned id) { return id == 0; });
        });
    }

    QLineEdit* Edit(BuyView& view, int id) { return qobject_cast<QLineEdit*>(view.GetDlgItem(id)); }

    // Picks the listed issue of code by a double click and waits for its lookup.
    bool PickListed(BuyView& view, const std::string& code, const std::string& shownPrice)
    {
        for (int row = 0; row < view.IssueList()->GetItemCount(); ++row)
            if (view.IssueList()->GetItemText(row, 0) == code)
                emit view.IssueList()->RowDoubleClicked(row, 0);
        return Await([&] { return view.GetDlgItemText(BuyView::kCode) == code && view.RequestIds()[4] == 0; }) &&
               view.GetDlgItemText(BuyView::kPrice) == shownPrice;
    }
};

TEST_F(NewStockAgainstThePeer, ASubscriptionOfAProposedQuantityReachesTheCounterAndTodaysOrders)
{
    BuyView* view = Open<BuyView>(BuyView::kForm.path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(AllAnswered(*view));
    // The demo's issues: the one that cannot be subscribed is not listed.
    EXPECT_EQ(view->IssueList()->GetItemCount(), 3);
    EXPECT_EQ(view->GetDlgItemText(BuyView::kCount), "共 3 条");
    EXPECT_EQ(view->GetDlgItemText(BuyView::kFunds), "185320.50");
    ASSERT_TRUE(PickListed(*view, "732001", "9.88"));
    EXPECT_EQ(view->GetDlgItemText(BuyView::kMaximum), "10000");
    EXPECT_EQ(qobject_cast<QComboBox*>(view->GetDlgItem(BuyView::kShareholder))->currentText().toStdString(),
              "上海A股 A100200300");

    // The proposed quantity, the central plug-in's confirmation, the counter's order number.
    qobject_cast<QAbstractButton*>(view->GetDlgItem(BuyView::kAll))->click();
    EXPECT_EQ(view->GetDlgItemText(BuyView::kQuantity), "10000");
    std::string caption;
    presenter.RunNextDialog([&](CDialog& dialog) {
        caption = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(BuyView::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(caption, "买入交易确认");
    const std::string& box = presenter.Boxes().back().text;
    EXPECT_EQ(presenter.Boxes().back().caption, "消息");
    EXPECT_EQ(box.rfind(" 委托成功：\r\n 委托序号：", 0), 0u) << box;
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    const std::string number =
        box.substr(box.find("委托序号：") + std::string("委托序号：").size(),
                   box.find(" \r\n 合同编号") - box.find("委托序号：") - std::string("委托序号：").size());

    // Today's orders list the subscription.
    view->ShowWindow(SW_HIDE);
    auto* orders = new CViewQueryOrder;
    windows.push_back(orders);
    ASSERT_EQ(orders->Create(&hostView), TRUE);
    orders->ShowWindow(SW_SHOW);
    int row = 0;
    ASSERT_TRUE(Await([&] {
        for (int r = 1; orders->OutstandingId() == 0 && r < orders->Table()->GetRowCount(); ++r)
            if (const char* value = orders->Table()->GetValue(r, "ordersno"); value != nullptr && value == number)
                row = r;
        return row != 0;
    }));
    EXPECT_STREQ(orders->Table()->GetValue(row, "stkcode"), "732001");
    EXPECT_STREQ(orders->Table()->GetValue(row, "bsflag"), "0B");
    EXPECT_STREQ(orders->Table()->GetValue(row, "orderqty"), "10000");
}

TEST_F(NewStockAgainstThePeer, AQuantityAboveTheLargestIsRefusedBeforeItReachesTheCounter)
{
    BuyView* view = Open<BuyView>(BuyView::kForm.path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(AllAnswered(*view));
    ASSERT_TRUE(PickListed(*view, "787001", "25.30"));
    EXPECT_EQ(view->GetDlgItemText(BuyView::kMaximum), "6000");
    // 9000 is above the largest (the STAR quota of 8000 and the issue's 6000): a subscription the
    // exchange would void is refused with the view's box, and nothing goes to the counter.
    QTest::keyClicks(Edit(*view, BuyView::kQuantity), "9000");
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(BuyView::kSubmit))->click();
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "申购数量不能大于最大可申数量！");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(peer->AcceptedOrderCount(), 0u);
    EXPECT_EQ(view->RequestIds()[3], 0u);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(view->GetDlgItem(BuyView::kSubmit))->isEnabled());
}

TEST_F(NewStockAgainstThePeer, TheBeijingViewOpensAnsweredAndSubscribesWith8B)
{
    auto* view = Open<CViewNewGoodsBuyBJ>(CViewNewGoodsBuyBJ::kForm.path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(AllAnswered(*view));
    EXPECT_EQ(view->IssueList()->GetItemCount(), 2);
    ASSERT_TRUE(PickListed(*view, "920001", ""));
    EXPECT_EQ(view->GetDlgItemText(BuyView::kLimit), "10.00");
    EXPECT_EQ(view->GetDlgItemText(BuyView::kUpperPrice), "12.00");
    EXPECT_EQ(view->GetDlgItemText(BuyView::kMaximum), "500000");
    QTest::keyClicks(Edit(*view, BuyView::kPrice), "11.50");
    QTest::keyClicks(Edit(*view, BuyView::kQuantity), "300");
    // The demo account has no Beijing record; the investor chooses the first one.
    qobject_cast<QComboBox*>(view->GetDlgItem(BuyView::kShareholder))->setCurrentIndex(0);
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QAbstractButton*>(view->GetDlgItem(BuyView::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().caption, "消息");
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// both subscription views are shown against the peer with an issue picked and the screen is
// saved as "<view>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
class NewStockViewScreens : public NewStockAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&pluginHost.dpi, &host.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        NewStockAgainstThePeer::SetUp();
    }

    SScreenshotSettings shots;
};

TEST_F(NewStockViewScreens, BothSubscriptionViewsWithAnIssuePicked)
{
    parent.GetWidget()->resize(900 * shots.dpi / 96, 480 * shots.dpi / 96);
    BuyView* single = Open<BuyView>(BuyView::kForm.path);
    ASSERT_TRUE(single != nullptr && AllAnswered(*single));
    ASSERT_TRUE(PickListed(*single, "787001", "25.30"));
    qobject_cast<QAbstractButton*>(single->GetDlgItem(BuyView::kFirstFraction))->click();
    EXPECT_TRUE(SaveShot(shots, "new-stock"));
    single->ShowWindow(SW_HIDE);
    auto* beijing = Open<CViewNewGoodsBuyBJ>(CViewNewGoodsBuyBJ::kForm.path);
    ASSERT_TRUE(beijing != nullptr && AllAnswered(*beijing));
    ASSERT_TRUE(PickListed(*beijing, "920001", ""));
    EXPECT_TRUE(SaveShot(shots, "new-stock-beijing"));
}

}  // namespace
