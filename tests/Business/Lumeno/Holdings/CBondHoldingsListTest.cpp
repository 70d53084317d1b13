// The holdings list of the bond order views: its columns, the texts of its cells in buy and sell
// mode and in the pledge modes, the watch marks and their updates, pinning, the menu's export and
// the double click.
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Business/Lumeno/LumenoTestKit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/WindowMessages.h"
#include "support/PluginTestHost.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace lumeno_test;

// SetUp stores the same ten columns under both paths, so whatever differs between the modes in
// these tests comes from the mode and not from the layout.
constexpr const char* kTradePath = "\\债券\\债券卖出";
constexpr const char* kPledgePath = "\\债券\\债券买入";

// The title is what ColumnOf searches for later. Two of the keys used in SetUp, incomepercent and
// assetspercent, are fields of neither answer table, so their cells have to be worked out from
// other fields.
SListColItem HoldingsColumn(const char* title, const char* key)
{
    SListColItem item;
    item.title = title;
    item.width = 60;
    item.key = key;
    return item;
}

// Builds a 20-byte head with the item count in its first four bytes, followed by the items' bytes
// back to back. The count is a parameter of its own so that a test can claim more items than it
// appends.
std::vector<BYTE> WatchedListAnswer(const std::vector<STradeStockInterestItem>& items, std::uint32_t claimed)
{
    std::vector<BYTE> data(20, 0);
    le::Put32(data.data(), claimed);
    for (const STradeStockInterestItem& item : items)
        data.insert(data.end(), item.Bytes().begin(), item.Bytes().end());
    return data;
}

// Has the same 20-byte head, here with the result code in front, then the text in GBK with a
// closing zero byte. An empty text still leaves that one zero byte.
std::vector<BYTE> UpdateAnswer(std::int32_t code, const std::string& text)
{
    std::vector<BYTE> data(20, 0);
    le::Put32(data.data(), static_cast<DWORD>(code));
    const std::string gbk = plat::Utf8ToGbk(text);
    data.insert(data.end(), gbk.begin(), gbk.end());
    data.push_back(0);
    return data;
}

// Bond positions: the cost per unit, the profit share, the asset share over the rows counted in
// the total (mtkcalflag "1": 300 + 100), a shareholder to be found by a customer number above
// 2^31.
const char* const kPositions =
    "market,stkcode,stkname,stkfullname,stkqty,buycost,profitprice,lastprice,mktval,moneytype,mtkcalflag,secuid,"
    "custid,proincome,bsflag;"
    "1,019547,国债,24国债01,10,1000.5,100,101.234,300,0,1,A1,0,5,0B;"
    "1,019548,国债2,,0,50,0,99,100,0,1,,3000000000,-2,0S;"
    "0,128001,转债,,20,10,0,0,600,0,0,X9,0,0,0B;";

// The second row differs from the first in type, market and currency, so each translated column
// shows two different results.
const char* const kStandardBonds = "market,stkcode,stkname,stktype,moneytype,bsflag;"
                                   "1,019547,国债,G,0,0B;"
                                   "0,131990,企债,H,1,0S;";

