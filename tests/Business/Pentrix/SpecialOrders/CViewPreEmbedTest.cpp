/*
 * Tests the window of prepared orders: editing them, keeping them in one file per account, and
 * submitting them as a batch. The fixture replaces the order dialog with a scripted editor that
 * takes its records from edits, and a manager that records requests, confirmations and exports.
 * Windows of the same account share one book, so a change made in one appears in the others, while
 * filter, sorting and check marks are kept by each window's list. A batch is tied to the records
 * and the book it was sent from; its answers are matched by request id, and when the last one
 * arrives a summary box decides whether the accepted records are removed.
 */
#include "Business/Pentrix/SpecialOrders/CViewPreEmbed.h"

#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/FileIo.h"
#include "Platform/VirtualKeys.h"
#include "Platform/Widgets/CDialog.h"
#include "support/ScriptedPresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using reqdata_test::ErrorAnswer;
using reqdata_test::Event;
using reqdata_test::TextAnswer;
using reqdata_test::Timeout;
using PreEmbedWnd = CViewPreEmbed;

// The defaults make a buy of 100 at 10, so a test names just what matters to it. The price shows
// up in the order text as 10.000.
SPreEmbedRecord PreEmbedOrder(char market, const char* code, const char* type = "B")
{
    SPreEmbedRecord r;
    r.market = market;
    pre_embed::SetText(r.stkcode, code);
    pre_embed::SetText(r.ordertype, type);
    r.buyflag = 1;
    r.price = 10;
    r.qty = 100;
    return r;
}

// The order views' manager that answers the batch's confirmation with OK.
class BatchManager final : public order_view_test::OrderViewManager {
public:
    // 1 is the value of IDOK, so a batch goes ahead without a scripted answer. The text is kept
    // because the tests count the confirmations and look for codes in them.
    int ShowConfirmDialog(const char* text, const char*, int, const char*) override
    {
        confirmations.emplace_back(text);
        return 1;
    }
    // Keeps the name and the size, for example "name:3x10"; the cell texts are not asked for.
    int ExportData(const char* name, int rows, int columns, ExportCellTextFunction, void*) override
    {
        exports.push_back(std::string(name) + ":" + std::to_string(rows) + "x" + std::to_string(columns));
        return 1;
    }
    std::vector<std::string> confirmations;
    std::vector<std::string> exports;
};

