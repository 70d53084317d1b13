/*
 * Drives a CViewList with a scripted manager and real Qt mouse input, and checks what the list
 * displays and which requests it sends. A run starts in Open, which builds the list for a path;
 * AnswerRefresh then plays the two-step refresh, a 410503 text answer with the positions followed
 * by a binary 7001 answer with the watched stocks. The manager gives each request a fresh id, and
 * the test has to put that id into the answer it delivers. Tests then click, send commands or
 * change the manager's dialog state, and compare cell texts, request bytes and recorded calls.
 */
#include "Common/Controls/List/CViewList.h"

#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/IListColumnSums.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Platform/MessageText.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/ListColumnsOfPath.h"
#include "Services/Settings/SListColCfg.h"
#include "support/HexBytes.h"
#include "support/ScriptedPresenter.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using reqdata_test::Event;
using reqdata_test::TextAnswer;

// The sum columns as the central plug-in keeps them after its dialog.
class ChosenSums final : public IListColumnSums {
public:
    // Gives the ticks back for the buy path and an empty set for other paths, so sums chosen on
    // one path cannot show up on another. Going through std::string compares the characters;
    // comparing path with the literal directly would compare pointers.
    void GetSumColumns(const char* path, std::vector<SListColItem>& out) const override
    {
        out = path == std::string("\\股票\\买入") ? chosen : std::vector<SListColItem>{};
    }
    std::vector<SListColItem> chosen;
};

// The central plug-in as the holdings list sees it: column sets, name suffixes, the account
// and every request it sends.
class HoldingsManager final : public StubTradeBusiWndManager {
public:
    // The result travels as void*, so the pointer is cast to the interface first; a receiver that
    // casts it back to IListColumnSums then gets the right address. Other ids get null.
    void* QueryInterface(int id) override
    {
        return id == InterfaceId::kListColumnSums ? static_cast<IListColumnSums*>(&sums) : nullptr;
    }
    // Sets up two shareholder accounts of customer 77, market 1 in slot 0 and market 0 in slot 1,
    // and three columns whose titles equal their keys. Tests rely on this column order: items[2]
    // is stkqty.
    HoldingsManager()
    {
        account = std::make_unique<SAccountInfo>(2);
        SKyvernAccountRecord record;
        record.marketCode = "1";
        record.shareholderAccount = "A123456789";
        record.customerId = 77;
        account->SetLoginRecord(0, record);
        record.marketCode = "0";
        record.shareholderAccount = "0123456789";
        account->SetLoginRecord(1, record);
        for (const char* key : {"stkcode", "stkfullname", "stkqty"}) {
            SListColItem column;
            column.key = key;
            column.title = key;
            column.width = 80;
            columns.items.push_back(column);
        }
    }
    ~HoldingsManager() = default;

