// Orders placed, cancelled and seen cancelled against the trading-server peer, as the program
// runs it: the central plug-in logged in with the demo account, two limit buys below the best
// ask through the stock plug-in's buy view, both cancelled from the cancel list in one batch, and today's
// orders showing them cancelled.
#include "Business/Sablet/EndToEnd/OrdersPeerFixture.h"
#include "Business/Sablet/QueryFixture.h"
#include "Business/Sablet/QueryList/CDataListView.h"
#include "Business/Sablet/QueryList/CViewOrderCancel.h"
#include "Business/Sablet/QueryList/CViewQueryOrder.h"
#include "Business/Sablet/QueryList/CViewQueryOrderHistory.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The orders' flows share their fixture with the investor's day.
class OrdersAgainstThePeer : public OrdersPeerFixture {};

using V = CViewLimitedBuy;

TEST_F(OrdersAgainstThePeer, TwoBoughtOrdersAreCancelledInOneBatchAndReadCancelledInTodaysOrders)
{
    auto* buy = new CViewLimitedBuy;
    windows.push_back(buy);
    ASSERT_EQ(buy->CreateUnder(&parent), TRUE);
    buy->MoveWindow(0, 0, 1100, 480);
    buy->ShowWindow(SW_SHOW);
    Buy(*buy);
    Buy(*buy);
    ASSERT_EQ(peer->AcceptedOrderCount(), 2u);
    buy->ShowWindow(SW_HIDE);

    // Shown, the cancel list asks and lists the open orders: two of the fixtures' and ours.
    auto& cancel = Show(new CViewOrderCancel);
    ASSERT_TRUE(Await([&] { return cancel.IsLoaded() && cancel.OutstandingId() == 0; }));
    EXPECT_EQ(cancel.List()->GetItemCount(), 4);
    const std::vector<int> listed = cancel.ListedRows();
    for (std::size_t item = 0; item < listed.size(); ++item) {
        const std::string number = cancel.Table()->GetValue(listed[item], "ordersno");
        // The counter numbers its orders past the fixture's of the day (1001 to 1005).
        cancel.List()->SetRowCheck(static_cast<int>(item), number == "1006" || number == "1007");
    }
    // The central plug-in's confirmation, closed from outside, calls the cancel off.
    presenter.RunNextDialog([&](CDialog&) {
        (void)plat::SendMessage(cancel.GetSafeHwnd(), ::WM_CLOSEMODELDLG, 0, 0);
        return -1;  // still open: the test fails
    });
    static_cast<QAbstractButton*>(cancel.GetDlgItem(CViewOrderCancel::kCancelButtonId))->click();
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
    EXPECT_TRUE(cancel.Batch().empty());

    std::string caption;
    presenter.RunNextDialog([&](CDialog& dialog) {
        caption = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    const std::size_t boxes = presenter.Boxes().size();  // the orders' own
    static_cast<QAbstractButton*>(cancel.GetDlgItem(CViewOrderCancel::kCancelButtonId))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() > boxes; }));
    EXPECT_EQ(caption, "撤单");
    EXPECT_EQ(presenter.Boxes().back().text, "撤单已提交！\r\n");
    // The refresh after the box lists what can still be cancelled: the fixtures' two.
    ASSERT_TRUE(Await([&] { return cancel.OutstandingId() == 0 && cancel.List()->GetItemCount() == 2; }));
    EXPECT_EQ(RowOf(cancel, "1006"), 6);  // still in the table, no longer listed
    cancel.ShowWindow(SW_HIDE);

    // A second cancel of a cancelled order is refused with the counter's reason.
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    CViewQueryOrder& orders = Show(new CViewQueryOrder);
    ASSERT_TRUE(Await([&] { return orders.OutstandingId() == 0 && orders.List()->GetItemCount() == 7; }));
    for (const char* number : {"1006", "1007"}) {
        const int row = RowOf(orders, number);
        ASSERT_GE(row, 1) << number;
        EXPECT_STREQ(orders.Table()->GetValue(row, "cancelflag"), "T");
        EXPECT_EQ(orders.CellTextCallback(row, 8), "撤单");  // the layout's cancel-flag column
    }
    orders.CancelOrder(RowOf(orders, "1006"));
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, "撤销委托请求已提交，证券系统返回的原因：\r\n委托1006已撤单，不能再撤");
}

