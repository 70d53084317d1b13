// The batch subscription window against the scripted central plug-in: the quantities it
// offers, the submit's passes and confirmation, one order per row behind its record's head,
// and the one summary of each batch.
#include "Business/Dravik/Subscribe/CViewNewGoodsBatchBuy.h"
#include "Business/Dravik/Queries/QueryListFixture.h"
#include "Common/Controls/List/CListCtrlEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

namespace {

using namespace querylist_test;

// The first line names the columns and each later one is a record. Market 0 gets 5000, market 1
// gets 10000 with a separate 3000 in "kccustquota" for its STAR issues.
constexpr const char* kQuotas = "market,secuid,custquota,kccustquota;0,0123456789,5000,0;1,A123456789,10000,3000;";
// Shanghai main board, STAR ("W"), Shenzhen under and over its quota, one not open to the
// investor's market value (not listed).
constexpr const char* kIssues = "chkmktvalueflag,stkcode,stkfullname,stkname,fixprice,maxqty,market,stktype;"
                                "1,732001,沪市新股甲,沪甲,9.85,50000,1,A;"
                                "1,787001,科创新股乙,科乙,30.10,50000,1,W;"
                                "1,301001,深市新股丙,深丙,12.00,4000,0,A;"
                                "0,301002,深市新股丁,深丁,8.00,9000,0,A;"
                                "1,001003,,深戊,6.00,8000,0,A;";

class BatchSubscribe : public QueryListFixture {
protected:
    // Plays the opening through to a filled list. The order of the answers matters: the window
    // asks for the issues (411549) after the quotas (410610) are answered, so the issues can't be
    // answered first.
    CViewNewGoodsBatchBuy& OpenBatch(const char* issues = kIssues)
    {
        // "qty" stands at index 3 here, which is what kQty addresses; a column moved in this
        // layout needs kQty moved with it.
        manager.layouts[CViewNewGoodsBatchBuy::kPath] = Layout({"stkcode", "stkfullname", "fixprice", "qty", "market"});
        auto& batch = Open(new CViewNewGoodsBatchBuy);
        // Two records with different "moneytype"; the funds field is expected to show the amount
        // of the first, 100000.50.
        Answer("funds", "moneytype,fundavl;0,100000.5;1,999;", "410502");
        Answer("410610", kQuotas);
        Answer("411549", issues);
        return batch;
    }
    // The cast holds while the open view is the batch window, so call it after OpenBatch and not
    // once a test has set view to null.
    CViewNewGoodsBatchBuy& Batch() const { return *static_cast<CViewNewGoodsBatchBuy*>(view); }
    // Types into a row's quantity cell through the list's editor, ended by key.
    void Type(int row, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        // The text goes in as single key presses, so the editor's own filter sees each character;
        // SetItemText would go round it. Clearing first makes the text replace the starting
        // quantity instead of extending it.
        List().ShowCellEdit(true, row, kQty, QRect(0, 0, 60, 18));
        CListCtrlEdit* edit = List().Edit();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }
    void Check(std::initializer_list<int> rows)
    {
        for (int row : rows)
            List().SetRowCheck(row, true);
    }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(view->GetDlgItem(id)); }
    // Ids come in sending order, which is row order for one batch. They are read from everything
    // in manager.sent, so a test that opens several windows clears that list between them.
    std::vector<unsigned> OrderIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& request : manager.sent)
            if (SentFunctionOf(request) == "410411")
                ids.push_back(request.id);
        return ids;
    }

    static constexpr int kQty = 3;
};

// The starting quantity is the smaller of the issue's "maxqty" and the quota of its market, with
// STAR issues measured against their own quota.
TEST_F(BatchSubscribe, QuantitiesStartAtTheLargestTheQuotaAndTheIssueAllow)
{
    OpenBatch();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "787001", "301001", "001003"}));
    // Shanghai 10000 under maxqty 50000; STAR "W" 3000; Shenzhen min(5000, 4000) and min(5000, 8000).
    EXPECT_EQ(Column(kQty), (std::vector<std::string>{"10000", "3000", "4000", "5000"}));
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kShanghaiQuota), "10000");
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kShenzhenQuota), "5000");
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kStarQuota), "3000");
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kFunds), "100000.50");
    // Five issues are answered, but 301002 has "chkmktvalueflag" 0 and is left out of both the
    // list and the count.
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kRowCount), "共 4 条");
}