    SAccountInfo* GetCurrentAccount() override { return account.get(); }
    // Any path gets the same set, and as there is no user set, the lists show these three columns,
    // with the watch column in front on the buy path.
    SListColCfg* GetListColumnConfig(const char*) override { return &columns; }
    SListColCfg* GetUserListColumnConfig(const char*) override { return nullptr; }
    // One code has a suffix, so a test can tell that it is added per stock: 600000 reads 浦发银行(融)
    // while 000001 stays 平安.
    const char* GetStockNameSuffix(const char* code, std::string) override
    {
        return std::string(code) == "600000" ? "(融)" : "";
    }
    // Keeps a copy of the bytes, since the caller's buffer need not outlive the call. Ids come
    // from the counter shared with the fund and position queries, so no two requests have the same
    // id and an answer can be matched to one of them.
    BOOL SendRequestDefault(unsigned* requestId, int code, const void* buffer, unsigned length, HWND) override
    {
        *requestId = ++nextId;
        const auto* bytes = static_cast<const BYTE*>(buffer);
        sent.push_back({code, *requestId, std::vector<BYTE>(bytes, bytes + length)});
        return TRUE;
    }
    void SendFundQuery(unsigned* requestId, HWND) override { *requestId = fundsId = ++nextId; }
    // Position queries are noted by id alone and do not enter sent, which is why tests that expect
    // one sent request see just a 7001 or a 7002.
    void SendPositionQuery(unsigned* requestId, HWND, const char*) override { *requestId = detailId = ++nextId; }
    // Splits a text answer: four characters are skipped, the function number runs up to &TBL_OUT=,
    // and the table text follows that nine-character marker. The append flag picks ParseAppend
    // over Parse for the same text.
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        const std::string text(static_cast<const char*>(body) + kTextAnswerTextOffset);
        const std::size_t amp = text.find("&TBL_OUT=");
        *function = text.substr(4, amp - 4);
        return (append ? table->ParseAppend(text.substr(amp + 9)) : table->Parse(text.substr(amp + 9))) ? TRUE : FALSE;
    }
    // Asks for the first column's text of each row during the call, while the callback's context
    // is valid. Name and size are kept as one string, such as 股份查询:5x3 for five rows and three
    // columns.
    int ExportData(const char* name, int rows, int cols, ExportCellTextFunction cellText, void* context) override
    {
        exported = std::string(name) + ":" + std::to_string(rows) + "x" + std::to_string(cols);
        for (int r = 0; r < rows; ++r)
            exportedCells.push_back(cellText(context, r, 0));
        return 1;
    }
    // The list: prefix tells this export route from ExportData, which writes to the same field.
    void ExportListCtrl(const char* name, HWND, int) override { exported = std::string("list:") + name; }
    // The dialog ends with OK and the ticks given.
    BOOL ShowColumnSumDialog(const char* path) override
    {
        columnSums.push_back(path);
        // Stored before the answer is given, so that empty ticks clear the earlier choice as well
        // as returning FALSE.
        sums.chosen = ticks;
        return ticks.empty() ? FALSE : TRUE;
    }
    // Refuses unless reorder is set. Otherwise it reverses the set in place: stkcode, stkfullname,
    // stkqty becomes stkqty, stkfullname, stkcode, and the next column load sees the new order.
    BOOL ShowColumnOrderDialog(const char*) override
    {
        if (!reorder)
            return FALSE;
        std::reverse(columns.items.begin(), columns.items.end());
        return TRUE;
    }

    struct Sent {
        int code;
        unsigned id;
        std::vector<BYTE> body;
    };
    std::unique_ptr<SAccountInfo> account;
    SListColCfg columns;
    std::vector<Sent> sent;
    // Incremented before use, so the first request gets 11. A zero in fundsId or detailId means
    // that no such query was sent yet.
    unsigned nextId = 10;
    unsigned fundsId = 0;
    unsigned detailId = 0;
    std::string exported;
    std::vector<std::string> exportedCells;
    std::vector<std::string> columnSums;
    std::vector<SListColItem> ticks;
    ChosenSums sums;
    bool reorder = false;
};

// A 7001 answer: the count at 0, 16 bytes, then the 41-byte records.
std::vector<BYTE> WatchedListAnswer(const std::vector<STradeStockInterestItem>& items)
{
    // The head is zero apart from the count, which is a single byte and so holds at most 255
    // records.
    std::vector<BYTE> data(kStockInterestListHeadSize, 0);
    data[0] = static_cast<BYTE>(items.size());
    for (const STradeStockInterestItem& item : items)
        data.insert(data.end(), item.Bytes().begin(), item.Bytes().end());
    return data;
}

// Four positions chosen for their differences: 600000 has a full name, while the others have none
// and fall back to stkname; 110030 is a bond by its type 1; 204001 has a bond type too but sits in
// market 5, which the lists leave out.
const char* const kHoldings = "market,stkcode,stkname,stkfullname,stkqty,stktype,proincome;"
                              "1,600000,浦发,浦发银行,100,0,5;"
                              "0,000001,平安,,200,0,-3;"
                              "1,110030,转债,,10,1,0;"
                              "5,204001,回购,,1,1,0;";

class HoldingsList : public ::testing::Test {
protected:
    // The manager is registered before a list exists. The parent window stands for the owning view
    // and turns each double-click message into a wParam:text string.
    void SetUp() override
    {
        SetPentrixManager(&manager);
        parent.CreateWidgetWindow(nullptr);
        parent.OnMessage(::WM_LISTCTRL_DBLCLK, [this](WPARAM w, LPARAM l) {
            doubleClicks.push_back(std::to_string(w) + ":" + plat::MessageTextUtf8(l));
            // The receiver owns the text behind lParam, so it is freed here, after the line above
            // has copied it.
            plat::FreeMessageText(l);
            return LRESULT{0};
        });
    }
    // The list goes first, while the manager it was created with is still registered.
    void TearDown() override
    {
        list.reset();
        SetPentrixManager(nullptr);
    }