// A request goes through the request part into manager.sent, a helper answers the latest entry,
// and HoldingsOwner passes the answer on to the list. A test calls Open, then Refresh, and then
// works on a filled list with manager.sent empty.
class BondHoldings : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
        // Two Shanghai shareholders: the row's customer number picks the second.
        SAccountInfo& account = manager.ResetAccount(2);
        // One record object serves both slots: the market code set here stays "1" while account
        // and customer number are overwritten before the second store. Number 5 leads to A999,
        // number 3000000000 to A123456789.
        SKyvernAccountRecord record;
        record.marketCode = "1";
        record.shareholderAccount = "A999";
        record.customerId = 5;
        account.SetLoginRecord(0, record);
        record.shareholderAccount = "A123456789";
        record.customerId = 3000000000LL;
        account.SetLoginRecord(1, record);
        const std::vector<SListColItem> columns = {
            HoldingsColumn("代码", "stkcode"),       HoldingsColumn("名称", "stkfullname"),
            HoldingsColumn("成本价", "buycost"),     HoldingsColumn("盈亏比", "incomepercent"),
            HoldingsColumn("仓位", "assetspercent"), HoldingsColumn("股东", "secuid"),
            HoldingsColumn("市场", "market"),        HoldingsColumn("买卖", "bsflag"),
            HoldingsColumn("类别", "stktype"),       HoldingsColumn("币种", "moneytype")};
        manager.layouts[kTradePath].items = columns;
        manager.layouts[kPledgePath].items = columns;

        (void)view.CreateWidgetWindow(nullptr);
        view.MoveWindow(0, 0, 900, 300);
        view.GetWidget()->show();
        requests.SetOwner(&view);
        requests.SetManager(&manager);
        view.OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
            return requests.OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
        });
    }
    void TearDown() override
    {
        // The list goes first, while the plug-in's manager is still set and the request part and
        // the parent window still exist.
        list.reset();
        SetPluginManager(nullptr);
    }

    // The parameter hides the member of the same name and does not change it. Refresh reads the
    // member, so a test for another mode has to set both. A second Open replaces the list and
    // points the request part at the new one.
    void Open(EBondListMode mode, const char* path)
    {
        list = std::make_unique<CBondHoldingsList>(requests, mode);
        requests.list = list.get();
        ASSERT_TRUE(list->Create(&view, path));
        list->MoveWindow(0, 0, 900, 300);
        list->ShowWindow(SW_SHOW);
    }
    // The view's refresh: the holdings' first page and the watched list, both answered.
    void Refresh(const std::vector<STradeStockInterestItem>& watched = {})
    {
        // Every mode but Trade takes the standard bond branch, so a Repo list is filled from
        // kStandardBonds too.
        const bool trade = mode == EBondListMode::Trade;
        if (trade) {
            requests.RequestPositionDetail(nullptr);
            // The table is handed over before its answer arrives, because the answer makes
            // HoldingsOwner call Fill at once.
            list->SetHoldingsTable(requests.PositionDetailTable());
        } else {
            requests.RequestStandardBonds(nullptr);
            list->SetHoldingsTable(requests.StandardBondTable());
        }
        Answer(2015, trade ? "410503" : "410574", trade ? kPositions : kStandardBonds);
        // Sent after the first answer and not together with the first request: the answer helpers
        // address the last request sent, so each request has to be answered before the next one is
        // made.
        requests.RequestStockInterestList();
        AnswerBinary(7001, WatchedListAnswer(watched, static_cast<std::uint32_t>(watched.size())));
        // Leaves an empty log, so a test can count its own requests from zero. It also means that
        // a test must cause a new request before it answers again.
        manager.sent.clear();
    }
    void Answer(int, const char* function, const char* table)
    {
        // The reply carries the id of the last request, which ties it to the query it answers;
        // with nothing sent there would be no id to take. The unnamed first parameter is not used.
        const std::unique_ptr<Event> event = TextAnswer(manager.sent.back().id, view.GetSafeHwnd(), function, table);
        (void)requests.OnTradeEvent(&event->record);
    }
    void AnswerBinary(std::uint16_t code, std::vector<BYTE> data)
    {
        const Event event(KyvernEventAnswer, manager.sent.back().id, view.GetSafeHwnd(), code, std::move(data));
        (void)requests.OnTradeEvent(&event.record);
    }
    // Walks the rows as displayed and maps each to its row number with RowAt, so the result
    // follows sorting and pinning.
    [[nodiscard]] std::vector<std::string> ColumnTexts(int col) const
    {
        std::vector<std::string> cells;
        for (int shown = 0; shown < list->List()->GetItemCount(); ++shown)
            cells.push_back(list->List()->GetItemText(list->List()->RowAt(shown), col));
        return cells;
    }
    // Looks columns up by title because the watch column moves the others one place to the right
    // in the order view. Gives -1 for an unknown title.
    [[nodiscard]] int ColumnOf(const char* title) const
    {
        for (int col = 0; col < list->List()->GetColumnCount(); ++col)
            if (list->List()->ColumnTitle(col).toStdString() == title)
                return col;
        return -1;
    }
    // Takes the displayed position and not the row number. After the click both Qt's events and
    // the platform layer's pending messages are worked off, so anything the click has queued is
    // done before the test looks at the results.
    void ClickWatchMark(int shownRow)
    {
        CMgListCtrlBase* control = list->List();
        QTest::mouseClick(control->viewport(), Qt::LeftButton, Qt::NoModifier,
                          control->GetCellRect(control->RowAt(shownRow), list->WatchColumn()).center());
        QCoreApplication::processEvents();
        plat::ProcessPendingMessages();
    }

    LumenoTestManager manager;
    ScriptedPresenter presenter;
    CWidgetWnd view;
    HoldingsOwner requests;
    // Declared after the view and the request part it is created with, so it would also be
    // destroyed before them.
    std::unique_ptr<CBondHoldingsList> list;
    // Tells Refresh which query to make and answer; Open does not read it.
    EBondListMode mode = EBondListMode::Trade;
};