// Sets up account 1001 with three shareholders and an empty folder of its own, and closes the
// windows a test has opened.
class PreEmbedView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built first because it supplies the folder below which the books are stored.
        plugin = std::make_unique<order_view_test::PluginWithRiskTips>();
        SetPentrixManager(&manager);
        // Shanghai, Shenzhen and a market without an order function.
        SAccountInfo& account = manager.ResetAccount(3);
        // C has a shareholder but no order function, while market 2 has no shareholder at all. The
        // two cases end differently: the first stops a batch, the second skips one record.
        const char* markets[] = {"1", "0", "C"};
        for (int i = 0; i < 3; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = markets[i];
            record.shareholderAccount = std::string("S") + markets[i];
            record.fundAccount = 880001;
            account.SetLoginRecord(i, record);
        }
        std::array<BYTE, 2> kind{'Z', 0};
        std::array<BYTE, 65> text{};
        // The array is zero-filled, so the four copied characters stay terminated. They name the
        // account's folder, InfoCustom/1001.
        std::memcpy(text.data(), "1001", 4);
        std::array<BYTE, 31> password{};
        account.SetLoginFields(kind, text, password);
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(900, 400);
    }
    void TearDown() override
    {
        // The windows are closed while the manager and the parent still exist, since closing may
        // still cancel requests through the manager. A test that closes a window itself must take
        // it out of views first.
        for (PreEmbedWnd* view : views)
            view->Close();
    }
    PreEmbedWnd* Make()
    {
        auto* view = new PreEmbedWnd;
        // Stands in for the order dialog. It notes what it was given before overwriting it, then
        // hands out the next scripted record. With nothing scripted it returns false, as if the
        // dialog had been cancelled.
        view->SetEditor([this](SPreEmbedRecord& record, bool modify) {
            edited.emplace_back(modify, record);
            if (edits.empty())
                return false;
            record = edits.front();
            edits.erase(edits.begin());
            return true;
        });
        EXPECT_EQ(view->CreateUnder(&parent), TRUE);
        views.push_back(view);
        return view;
    }
    // QPushButton::click does nothing on a disabled button, so a press during a running batch
    // cannot be made this way.
    void Click(PreEmbedWnd* view, int id) { qobject_cast<QPushButton*>(view->GetDlgItem(id))->click(); }
    QComboBox* Filter(PreEmbedWnd* view) { return qobject_cast<QComboBox*>(view->GetDlgItem(PreEmbedWnd::kFilter)); }
    std::vector<std::string> Codes(PreEmbedWnd* view)
    {
        // Goes by row index, which does not follow the sorting. Column 2 holds the code.
        std::vector<std::string> codes;
        for (int row = 0; row < view->List()->GetItemCount(); ++row)
            codes.push_back(view->ShownCell(row, 2));
        return codes;
    }
    // The codes in the order the list shows its rows.
    std::vector<std::string> ShownCodes(PreEmbedWnd* view)
    {
        std::vector<std::string> codes;
        // RowAt turns a place on screen into a row index; the two differ once a column is sorted.
        for (int shown = 0; shown < view->List()->GetItemCount(); ++shown)
            codes.push_back(view->ShownCell(view->List()->RowAt(shown), 2));
        return codes;
    }
    std::vector<std::string> BookCodes(PreEmbedWnd* view)
    {
        // Reads the book itself, so records hidden by the filter are included.
        std::vector<std::string> codes;
        for (const auto& entry : view->Book()->Entries())
            codes.push_back(pre_embed::Text(entry.record.stkcode));
        return codes;
    }
    void AddOrders(PreEmbedWnd* view, std::vector<SPreEmbedRecord> records)
    {
        for (const SPreEmbedRecord& r : records) {
            // Queued before the click because the editor takes the record while the click is being
            // handled.
            edits.push_back(r);
            Click(view, PreEmbedWnd::kAdd);
        }
    }
    void Deliver(PreEmbedWnd* view, const Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param());
    }
    std::string FilePath(const std::string& account = "1001") const
    {
        return plugin->folder.Path() + "InfoCustom/" + account + "/YMD.dat";
    }
    void SwitchAccount(PreEmbedWnd* view, const char* accountText)
    {
        std::array<BYTE, 2> kind{'Z', 0};
        std::array<BYTE, 65> text{};
        std::memcpy(text.data(), accountText, std::strlen(accountText));
        std::array<BYTE, 31> password{};
        // The login has to change before the message goes out, because the view picks the new
        // account's book when it receives it.
        manager.GetCurrentAccount()->SetLoginFields(kind, text, password);
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    }

    std::unique_ptr<order_view_test::PluginWithRiskTips> plugin;
    BatchManager manager;
    ScriptedPresenter presenter;
    CWidgetWnd parent;
    // Raw pointers, which TearDown closes but does not delete.
    std::vector<PreEmbedWnd*> views;
    // A queue: the editor takes the front entry and removes it.
    std::vector<SPreEmbedRecord> edits;
    std::vector<std::pair<bool, SPreEmbedRecord>> edited;  // what the editor was given
};

TEST_F(PreEmbedView, OpeningLeavesAnEmptyFileAndAddShowsAllUnderTheFilter)
{
    PreEmbedWnd* view = Make();
    ASSERT_TRUE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 0u);
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")});
    Filter(view)->setCurrentText("000001");
    EXPECT_EQ(Codes(view), std::vector<std::string>{"000001"});
    AddOrders(view, {PreEmbedOrder('1', "600001")});
    // Adding brings back the full list, so the new record is visible even though the filter box
    // still names 000001.
    EXPECT_EQ(Codes(view), (std::vector<std::string>{"600000", "000001", "600001"}));
    EXPECT_EQ(Filter(view)->currentText().toStdString(), "000001");
    // Three records of 120 bytes each.
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 360u);
}