TEST_F(BatchSubscribe, AQuotaAnswerWithoutRowsStillAsksTheIssuesAndKeepsTheQuotaFields)
{
    // Opened without OpenBatch, so that the quota answer can be held back and the moment the
    // issues are asked can be observed.
    manager.layouts[CViewNewGoodsBatchBuy::kPath] = Layout({"stkcode", "qty"});
    Open(new CViewNewGoodsBatchBuy);
    EXPECT_EQ(CountSent("411549"), 0);
    // A header line without records still counts as an answer: it must set off the issue request,
    // or the window would stay without a list.
    Answer("410610", "market,secuid,custquota,kccustquota;");
    EXPECT_EQ(CountSent("411549"), 1);
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kShanghaiQuota), "0");
    // A list without rows shows the placeholder and no box to check.
    Answer("411549", "chkmktvalueflag,stkcode;0,732001;");
    EXPECT_EQ(Cell(0, 0), CNewStockListView::kPlaceholderText);
    EXPECT_EQ(view->GetDlgItemText(CViewNewGoodsBatchBuy::kRowCount), "共 0 条");
}

// The text is compared whole, so tabs, line breaks and padding are all part of the contract.
// "沪市新股甲" is 10 code-page bytes and gets 14 blanks; "深戊" is 4 and gets 20.
TEST_F(BatchSubscribe, TheConfirmationListsTheChosenRowsByteForByte)
{
    OpenBatch();
    // An edited quantity must reach the confirmation: row 0 started at 10000 and is listed with
    // 1000, while the untouched rows keep 4000 and 5000.
    Type(0, "1000");
    Check({0, 2, 3});
    manager.confirmAnswer = 0;
    Batch().SubmitBatchSubscription();
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].caption, "新股组合申购确认");
    EXPECT_EQ(manager.confirms[0].colour, 0x0000FF);
    EXPECT_EQ(manager.confirms[0].button, "确认");
    // The names are padded to 24 code-page bytes (a Chinese character counts two); a row
    // without a full name shows its short name.
    EXPECT_EQ(manager.confirms[0].text, "新股代码\t新股名称\t\t申购价格\t申购数量\t股东代码\r\n"
                                        "\r\n732001\t沪市新股甲              \t9.85\t1000\tA123456789"
                                        "\r\n301001\t深市新股丙              \t12.00\t4000\t0123456789"
                                        "\r\n001003\t深戊                    \t6.00\t5000\t0123456789");
}

// Just the answer 1 releases the orders; 0 and 2 both hold them back. Tests that leave
// confirmAnswer alone do get their orders sent, so one that wants none must set it.
TEST_F(BatchSubscribe, OnlyAConfirmationAnsweredOneSends)
{
    for (const int answer : {2, 0, 1}) {
        SCOPED_TRACE(answer);
        // Requests pile up over the rounds; without this the count below would include orders of
        // an earlier window.
        manager.sent.clear();
        OpenBatch();
        Check({0});
        manager.confirmAnswer = answer;
        Batch().SubmitBatchSubscription();
        EXPECT_EQ(CountSent("410411"), answer == 1 ? 1 : 0);
        // Each round gets its own window. The pointer is dropped with the closed one, and the next
        // OpenBatch sets it again.
        view->Close();
        view = nullptr;
    }
}

// A typed 0 and an emptied cell are treated alike: the submit takes the check off such rows first
// and then looks at what is left.
TEST_F(BatchSubscribe, RowsWithoutAQuantityLoseTheirCheckAndAreNotSent)
{
    OpenBatch();
    Type(1, "0");
    Type(2, "");
    Check({1});
    // An answer is queued before the call that raises the box, because the box is answered while
    // that call is still running.
    presenter.AnswerNextBox(IDOK);
    Batch().SubmitBatchSubscription();
    EXPECT_EQ(LastBox().first, CViewNewGoodsBatchBuy::kNoQuantity);
    EXPECT_EQ(List().GetRowCheck(1), 0);
    EXPECT_TRUE(manager.confirms.empty());
    // Nothing checked at all gives its own box.
    presenter.AnswerNextBox(IDOK);
    Batch().SubmitBatchSubscription();
    EXPECT_EQ(LastBox().first, CViewNewGoodsBatchBuy::kNothingChecked);
    // Beside a row with a quantity, the zero row is dropped and the other sent.
    Check({1, 2, 3});
    // Row 1 had to be checked again, since the first submit unchecked it. Of the three rows, 1
    // holds 0, 2 is empty and 3 still has its 5000, so one order goes out.
    Batch().SubmitBatchSubscription();
    EXPECT_EQ(List().GetRowCheck(1), 0);
    EXPECT_EQ(List().GetRowCheck(2), 0);
    ASSERT_EQ(CountSent("410411"), 1);
    EXPECT_EQ(SentFieldOf(Sent("410411"), "stkcode"), "001003");
}

