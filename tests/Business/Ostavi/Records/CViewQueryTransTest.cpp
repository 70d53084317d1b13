// The transfer record list: its request, the currency filter on the client, the cell texts,
// the empty list, the export, the sum line and the boxes of a refusal and a time-out.
#include "Business/Ostavi/Records/CViewQueryTrans.h"
#include "Business/Ostavi/OstaviTestManager.h"
#include "Business/Ostavi/Records/TransferRecordRules.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using V = CViewQueryTrans;

// Each row serves a purpose: the money types are 0, 2, 1 and none; the states are 2 (success), 3
// (failure), 9 (no text) and 1 (pending). The first time lacks its leading zero, and 10003 has no
// banktranid.
constexpr const char* kRecords = "sno,opertime,moneytype,banktranid,status,fundeffect;"
                                 "10001,93005,0,T1,2,500.00;"
                                 "10002,101500,2,T2,3,-200.00;"
                                 "10003,140000,1,,9,10.00;"
                                 "10004,150000,,,1,1.00;";

TEST(TransferRecordRules, TheCurrencyFilter)
{
    // item is the index in the currency box, moneytype the field of the record.
    struct SCase {
        int item;
        const char* moneytype;
        bool passes;
    };
    // Items 0 to 2 compare with the first character of the money type, so "20" passes item 2. Item
    // 3 lets every record through, even one without a money type. An index outside 0 to 3, such as
    // -1 for no choice, passes nothing.
    const SCase cases[] = {
        {0, "0", true}, {0, "1", false}, {1, "1", true}, {1, "2", false}, {2, "2", true},   {2, "20", true},
        {3, "0", true}, {3, "2", true},  {3, "", true},  {0, "", false},  {-1, "0", false}, {4, "0", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RecordPassesCurrency(c.item, c.moneytype), c.passes) << c.item << " " << c.moneytype;
}

TEST(TransferRecordRules, CellTexts)
{
    // The added 名 shows which columns go through the mapping: banktranid comes back changed, the
    // others do not.
    const auto mapped = [](const std::string& key) { return "名" + key; };
    // A five-digit time is padded first: 93005 is read as 093005, hence 09:30:05.
    EXPECT_EQ(TransferCellValue("opertime", "93005", mapped), "09:30:05");
    EXPECT_EQ(TransferCellValue("banktranid", "T1", mapped), "名T1");
    EXPECT_EQ(TransferCellValue("status", "7", mapped), "调整为成功");
    EXPECT_EQ(TransferCellValue("status", "9", mapped), "");
    EXPECT_EQ(TransferCellValue("fundeffect", "500.00", mapped), "500.00");
    EXPECT_EQ(TransferCellValue("opertime", "", mapped), "");
    // 发生金额 is the money a record moved: a transfer's as written, a balance query's none,
    // whatever the counter put there.
    EXPECT_EQ(TransferCellValue("fundeffect", "-200.00", mapped, "2"), "-200.00");
    // The last argument is the record's banktrantype; "4" marks a balance query.
    EXPECT_EQ(TransferCellValue("fundeffect", "99500.00", mapped, "4"), "0.00");
    EXPECT_EQ(TransferCellValue("fundeffect", "", mapped, "4"), "0.00");
    // Only fundeffect is zeroed for a balance query; the bank's balance in the same record stays
    // as written.
    EXPECT_EQ(TransferCellValue("bankbal", "99500.00", mapped, "4"), "99500.00");
}

// A shown record list under a test view. When SetUp ends the view has already sent its first
// query, so a test can answer straight away.
class RecordList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Manager, layout and mapped text are in place before the view is created. A test that
        // needs another column has to close the view and open a new one.
        SetPluginManager(&manager);
        SListColCfg layout;
        // The tests address cells by this order: 0 sno, 1 opertime, 2 banktranid, 3 status.
        // moneytype is left out on purpose of no column, yet the filter still works, since it
        // reads the answer and not the shown cells.
        for (const char* key : {"sno", "opertime", "banktranid", "status"})
            layout.items.push_back({std::string("T-") + key, 60, 0, 0, {}, key});
        manager.layouts[V::kPath] = layout;
        manager.mapped["T1"] = "银行转证券";
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 700, 420);
        parent.GetWidget()->show();
        view = new V;
        EXPECT_EQ(view->Create(&hostView), TRUE);
        view->MoveWindow(0, 0, 680, 400);
        view->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The view is closed before the manager is cleared, so the global is still valid while the
        // window goes down.
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }
    void Answer(const std::string& table)
    {
        // The answer carries the id of the newest request, so call this after the request it is
        // meant for. The event is held in a local because the message passes only its Param, which
        // must stay valid until SendMessage returns.
        const auto event = reqdata_test::TextAnswer(manager.sent.back().id, view->GetSafeHwnd(), "410608", table);
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event->Param(), 0);
    }
    void ChooseCurrency(int index)
    {
        auto* box = qobject_cast<QComboBox*>(view->GetDlgItem(V::kCurrency));
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is emitted by hand.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    [[nodiscard]] std::vector<std::string> ListedSerials() const
    {
        // Reads column 0 of each row in the list; for an empty result that is the placeholder row,
        // not an empty vector.
        std::vector<std::string> serials;
        for (int row = 0; row < view->List()->GetItemCount(); ++row)
            serials.push_back(view->List()->GetItemText(row, 0));
        return serials;
    }

    ScriptedPresenter presenter;
    OstaviTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    V* view = nullptr;
};