TEST_F(PreEmbedView, AnUnreadableOrUnwritableBookIsToldAsAnError)
{
    // A folder where the file should be: it exists, yet neither reads nor takes a rename.
    std::filesystem::create_directories(FilePath() + "/kept");
    // Scripted before the window is made, because the failed read is reported while it opens.
    presenter.AnswerNextBox(IDOK);
    PreEmbedWnd* view = Make();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_TRUE(view->Book()->ReadFailed());

    presenter.AnswerNextBox(IDOK);
    // Adding saves the book at once, and this is where the second error comes from.
    AddOrders(view, {PreEmbedOrder('1', "600000")});
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].caption, "错误");
    EXPECT_EQ(presenter.Boxes()[1].text.rfind("预埋单文件保存失败", 0), 0u);
    // The folder and its content must still be there, so the failed save replaced nothing.
    EXPECT_TRUE(std::filesystem::is_directory(FilePath() + "/kept"));
}

TEST_F(PreEmbedView, ACutBookIsKeptAsideAndToldOnceAndItsWholeRecordsShown)
{
    // 120 bytes of a whole record followed by the first 100 of the next, 220 in all.
    const std::string cut = pre_embed::Serialize(PreEmbedOrder('1', "600000")) +
                            pre_embed::Serialize(PreEmbedOrder('0', "000001")).substr(0, 100);
    // No window has opened yet, so the test creates the account's folder itself.
    std::filesystem::create_directories(plugin->folder.Path() + "InfoCustom/1001");
    ASSERT_TRUE(plat::WriteFileAtomic(FilePath(), cut));
    presenter.AnswerNextBox(IDOK);
    PreEmbedWnd* first = Make();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_NE(presenter.Boxes()[0].text.find(FilePath() + ".cut-short"), std::string::npos);
    EXPECT_EQ(Codes(first), std::vector<std::string>{"600000"});
    std::string kept;
    ASSERT_TRUE(plat::ReadWholeFile(FilePath() + ".cut-short", kept));
    // The side file holds the full 220 bytes as found, cut record included. The book is rewritten
    // with the whole record alone, which leaves 120 bytes.
    EXPECT_EQ(kept, cut);
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 120u);
    // A second window of the account shares the book and tells nothing again.
    (void)Make();
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

TEST_F(PreEmbedView, CopyTakesTheFirstCheckedAndDeleteKeepsHiddenRows)
{
    PreEmbedWnd* view = Make();
    // The first and third records share a code and differ in their type, so the test can tell
    // which of them was deleted.
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001"), PreEmbedOrder('1', "600000", "S")});
    for (int row : {1, 2})
        view->List()->SetRowCheck(row, true);
    // Rows 1 and 2 are checked, yet one record is copied: row 1, 000001, which goes to the end and
    // loses its check.
    Click(view, PreEmbedWnd::kCopy);
    EXPECT_EQ(BookCodes(view), (std::vector<std::string>{"600000", "000001", "600000", "000001"}));
    EXPECT_EQ(view->List()->GetRowCheck(1), 0);

    Filter(view)->setCurrentText("600000");
    ASSERT_EQ(Codes(view), (std::vector<std::string>{"600000", "600000"}));
    // Under the filter, row 1 is the book's third record. The question counts rows as shown, hence
    // number 2, while the deletion has to hit the right record in the book.
    view->List()->SetRowCheck(1, true);
    presenter.AnswerNextBox(IDYES);
    Click(view, PreEmbedWnd::kDelete);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "您确定要删除第2个预埋单吗?");
    EXPECT_EQ(BookCodes(view), (std::vector<std::string>{"600000", "000001", "000001"}));
    // The remaining 600000 is the buy, so the sell was removed.
    EXPECT_EQ(pre_embed::Text(view->Book()->Entries()[0].record.ordertype), "B");
}

TEST_F(PreEmbedView, TwoWindowsOfTheAccountShareTheBook)
{
    PreEmbedWnd* first = Make();
    PreEmbedWnd* second = Make();
    AddOrders(first, {PreEmbedOrder('1', "600000")});
    AddOrders(second, {PreEmbedOrder('0', "000001")});
    // The first window shows the record added in the second without any action of its own.
    EXPECT_EQ(Codes(first), (std::vector<std::string>{"600000", "000001"}));
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 240u);
}