// Escape does not restore the old number. The row started at 10000, and both the cell and the
// order carry the 2500 typed before the key.
TEST_F(BatchSubscribe, EscapeEndsTheQuantityEditLikeEnter)
{
    OpenBatch();
    Type(0, "2500", Qt::Key_Escape);
    EXPECT_EQ(Cell(0, kQty), "2500");
    Check({0});
    Batch().SubmitBatchSubscription();
    EXPECT_EQ(SentFieldOf(Sent("410411"), "qty"), "2500");
}

// Each order is filled from the login record of its issue's market, so a wrong record would put
// the order under the wrong shareholder.
TEST_F(BatchSubscribe, EachOrderGoesBehindTheHeadOfItsMarketsRecord)
{
    OpenBatch();
    Batch().OnSelectAll();
    Batch().SubmitBatchSubscription();
    ASSERT_EQ(CountSent("410411"), 4);
    ASSERT_EQ(manager.filledFrom.size(), 4u);
    // Record 0 is Shanghai's, record 1 Shenzhen's.
    const int records[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager.filledFrom[static_cast<std::size_t>(i)],
                  manager.Account().LoginRecordBytes(records[i]).data());
    // Opening the window sent requests too, so the orders are the last four, and the first of
    // those belongs to row 0, 732001.
    const auto& first = manager.sent[manager.sent.size() - 4];
    EXPECT_EQ(SentFieldOf(first, "market"), "1");
    EXPECT_EQ(SentFieldOf(first, "secuid"), "A123456789");
    EXPECT_EQ(SentFieldOf(first, "fundid"), "880001");
    EXPECT_EQ(SentFieldOf(first, "bsflag"), "0B");
    EXPECT_EQ(SentFieldOf(first, "price"), "9.85");
    EXPECT_EQ(SentFieldOf(first, "qty"), "10000");
    EXPECT_EQ(SentFieldOf(first, "ordergroup"), "0");
}

// The account has no record for market "B". The missing shareholder costs that row alone: after
// its box the loop goes on, and the Shanghai row behind it is still sent.
TEST_F(BatchSubscribe, ARowWithoutAShareholderOfItsMarketIsSkippedWithItsBox)
{
    OpenBatch("chkmktvalueflag,stkcode,stkfullname,fixprice,maxqty,market,stktype;"
              "1,920001,北交新股,5.00,1000,B,A;"
              "1,732001,沪市新股甲,9.85,50000,1,A;");
    // A market without a quota starts at 0: the investor types a quantity.
    Type(0, "1000");
    Batch().OnSelectAll();
    presenter.AnswerNextBox(IDOK);
    Batch().SubmitBatchSubscription();
    EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{"未找到对应的股东项！", "错误"}));
    ASSERT_EQ(CountSent("410411"), 1);
    EXPECT_EQ(SentFieldOf(Sent("410411"), "stkcode"), "732001");
}