TEST_F(BondHoldings, TheOrderViewAddsTheWatchColumnInFrontAndTheRepoViewDoesNot)
{
    Open(EBondListMode::Trade, kTradePath);
    EXPECT_EQ(list->List()->GetColumnCount(), 11);
    EXPECT_EQ(list->List()->ColumnTitle(0).toStdString(), "关注");
    EXPECT_EQ(list->WatchColumn(), 0);
    // The same path as before, so the missing column is due to the mode alone: ten columns of the
    // layout, against ten plus the watch column.
    Open(EBondListMode::Repo, kTradePath);
    EXPECT_EQ(list->List()->GetColumnCount(), 10);
    EXPECT_EQ(list->WatchColumn(), -1);
}

TEST_F(BondHoldings, PositionCellsShowCostProfitAssetShareShareholderAndMarketName)
{
    Open(EBondListMode::Trade, kTradePath);
    Refresh();
    // Cost divided by quantity: 1000.5 / 10 = 100.050 and 10 / 20 = 0.500. The second row has a
    // quantity of 0 and shows 0.000 instead of dividing.
    EXPECT_EQ(ColumnTexts(ColumnOf("成本价")), (std::vector<std::string>{"100.050", "0.000", "0.500"}));
    // (101.234 − 100) / 100 × 10000 + 0.5, in hundredths; without a profit price the answer's value.
    EXPECT_EQ(ColumnTexts(ColumnOf("盈亏比"))[0], "1.24");
    // The total is 300 + 100 = 400, as the third row's flag keeps it out. Its own share is still
    // taken of that total, so 600 / 400 gives 150.00.
    EXPECT_EQ(ColumnTexts(ColumnOf("仓位")), (std::vector<std::string>{"75.00", "25.00", "150.00"}));
    // The first row's customer number 5 would lead to A999, but the row brings its own secuid,
    // which wins. The second has none and is found by its number; the third has its own again.
    EXPECT_EQ(ColumnTexts(ColumnOf("股东")), (std::vector<std::string>{"A1", "A123456789", "X9"}));
    EXPECT_EQ(ColumnTexts(ColumnOf("市场")), (std::vector<std::string>{"上海", "上海", "深圳"}));
    EXPECT_EQ(ColumnTexts(ColumnOf("买卖")), (std::vector<std::string>{"买入", "其他", "买入"}));
    // The suffix comes from the manager, which gives one for 019547. The other two rows have an
    // empty stkfullname and fall back to stkname.
    EXPECT_EQ(ColumnTexts(ColumnOf("名称")), (std::vector<std::string>{"24国债01(质)", "国债2", "转债"}));
    // Read as COLORREF values (0x00BBGGRR), the first row is red and the second blue. The two rows
    // differ both in proincome (5 and -2) and in bsflag (0B and 0S).
    EXPECT_EQ(list->List()->GetItemColor(0)->text, 0x0000FFu);
    EXPECT_EQ(list->List()->GetItemColor(1)->text, 0xFF0000u);
}