TEST_F(PreEmbedView, BatchSkipsRecordsWithoutShareholderAndRemovesExactlyTheAccepted)
{
    PreEmbedWnd* view = Make();
    // Market 2 has no shareholder, so five records give four requests, and from there on the
    // request index is one less than the record index: sent[1] is the third record.
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('2', "200001"), PreEmbedOrder('0', "000001", "S"),
                     PreEmbedOrder('1', "600002", "r"), PreEmbedOrder('1', "600003")});
    Click(view, PreEmbedWnd::kSelectAll);
    presenter.AnswerNextBox(IDOK);  // no shareholder of market '2'
    Click(view, PreEmbedWnd::kSubmit);
    ASSERT_EQ(manager.confirmations.size(), 1u);
    EXPECT_NE(manager.confirmations[0].find("200001"), std::string::npos);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "未找到对应的股东项！");
    ASSERT_EQ(manager.sent.size(), 4u);
    EXPECT_EQ(manager.sent[1].text.rfind("FUN=410411&", 0), 0u);
    // The flag is a 0 followed by the record's type, here 0S, and S0 is the shareholder of market
    // 0.
    EXPECT_NE(manager.sent[1].text.find(";0,S0,880001,000001,0S,10.000,100,0,,"), std::string::npos);

    // The user unchecks and filters while the answers arrive; the batch goes by record.
    Click(view, PreEmbedWnd::kSelectNone);
    Filter(view)->setCurrentText("600003");
    Deliver(view, *TextAnswer(manager.sent[0].id, view->GetSafeHwnd(), "410411", "ordersno\n1"));
    Deliver(view, *ErrorAnswer(manager.sent[1].id, view->GetSafeHwnd(), "资金不足"));
    Deliver(view, *Timeout(manager.sent[2].id, view->GetSafeHwnd()));
    // Scripted before the last delivery, because the summary opens as soon as no answer is
    // outstanding.
    presenter.AnswerNextBox(IDOK);
    Deliver(view, *TextAnswer(manager.sent[3].id, view->GetSafeHwnd(), "410411", "ordersno\n2"));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    // Four sent and two accepted. The reason is the timeout, the later of the two failures; the
    // refusal that came before it is not mentioned.
    EXPECT_EQ(presenter.Boxes()[1].text,
              "预埋单交易已提交，总共交易次数4，已提交成功次数2，\r\n证券系统返回的可能原因：委托请求超时！ "
              "\r\n\r\n是否需要刷新？（点\"确定\"刷新，点\"取消\"不刷新）");
    // OK removes the two accepted records. The skipped, the refused and the timed-out ones stay
    // for another try.
    EXPECT_EQ(BookCodes(view), (std::vector<std::string>{"200001", "000001", "600002"}));

    // A late answer of this finished batch changes nothing.
    Deliver(view, *TextAnswer(manager.sent[1].id, view->GetSafeHwnd(), "410411", "ordersno\n3"));
    EXPECT_EQ(presenter.Boxes().size(), 2u);
}

// One batch per press: a press while its answers come sends nothing (the rows still checked
// would go twice); its summary lets the next batch go.
TEST_F(PreEmbedView, TwoPressesBeforeTheOutcomeSendOneBatch)
{
    PreEmbedWnd* view = Make();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")});
    auto* submit = qobject_cast<QPushButton*>(view->GetDlgItem(PreEmbedWnd::kSubmit));
    Click(view, PreEmbedWnd::kSelectAll);
    Click(view, PreEmbedWnd::kSubmit);
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_FALSE(submit->isEnabled());
    // Calling the method directly gets past the disabled button, so the check has to be in the
    // method as well.
    view->SubmitPreEmbedOrders();  // the button is held off; the press's own path still runs
    Deliver(view, *TextAnswer(manager.sent[0].id, view->GetSafeHwnd(), "410411", "ordersno\n1"));
    view->SubmitPreEmbedOrders();
    EXPECT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(manager.confirmations.size(), 1u);
    // Cancelling keeps the accepted record in the book too. The next batch therefore sends both
    // again, and the total rises from 2 to 4.
    presenter.AnswerNextBox(IDCANCEL);  // the summary: the book stays as it is
    Deliver(view, *ErrorAnswer(manager.sent[1].id, view->GetSafeHwnd(), "资金不足"));
    EXPECT_TRUE(submit->isEnabled());
    Click(view, PreEmbedWnd::kSelectAll);
    Click(view, PreEmbedWnd::kSubmit);
    EXPECT_EQ(manager.sent.size(), 4u);
}