// The summary waits until every order of the batch has an outcome. Its wording depends on the
// result: a batch with a failure has a line with the reason and says "提交次数" for the total, a full
// success says "交易次数".
TEST_F(BatchSubscribe, OneSummaryPerBatchWithTheCountsAndTheReason)
{
    struct SCase {
        bool refuseSecond;
        std::string summary;
    };
    const SCase cases[] = {
        {true, "新股批量申购已提交，总共提交次数3，已提交成功次数2\r\n证券系统返回的可能原因：超过申购上限 \r\n"},
        {false, "新股批量申购已提交，总共交易次数3，已提交成功次数3\r\n"},
    };
    for (const SCase& c : cases) {
        manager.sent.clear();
        OpenBatch();
        Check({0, 1, 2});
        Batch().SubmitBatchSubscription();
        const std::vector<unsigned> ids = OrderIds();
        ASSERT_EQ(ids.size(), 3u);
        // The baseline is taken after the submit, so that the checks below count just the boxes
        // raised by the answers.
        const std::size_t boxes = presenter.Boxes().size();
        // The answers arrive in reverse order, so the last one sent can't be what triggers the
        // summary. With the second refused, three sent less one failure gives the 2 successes.
        AnswerId(ids[2], "410411", "ordersno;1;");
        if (c.refuseSecond)
            Refuse(ids[1], "超过申购上限");
        else
            AnswerId(ids[1], "410411", "ordersno;2;");
        // Two of three orders are settled and one is still out, so no box may appear yet.
        EXPECT_EQ(presenter.Boxes().size(), boxes);
        presenter.AnswerNextBox(IDOK);
        AnswerId(ids[0], "410411", "ordersno;3;");
        ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
        EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{c.summary, "提示"}));
        // A repeated answer shows nothing more.
        AnswerId(ids[0], "410411", "ordersno;3;");
        EXPECT_EQ(presenter.Boxes().size(), boxes + 1);
        view->Close();
        view = nullptr;
    }
}

// The disabled buttons are one barrier; the handlers are also called directly here, so they must
// refuse by themselves while orders are out.
TEST_F(BatchSubscribe, ASecondSubmitWhileABatchIsOutSendsNothing)
{
    OpenBatch();
    Check({0, 1});
    Batch().SubmitBatchSubscription();
    ASSERT_EQ(CountSent("410411"), 2);
    EXPECT_FALSE(Button(CViewNewGoodsBatchBuy::kSubmit)->isEnabled());
    EXPECT_FALSE(Button(CViewNewGoodsBatchBuy::kOneClick)->isEnabled());
    Batch().SubmitBatchSubscription();
    // Yes is queued in case the one-click question is asked, so a refusal to send can't be
    // explained by a missing answer.
    presenter.AnswerNextBox(IDYES);
    Batch().OnOneClickSubscribe();
    EXPECT_EQ(CountSent("410411"), 2);
    // The first batch still reports: a time-out counts as a failure with its text.
    const std::vector<unsigned> ids = OrderIds();
    AnswerId(ids[0], "410411", "ordersno;1;");
    presenter.AnswerNextBox(IDOK);
    TimeOut(ids[1]);
    EXPECT_EQ(
        LastBox().first,
        "新股批量申购已提交，总共提交次数2，已提交成功次数1\r\n证券系统返回的可能原因：新股批量申购请求超时！ \r\n");
    // Submitting opens up again once the last order is settled, here by the time-out and not by a
    // reply.
    EXPECT_TRUE(Button(CViewNewGoodsBatchBuy::kSubmit)->isEnabled());
}

// No leaves the checks as they were and doesn't reach the confirmation. Yes checks all four rows
// and then takes the ordinary submit path.
TEST_F(BatchSubscribe, OneClickChecksEveryRowAndSubmitsOnlyOnYes)
{
    OpenBatch();
    presenter.AnswerNextBox(IDNO);
    QTest::mouseClick(Button(CViewNewGoodsBatchBuy::kOneClick), Qt::LeftButton);
    EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{"您确定要一键申购吗？", "提示"}));
    EXPECT_EQ(List().GetRowCheck(0), 0);
    EXPECT_TRUE(manager.confirms.empty());
    presenter.AnswerNextBox(IDYES);
    QTest::mouseClick(Button(CViewNewGoodsBatchBuy::kOneClick), Qt::LeftButton);
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(List().GetRowCheck(row), 0);
    EXPECT_EQ(CountSent("410411"), 4);
}

// Cancelling covers the orders without an outcome: of the two sent, the first is answered, so its
// id must not appear.
TEST_F(BatchSubscribe, CloseCancelsTheOrdersStillOut)
{
    OpenBatch();
    Check({0, 2});
    Batch().SubmitBatchSubscription();
    const std::vector<unsigned> ids = OrderIds();
    AnswerId(ids[0], "410411", "ordersno;1;");
    // Emptied just before closing, so that the list holds nothing but what Close cancels.
    manager.cancelled.clear();
    view->Close();
    view = nullptr;
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{ids[1]});
}