    // Builds a list for the path and shows it in the parent. The column loader captures the path
    // pointer and can run later, so the pointer has to outlive the list; the tests pass string
    // literals.
    void Open(const char* path)
    {
        list = std::make_unique<CViewList>();
        list->SetOwnerPath(path);
        list->SetColumnLoader(
            [this, path] { return UserOrDefaultColumns(manager, path).value_or(std::vector<SListColItem>{}); });
        // A fatal assertion in a helper ends the helper alone; the test body goes on after it.
        ASSERT_TRUE(list->Create(&parent, &manager));
        // Both widgets get a size and the parent is shown, because cell rectangles and mouse
        // clicks need a laid-out, visible window.
        list->GetWidget()->resize(400, 200);
        parent.GetWidget()->resize(400, 200);
        parent.GetWidget()->show();
        // Checks the model's consistency on its change signals while the test uses the list.
        tester = std::make_unique<QAbstractItemModelTester>(list->List()->GetModel());
    }
    void Deliver(const Event& event) { (void)plat::SendMessage(list->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param()); }
    // Plays one full refresh: the position query, its answer with kHoldings, the watched-list
    // request that this triggers, and that request's answer. What is in sent afterwards was sent
    // in reaction to the watched list, such as a 7002 update.
    void AnswerRefresh(const std::vector<STradeStockInterestItem>& watched)
    {
        manager.sent.clear();
        list->RefreshData();
        Deliver(*TextAnswer(manager.detailId, list->GetSafeHwnd(), "410503", kHoldings));
        ASSERT_EQ(manager.sent.size(), 1u);
        EXPECT_EQ(manager.sent[0].code, 7001);
        // The list request is sixteen zero bytes, 32 hex digits.
        EXPECT_EQ(ToHex(manager.sent[0].body), std::string(32, '0'));
        // Read before the clear, which destroys the entry that holds it.
        const unsigned id = manager.sent[0].id;
        manager.sent.clear();
        Deliver(Event(KyvernEventAnswer, id, list->GetSafeHwnd(), 7001, WatchedListAnswer(watched)));
    }
    // Reads a column in display order: RowAt turns a view position into the row's own index, so
    // pinning shows in the result.
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> cells;
        for (int view = 0; view < list->List()->GetItemCount(); ++view)
            cells.push_back(list->List()->GetItemText(list->List()->RowAt(view), col));
        return cells;
    }
    // Clicks the centre of column 0, where the watch mark stands on the buy path. Qt's events and
    // then the platform's pending messages are run, so that requests caused by the click are in
    // sent on return.
    void ClickWatchMark(int viewRow)
    {
        CMgListCtrlBase* control = list->List();
        QTest::mouseClick(control->viewport(), Qt::LeftButton, Qt::NoModifier,
                          control->GetCellRect(control->RowAt(viewRow), 0).center());
        QCoreApplication::processEvents();
        plat::ProcessPendingMessages();
    }

    // Right-clicks a row as the investor does and, once the pop-up menu is open, notes its
    // entries and chooses the one with the text given (Escape when there is none).
    std::vector<std::string> ChooseFromContextMenu(int viewRow, const std::string& text)
    {
        std::vector<std::string> entries;
        // Stays false if no menu came up, which the expectation at the end reports.
        bool opened = false;
        // Queued before the click, so that it is already waiting when the menu opens and can close
        // it from the event loop. The locals it captures by reference stay valid because events
        // are run before this function returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            opened = true;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries.push_back(action->text().toStdString());
                if (action->text().toStdString() == text)
                    chosen = action;
            }
            // The entry is made current first, because Return triggers the menu's current action.
            if (chosen != nullptr)
                menu->setActiveAction(chosen);
            QTest::keyClick(menu, chosen != nullptr ? Qt::Key_Return : Qt::Key_Escape);
        });
        // Through the window, as the window system delivers a click: that is where a right
        // button becomes a context-menu request.
        CMgListCtrlBase* control = list->List();
        QWidget* top = control->window();
        // The click goes to the top-level window, so the cell's centre is mapped from viewport to
        // window coordinates.
        const QPoint at = control->viewport()->mapTo(top, control->GetCellRect(control->RowAt(viewRow), 1).center());
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        plat::ProcessPendingMessages();
        EXPECT_TRUE(opened) << text;
        return entries;
    }

    // Presenter, manager and parent are declared before the list, so they are destroyed after it.
    ScriptedPresenter presenter;
    HoldingsManager manager;
    CWidgetWnd parent;
    std::unique_ptr<CViewList> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::vector<std::string> doubleClicks;
};