TEST_F(PreEmbedView, TheScreenClosesTheOpenOrderDialogAndCloseCancelsTheBatch)
{
    PreEmbedWnd* view = Make();
    // Made without Make, so it has no scripted editor and opens its real dialog.
    auto* fresh = new PreEmbedWnd;  // the order dialog as the window opens it by default
    ASSERT_EQ(fresh->CreateUnder(&parent), TRUE);
    views.push_back(fresh);
    bool ended = false;
    // Runs while the dialog is open. The message must already have ended it with IDCANCEL by the
    // time the handler returns, and the IDOK returned afterwards must not add a record.
    presenter.RunNextDialog([&](CDialog& dialog) {
        (void)plat::SendMessage(fresh->GetSafeHwnd(), ::WM_CLOSEMODELDLG, 0, 0);
        ended = !dialog.IsModalRunning() && dialog.GetModalResult() == IDCANCEL;
        return IDOK;
    });
    Click(fresh, PreEmbedWnd::kAdd);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(fresh->Book()->Entries().empty());
    // The closed dialog took its date look-up with it.
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.sent[0].id});
    // Cleared so that the counts below belong to the batch alone.
    manager.sent.clear();
    manager.cancelled.clear();

    edits = {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")};
    Click(view, PreEmbedWnd::kAdd);
    Click(view, PreEmbedWnd::kAdd);
    Click(view, PreEmbedWnd::kSelectAll);
    Click(view, PreEmbedWnd::kSubmit);
    ASSERT_EQ(manager.sent.size(), 2u);
    Deliver(view, *TextAnswer(manager.sent[0].id, view->GetSafeHwnd(), "410411", "ordersno\n1"));
    // Taken out of the list first, or TearDown would close the same window twice.
    views.erase(views.begin());
    view->Close();
    // The first request was already answered, so closing cancels just the outstanding one.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.sent[1].id});
}

TEST_F(PreEmbedView, UnsupportedMarketStopsTheBatch)
{
    PreEmbedWnd* view = Make();
    // The unsupported record stands in the middle: the order before it has gone out by then, and
    // the one after it must not follow.
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('C', "900001"), PreEmbedOrder('0', "000001")});
    Click(view, PreEmbedWnd::kSelectAll);
    presenter.AnswerNextBox(IDOK);
    Click(view, PreEmbedWnd::kSubmit);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "该功能不支持当前市场!");
    EXPECT_EQ(manager.sent.size(), 1u);
}

TEST_F(PreEmbedView, DoubleClickModifiesTheClickedRecordAndKeepsItChecked)
{
    PreEmbedWnd* view = Make();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001"), PreEmbedOrder('1', "600001")});
    Filter(view)->setCurrentText("600001");
    ASSERT_EQ(Codes(view), std::vector<std::string>{"600001"});
    // Adding the three records also went through the editor, so those calls are dropped before the
    // double click is counted.
    edited.clear();
    SPreEmbedRecord changed = PreEmbedOrder('1', "600001", "S");
    changed.buyflag = 0;
    changed.qty = 500;
    edits = {changed};
    CMgListCtrlBase* list = view->List();
    // The list needs a real size so that the clicked point lies inside its viewport.
    list->resize(800, 200);
    // Row 0 of the filtered list is the book's third record. Taking the row for a book index would
    // modify 600000 instead.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 2).center());
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_TRUE(edited[0].first);
    EXPECT_EQ(pre_embed::Text(edited[0].second.stkcode), "600001");
    const auto& entries = view->Book()->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].record.qty, 500);
    EXPECT_EQ(pre_embed::Text(entries[2].record.ordertype), "S");
    EXPECT_EQ(entries[0].record.qty, 100);
    // The list shows every record again, the modified one still checked and now a sell in black.
    ASSERT_EQ(Codes(view), (std::vector<std::string>{"600000", "000001", "600001"}));
    EXPECT_NE(list->GetRowCheck(2), 0);
    EXPECT_EQ(list->GetItemColor(2)->text, 0u);
    // An untouched buy keeps 0x0000FF as its text colour, where the modified record now has 0.
    EXPECT_EQ(list->GetItemColor(0)->text, 0x0000FFu);
    EXPECT_EQ(list->GetItemColor(0)->background, 0xFFFFFFu);

    // A double click below the rows opens nothing.
    edited.clear();
    // At 190 of 200 pixels the point lies well below the three rows.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 190));
    EXPECT_TRUE(edited.empty());
}

