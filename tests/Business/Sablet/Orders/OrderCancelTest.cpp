// The order-cancel list: which orders it lists, the confirmation, a batch of cancels and its
// one result box, the item commands of the trading screen and the download notice they wait
// behind, and the confirmation closed from outside.
#include "Business/Sablet/OrderFixture.h"
#include "Business/Sablet/QueryList/CInfoShowDlg.h"
#include "Business/Sablet/QueryList/CViewOrderCancel.h"
#include "Platform/Widgets/CDialog.h"

#include <QAbstractButton>
#include <QTest>

namespace {

// A confirmation as the central plug-in shows one: a modal dialog with the caption it is given.
class CaptionedDialog final : public CDialog {
public:
    // The caption is kept because the window it belongs to is not there yet; OnInitDialog puts it
    // on once the widget exists.
    explicit CaptionedDialog(std::string caption) : m_caption(std::move(caption)) {}

protected:
    // The title must be set here, before the modal loop runs, because the test reads it while the
    // dialog is up and EndOpenDialog looks an open dialog up by this caption.
    bool OnInitDialog() override
    {
        GetWidget()->setWindowTitle(QString::fromStdString(m_caption));
        return true;
    }

private:
    std::string m_caption;
};

// Fixture for the cancel list. Tests fill the list with OpenListed, press buttons through Click,
// and read what went out from Cancels.
class OrderCancel : public QueryListFixture {
protected:
    // Opens the view, lets it ask and answers at once, so a test starts with a filled list. The
    // four columns fix the indexes the tests read: 2 is the order number and 3 the status.
    CViewOrderCancel& OpenListed(const std::vector<SOrderRow>& rows)
    {
        auto& cancel = Open<CViewOrderCancel>({"stkcode", "stkname", "ordersno", "orderstatus"});
        cancel.Refresh();
        Answer(OrderRows(rows));
        return cancel;
    }
    // The cast is unchecked, so this may be called only while the open view is a CViewOrderCancel
    // and has not been closed.
    CViewOrderCancel& Cancel() { return static_cast<CViewOrderCancel&>(*view); }
    void Click(int id) { static_cast<QAbstractButton*>(view->GetDlgItem(id))->click(); }
    // Collects the cancel requests in the order they were sent. The pointers refer to the entries
    // of manager.sent and not to copies, so tests fetch them again after further sends.
    [[nodiscard]] std::vector<const reqdata_test::SentRequest*> Cancels() const
    {
        std::vector<const reqdata_test::SentRequest*> cancels;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The "&" ends the function number, so a longer number does not count.
        for (const auto& request : manager.sent)
            if (request.text.rfind("FUN=410413&", 0) == 0)
                cancels.push_back(&request);
        return cancels;
    }
    void AnswerCancel(const reqdata_test::SentRequest* request)
    {
        // The table names order 1 whichever order the request was for. It is the request id that
        // ties the answer to its place in the batch.
        Deliver(*reqdata_test::TextAnswer(request->id, view->GetSafeHwnd(), "410413", "ordersno;1;"));
    }
};

// Twenty orders go in, each status from 0 to 9 once with flag F and once with T. Flag T drops ten
// of them and the statuses 5, 6, 8 and 9 drop four more, which leaves six.
TEST_F(OrderCancel, OnlyOrdersThatCanStillBeCancelledAreListedCountedAndExported)
{
    std::vector<SOrderRow> rows;
    for (char status = '0'; status <= '9'; ++status)
        for (const char* flag : {"F", "T"})
            rows.push_back({std::string(1, status) + flag, std::string(1, status), flag});
    OpenListed(rows);
    std::vector<std::string> listed;
    // Each order number was built from its status and flag, so "4F" in column 2 tells which
    // combination got through the filter.
    for (int i = 0; i < ListRows(); ++i)
        listed.push_back(view->List()->GetItemText(i, 2));
    EXPECT_EQ(listed, (std::vector<std::string>{"0F", "1F", "2F", "3F", "4F", "7F"}));
    EXPECT_EQ(static_cast<QLineEdit*>(view->GetDlgItem(CViewOrderCancel::kCountId))->text().toStdString(), "共6条");
    EXPECT_TRUE(view->GetDlgItem(CViewOrderCancel::kExportId)->isEnabled());
    EXPECT_EQ(view->List()->GetItemText(0, 3), "状态0");

    Click(CViewOrderCancel::kExportId);
    EXPECT_EQ(manager.exportName, "当日委托查询");
    ASSERT_EQ(manager.exported.size(), 7u);  // the titles and the six
    // Row 0 of the export holds the titles, so index 6 is the sixth and last order.
    EXPECT_EQ(manager.exported[6][2], "7F");
}

TEST_F(OrderCancel, AnEmptyListDisablesTheExportAndShowsThePlaceholder)
{
    // Status 6 is a finished one, so the answer has a row but the list has none to show.
    OpenListed({{"1", "6"}});
    // The single row is the placeholder and not an order, which is why the count field below still
    // says 0.
    EXPECT_EQ(ListRows(), 1);
    EXPECT_EQ(view->List()->GetItemText(0, 0), CQueryListView::kNoRowsText);
    EXPECT_EQ(static_cast<QLineEdit*>(view->GetDlgItem(CViewOrderCancel::kCountId))->text().toStdString(), "共0条");
    EXPECT_FALSE(view->GetDlgItem(CViewOrderCancel::kExportId)->isEnabled());
    // Checking the placeholder cancels nothing.
    Click(CViewOrderCancel::kCheckAllId);
    Click(CViewOrderCancel::kCancelButtonId);
    EXPECT_TRUE(Cancels().empty());
}

TEST_F(OrderCancel, NothingCheckedAsksTheInvestorToChooseAndSendsNothing)
{
    OpenListed({{"1"}, {"2"}});
    Click(CViewOrderCancel::kCancelButtonId);
    // The hint goes through the same confirm call as a real confirmation. The two differ by
    // caption: "撤单提示" here, "撤单" when there is something to cancel.
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].second, "撤单提示");
    EXPECT_EQ(manager.confirms[0].first, CViewOrderCancel::kNothingCheckedText);
    EXPECT_TRUE(Cancels().empty());
}