// Three of the four positions are listed, since 204001 is in market 5, and the watch column stands
// before the three configured ones. The star marks the watched 600000; 000001 shows its short name
// because its full name is empty.
TEST_F(HoldingsList, OrderViewListsListedHoldingsWithMarksNamesAndColours)
{
    Open("\\股票\\买入");
    ASSERT_EQ(list->GetDlgItem(CViewList::kListId), list->List());
    AnswerRefresh({{"600000", "1"}});
    CMgListCtrlBase* control = list->List();
    EXPECT_EQ(control->Header()->ImageList().size(), 2u);  // the lists' sort-mark images
    ASSERT_EQ(control->GetColumnCount(), 4);
    EXPECT_EQ(control->GetColumn(0).title, "关注");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"600000", "000001", "110030"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"☆", "＋", "＋"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"浦发银行(融)", "平安", "转债"}));
    // Nothing watched was unheld: no update.
    EXPECT_TRUE(manager.sent.empty());
}

// The conversion path keeps bonds: of the two rows with type 1, 204001 falls out by its market.
// Column 0 is stkcode here, as no watch column stands in front.
TEST_F(HoldingsList, FamilyPathsListTheirHoldingsWithoutAWatchColumn)
{
    Open("\\股票\\其他业务\\转股回售");
    AnswerRefresh({});
    EXPECT_EQ(list->List()->GetColumnCount(), 3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"110030"}));
}

// Runs both directions of the toggle: a click on ＋ sends an add and a click on ☆ a removal, each
// naming one stock by code and market.
TEST_F(HoldingsList, ClickingAMarkSendsTheUpdateAndTheAnswerRefreshesTheMark)
{
    Open("\\股票\\买入");
    AnswerRefresh({{"600000", "1"}});

    ClickWatchMark(1);  // 000001, not watched: added
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, 7002);
    // The update is a 21-byte head followed by 41-byte records. The code stands at the record's
    // start, offset 21, and the market 7 bytes later, at 28; the rest stays zero.
    std::vector<BYTE> expected(21 + 41, 0);
    expected[0] = 0;  // add
    expected[1] = 1;  // one record
    PutAt(expected, 21, "000001");
    PutAt(expected, 28, "0");
    EXPECT_EQ(ToHex(manager.sent[0].body), ToHex(expected));

    // Accepted: the list is asked for again and brings the mark.
    const unsigned updateId = manager.sent[0].id;
    manager.sent.clear();
    // A first byte of 0 means accepted; the refusal in the next test has 1 there.
    Deliver(Event(KyvernEventAnswer, updateId, list->GetSafeHwnd(), 7002, std::vector<BYTE>(24, 0)));
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, 7001);
    const unsigned listId = manager.sent[0].id;
    manager.sent.clear();
    Deliver(Event(KyvernEventAnswer, listId, list->GetSafeHwnd(), 7001,
                  WatchedListAnswer({{"600000", "1"}, {"000001", "0"}})));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"☆", "☆", "＋"}));

    ClickWatchMark(0);  // watched: removed
    ASSERT_EQ(manager.sent.size(), 1u);
    // Byte 0 is 1 for a removal, where the add had 0.
    EXPECT_EQ(manager.sent[0].body[0], 1);
    EXPECT_EQ(STradeStockInterestItem(std::span<const BYTE, 41>(manager.sent[0].body.data() + 21, 41)),
              STradeStockInterestItem("600000", "1"));
}

// A refused 7002 ends in a message box; no new 7001 follows, and the marks stay as they were.
TEST_F(HoldingsList, ARefusedUpdateShowsItsTextAndChangesNothing)
{
    Open("\\股票\\买入");
    AnswerRefresh({});
    ClickWatchMark(0);
    ASSERT_EQ(manager.sent.size(), 1u);
    // Twenty bytes of head with 1 in the first, then the reason as GBK text with a closing zero.
    std::vector<BYTE> refusal(20, 0);
    refusal[0] = 1;
    const std::string text = plat::Utf8ToGbk("关注数量已满");
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);
    const unsigned id = manager.sent[0].id;
    manager.sent.clear();
    // The box's answer is set up first, because the box opens while the event below is being
    // delivered.
    presenter.AnswerNextBox(IDOK);
    Deliver(Event(KyvernEventAnswer, id, list->GetSafeHwnd(), 7002, refusal));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "关注数量已满");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_TRUE(manager.sent.empty());
    EXPECT_EQ(Column(0), (std::vector<std::string>{"＋", "＋", "＋"}));
}

