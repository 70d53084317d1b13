// Today's orders, the order history and the tender-offer list: what they ask and when, a
// cancel from today's orders, and which tender rows are listed and exported in which order.
#include "Business/Sablet/OrderFixture.h"
#include "Business/Sablet/QueryList/CDataListView.h"
#include "Business/Sablet/QueryList/CViewQueryOrder.h"
#include "Business/Sablet/QueryList/CViewQueryOrderHistory.h"

#include <QTest>

namespace {

// Today's orders and the tender-offer list both ask with these names in this order. The history
// has two dates in front and puts fundid before market, so its test spells the names out.
constexpr const char* kTodaysOrderFields =
    "market,fundid,secuid,stkcode,ordersno,Ordergroup,bankcode,qryflag,count,poststr,extsno,qryoperway";

// Fixture for the three lists. It adds a real double click on a row and a count of requests by
// function number.
class OrderLists : public QueryListFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since the line after it works on what the base fixture provides.
        QueryListFixture::SetUp();
        parent.ShowWindow(SW_SHOW);  // so that the lists' own showing reaches them
    }
    // Sends a true mouse event to the viewport at the middle of the row's first cell, so the list
    // must be shown and laid out before.
    void DoubleClick(int shownRow)
    {
        CMgListCtrlBase* list = view->List();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->GetCellRect(list->RowAt(shownRow), 0).center());
    }
    // Counts the requests whose text begins with this function number; the "&" keeps a longer
    // number from matching.
    [[nodiscard]] std::size_t Sent(const std::string& function) const
    {
        std::size_t count = 0;
        for (const auto& request : manager.sent)
            count += request.text.rfind("FUN=" + function + "&", 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(OrderLists, EachListAsksWithItsFieldsInOrder)
{
    Open<CViewQueryOrderHistory>();
    view->Refresh();
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(LastRequest().text.rfind("FUN=411511&", 0), 0u);
    // The names are compared as one string, so a field that moves fails the test as much as one
    // that is missing.
    EXPECT_EQ(RequestFieldNames(LastRequest()),
              "strdate,enddate,fundid,market,secuid,stkcode,ordersno,Ordergroup,bankcode,qryflag,count,poststr,"
              "extsno,qryoperway");
    EXPECT_EQ(SentFieldOf(LastRequest(), "fundid"), "880001");
    // The pointer is not cleared here because the next statement gives it the new view.
    view->Close();

    view = &Open<CViewQueryOrder>();
    EXPECT_EQ(manager.sent.size(), 1u);  // nothing at creation
    view->Refresh();
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(LastRequest().text.rfind("FUN=410510&", 0), 0u);
    EXPECT_EQ(RequestFieldNames(LastRequest()), kTodaysOrderFields);
}

TEST_F(OrderLists, TodaysOrdersAskOnlyForAnAccountWithALoginRecord)
{
    Open<CViewQueryOrder>();
    // Leaves an account in place but without a login record, so the refresh has to stop before it
    // sends.
    manager.ResetAccount(0);
    view->Refresh();
    EXPECT_TRUE(manager.sent.empty());
}

// Showing the list sends the query and hiding it empties the rows, so a list that comes back never
// shows orders from before it was hidden.
TEST_F(OrderLists, TodaysOrdersEmptyOnEveryShowAndAskAgainWhenShown)
{
    Open<CViewQueryOrder>({"ordersno", "bsflag", "opertime", "cancelflag"});
    // The show itself asks; the test calls no Refresh.
    view->ShowWindow(SW_SHOW);
    ASSERT_EQ(manager.sent.size(), 1u);
    Answer(OrderRows({{"1"}, {"2", "6", "T"}}));
    EXPECT_EQ(ListRows(), 2);  // every order, the cancelled one too
    EXPECT_EQ(CountText(), "共2条");
    EXPECT_EQ(view->List()->GetItemText(1, 3), "撤单");
    EXPECT_EQ(view->List()->GetItemText(0, 2), "09:30:15");
    view->ShowWindow(SW_HIDE);
    // No row at all remains, whereas the cancel list shows a placeholder row for an answer without
    // orders.
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(manager.sent.size(), 1u);
    view->ShowWindow(SW_SHOW);
    EXPECT_EQ(manager.sent.size(), 2u);
}

// Runs the double click twice, first called off and then confirmed, to show that only the
// confirmed one sends a cancel.
TEST_F(OrderLists, ADoubleClickCancelsTheOrderAfterTheConfirmationAndAsksAgain)
{
    auto& orders = Open<CViewQueryOrder>({"ordersno", "stkcode"});
    view->ShowWindow(SW_SHOW);
    Answer(OrderRows({{"7", "2", "F", "0S", "688001"}}));

    manager.confirmAnswer = 2;  // called off
    DoubleClick(0);
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].first,
              "操作类别：撤单\r\n买卖方向：卖出\r\n证券代码：688001 名7-U        \r\n合同编号：7");
    EXPECT_EQ(manager.confirms[0].second, "撤单");
    EXPECT_EQ(Sent("410413"), 0u);

    manager.confirmAnswer = IDOK;
    DoubleClick(0);
    ASSERT_EQ(Sent("410413"), 1u);
    // The cancel repeats the order's own date, number and buy or sell flag, here 0S, beside the
    // fund id of the account.
    EXPECT_EQ(LastRequest().text, "FUN=410413&TBL_IN=orderdate,fundid,ordersno,bsflag;20260411,880001,7,0S;");
    // CancelId holds the id of the cancel under way; the answer is matched by it, and it goes back
    // to 0 once the answer is in.
    EXPECT_EQ(orders.CancelId(), LastRequest().id);

    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::TextAnswer(orders.CancelId(), view->GetSafeHwnd(), "410413", "ordersno;8;"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "撤销委托请求已提交");
    EXPECT_EQ(orders.CancelId(), 0u);
    // The first query came from showing the list and the second from the accepted cancel.
    EXPECT_EQ(Sent("410510"), 2u);  // asked again
    EXPECT_EQ(ListRows(), 0);       // emptied for the new answer
}

