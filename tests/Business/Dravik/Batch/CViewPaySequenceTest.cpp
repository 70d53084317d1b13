// The payment order window against the scripted central plug-in: the number edited in place,
// the question, the setting sent with the confirmed number, and one summary of the settings.
#include "Business/Dravik/Queries/CViewPaySequence.h"
#include "Business/Dravik/Queries/QueryListFixture.h"
#include "Common/Controls/List/CListCtrlEdit.h"

#include <QPushButton>
#include <QTest>

namespace {

using namespace querylist_test;

// Two lots awaiting payment in Shanghai and Shenzhen, one paid (not listed), one of a market
// the account has no record of.
constexpr const char* kLots = "matchdate,market,secuid,stkcode,stkfullname,status,clearsno,hitamt,payamt;"
                              "20261214,1,A123456789,732001,沪市新股甲,0,3,9850.5,0;"
                              "20261214,0,0123456789,301001,深市新股丙,1,1,12000,12000;"
                              "20261214,0,0123456789,301002,深市新股丁,0,4,8000,1000.25;"
                              "20261214,B,8123456789,920001,北交新股,0,2,500,0;";
// Follows the layout set in OpenPay, where "clearsno" is the third column; the two have to change
// together.
constexpr int kNumber = 2;  // the "clearsno" column

// Opens the window on a scripted list of lots and edits numbers the way a user would. Tests then
// answer, refuse or time out settings by the ids from SettingIds.
class PaySequence : public QueryListFixture {
protected:
    CViewPaySequence& OpenPay(const char* lots = kLots)
    {
        manager.layouts[CViewPaySequence::kPath] = Layout({"stkcode", "stkfullname", "clearsno", "needamt"});
        auto& pay = Open(new CViewPaySequence);
        Answer("411547", lots);
        return pay;
    }
    CViewPaySequence& Pay() const { return *static_cast<CViewPaySequence*>(view); }
    // Types into a row's number through the list's editor, ended by key.
    void Type(int row, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        List().ShowCellEdit(true, row, kNumber, List().GetCellRect(row, kNumber));
        CListCtrlEdit* edit = List().Edit();
        // The old number is removed with a key press, so an empty text still leaves an edited,
        // emptied cell when the ending key arrives.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }
    // Ids are in the order the settings were sent, so the newest one is last and earlier ones keep
    // their index.
    std::vector<unsigned> SettingIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& request : manager.sent)
            if (SentFunctionOf(request) == "411548")
                ids.push_back(request.id);
        return ids;
    }
};

// The lot with "status" 1 is left out, so row 1 is 301002 and not 301001. The last column is
// "hitamt" less "payamt": 8000 - 1000.25 gives 6999.750.
TEST_F(PaySequence, ListsTheLotsAwaitingPaymentWithTheAmountStillToPay)
{
    OpenPay();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "301002", "920001"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"9850.500", "6999.750", "500.000"}));
    // The query goes out with its narrowing fields empty, and the paid lots are dropped on this
    // side, from the answer.
    const auto& request = Sent("411547");
    for (const char* field : {"secuid", "market", "stkcode", "issuetype"})
        EXPECT_EQ(SentFieldOf(request, field), "") << field;
    EXPECT_EQ(CountSent("410232"), 1);
}

// An edit leads to a question and, on OK, to one setting. A number equal to the old one asks
// nothing, an empty cell counts as 0, "2.7" loses its fraction and becomes 2, and Escape commits
// like Enter.
TEST_F(PaySequence, ANumberTypedOverThreeIsConfirmedAndSentAsTheConfirmedNumber)
{
    struct SCase {
        const char* typed;
        Qt::Key key;
        int answer;            // 0: no question expected
        const char* question;  // the numbers asked about
        const char* sent;      // the "clearsno" sent; null: nothing
    };
    const SCase cases[] = {
        {"5", Qt::Key_Return, IDCANCEL, "从 3 修改为 5", nullptr},
        {"5", Qt::Key_Return, IDOK, "从 3 修改为 5", "5"},
        {"3", Qt::Key_Return, 0, nullptr, nullptr},
        {"", Qt::Key_Return, IDOK, "从 3 修改为 0", "0"},
        {"2.7", Qt::Key_Return, IDOK, "从 3 修改为 2", "2"},
        {"7", Qt::Key_Escape, IDOK, "从 3 修改为 7", "7"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.answer));
        // Each case opens its own window, and the counts below must cover that window's requests
        // alone.
        manager.sent.clear();
        OpenPay();
        const std::size_t boxes = presenter.Boxes().size();
        // An answer is queued just where a question is expected; for the unchanged 3 the box count
        // must stay where it was.
        if (c.answer != 0)
            presenter.AnswerNextBox(c.answer);
        Type(0, QString::fromUtf8(c.typed));
        if (c.question != nullptr) {
            ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
            EXPECT_EQ(LastBox(),
                      (std::pair<std::string, std::string>{
                          std::string("确定要把 沪市新股甲 732001 的缴款顺序") + c.question + " 吗？", "提示"}));
            EXPECT_EQ(presenter.Boxes().back().type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
            // The cell shows the number in force whatever the answer.
            EXPECT_EQ(Cell(0, kNumber), "3");
        } else {
            EXPECT_EQ(presenter.Boxes().size(), boxes);
        }
        // With Cancel the question appears but nothing is sent.
        ASSERT_EQ(CountSent("411548"), c.sent != nullptr ? 1 : 0);
        if (c.sent != nullptr) {
            // The date, market and shareholder are not columns of the layout, so they have to come
            // from the record behind the row. Together with the code they name the lot being
            // changed.
            const auto& request = Sent("411548");
            EXPECT_EQ(SentFieldOf(request, "clearsno"), c.sent);
            EXPECT_EQ(SentFieldOf(request, "matchdate"), "20261214");
            EXPECT_EQ(SentFieldOf(request, "market"), "1");
            EXPECT_EQ(SentFieldOf(request, "secuid"), "A123456789");
            EXPECT_EQ(SentFieldOf(request, "stkcode"), "732001");
        }
        view->Close();
        view = nullptr;
    }
}