// A watched stock counts as held when code and market both match: 000001 is held in market 0 but
// watched in market 1, so it is removed along with 600519, while 600000 stays. The removal needs
// no click; it follows the watched-list answer.
TEST_F(HoldingsList, WatchedStocksNoLongerHeldAreRemovedInOneUpdate)
{
    Open("\\股票\\买入");
    AnswerRefresh({{"600000", "1"}, {"600519", "1"}, {"000001", "1"}});
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, 7002);
    // A reference into sent, so nothing may be sent or cleared while it is in use.
    const std::vector<BYTE>& body = manager.sent[0].body;
    ASSERT_EQ(body.size(), 21u + 2 * 41);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(body[1], 2);
    EXPECT_EQ(STradeStockInterestItem(std::span<const BYTE, 41>(body.data() + 21, 41)),
              STradeStockInterestItem("600519", "1"));
    // The second record starts at 21 + 41 = 62.
    EXPECT_EQ(STradeStockInterestItem(std::span<const BYTE, 41>(body.data() + 62, 41)),
              STradeStockInterestItem("000001", "1"));
}

// The command is a toggle, and its text names what the next use will do. Watched rows move up
// while the others keep their order, and the second use restores the order of the answer.
TEST_F(HoldingsList, PinningPutsWatchedRowsFirstAndRenamesTheCommand)
{
    Open("\\股票\\买入");
    AnswerRefresh({{"110030", "1"}});
    EXPECT_EQ(list->ContextMenuEntries()[0].second, "置顶关注股票");
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CViewList::kCommandPinWatched);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"110030", "600000", "000001"}));
    EXPECT_EQ(list->ContextMenuEntries()[0].second, "取消置顶关注股票");
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CViewList::kCommandPinWatched);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"600000", "000001", "110030"}));
}

// Reaches the commands through the real pop-up menu and tells from the manager's records which one
// ran.
TEST_F(HoldingsList, RightClickMenuRunsItsCommands)
{
    Open("\\股票\\其他业务\\转股回售");
    AnswerRefresh({});
    EXPECT_EQ(ChooseFromContextMenu(0, "汇总(H)"),
              (std::vector<std::string>{"置顶关注股票", "输出", "汇总(H)", "刷新"}));
    EXPECT_EQ(manager.columnSums, (std::vector<std::string>{"\\股票\\其他业务\\转股回售"}));

    (void)ChooseFromContextMenu(0, "输出");
    // The five rows are the header and the four positions, though the list itself displays one.
    EXPECT_EQ(manager.exported, "股份查询:5x3");

    (void)ChooseFromContextMenu(0, "置顶关注股票");
    // An empty text matches no entry, so the menu is read and then closed with Escape.
    EXPECT_EQ(ChooseFromContextMenu(0, "").at(0), "取消置顶关注股票");

    const unsigned detailBefore = manager.detailId;
    (void)ChooseFromContextMenu(0, "刷新");
    EXPECT_GT(manager.detailId, detailBefore);  // the positions asked for again
    // Still the one dialog from the first choice: the other entries did not open it.
    EXPECT_EQ(manager.columnSums.size(), 1u);
}

// The columns ticked in the sum dialog are summed over the listed rows under the list; a
// new answer sums again and a dialog without ticks takes the line away.
TEST_F(HoldingsList, TheSumDialogsChoiceChangesTheSumLine)
{
    Open("\\股票\\买入");
    AnswerRefresh({});
    auto* line = qobject_cast<QLabel*>(list->GetDlgItem(CViewList::kSumLineId));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());

    // Ticks stkqty, whose listed values are 100 + 200 + 10 = 310; counting 204001 as well would
    // give 311.
    manager.ticks = {manager.columns.items[2]};
    (void)ChooseFromContextMenu(0, "汇总(H)");
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text().toStdString(), "合计  stkqty：310");  // the repo row is not listed

    AnswerRefresh({});
    EXPECT_EQ(line->text().toStdString(), "合计  stkqty：310");
    // A list opened later on the same path shows the chosen sums at once.
    Open("\\股票\\买入");
    AnswerRefresh({});
    // Opening again destroyed the old list with its label, so the pointer is fetched anew.
    line = qobject_cast<QLabel*>(list->GetDlgItem(CViewList::kSumLineId));
    EXPECT_EQ(line->text().toStdString(), "合计  stkqty：310");

    // Holdings in two currencies are summed each apart, named by the currency's code when the
    // manager gives no name.
    list->RefreshData();
    Deliver(*TextAnswer(manager.detailId, list->GetSafeHwnd(), "410503",
                        "market,moneytype,stkcode,stkname,stkqty,stktype;1,0,600000,浦发,100,0;"
                        "2,2,900901,B股,300,0;0,0,000001,平安,200,0;"));
    // Currency 0 has 100 + 200 and currency 2 has 300. The line is up to date as soon as the
    // positions arrive, with no watched-list answer delivered yet.
    EXPECT_EQ(line->text().toStdString(), "合计  stkqty：0 300，2 300");

    // With empty ticks the dialog returns FALSE, yet the line has to go, because the stored choice
    // is now empty.
    manager.ticks.clear();
    list->RunCommand(CViewList::kCommandColumnSums);
    EXPECT_TRUE(line->isHidden());
}