TEST_F(BondHoldings, PledgeCellsNameTheRepoTypeCurrencyAndMarket)
{
    // Set together with the argument of Open, so that Refresh answers the standard bond query.
    mode = EBondListMode::Pledge;
    Open(EBondListMode::Pledge, kPledgePath);
    Refresh();
    EXPECT_EQ(ColumnTexts(ColumnOf("类别")), (std::vector<std::string>{"国债质押回购", "企债质押回购"}));
    // The scripted manager knows a name for currency '0' and gives "?" for the second row's '1'.
    EXPECT_EQ(ColumnTexts(ColumnOf("币种")), (std::vector<std::string>{"人民币", "?"}));
    // These are the manager's market names, longer than the ones the order view shows for the same
    // markets.
    EXPECT_EQ(ColumnTexts(ColumnOf("市场")), (std::vector<std::string>{"上海A股", "深圳A股"}));
    EXPECT_EQ(list->List()->GetItemColor(0)->text, 0u);
}

TEST_F(BondHoldings, APlusAddsTheBondAndTheReloadedListShowsItWatched)
{
    Open(EBondListMode::Trade, kTradePath);
    Refresh({STradeStockInterestItem("128001", "0")});
    // The watched item matches the third row by code and market.
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"＋", "＋", "☆"}));
    ClickWatchMark(0);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, 7002);
    EXPECT_EQ(manager.sent[0].body[0], 0);  // add
    // The item is rebuilt from the 41 bytes at offset 21 of the body and compared with one made
    // from code and market.
    EXPECT_EQ(STradeStockInterestItem(std::span<const BYTE, 41>(manager.sent[0].body.data() + 21, 41)),
              STradeStockInterestItem("019547", "1"));

    // Code 0 means accepted. The list then asks for the watched list by itself, and the next
    // answer goes to that request, now the last one sent.
    AnswerBinary(7002, UpdateAnswer(0, ""));
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(manager.sent[1].code, 7001);
    // The items come in another order than the rows, so a mark cannot depend on an item's
    // position.
    AnswerBinary(7001, WatchedListAnswer({{"128001", "0"}, {"019547", "1"}}, 2));
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"☆", "＋", "☆"}));

    ClickWatchMark(0);
    EXPECT_EQ(manager.sent.back().body[0], 1);  // watched: removed
}

TEST_F(BondHoldings, AWatchedListClaimingMoreItemsThanItHoldsChangesNothing)
{
    Open(EBondListMode::Trade, kTradePath);
    Refresh({STradeStockInterestItem("128001", "0")});
    // A fresh request is needed here, since Refresh has emptied the log that AnswerBinary takes
    // its id from.
    requests.RequestStockInterestList();
    AnswerBinary(7001, WatchedListAnswer({{"019547", "1"}}, 3));
    EXPECT_EQ(list->WatchedList(), std::vector<STradeStockInterestItem>{STradeStockInterestItem("128001", "0")});
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"＋", "＋", "☆"}));
}

TEST_F(BondHoldings, ARefusedUpdateShowsCodeAndTextInTheOrderViewAndTheTextAloneInTheRepoView)
{
    for (const EBondListMode shown : {EBondListMode::Trade, EBondListMode::Repo}) {
        mode = shown;
        manager.sent.clear();
        Open(shown, shown == EBondListMode::Trade ? kTradePath : kPledgePath);
        Refresh();
        const STradeStockInterestItem item("019547", "1");
        requests.UpdateStockInterest({&item, 1}, 0);
        // Queued beforehand, because the message box opens while the answer is being delivered.
        presenter.AnswerNextBox(IDOK);
        AnswerBinary(7002, UpdateAnswer(5, "关注数量已满"));
        EXPECT_EQ(presenter.Boxes().back().text,
                  shown == EBondListMode::Trade ? "修改关注股票发生错误,错误码:5,信息:关注数量已满。" : "关注数量已满");
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
        // No reload of the watched list.
        EXPECT_EQ(manager.sent.size(), 1u);
    }
}