// One checked order is described in full, several are given as a count only, and product id 3 adds
// the note to either text. Each case is called off, so no cancel may go out in any round.
TEST_F(OrderCancel, TheConfirmationNamesTheOrderOrTheCountAndTheConditionalEditionsNote)
{
    const std::string note =
        "\r\n\r\n当前委托如果是“条件下单”功能下的单，\r\n请在“条件下单”中停止，否则撤单后还会继续下单。\r\n";
    struct Case {
        int product;
        bool all;
        std::string text;
    };
    // The single-order texts describe the second order: flag 0B reads 买入, and the name of 688001
    // carries "-U", which that of 600000 does not in the order-list tests.
    const Case cases[] = {
        {0, false, "操作类别：撤单\r\n买卖方向：买入\r\n证券代码：688001 名2-U        \r\n合同编号：2"},
        {3, false, "操作类别：撤单\r\n买卖方向：买入\r\n证券代码：688001 名2-U        \r\n合同编号：2" + note},
        {0, true, "共有3笔委托需要撤单，请确认"},
        {3, true, "共有3笔委托需要撤单，请确认" + note},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenListed({{"1"}, {"2", "2", "F", "0B", "688001"}, {"3"}});
        manager.productId = c.product;
        // The answer 2 is IDCANCEL, so the confirmation is recorded but the cancel is called off.
        manager.confirmAnswer = 2;
        // All rounds share one manager, so the confirmations of the round before must go or the
        // count of 1 below would not hold.
        manager.confirms.clear();
        if (c.all)
            Click(CViewOrderCancel::kCheckAllId);
        else
            view->List()->SetRowCheck(1, true);
        Click(CViewOrderCancel::kCancelButtonId);
        ASSERT_EQ(manager.confirms.size(), 1u);
        EXPECT_EQ(manager.confirms[0].first, c.text);
        EXPECT_EQ(manager.confirms[0].second, "撤单");
        EXPECT_TRUE(Cancels().empty());
        view->Close();
        // The closed view must not be reached through the fixture's pointer any more; the next
        // round opens a new one.
        view = nullptr;
    }
}