TEST_F(OrderLists, ARefusedOrTimedOutCancelSaysSoAndCloseCancelsAPendingOne)
{
    auto& orders = Open<CViewQueryOrder>({"ordersno"});
    view->ShowWindow(SW_SHOW);
    Answer(OrderRows({{"7"}}));
    manager.confirmAnswer = IDOK;

    // The argument counts rows from 1 and is no order number: row 1 is the order numbered 7.
    orders.CancelOrder(1);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(orders.CancelId(), view->GetSafeHwnd(), "该委托已成交"));
    // A refused cancel leaves the rows in place, unlike an accepted one, so row 1 can be cancelled
    // again without a new query.
    orders.CancelOrder(1);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(orders.CancelId(), view->GetSafeHwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "撤销委托请求已提交，证券系统返回的原因：\r\n该委托已成交");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    // A time-out has its own text and the caption 信息, while an error answer is shown under 提示 with
    // the reason after it.
    EXPECT_EQ(presenter.Boxes()[1].text, "撤销委托请求超时！");
    EXPECT_EQ(presenter.Boxes()[1].caption, "信息");

    orders.CancelOrder(1);
    const unsigned pending = orders.CancelId();
    ASSERT_NE(pending, 0u);
    view->Close();
    view = nullptr;
    // The list's query was answered and the earlier cancels are over, so the pending cancel is the
    // one id that Close gives up.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{pending});
}

// The same note as in the cancel list is added for product id 3. The stock here is 600000, so its
// name comes without "-U".
TEST_F(OrderLists, TheConditionalOrderEditionAddsItsNoteToTheConfirmation)
{
    auto& orders = Open<CViewQueryOrder>({"ordersno"});
    view->ShowWindow(SW_SHOW);
    Answer(OrderRows({{"7"}}));
    manager.confirmAnswer = 2;
    manager.productId = 3;
    orders.CancelOrder(1);
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].first,
              "操作类别：撤单\r\n买卖方向：买入\r\n证券代码：600000 名7        \r\n合同编号：7"
              "\r\n\r\n当前委托如果是“条件下单”功能下的单，\r\n请在“条件下单”中停止，否则撤单后还会继续下单。\r\n");
}