TEST_F(RecordList, TheQueryAsksEveryCurrencyAndTheBoxFiltersTheRows)
{
    // Opening the view sends exactly one query.
    ASSERT_EQ(manager.sent.size(), 1u);
    const reqdata_test::SentRequest& sent = manager.sent[0];
    EXPECT_EQ(sent.text, "FUN=410608&TBL_IN=fundid,moneytype,sno,extsno,qryoperway;880001,0,,,;");
    Answer(kRecords);
    // "所有币种" at first: every row, the one without a money type too.
    EXPECT_EQ(ListedSerials(), (std::vector<std::string>{"10001", "10002", "10003", "10004"}));
    EXPECT_EQ(view->GetDlgItemText(V::kCount), "共 4 条");
    EXPECT_EQ(view->List()->GetItemText(0, 1), "09:30:05");
    EXPECT_EQ(view->List()->GetItemText(0, 2), "银行转证券");
    EXPECT_EQ(view->List()->GetItemText(0, 3), "成功");
    // State 9 has no text, so the cell is blank while the row itself stays listed.
    EXPECT_EQ(view->List()->GetItemText(2, 3), "");

    // The box index is matched with the money type, not with the row's place: item 1 finds 10003
    // (type 1) and item 2 finds 10002 (type 2).
    const std::pair<int, std::vector<std::string>> filters[] = {
        {0, {"10001"}}, {1, {"10003"}}, {2, {"10002"}}, {3, {"10001", "10002", "10003", "10004"}}};
    for (const auto& [item, serials] : filters) {
        SCOPED_TRACE(item);
        ChooseCurrency(item);
        // Each change asks again, with money type "0" still.
        EXPECT_EQ(SentFieldOf(manager.sent.back(), "moneytype"), "0");
        Answer(kRecords);
        EXPECT_EQ(ListedSerials(), serials);
    }
}

// The cell text of a row the list does not show is empty: a row the currency leaves out, a row
// without a money type, a row past the answer; the titles and the shown rows keep theirs.
TEST_F(RecordList, RowsTheListDoesNotShowHaveNoCellText)
{
    // With item 0 only 10001, the first record, is shown.
    ChooseCurrency(0);
    Answer(kRecords);
    struct SCase {
        int row;
        const char* serial;
    };
    // Row 0 holds the titles and the records start at row 1, so rows 2 to 4 are the records left
    // out and row 5 lies past the answer. Row -1 asks for the text of the empty list.
    for (const SCase& c : {SCase{0, "T-sno"}, SCase{1, "10001"}, SCase{2, ""}, SCase{3, ""}, SCase{4, ""}, SCase{5, ""},
                           SCase{-1, V::kPlaceholderText}}) {
        EXPECT_EQ(view->CellText(c.row, 0), c.serial) << c.row;
        if (c.row >= 2) {
            for (int column = 1; column < 4; ++column)
                EXPECT_EQ(view->CellText(c.row, column), "") << c.row << "," << column;
        }
    }
    // With every currency shown the four records fill rows 1 to 4, the one without a money type
    // included, and row 5 is the first past the end.
    ChooseCurrency(3);
    Answer(kRecords);
    EXPECT_EQ(view->CellText(3, 0), "10003");
    EXPECT_EQ(view->CellText(4, 0), "10004");
    EXPECT_EQ(view->CellText(5, 0), "");
}

TEST_F(RecordList, NoRecordOfTheCurrencyShowsTheRedRowAndCountsZero)
{
    // The only record is in money type 0 while the box asks for 1, so the filter removes it.
    ChooseCurrency(1);
    Answer("sno,opertime,moneytype,status;10001,93005,0,2;");
    // The placeholder takes up a row of the list, so its item count is 1 while the label counts 0
    // records.
    ASSERT_EQ(view->List()->GetItemCount(), 1);
    EXPECT_EQ(view->List()->GetItemText(0, 0), V::kPlaceholderText);
    EXPECT_EQ(view->GetDlgItemText(V::kCount), "共 0 条");
    // The second way to an empty list: a fresh query whose answer has titles but no rows.
    view->Refresh();
    Answer("sno,opertime,moneytype,status;");
    EXPECT_EQ(view->List()->GetItemText(0, 0), V::kPlaceholderText);
    EXPECT_EQ(view->GetDlgItemText(V::kCount), "共 0 条");
}