// A checked row's cell holds what the list's editor let through, typed (digits only) or pasted
// over "100" (a whole quantity only, else nothing changes), or what was written into it whole: a
// text that is no whole quantity stops the batch with its box before anything is confirmed; zero
// drops the row.
TEST_F(BatchSubscribe, ACellOfNoQuantityStopsTheBatch)
{
    // The three ways into a cell differ in what they filter: typing drops single characters,
    // pasting takes or refuses the whole text, and writing the cell filters nothing.
    enum EHow { kTyped, kPasted, kWhole };
    struct SCase {
        const char* text;
        EHow how;
        const char* box;  // null: the batch goes with the cell's number
        const char* qty;
    };
    const char* kInvalid = "申购数量无效：732001 沪市新股甲，请重新设定申购数量！";
    // Read across the three ways, "1e3" typed loses the "e" and becomes 13, pasted it is refused
    // and 100 stays, and written whole it stops the batch. "3000000000" is all digits and passes
    // the editor, yet the submit still rejects it. Leading zeros are accepted and not sent on:
    // "010000" goes out as 10000.
    const SCase cases[] = {
        {"12abc", kTyped, nullptr, "12"},
        {"12abc", kPasted, nullptr, "100"},
        {"12abc", kWhole, kInvalid, nullptr},
        {"1e3", kTyped, nullptr, "13"},
        {"1e3", kPasted, nullptr, "100"},
        {"1e3", kWhole, kInvalid, nullptr},
        {"5,000", kTyped, nullptr, "5000"},
        {"5,000", kPasted, nullptr, "100"},
        {"5,000", kWhole, kInvalid, nullptr},
        {"-5", kTyped, nullptr, "5"},
        {"-5", kPasted, nullptr, "100"},
        {"-5", kWhole, kInvalid, nullptr},
        {"1.5", kTyped, nullptr, "15"},
        {"1.5", kWhole, kInvalid, nullptr},
        {"3000000000", kTyped, kInvalid, nullptr},
        {"0500", kPasted, nullptr, "500"},
        // Above the row's largest goes as read: the counter refuses that row in the summary.
        {"10001", kTyped, nullptr, "10001"},
        {"0", kTyped, CViewNewGoodsBatchBuy::kNoQuantity, nullptr},
        {"010000", kWhole, nullptr, "10000"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.how == kTyped ? " typed" : c.how == kPasted ? " pasted" : " whole"));
        manager.sent.clear();
        manager.confirms.clear();
        OpenBatch();
        if (c.how == kTyped) {
            Type(0, c.text);
        } else if (c.how == kPasted) {
            // The 100 makes a refused paste visible: it differs from the starting 10000, so
            // finding it in the order shows the paste changed nothing.
            Type(0, "100");
            // Return closed the first edit, so the editor is opened again. With the whole text
            // selected, an accepted paste replaces the 100 instead of joining it.
            List().ShowCellEdit(true, 0, kQty, QRect(0, 0, 60, 18));
            List().Edit()->selectAll();
            QApplication::clipboard()->setText(c.text);
            List().Edit()->paste();
            QTest::keyClick(List().Edit(), Qt::Key_Return);
        } else {
            // Puts the text into the cell without the editor, which leaves the check at submit as
            // the one thing between it and an order.
            ASSERT_TRUE(List().SetItemText(0, kQty, c.text));
        }
        Check({0});
        presenter.AnswerNextBox(IDOK);
        Batch().SubmitBatchSubscription();
        if (c.box == nullptr) {
            ASSERT_EQ(CountSent("410411"), 1);
            EXPECT_EQ(SentFieldOf(Sent("410411"), "qty"), c.qty);
        } else {
            // An invalid text stops everything before the confirmation, unlike a zero, which
            // merely takes its row out.
            EXPECT_EQ(CountSent("410411"), 0);
            EXPECT_TRUE(manager.confirms.empty());
            EXPECT_EQ(LastBox().first, c.box);
        }
        view->Close();
        view = nullptr;
    }
}

}  // namespace