// Three orders meet three fates: the first is accepted, the second refused by an error answer and
// the third never sent. The box has to wait until no answer is outstanding and then report them
// together.
TEST_F(OrderCancel, ABatchEndsInOneBoxWithEveryReasonAfterTheLastAnswerAndAsksAgain)
{
    OpenListed({{"1"}, {"2"}, {"3"}});
    Click(CViewOrderCancel::kCheckAllId);
    // The count of sends starts anew here, so the 3 in refusedSends means the third cancel and not
    // the third request since the view was opened.
    manager.sendNumber = 0;
    manager.refusedSends = {3};  // the channel cannot send the third
    Click(CViewOrderCancel::kCancelButtonId);
    const auto cancels = Cancels();
    // A refused send leaves no entry in manager.sent, so only two requests are seen although the
    // batch below has three items.
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0]->text, "FUN=410413&TBL_IN=orderdate,fundid,ordersno,bsflag;20260411,880001,1,0B;");
    EXPECT_EQ(SentFieldOf(*cancels[1], "ordersno"), "2");
    ASSERT_EQ(Cancel().Batch().size(), 3u);
    // An item that could not be sent keeps request id 0, so no answer is waited for on its behalf.
    EXPECT_EQ(Cancel().Batch()[2].requestId, 0u);
    EXPECT_TRUE(presenter.Boxes().empty());

    AnswerCancel(cancels[0]);
    EXPECT_TRUE(presenter.Boxes().empty());
    // Counted before the last answer, because that answer ends the batch and makes the view ask
    // for the list again.
    const std::size_t queries = manager.sent.size();
    // The box opens inside the Deliver call below, so its answer has to be scripted beforehand.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(cancels[1]->id, view->GetSafeHwnd(), "委托已成交，不能撤单"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // The reasons stand in batch order: the error text of the second order, then the fixed reason
    // of the third. The accepted first order adds no line.
    EXPECT_EQ(presenter.Boxes()[0].text,
              std::string("撤单已提交！\r\n\r\n 证券系统返回的原因：\r\n 委托已成交，不能撤单\r\n ") +
                  CViewOrderCancel::kNotSentReason);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(Cancel().Batch().empty());
    ASSERT_EQ(manager.sent.size(), queries + 1);
    // The extra request is a new query for today's orders, so the list shows what the cancels
    // changed.
    EXPECT_EQ(LastRequest().text.rfind("FUN=410510&", 0), 0u);
}

// With no request under way no answer can come to end the batch, so the box must open within the
// click itself.
TEST_F(OrderCancel, ABatchWhoseSendsAllFailStillEndsInABox)
{
    OpenListed({{"1"}, {"2"}});
    Click(CViewOrderCancel::kCheckAllId);
    manager.sendResult = FALSE;
    // Scripted before the click, since the box comes up while the click is still being handled.
    presenter.AnswerNextBox(IDOK);
    Click(CViewOrderCancel::kCancelButtonId);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // Both orders failed for the same reason, and the text gives it once.
    EXPECT_EQ(presenter.Boxes()[0].text,
              std::string("撤单已提交！\r\n\r\n 证券系统返回的原因：\r\n ") + CViewOrderCancel::kNotSentReason);
}

TEST_F(OrderCancel, ATimeOutCountsAsRefusedAndAnAcceptedBatchSaysSubmittedOnly)
{
    OpenListed({{"1"}, {"2"}});
    view->List()->SetRowCheck(0, true);
    Click(CViewOrderCancel::kCancelButtonId);
    presenter.AnswerNextBox(IDOK);
    // A time-out ends the one-order batch just as an answer would and adds 请求超时 as its reason.
    Deliver(*reqdata_test::Timeout(Cancels().back()->id, view->GetSafeHwnd()));
    // The query that follows the first batch is left unanswered, so the old rows and their checks
    // remain. The check has to be moved by hand, or order 1 would be cancelled again.
    view->List()->SetRowCheck(0, false);
    view->List()->SetRowCheck(1, true);
    Click(CViewOrderCancel::kCancelButtonId);
    presenter.AnswerNextBox(IDOK);
    AnswerCancel(Cancels().back());
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "撤单已提交！\r\n\r\n 证券系统返回的原因：\r\n 请求超时");
    // Without any reason the text stops after its first line, and the heading for the reasons is
    // left out too.
    EXPECT_EQ(presenter.Boxes()[1].text, "撤单已提交！\r\n");
}

TEST_F(OrderCancel, ANewBatchCancelsTheOldOnesOutstandingRequestsAndCloseCancelsTheRest)
{
    OpenListed({{"1"}, {"2"}});
    view->List()->SetRowCheck(0, true);
    Click(CViewOrderCancel::kCancelButtonId);
    const unsigned first = Cancels().back()->id;
    // Row 0 is still checked, so the second click sends a new cancel for the same order while the
    // first is unanswered.
    Click(CViewOrderCancel::kCancelButtonId);
    const unsigned second = Cancels().back()->id;
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{first});
    // The old batch's late answer is no one's.
    AnswerCancel(Cancels().front());
    EXPECT_TRUE(presenter.Boxes().empty());
    view->Close();
    view = nullptr;
    // Close adds the second id only; the first is not cancelled twice, and the list's query was
    // answered long ago.
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{first, second}));
}

