// The new-stock query windows against the trading-server peer: each opened from its path with
// every request it sends answered by the demo fixtures, the paged answers taken page by page,
// the Beijing exchange's winning lots behind today's, and the server's date setting the window.
#include "Business/Dravik/EndToEnd/DravikPeerFixture.h"
#include "Business/Dravik/Queries/CViewNewGoodsCanBuy.h"
#include "Business/Dravik/Queries/CViewQueryHisSuccess.h"
#include "Business/Dravik/Queries/CViewQueryNewGoodsLimit.h"
#include "Business/Dravik/Queries/CViewQueryNumber.h"
#include "Business/Dravik/Queries/CViewQueryWaitPay.h"
#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QDateEdit>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The query windows, the count each shows against the demo, and the name of its screenshot.
struct SQueryWindow {
    const char* path;
    const char* count;
    const char* shot;
};
const SQueryWindow kQueryWindows[] = {
    {CViewNewGoodsCanBuy::kPath, "共 3 条", "can-buy"},
    {CViewQueryNewGoodsLimit::kPath, "共 2 条", "quota"},
    {CViewQueryNumber::kPath, "共 150 条", "numbers"},
    {CViewQueryHisSuccess::kTodayPath, "共 2 条", "winning"},
    {CViewQueryHisSuccess::kHistoryPath, "共 100 条", "history"},
    {CViewQueryWaitPay::kPath, "共 1 条", "wait-pay"},
};