TEST_F(PreEmbedView, AccountSwitchOpensTheNewAccountsBookAndLeavesTheOldOne)
{
    PreEmbedWnd* view = Make();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")});
    Filter(view)->setCurrentText("000001");
    SwitchAccount(view, "1002");
    EXPECT_EQ(Filter(view)->currentText().toStdString(), pre_embed::kShowAll);
    // One entry is left, the one for showing everything, so no code of the old account stays in
    // the filter.
    EXPECT_EQ(Filter(view)->count(), 1);
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    AddOrders(view, {PreEmbedOrder('1', "600009")});
    EXPECT_EQ(std::filesystem::file_size(FilePath("1002")), 120u);
    // Still two records of 120 bytes: the order added after the switch went to the new file alone.
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 240u);
    EXPECT_EQ(Codes(view), std::vector<std::string>{"600009"});
}

TEST_F(PreEmbedView, ChecksStayOnTheirRecordsWhenAnotherWindowRemovesOneBefore)
{
    PreEmbedWnd* first = Make();
    PreEmbedWnd* second = Make();
    AddOrders(first, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001"), PreEmbedOrder('1', "600001")});
    // The check sits on 000001. When the other window deletes 600000 the rows move up by one, and
    // the check has to move with its record from row 1 to row 0.
    first->List()->SetRowCheck(1, true);
    second->List()->SetRowCheck(0, true);
    presenter.AnswerNextBox(IDYES);
    Click(second, PreEmbedWnd::kDelete);
    ASSERT_EQ(Codes(first), (std::vector<std::string>{"000001", "600001"}));
    EXPECT_NE(first->List()->GetRowCheck(0), 0);
    EXPECT_EQ(first->List()->GetRowCheck(1), 0);
}

TEST_F(PreEmbedView, SortedListStaysSortedAndQuestionsNameTheShownRow)
{
    PreEmbedWnd* view = Make();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001"), PreEmbedOrder('1', "600001")});
    view->List()->OnColumnClick(2);  // the first click sorts descending
    EXPECT_EQ(ShownCodes(view), (std::vector<std::string>{"600001", "600000", "000001"}));
    AddOrders(view, {PreEmbedOrder('1', "600002")});
    // 600002 goes to its sorted place at the top, not to the end where the book holds it.
    EXPECT_EQ(ShownCodes(view), (std::vector<std::string>{"600002", "600001", "600000", "000001"}));
    // The book's first record is shown third.
    view->List()->SetRowCheck(0, true);
    // Answering no is enough, as the test is about the number in the question: row 0 is 600000,
    // shown below 600002 and 600001.
    presenter.AnswerNextBox(IDNO);
    Click(view, PreEmbedWnd::kDelete);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "您确定要删除第3个预埋单吗?");
}

TEST_F(PreEmbedView, TabWalksTheButtonsInsideTheWindow)
{
    PreEmbedWnd* view = Make();
    parent.GetWidget()->show();
    // Keyboard focus is reported for the active window, so the parent is shown and activated
    // before the focus is set.
    QApplication::setActiveWindow(parent.GetWidget());
    view->GetDlgItem(PreEmbedWnd::kAdd)->setFocus();
    // The key message is handed straight to the view. TRUE means the view used it up, so it would
    // not be dispatched further.
    MSG tab{view->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    for (const int expected : {PreEmbedWnd::kCopy, PreEmbedWnd::kModify}) {
        EXPECT_EQ(view->PreTranslateMessage(&tab), TRUE);
        EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(expected)) << expected;
    }
    parent.GetWidget()->hide();
}

TEST_F(PreEmbedView, ColumnsScaleOnceWithTheHostsDpiAndAlignTheirCells)
{
    // Set before the window is made, since the column widths are worked out during creation.
    plugin->host.dpi = 120;
    PreEmbedWnd* view = Make();
    // 120 dpi is 1.25 times the usual 96, so 100 becomes 125, 60 becomes 75 and 200 becomes 250.
    // Scaling twice would turn the 100 into about 156.
    const std::pair<int, int> widths[] = {{0, 125}, {1, 75}, {3, 250}};
    for (const auto& [column, width] : widths)
        EXPECT_EQ(view->List()->GetColumn(column).width, width) << column;
    EXPECT_EQ(view->List()->GetColumn(0).format, kListFormatLeft);  // beside the check box
    for (int column = 1; column < pre_embed::kColumnCount; ++column)
        EXPECT_EQ(view->List()->GetColumn(column).format, kListFormatRight) << column;
}