// A fresh install as scripts/run.sh lays it out: a limit buy of 100 passes once the login brought
// the risk tips, and its order is listed among today's orders and in the cancel list.
class FreshInstallOrders : public OrdersAgainstThePeer {
protected:
    void SetUp() override
    {
        freshInstall = true;
        OrdersAgainstThePeer::SetUp();
    }
};

TEST_F(FreshInstallOrders, ALimitBuyOfAHundredIsAcceptedAndListedInTodaysOrdersAndTheCancelList)
{
    auto* buy = new CViewLimitedBuy;
    windows.push_back(buy);
    ASSERT_EQ(buy->CreateUnder(&parent), TRUE);
    buy->MoveWindow(0, 0, 1100, 480);
    buy->ShowWindow(SW_SHOW);
    Buy(*buy);
    ASSERT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    buy->ShowWindow(SW_HIDE);

    CViewQueryOrder& orders = Show(new CViewQueryOrder);
    ASSERT_TRUE(Await([&] { return orders.OutstandingId() == 0 && RowOf(orders, "1006") >= 1; }));
    EXPECT_STREQ(orders.Table()->GetValue(RowOf(orders, "1006"), "stkname"), "浦发银行");
    orders.ShowWindow(SW_HIDE);

    auto& cancel = Show(new CViewOrderCancel);
    ASSERT_TRUE(Await([&] { return cancel.IsLoaded() && cancel.OutstandingId() == 0; }));
    bool listed = false;
    for (const int row : cancel.ListedRows())
        listed = listed || std::string(cancel.Table()->GetValue(row, "ordersno")) == "1006";
    EXPECT_TRUE(listed);
}

TEST_F(OrdersAgainstThePeer, TheHistoryAndTheTenderOffersComeFromTheFixtures)
{
    auto& history = Show(new CViewQueryOrderHistory);
    history.Refresh();
    ASSERT_TRUE(Await([&] { return history.OutstandingId() == 0 && history.List()->GetItemCount() == 3; }));
    EXPECT_EQ(history.CellTextCallback(1, 4), "09:30:12");  // opertime of eight digits

    auto& tender = Show(new CDataListView);
    ASSERT_TRUE(Await([&] { return tender.OutstandingId() == 0 && tender.List()->GetItemCount() == 2; }));
    EXPECT_EQ(tender.ListedRows(), (std::vector<int>{4, 5}));
}

// Not a check: with CALVOX_SCREENSHOT_DIR set (run under a virtual X server, the platform xcb),
// the cancel list, today's orders and the tender offers are shown against the peer and saved as
// "<view>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
TEST_F(OrdersAgainstThePeer, Screens)
{
    const QString folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    const int dpi = std::max(96, qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI"));
    host.dpi = dpi;
    SetPluginHost(&host);
    const auto shoot = [&](CQueryListView& list, const char* name) {
        const int width = 1000 * dpi / 96;
        const int height = 360 * dpi / 96;
        parent.GetWidget()->resize(width, height);
        parent.GetWidget()->setWindowTitle(name);
        list.MoveWindow(0, 0, width, height);
        ASSERT_TRUE(Await([&] { return list.OutstandingId() == 0 && list.List()->GetItemCount() > 0; }));
        // The screen settles (a timer wakes the pump; nothing else may come).
        bool settled = false;
        QTimer::singleShot(500, [&settled] { settled = true; });
        (void)Await([&] { return settled; });
        const QPixmap shot = parent.GetWidget()->screen()->grabWindow(0);
        EXPECT_TRUE(shot.save(folder + "/" + name + "-" + QString::number(dpi) + ".png"));
        list.ShowWindow(SW_HIDE);
    };
    auto& cancel = Show(new CViewOrderCancel);
    ASSERT_TRUE(Await([&] { return cancel.IsLoaded(); }));
    cancel.List()->SetRowCheck(0, true);
    shoot(cancel, "order-cancel");
    shoot(Show(new CViewQueryOrder), "todays-orders");
    auto& history = Show(new CViewQueryOrderHistory);
    history.Refresh();
    shoot(history, "order-history");
    shoot(Show(new CDataListView), "tender-offers");
}

}  // namespace