// The sum dialog's choice sums the rows shown, again after each answer; a dialog without ticks
// takes the line away.
TEST_F(RecordList, TheSumDialogsChoiceChangesTheSumLine)
{
    // The view from SetUp was made with a layout without an amount column, so it is replaced by
    // one that has it.
    view->Close();
    const SListColItem amount{"T-fundeffect", 60, 0, 0, {}, "fundeffect"};
    manager.layouts[V::kPath].items.push_back(amount);
    view = new V;
    ASSERT_EQ(view->Create(&hostView), TRUE);
    view->ShowWindow(SW_SHOW);
    Answer(kRecords);
    auto* line = qobject_cast<QLabel*>(view->GetDlgItem(V::kSumLine));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());

    // The scripted dialog returns these ticks; until the command has run, the line stays hidden.
    manager.sumTicks = {amount};
    EXPECT_EQ(view->RunListCommand(V::kCommandSum), TRUE);
    EXPECT_FALSE(line->isHidden());
    // Only 10001 moved money: the failed, unknown and pending rows do not count.
    EXPECT_EQ(line->text().toStdString(), "合计  T-fundeffect：500.00");

    // Two currencies that moved money are summed apart and named; a failed transfer and a
    // balance query are left out.
    const std::string twoCurrencies = "sno,moneytype,moneytypename,banktrantype,status,fundeffect;"
                                      "1,0,人民币,1,2,10000.00;2,2,美元,2,3,-200.00;3,0,人民币,4,2,99500.00;"
                                      "4,2,美元,1,7,50.50;5,0,人民币,2,2,-1000.00;";
    view->Refresh();
    Answer(twoCurrencies);
    // Renminbi is 10000.00 - 1000.00 = 9000.00, without the balance query's 99500.00. In dollars
    // the failed -200.00 drops out, while 50.50 counts because state 7 is a success by adjustment.
    EXPECT_EQ(line->text().toStdString(), "合计  T-fundeffect：人民币 9000.00，美元 50.50");
    ChooseCurrency(0);
    Answer(twoCurrencies);
    // With one currency left among the summed rows, its name is dropped from the line.
    EXPECT_EQ(line->text().toStdString(), "合计  T-fundeffect：9000.00");

    manager.sumTicks.clear();
    (void)view->RunListCommand(V::kCommandSum);
    EXPECT_TRUE(line->isHidden());
}

TEST_F(RecordList, TheExportHoldsTheTitlesAndTheRowsShown)
{
    // The filter is set first, so that the export can be seen to follow the shown rows and not the
    // whole answer.
    ChooseCurrency(0);
    Answer(kRecords);
    EXPECT_EQ(view->RunListCommand(V::kCommandExport), TRUE);
    EXPECT_EQ(manager.exportName, "转账查询");
    // One row of titles and one record.
    ASSERT_EQ(manager.exported.size(), 2u);
    EXPECT_EQ(manager.exported[0], (std::vector<std::string>{"T-sno", "T-opertime", "T-banktranid", "T-status"}));
    // The cells are exported as the list shows them, with time, mapped text and state, not as the
    // raw fields 93005, T1 and 2.
    EXPECT_EQ(manager.exported[1], (std::vector<std::string>{"10001", "09:30:05", "银行转证券", "成功"}));
    // The sum item does nothing; refresh asks again.
    const std::size_t sent = manager.sent.size();
    // No ticks are scripted here, so the command succeeds without a sum and without a new query.
    EXPECT_EQ(view->RunListCommand(V::kCommandSum), TRUE);
    EXPECT_EQ(manager.sent.size(), sent);
    EXPECT_EQ(view->RunListCommand(V::kCommandRefresh), TRUE);
    EXPECT_EQ(manager.sent.size(), sent + 1);
}

TEST_F(RecordList, ARefusalAndATimeOutShowTheirBoxes)
{
    // The box comes up while the message is being handled, so its answer must be scripted before
    // the message is sent.
    presenter.AnswerNextBox(IDOK);
    const auto refusal = reqdata_test::ErrorAnswer(manager.sent.back().id, view->GetSafeHwnd(), "系统忙");
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, refusal->Param(), 0);
    EXPECT_EQ(presenter.Boxes().back().text, "查询转账信息已提交，证券系统返回的原因：\r\n系统忙");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    // A refusal ends the query: its id is back to 0 and no answer is awaited.
    EXPECT_EQ(view->QueryId(), 0u);
    // The time-out needs a query of its own, as the first is already finished.
    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    const auto timeout = reqdata_test::Timeout(manager.sent.back().id, view->GetSafeHwnd());
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, timeout->Param(), 0);
    EXPECT_EQ(presenter.Boxes().back().text, "请求转账信息超时！");
    EXPECT_EQ(presenter.Boxes().back().caption, "信息");
    // A late answer is dropped.
    Answer(kRecords);
    // The answer carries the id of the query that timed out. It adds no rows and not even the
    // placeholder, so the list stays at 0.
    EXPECT_EQ(view->List()->GetItemCount(), 0);
}

}  // namespace