// The right button opens the holdings lists' menu: export and refresh answer, the watched-stock
// pin and the column sums are offered greyed; the header sorts with the lists' image list.
TEST_F(PreEmbedView, ContextMenuOffersTheListsEntriesAndExportsTheBook)
{
    PreEmbedWnd* view = Make();
    view->MoveWindow(0, 0, 700, 300);
    parent.GetWidget()->show();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")});
    EXPECT_EQ(view->List()->Header()->ImageList().size(), 2u);
    std::vector<std::pair<std::string, bool>> entries;
    // Queued before the click because it has to run while the menu is open. The entries are noted
    // before one is chosen, since choosing closes the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves just this lambda; the comparison of the entries below then fails
        // as well.
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries.emplace_back(action->text().toStdString(), action->isEnabled());
            if (action->text() == QString::fromUtf8("输出"))
                chosen = action;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    CMgListCtrlBase* list = view->List();
    QWidget* top = list->window();
    const QPoint at = list->viewport()->mapTo(top, list->GetCellRect(list->RowAt(0), 1).center());
    // Sent to the top-level window rather than to the list, so the click takes the normal route
    // and its position has to be in that window's coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                           {"置顶关注股票", false}, {"输出", true}, {"汇总(H)", false}, {"刷新", true}}));
    // Two records give three rows, one more than the book holds, by ten columns.
    EXPECT_EQ(manager.exports, std::vector<std::string>{"预埋单:3x10"});
}

TEST_F(PreEmbedView, ListFillsTheWindowBelowTheButtons)
{
    PreEmbedWnd* view = Make();
    view->MoveWindow(0, 0, 700, 300);
    // Forces the layout to run now; otherwise the geometry could still be the one from before the
    // resize.
    view->GetWidget()->layout()->activate();
    const QRect list = view->List()->geometry();
    const QRect add = view->GetDlgItem(PreEmbedWnd::kAdd)->geometry();
    // QRect::bottom() is the last row of pixels inside, so adding 1 gives the first one below the
    // buttons, and 5 more is the gap. If the buttons ended at 29, the list would start at 35 and
    // be 265 high. A margin of 2 on either side makes the width 696.
    EXPECT_EQ(list, QRect(2, add.bottom() + 1 + 5, 700 - 4, 300 - (add.bottom() + 1 + 5)));
}

TEST_F(PreEmbedView, ABatchAnsweredAfterAnAccountSwitchEmptiesTheBookItWasSentFrom)
{
    PreEmbedWnd* view = Make();
    AddOrders(view, {PreEmbedOrder('1', "600000"), PreEmbedOrder('0', "000001")});
    Click(view, PreEmbedWnd::kSelectAll);
    Click(view, PreEmbedWnd::kSubmit);
    ASSERT_EQ(manager.sent.size(), 2u);
    // The switch comes while both requests are still unanswered.
    SwitchAccount(view, "1002");
    // The new book's records carry the same identities as the ones sent.
    AddOrders(view, {PreEmbedOrder('1', "600009"), PreEmbedOrder('1', "600008")});
    // Checked as well, so that a batch looking up its records in the current book would visibly
    // remove them.
    Click(view, PreEmbedWnd::kSelectAll);
    presenter.AnswerNextBox(IDOK);
    for (const auto& sent : manager.sent)
        Deliver(view, *TextAnswer(sent.id, view->GetSafeHwnd(), "410411", "ordersno\n1"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(BookCodes(view), (std::vector<std::string>{"600009", "600008"}));
    EXPECT_EQ(std::filesystem::file_size(FilePath("1002")), 240u);
    // The accepted records leave the file of account 1001, which is no longer on screen; the new
    // account keeps its two records, 240 bytes.
    EXPECT_EQ(std::filesystem::file_size(FilePath()), 0u);
}

}  // namespace