TEST_F(BondHoldings, PinnedWatchedRowsStayFirstUnderEverySort)
{
    Open(EBondListMode::Trade, kTradePath);
    // By code, 019548 is the middle row in either direction, so there it can come first through
    // pinning alone. By cost and by share it has the lowest value and would lead the ascending
    // sort anyway.
    Refresh({STradeStockInterestItem("019548", "1")});
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandPinWatched);
    EXPECT_EQ(list->ContextMenuEntries()[0].second, "取消置顶关注股票");
    const int code = ColumnOf("代码");
    for (const int sorted : {code, ColumnOf("成本价"), ColumnOf("仓位")}) {
        for (const bool ascending : {true, false}) {
            list->List()->SortByColumn(sorted, ascending);
            EXPECT_EQ(ColumnTexts(code).front(), "019548") << sorted << ascending;
        }
    }
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandPinWatched);
    // The same command has switched pinning off again, so a plain sort by code gives the plain
    // order.
    list->List()->SortByColumn(code, true);
    EXPECT_EQ(ColumnTexts(code), (std::vector<std::string>{"019547", "019548", "128001"}));
}

TEST_F(BondHoldings, ExportRefreshAndDoubleClickGoToTheView)
{
    Open(EBondListMode::Trade, kTradePath);
    Refresh();
    EXPECT_EQ(list->ContextMenuEntries().size(), 4u);
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandExport);
    EXPECT_EQ(manager.exportName, "股份汇总查询");
    int refreshed = 0;
    list->onRefresh = [&refreshed] { ++refreshed; };
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandRefresh);
    EXPECT_EQ(refreshed, 1);
    int chosen = -1;
    list->onRowChosen = [&chosen](int row) { chosen = row; };
    CMgListCtrlBase* control = list->List();
    // Column 1 is used because column 0 holds the watch marks in this mode.
    QTest::mouseDClick(control->viewport(), Qt::LeftButton, Qt::NoModifier,
                       control->GetCellRect(control->RowAt(1), 1).center());
    // The callback gets the list's row number plus one.
    EXPECT_EQ(chosen, control->RowAt(1) + 1);

    mode = EBondListMode::Pledge;
    Open(EBondListMode::Pledge, kPledgePath);
    Refresh();
    (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandExport);
    EXPECT_EQ(manager.exportName, "标准券查询");
}

// Not a check: with CALVOX_SCREENSHOT_DIR set, the list in buy and sell mode and in a pledge
// mode is saved as "bond-holdings-<mode>-<dpi>.png" at the dpi of CALVOX_SCREENSHOT_DPI (96
// without it), with a row watched and pinned.
TEST_F(BondHoldings, Screens)
{
    // Without a folder the test is skipped, and GTEST_SKIP leaves the function here.
    const QString folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    // The integer value is 0 for an unset or unreadable variable, which leads to 96 as well.
    const int dpi = qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI") != 0
                        ? qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI")
                        : 96;
    PluginTestHost host;
    host.dpi = dpi;
    // Set before the lists are opened, so that they are made at the chosen dpi.
    SetPluginHost(&host);
    for (const EBondListMode shown : {EBondListMode::Trade, EBondListMode::Pledge}) {
        mode = shown;
        Open(shown, shown == EBondListMode::Trade ? kTradePath : kPledgePath);
        // Scales the size with the dpi: at 144 the list is 1050 by 240 instead of 700 by 160.
        list->MoveWindow(0, 0, 700 * dpi / 96, 160 * dpi / 96);
        // One item is a row of kPositions and the other a row of kStandardBonds, so each picture
        // has one watched row.
        Refresh({STradeStockInterestItem("128001", "0"), STradeStockInterestItem("131990", "0")});
        (void)plat::SendMessage(list->GetSafeHwnd(), WM_COMMAND, CBondHoldingsList::kCommandPinWatched);
        QCoreApplication::processEvents();
        const QString name = shown == EBondListMode::Trade ? "trade" : "pledge";
        EXPECT_TRUE(
            list->GetWidget()->grab().save(folder + "/bond-holdings-" + name + "-" + QString::number(dpi) + ".png"));
    }
    // The host is a local object, so the pointer to it is withdrawn before it goes out of scope.
    SetPluginHost(nullptr);
}

}  // namespace