class NewStockQueriesAgainstThePeer : public DravikPeerFixture {
protected:
    // Opens the path's window and waits until every request it sent was answered.
    CNewStockListView* OpenAnswered(const char* path)
    {
        auto* view = Open<CNewStockListView>(path);
        if (view == nullptr || !Await([&] { return !view->RequestsOut(); }))
            return nullptr;
        return view;
    }
    static std::string Cell(const CNewStockListView& view, int row, int column)
    {
        return view.List()->ShownText(row, column).toStdString();
    }
    // The column of the field in the path's layout (-1 without one).
    static int ColumnOf(const CNewStockListView& view, const char* field)
    {
        for (std::size_t i = 0; i < view.Columns().size(); ++i)
            if (view.Columns()[i].key == field)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(NewStockQueriesAgainstThePeer, EveryQueryWindowOpensAnsweredByTheDemo)
{
    for (const SQueryWindow& c : kQueryWindows) {
        SCOPED_TRACE(c.path);
        CNewStockListView* view = OpenAnswered(c.path);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDlgItemText(CNewStockListView::kCount), c.count);
        EXPECT_GE(view->Columns().size(), 5u);
        EXPECT_NE(view->ListedRows().front(), -1);
        view->ShowWindow(SW_HIDE);
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(NewStockQueriesAgainstThePeer, TheListsShowQuotasNamesAndAmountsOfTheDemo)
{
    CNewStockListView* canBuy = OpenAnswered(CViewNewGoodsCanBuy::kPath);
    ASSERT_NE(canBuy, nullptr);
    const int quota = ColumnOf(*canBuy, "quota");
    ASSERT_GE(quota, 0);
    // Shanghai main board, STAR "W", Shenzhen.
    EXPECT_EQ(Cell(*canBuy, 0, quota), "10000");
    EXPECT_EQ(Cell(*canBuy, 1, quota), "8000");
    EXPECT_EQ(Cell(*canBuy, 2, quota), "5000");
    canBuy->ShowWindow(SW_HIDE);

    // 150 allotment numbers in a page of 100 and one of 50.
    CNewStockListView* numbers = OpenAnswered(CViewQueryNumber::kPath);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->Cursor(), "150");
    EXPECT_EQ(Cell(*numbers, 149, ColumnOf(*numbers, "stkfullname")), "科创申购");
    numbers->ShowWindow(SW_HIDE);

    // Today's winning lots: the main boards' row, then the Beijing exchange's.
    CNewStockListView* today = OpenAnswered(CViewQueryHisSuccess::kTodayPath);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(Cell(*today, 0, ColumnOf(*today, "stkcode")), "732001");
    EXPECT_EQ(Cell(*today, 1, ColumnOf(*today, "stkcode")), "920001");
    EXPECT_EQ(Cell(*today, 0, ColumnOf(*today, "status")), "中签缴款");
    EXPECT_EQ(Cell(*today, 1, ColumnOf(*today, "status")), "新股中签");
    today->ShowWindow(SW_HIDE);
}

// The demo's winning lots tell one story: the lot 中签查询 shows unpaid (the Beijing exchange's)
// is the one lot 待缴款 lists, with the same shares and amount, and the funds cover it; the
// paid lot's amount is its shares at the issue price 可申购新股查询 shows; the history of the
// week lists both lots as the current list does.
TEST_F(NewStockQueriesAgainstThePeer, TheLotsAwaitingPaymentAreTheSameInBothLists)
{
    struct SLot {
        std::string code;
        std::string shares;
        std::string amount;
        bool operator==(const SLot&) const = default;
    };
    const auto lotsOf = [&](const CNewStockListView& view, bool (*keep)(const std::string& status)) {
        std::vector<SLot> lots;
        const int status = ColumnOf(view, "status");
        for (int row = 0; row < view.List()->GetItemCount(); ++row)
            if (keep(status >= 0 ? Cell(view, row, status) : std::string()))
                lots.push_back({Cell(view, row, ColumnOf(view, "stkcode")), Cell(view, row, ColumnOf(view, "hitqty")),
                                Cell(view, row, ColumnOf(view, "hitamt"))});
        return lots;
    };
    const auto any = [](const std::string&) { return true; };
    const auto unpaidOnly = [](const std::string& status) { return status == "新股中签"; };
    CNewStockListView* today = OpenAnswered(CViewQueryHisSuccess::kTodayPath);
    ASSERT_NE(today, nullptr);
    const std::vector<SLot> current = lotsOf(*today, any);
    const std::vector<SLot> unpaid = lotsOf(*today, unpaidOnly);
    today->ShowWindow(SW_HIDE);
    ASSERT_EQ(current, (std::vector<SLot>{{"732001", "1000", "9880.00"}, {"920001", "200", "2200.00"}}));
    CNewStockListView* waitPay = OpenAnswered(CViewQueryWaitPay::kPath);
    ASSERT_NE(waitPay, nullptr);
    EXPECT_EQ(lotsOf(*waitPay, any), unpaid);
    ASSERT_EQ(unpaid, (std::vector<SLot>{{"920001", "200", "2200.00"}}));
    // None of it paid yet, and the funds cover it.
    EXPECT_EQ(Cell(*waitPay, 0, ColumnOf(*waitPay, "needamt")), "2200.00");
    EXPECT_EQ(waitPay->GetDlgItemText(CNewStockListView::kFundsLine),
              "可用资金:  185320.50 元        中签金额:  2200.00 元          缺口金额:  0.00 元");
    waitPay->ShowWindow(SW_HIDE);
    // The paid lot: 1,000 shares at the issue price.
    CNewStockListView* canBuy = OpenAnswered(CViewNewGoodsCanBuy::kPath);
    ASSERT_NE(canBuy, nullptr);
    std::string price;
    for (int row = 0; row < canBuy->List()->GetItemCount(); ++row)
        if (Cell(*canBuy, row, ColumnOf(*canBuy, "stkcode")) == "732001")
            price = Cell(*canBuy, row, ColumnOf(*canBuy, "fixprice"));
    ASSERT_FALSE(price.empty());
    EXPECT_NEAR(std::atof(price.c_str()) * 1000, 9880.00, 0.001) << price;
    canBuy->ShowWindow(SW_HIDE);
    // The history of the week holds the unpaid lot as the only one awaiting payment.
    CNewStockListView* history = OpenAnswered(CViewQueryHisSuccess::kHistoryPath);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(lotsOf(*history, unpaidOnly), unpaid);
}

TEST_F(NewStockQueriesAgainstThePeer, ARefusedBeijingRequestKeepsTodaysLots)
{
    peer->SetError("411547@B", 1, "北交所权限未开通");
    presenter.AnswerNextBox(IDOK);
    CNewStockListView* today = OpenAnswered(CViewQueryHisSuccess::kTodayPath);
    ASSERT_NE(today, nullptr);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "查询北交所中签已提交，证券系统返回的原因：\r\n北交所权限未开通");
    EXPECT_EQ(today->GetDlgItemText(CNewStockListView::kCount), "共 1 条");
}

// The peer on another day than the machine's: the window's history is the week up to the
// server's date, and the demo's lots of that week fill it.
class NewStockQueriesOnAnotherDay : public NewStockQueriesAgainstThePeer {
protected:
    void SetUp() override
    {
        peerDay = std::pair(20240315, 100000);
        NewStockQueriesAgainstThePeer::SetUp();
    }
};

TEST_F(NewStockQueriesOnAnotherDay, TheServersDateSetsTheHistoryWindow)
{
    CNewStockListView* history = OpenAnswered(CViewQueryHisSuccess::kHistoryPath);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(qobject_cast<QDateEdit*>(history->GetDlgItem(CNewStockListView::kStartDate))->date(), QDate(2024, 3, 8));
    EXPECT_EQ(qobject_cast<QDateEdit*>(history->GetDlgItem(CNewStockListView::kEndDate))->date(), QDate(2024, 3, 15));
    // Exactly 100 lots: the second page is empty and completes the query.
    EXPECT_EQ(history->GetDlgItemText(CNewStockListView::kCount), "共 100 条");
    EXPECT_EQ(history->Cursor(), "100");
}

// Not a check: with CALVOX_SCREENSHOT_DIR set, each query window is shown against the peer and
// the screen is saved as "new-stock-<name>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi.
class NewStockQueryScreens : public NewStockQueriesAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&pluginHost.dpi, &host.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        NewStockQueriesAgainstThePeer::SetUp();
    }
    SScreenshotSettings shots;
};

TEST_F(NewStockQueryScreens, EveryQueryWindowWithTheDemosRows)
{
    parent.GetWidget()->resize(900 * shots.dpi / 96, 480 * shots.dpi / 96);
    for (const SQueryWindow& window : kQueryWindows) {
        CNewStockListView* view = OpenAnswered(window.path);
        ASSERT_NE(view, nullptr) << window.path;
        EXPECT_TRUE(SaveShot(shots, QString("new-stock-") + window.shot));
        view->ShowWindow(SW_HIDE);
    }
}

}  // namespace