TEST_F(OrderCancel, ASecondCancelWhileTheFirstIsUnderWayIsIgnored)
{
    OpenListed({{"1"}});
    view->List()->SetRowCheck(0, true);
    // Runs inside the confirmation, as a click or command would when it arrives during a modal
    // loop. Both ways in are tried, the button's CancelChecked and the item command, and neither
    // may open a second confirmation.
    manager.onConfirm = [&] {
        Cancel().CancelChecked();
        (void)Cancel().OnChangeItemData(CViewOrderCancel::kCancelAllCommand);
        return IDOK;
    };
    Click(CViewOrderCancel::kCancelButtonId);
    EXPECT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(Cancels().size(), 1u);
}

TEST_F(OrderCancel, ClosingTheConfirmationFromOutsideCallsTheCancelOff)
{
    OpenListed({{"1"}});
    view->List()->SetRowCheck(0, true);
    std::string caption;
    manager.onConfirm = [&] {
        CaptionedDialog confirmation("撤单");
        // The callback runs while the dialog is up. The message goes to the view's window, and the
        // view has to end the dialog by its caption; the callback itself does not.
        presenter.RunNextDialog([&](CDialog& dialog) {
            caption = dialog.GetWidget()->windowTitle().toStdString();
            EXPECT_EQ(plat::SendMessage(view->GetSafeHwnd(), ::WM_CLOSEMODELDLG, 0, 0), 0);
            return -1;  // still open: the test fails
        });
        // The result of the closed dialog becomes the answer to the confirmation, so ending it
        // from outside counts as calling the cancel off.
        return confirmation.DoModal();
    };
    Click(CViewOrderCancel::kCancelButtonId);
    EXPECT_EQ(caption, "撤单");
    EXPECT_TRUE(Cancels().empty());
    EXPECT_FALSE(CDialog::EndOpenDialog("撤单", IDCANCEL));  // nothing left open
}

TEST_F(OrderCancel, ADoubleClickCancelsTheClickedOrderOnly)
{
    OpenListed({{"1"}, {"2"}, {"3"}});
    // Checking all three first proves that a double click goes by the clicked row and not by the
    // checks.
    Click(CViewOrderCancel::kCheckAllId);
    CMgListCtrlBase* list = view->List();
    // The event goes to the viewport, because that is the widget of a Qt scroll area that receives
    // the mouse.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->GetCellRect(list->RowAt(1), 0).center());
    ASSERT_EQ(Cancels().size(), 1u);
    EXPECT_EQ(SentFieldOf(*Cancels()[0], "ordersno"), "2");
}

// --- item commands ---

TEST_F(OrderCancel, ItemCommandsCancelAllOrTheNumberedOrderOrTheCheckedOnes)
{
    struct Case {
        const char* name;
        LPARAM command;
        std::vector<std::string> cancelled;  // order numbers, in list order
        std::size_t confirms;
    };
    // The low four bits choose the action: 2 cancels all, 1 cancels the order whose number stands
    // above them. So 1 | (42 << 4) is 673 and finds "000042", leading zeros or not. An unknown
    // number opens no confirmation at all, while 0 and 3 act on the checks and, with none set,
    // bring up the hint.
    const Case cases[] = {
        {"all", 2, {"000042", "123456", "9"}, 1},
        {"one", 1 | (123456 << 4), {"123456"}, 1},
        {"oneUnpadded", 1 | (9 << 4), {"9"}, 1},
        {"onePadded", 1 | (42 << 4), {"000042"}, 1},
        {"oneUnknown", 1 | (77 << 4), {}, 0},
        {"highBitsIgnored", 2 | (1 << 24), {"000042", "123456", "9"}, 1},
        // Any other command cancels what is checked: nothing here.
        {"zero", 0, {}, 1},
        {"three", 3, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenListed({{"000042"}, {"123456"}, {"9"}});
        manager.confirms.clear();
        // Requests of earlier rounds stay in manager.sent, so only those from this index on belong
        // to the current command.
        const std::size_t before = Cancels().size();
        EXPECT_EQ(plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, c.command), 0);
        std::vector<std::string> cancelled;
        const auto cancels = Cancels();
        for (std::size_t i = before; i < cancels.size(); ++i)
            cancelled.push_back(SentFieldOf(*cancels[i], "ordersno"));
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(manager.confirms.size(), c.confirms);
        view->Close();
        view = nullptr;
    }
}