// --- tender offers ---

TEST_F(OrderLists, TheTenderListAsksAtOnceAndListsDeclarationsAndReleasesOnly)
{
    manager.layouts[CDataListView::kForm.menuPath] = {};
    // A name column of its own, so the order numbers stay in the first column.
    auto& tender = Open<CDataListView>({"ordersno", "bsflag", "cancelflag", "stkfullname"});
    // The query goes out on creation, without a show or a Refresh, unlike that of today's orders.
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(RequestFieldNames(LastRequest()), kTodaysOrderFields);
    Answer(OrderRows({{"1", "2", "F", "0Y"},
                      {"2", "2", "T", "0E"},
                      {"3", "2", "1", "Y"},
                      {"4", "2", "F", "E"},
                      {"5", "2", "F", "0B"},
                      {"6", "2", "F", "0S"},
                      {"7", "2", "F", "y"}}));
    // The row numbers count from 1 within the whole answer. Rows 5 and 6 are plain buy and sell
    // orders, and row 7 fails because the flag is compared with its case.
    EXPECT_EQ(tender.ListedRows(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(view->List()->GetItemText(0, 2), "正常");
    EXPECT_EQ(view->List()->GetItemText(1, 2), "撤单");
    // A cancel flag other than F and T is shown as it came.
    EXPECT_EQ(view->List()->GetItemText(2, 2), "1");
    // The form has the list only, 2 pixels in at the top and left, 3 at the right.
    EXPECT_FALSE(view->GetDlgItem(CQueryListView::kQueryButtonId)->isVisibleTo(view->GetWidget()));
    view->ShowWindow(SW_SHOW);
    view->MoveWindow(0, 0, 880, 480);
    EXPECT_EQ(view->List()->geometry(), QRect(2, 2, 880 - 2 - 3, 480 - 2));

    // The export follows the list's order.
    ASSERT_TRUE(view->List()->SortByColumn(0, false));
    tender.ExportRows();
    EXPECT_EQ(manager.exportName, "要约委托查询");
    // One row of titles and the four listed offers; the three rows filtered out are not exported.
    ASSERT_EQ(manager.exported.size(), 5u);
    EXPECT_EQ(manager.exported[0][0], "T-ordersno");
    EXPECT_EQ(manager.exported[1][0], "4");
    EXPECT_EQ(manager.exported[4][0], "1");
}

// A page of 100 rows makes the list ask for the next one. Of the first page only order 50 is a
// tender offer, so paging must go by the rows received and not by the rows listed.
TEST_F(OrderLists, TheTenderListPagesThroughAllOrdersAndCancelsItsQueryOnClose)
{
    auto& tender = Open<CDataListView>({"ordersno", "bsflag"});
    std::vector<SOrderRow> first;
    for (int i = 1; i <= 100; ++i)
        first.push_back({std::to_string(i), "2", "F", i == 50 ? "0Y" : "0B"});
    Answer(OrderRows(first));
    ASSERT_EQ(manager.sent.size(), 2u);
    // The position text of the last row received is sent back, so the next page starts after order
    // 100.
    EXPECT_EQ(SentFieldOf(LastRequest(), "poststr"), "p100");
    Answer(OrderRows({{"101", "2", "F", "E"}}));
    // Row numbers run on over the pages, so the single row of the second page is 101.
    EXPECT_EQ(tender.ListedRows(), (std::vector<int>{50, 101}));

    view->Refresh();
    // The id is read before Close, since the view can't be asked for it afterwards.
    const unsigned pending = tender.OutstandingId();
    view->Close();
    view = nullptr;
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{pending});
}

TEST_F(OrderLists, TheTenderListsTimeOutAndErrorBoxes)
{
    Open<CDataListView>({"ordersno"});
    // Each box needs its answer scripted before the event that opens it.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(LastRequest().id, view->GetSafeHwnd()));
    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(LastRequest().id, view->GetSafeHwnd(), "系统忙"));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "查询当日委托超时！");
    EXPECT_EQ(presenter.Boxes()[1].text, "查询要约委托超时，证券系统返回的原因：\r\n系统忙");
}

}  // namespace