// However low the order view leaves the list, the sum line keeps a whole line at its bottom: the
// rows give way first.
TEST_F(HoldingsList, TheSumLineStaysWholeInALowList)
{
    Open("\\股票\\买入");
    AnswerRefresh({});
    manager.ticks = {manager.columns.items[2]};
    (void)ChooseFromContextMenu(0, "汇总(H)");
    auto* line = qobject_cast<QLabel*>(list->GetDlgItem(CViewList::kSumLineId));
    ASSERT_NE(line, nullptr);
    // Events are run after each resize so that the new layout is in place. The line must then lie
    // within the list's widget and be at least as high as its font's line.
    for (const int height : {200, 80, 40}) {
        list->GetWidget()->resize(400, height);
        QCoreApplication::processEvents();
        EXPECT_TRUE(list->GetWidget()->rect().contains(line->geometry())) << height;
        EXPECT_GE(line->height(), line->fontMetrics().height()) << height;
    }
}

// View row 1 is 000001 and column 1 its code cell, beside the watch mark. The parent's handler has
// to run before the check, hence the event and message processing after the click.
TEST_F(HoldingsList, DoubleClickHandsTheCodeToTheOwningView)
{
    Open("\\股票\\买入");
    AnswerRefresh({});
    CMgListCtrlBase* control = list->List();
    QTest::mouseDClick(control->viewport(), Qt::LeftButton, Qt::NoModifier,
                       control->GetCellRect(control->RowAt(1), 1).center());
    QCoreApplication::processEvents();
    plat::ProcessPendingMessages();
    EXPECT_EQ(doubleClicks, (std::vector<std::string>{"2:000001"}));
}

// The watch column is not part of the configured set, so it stays first when the set is reversed.
// stkfullname is the middle one of three and keeps column 2. The marks remain without a new
// watched-list answer.
TEST_F(HoldingsList, AChangedColumnOrderRebuildsTheColumnsAndRows)
{
    Open("\\股票\\买入");
    AnswerRefresh({{"600000", "1"}});
    (void)plat::SendMessage(list->GetSafeHwnd(), ::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE);
    EXPECT_EQ(list->List()->GetColumn(1).key, "stkcode");  // refused: unchanged

    manager.reorder = true;
    (void)plat::SendMessage(list->GetSafeHwnd(), ::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE);
    CMgListCtrlBase* control = list->List();
    ASSERT_EQ(control->GetColumnCount(), 4);
    EXPECT_EQ(control->GetColumn(0).key, "stkInterest");
    EXPECT_EQ(control->GetColumn(1).key, "stkqty");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"☆", "＋", "＋"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"浦发银行(融)", "平安", "转债"}));
}

// On a family path the export goes through ExportData with a text callback; on the buy path the
// list control itself is exported.
TEST_F(HoldingsList, ExportOfAFamilyPathGivesOnlyItsRows)
{
    Open("\\股票\\其他业务\\转股回售");
    AnswerRefresh({});
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CViewList::kCommandExport);
    EXPECT_EQ(manager.exported, "股份查询:5x3");
    // Row 0 is the header. The two shares give empty text, while 204001 is exported although the
    // list leaves it out: the export goes by the stock's type and not by its market.
    EXPECT_EQ(manager.exportedCells, (std::vector<std::string>{"stkcode", "", "", "110030", "204001"}));

    list.reset();
    Open("\\股票\\买入");
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CViewList::kCommandExport);
    EXPECT_EQ(manager.exported, "list:股份查询");
}

}  // namespace