TEST_F(OrderCancel, ACommandBeforeTheFirstListWaitsBehindTheNoticeAndRunsAfterIt)
{
    auto& cancel = Open<CViewOrderCancel>({"stkcode", "stkname", "ordersno"});
    cancel.Refresh();
    std::string notice;
    // Scripts the download notice, which opens inside the SendMessage below because the query has
    // no answer yet.
    presenter.RunNextDialog([&](CDialog& dialog) {
        notice = dialog.GetWidget()->windowTitle().toStdString() + "|" + dialog.GetDlgItemText(CInfoShowDlg::kTextId);
        // A second command meanwhile opens no second notice (an unscripted one fails the test).
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, 1 | (1 << 4));
        Answer(OrderRows({{"1"}, {"2"}}));  // the first fill ends the notice with OK
        return -1;
    });
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, CViewOrderCancel::kCancelAllCommand);
    EXPECT_EQ(notice, "温馨提示|正在下载数据，请稍后...");
    EXPECT_TRUE(cancel.IsLoaded());
    // One cancel for each of the two orders: the waiting command ran, and the command for order 1
    // sent meanwhile added nothing.
    EXPECT_EQ(Cancels().size(), 2u);
}

TEST_F(OrderCancel, AViewClosedWhileItsNoticeIsUpDropsTheCommand)
{
    auto& cancel = Open<CViewOrderCancel>({"ordersno"});
    cancel.Refresh();
    // The handle is kept apart because the view is gone by the time the test would ask it for one.
    const HWND window = view->GetSafeHwnd();
    presenter.RunNextDialog([&](CDialog&) {
        // Closes the view while its own message handler is still waiting in the notice. The
        // handler must then return without going on to the confirmation.
        view->Close();
        view = nullptr;
        return -1;
    });
    EXPECT_EQ(plat::SendMessage(window, ::WM_CHANGEWND_ITEMDATA, 0, CViewOrderCancel::kCancelAllCommand), 0);
    EXPECT_TRUE(manager.confirms.empty());
}

TEST_F(OrderCancel, ACommandWhoseNoticeTheInvestorClosesIsDropped)
{
    auto& cancel = Open<CViewOrderCancel>({"stkcode", "stkname", "ordersno"});
    cancel.Refresh();
    presenter.RunNextDialog([](CDialog&) { return IDCANCEL; });
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, CViewOrderCancel::kCancelAllCommand);
    // The list arrives after the notice was closed, and its arrival must not bring the dropped
    // command back.
    Answer(OrderRows({{"1"}}));
    EXPECT_TRUE(manager.confirms.empty());
    EXPECT_TRUE(Cancels().empty());
    // Once loaded, a command runs at once.
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, CViewOrderCancel::kCancelAllCommand);
    EXPECT_EQ(Cancels().size(), 1u);
}

}  // namespace

namespace {

// Checks the places from right to left, each button against the one before it. QRect::right() is
// left + width - 1, which explains the single pixels taken off in the sums.
TEST_F(OrderCancel, TheButtonsStandInOneRowAtTheTopRightAboveTheList)
{
    parent.ShowWindow(SW_SHOW);
    OpenListed({{"1"}});
    view->ShowWindow(SW_SHOW);
    view->MoveWindow(0, 0, 880, 480);
    const QRect output = view->GetDlgItem(CViewOrderCancel::kExportId)->geometry();
    EXPECT_EQ(output.right(), 880 - 1 - 3);
    // From here on, right is the first pixel after the next button: 3 pixels are left free before
    // the neighbour's left edge.
    int right = output.left() - 3;
    for (const int id : {CViewOrderCancel::kRefreshId, CViewOrderCancel::kCheckNoneId, CViewOrderCancel::kCheckAllId,
                         CViewOrderCancel::kCancelButtonId, CViewOrderCancel::kCountId}) {
        const QRect place = view->GetDlgItem(id)->geometry();
        SCOPED_TRACE(id);
        EXPECT_EQ(place.right(), right - 1);
        EXPECT_EQ(place.size(), output.size());
        EXPECT_EQ(place.top(), output.top());
        right = place.left() - 3;
    }
    const QRect list = view->List()->geometry();
    // The list starts 5 pixels below the buttons and fills the rest: its top is bottom + 6 and its
    // height 474 - bottom, which together reach 480.
    EXPECT_EQ(list, QRect(2, output.bottom() + 1 + 5, 880 - 4, 480 - output.bottom() - 1 - 5));
}

}  // namespace