// The window sets no limit of its own at 150: the number is asked about and sent as typed, and the
// refusal comes back as the reason, with one sent and none successful.
TEST_F(PaySequence, ARefusedSettingShowsItsReasonInTheSummary)
{
    OpenPay();
    presenter.AnswerNextBox(IDOK);
    Type(0, "150");
    ASSERT_EQ(SettingIds().size(), 1u);
    EXPECT_EQ(SentFieldOf(Sent("411548"), "clearsno"), "150");
    presenter.AnswerNextBox(IDOK);
    Refuse(SettingIds()[0], "缴款顺序超出范围");
    EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{
                             "新股中签交收顺序设置已提交，总共提交次数1，已提交成功次数0\r\n证券系统返回的可能原因："
                             "缴款顺序超出范围 \r\n",
                             "提示"}));
}

// The counts run on over the window's life and don't restart after a summary: the third setting,
// sent alone, is reported as 3 of 3. A summary appears when no setting is still out.
TEST_F(PaySequence, SettingsAreCountedForTheWindowsLife)
{
    OpenPay();
    presenter.AnswerNextBox(IDOK);
    Type(0, "5");
    presenter.AnswerNextBox(IDOK);
    Type(1, "6");
    std::vector<unsigned> ids = SettingIds();
    ASSERT_EQ(ids.size(), 2u);
    const std::size_t boxes = presenter.Boxes().size();
    // The later setting is answered first; the earlier one is still out, so no box may appear.
    AnswerId(ids[1], "411548", "clearsno;6;");
    EXPECT_EQ(presenter.Boxes().size(), boxes);
    presenter.AnswerNextBox(IDOK);
    AnswerId(ids[0], "411548", "clearsno;5;");
    ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
    EXPECT_EQ(LastBox().first, "新股中签交收顺序设置已提交，总共交易次数2，已提交成功次数2\r\n");
    presenter.AnswerNextBox(IDOK);
    Type(0, "8");
    ids = SettingIds();
    ASSERT_EQ(ids.size(), 3u);
    presenter.AnswerNextBox(IDOK);
    AnswerId(ids[2], "411548", "clearsno;8;");
    EXPECT_EQ(LastBox().first, "新股中签交收顺序设置已提交，总共交易次数3，已提交成功次数3\r\n");
}

// Row 2 is the lot of market "B". The question comes before the record is looked up, so two boxes
// appear in turn and two answers are queued: one for the question, one for the error.
TEST_F(PaySequence, AMarketWithoutALoginRecordSendsNothing)
{
    OpenPay();
    presenter.AnswerNextBox(IDOK);
    presenter.AnswerNextBox(IDOK);
    Type(2, "9");
    EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{"未找到对应的股东项！", "错误"}));
    EXPECT_EQ(CountSent("411548"), 0);
}

TEST_F(PaySequence, SetOrderOpensTheEditorOnTheSelectedRowOrGivesTheHint)
{
    // The answer has a header and no lots, so the list shows its placeholder row, which can be
    // selected but must not open the editor.
    OpenPay("matchdate,market,stkcode,status,clearsno;");
    auto* setOrder = qobject_cast<QPushButton*>(view->GetDlgItem(CViewPaySequence::kSetOrder));
    ASSERT_NE(setOrder, nullptr);
    // The placeholder selected, then nothing selected.
    List().SelectRow(0);
    presenter.AnswerNextBox(IDOK);
    QTest::mouseClick(setOrder, Qt::LeftButton);
    EXPECT_EQ(LastBox(), (std::pair<std::string, std::string>{CViewPaySequence::kChooseRow, "提示"}));
    view->Close();
    OpenPay();
    presenter.AnswerNextBox(IDOK);
    // The button is fetched again because the old pointer belongs to the window just closed.
    QTest::mouseClick(setOrder = qobject_cast<QPushButton*>(view->GetDlgItem(CViewPaySequence::kSetOrder)),
                      Qt::LeftButton);
    EXPECT_EQ(LastBox().first, CViewPaySequence::kChooseRow);
    List().SelectRow(1);
    QTest::mouseClick(setOrder, Qt::LeftButton);
    ASSERT_TRUE(List().Edit() != nullptr && List().Edit()->isVisible());
    // Row 1 is 301002, as the paid lot is not listed, so the editor must open on its number 4.
    EXPECT_EQ(List().EditCell(), (std::pair<int, int>{1, kNumber}));
    EXPECT_EQ(List().Edit()->text(), "4");
}

// Closing cancels whatever has no answer yet. The list query was answered in OpenPay and is
// therefore absent.
TEST_F(PaySequence, CloseCancelsTheSettingsStillOut)
{
    OpenPay();
    presenter.AnswerNextBox(IDOK);
    Type(0, "5");
    const std::vector<unsigned> ids = SettingIds();
    ASSERT_EQ(ids.size(), 1u);
    // Cleared after the setting went out, so that the exact comparison below sees the cancels of
    // Close alone, in their order.
    manager.cancelled.clear();
    view->Close();
    view = nullptr;
    // The setting, and the server's date asked at the showing.
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{ids[0], Sent("410232").id}));
}

}  // namespace
