// The funds and positions view under a test view with the scripted central plug-in: what it
// asks and in which order, the band it draws from the answers, the jumps to the order windows
// with their items, its menu, and the holdings list's cells, pins and cost reset.
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/SabletTestManager.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/WindowMessages.h"
#include "support/DpiHostScope.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using reqdata_test::SentRequest;

// Drives the funds and positions window without a server. The test manager records what the view
// sends, and a test finds a request there and delivers the answer under the same id as a window
// message. Holdings, funds and watched stocks arrive separately and in varying order, and the
// checks follow how the band, the list, the pins and the cost editor combine them. The column
// order given here matters: the helpers and clicks rely on the pin mark in column 0, the code in
// 1, the name in 2 and the cost in 4.
constexpr const char* kHoldingColumns = "stkInterest,stkcode,stkfullname,market,buycost,incomepercent,proincome";

// Holdings: one row per market in the filter's cases, an 'S' stock, a zero quantity and a
// missing profit price; proincome around the float epsilon.
const char* const kHoldings =
    "market,secuid,stkcode,stkname,stkfullname,fundid,stkqty,buycost,profitprice,lastprice,mktval,moneytype,"
    "mtkcalflag,proincome;"
    "1,A123456789,600000,浦发,浦发银行,880001,100,1050,10,11,1100,0,1,0.0000002;"
    "0,0123456789,000001,平安,,880001,0,500,0,12,0,0,0,-0.0000002;"
    "6,X1,430001,三板股,,880001,10,10,1,1,10,0,1,0;"
    "7,X2,830001,三板股二,,880001,10,10,1,1,10,0,1,0;"
    ",X3,900001,无市场,,880001,10,10,1,1,10,0,1,0;"
    "S,S1,000002,深市,,880001,10,100,10,10,100,0,1,0.0000001;"
    "2,B1,200001,美元股,,880001,10,100,10,10,55.5,2,1,1.25;";

// Builds a head whose first byte is the number of items, followed by the raw item records. The
// count is a single byte, so a list of more than 255 items cannot be expressed.
std::vector<BYTE> WatchListAnswer(const std::vector<STradeStockInterestItem>& items)
{
    std::vector<BYTE> data(kStockInterestListHeadSize, 0);
    data[0] = static_cast<BYTE>(items.size());
    for (const STradeStockInterestItem& item : items)
        data.insert(data.end(), item.Bytes().begin(), item.Bytes().end());
    return data;
}

// Builds a 20-byte head with the result in its first byte, then the message in GBK with a closing
// zero. Without a text the answer is 21 bytes long.
std::vector<BYTE> UpdateAnswer(std::uint32_t result, const std::string& text = {})
{
    std::vector<BYTE> data(20, 0);
    data[0] = static_cast<BYTE>(result);
    const std::string gbk = plat::Utf8ToGbk(text);
    data.insert(data.end(), gbk.begin(), gbk.end());
    data.push_back(0);
    return data;
}

// The manager is a plain member and is registered globally for the length of one test, so the view
// has to be closed before TearDown takes the registration back.
class FundGoodsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 1000, 600);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    // Builds a layout from the comma-separated keys and stores it under the view's path before the
    // view is made. On return the view is shown and its first three requests are already in
    // manager.sent.
    CViewQueryFundGoods& Open(const char* path = kFundGoodsStockPath, const char* columns = kHoldingColumns)
    {
        SListColCfg layout;
        for (const QString& key : QString(columns).split(','))
            layout.items.push_back({"T-" + key.toStdString(), 60, 0, 0, {}, key.toStdString()});
        manager.layouts[path] = layout;
        // The central plug-in owns and closes a prototype; here the test does.
        ITradeBusiWnd* prototype = CViewQueryFundGoods::MakePrototype(path, true);
        // The window under test is a new instance made from the prototype. It stands on its own,
        // so the prototype can be closed at once.
        view = static_cast<CViewQueryFundGoods*>(prototype->NewInstance());
        prototype->Close();
        EXPECT_EQ(view->Create(&hostView), TRUE);
        view->MoveWindow(0, 0, 900, 500);
        view->GetWidget()->show();
        return *view;
    }

    // Searches from the newest request back and compares the beginning of the text, so "detail:"
    // finds "detail:<null>". The pointer refers into manager.sent; use it before anything more is
    // sent. Null means no such request.
    [[nodiscard]] const SentRequest* Last(const std::string& text) const
    {
        for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
            if (it->text.rfind(text, 0) == 0)
                return &*it;
        return nullptr;
    }
    // Binary requests carry no text to search for, so the newest one is found by its code.
    [[nodiscard]] const SentRequest* LastBinary(int code) const
    {
        for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }
    [[nodiscard]] std::size_t Count(int code) const
    {
        return static_cast<std::size_t>(std::count_if(manager.sent.begin(), manager.sent.end(),
                                                      [code](const SentRequest& r) { return r.code == code; }));
    }

    // The message is handled before this returns, so a test may check the outcome on the next line
    // without pumping messages.
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }
    // Answers the newest request whose text starts with the given one. A missing request fails the
    // test but ends just this helper; the test body goes on.
    void AnswerText(const std::string& request, const std::string& function, const std::string& table)
    {
        const SentRequest* sent = Last(request);
        ASSERT_NE(sent, nullptr) << request;
        Deliver(*reqdata_test::TextAnswer(sent->id, view->GetSafeHwnd(), function, table));
    }
    void AnswerHoldings(const std::string& table = kHoldings) { AnswerText("detail:", "410503", table); }
    // Needs a watched-list request already sent; its id ties the answer to it.
    void AnswerWatchList(const std::vector<STradeStockInterestItem>& items)
    {
        const SentRequest* sent = LastBinary(RequestKindStockInterestList);
        ASSERT_NE(sent, nullptr);
        Deliver(reqdata_test::Event(KyvernEventAnswer, sent->id, view->GetSafeHwnd(), RequestKindStockInterestList,
                                    WatchListAnswer(items)));
    }
    // A result of 0 means success. Any other result goes with a text for the user.
    void AnswerUpdate(std::uint32_t result, const std::string& text = {})
    {
        const SentRequest* sent = LastBinary(RequestKindStockInterestUpdate);
        ASSERT_NE(sent, nullptr);
        Deliver(reqdata_test::Event(KyvernEventAnswer, sent->id, view->GetSafeHwnd(), RequestKindStockInterestUpdate,
                                    UpdateAnswer(result, text)));
    }

    // The list row showing a stock code.
    [[nodiscard]] int RowOf(const std::string& code) const
    {
        // Reads column 1, so this works just with layouts that have the code there. The row
        // returned is the item's own index, which sorting does not change.
        CMgListCtrlBase* list = view->List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 1) == code)
                return row;
        return -1;
    }
    // The codes in the order the list shows them.
    [[nodiscard]] std::vector<std::string> ShownCodes() const
    {
        CMgListCtrlBase* list = view->List();
        std::vector<std::string> codes;
        // RowAt turns a place on the screen into the item's index. Reading the items by plain
        // index would give the same order however the list is sorted.
        for (int viewRow = 0; viewRow < list->GetItemCount(); ++viewRow)
            codes.push_back(list->GetItemText(list->RowAt(viewRow), 1));
        return codes;
    }
    void Click(int row, int column)
    {
        const QRect cell = view->List()->GetCellRect(row, column);
        QTest::mouseClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
        // A link posts its message.
        QCoreApplication::processEvents();
    }
    // Needs a cost cell already opened for editing, by a click on column 4 or by the cost button.
    // Return commits the text.
    void TypeCost(const std::string& text)
    {
        CListCtrlEdit* edit = view->List()->Edit();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->setText(QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    ScriptedPresenter presenter;
    SabletTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CViewQueryFundGoods* view = nullptr;
};

// --- requests and the band ---

TEST_F(FundGoodsView, RefreshAsksFundsHoldingsAndWatchListAndTheFundsAnswerAsksTheMaxDraw)
{
    Open();
    // Opening alone sends the three requests, in this order. The draw limit has to wait, because
    // its request takes the account number from the funds answer.
    ASSERT_EQ(manager.sent.size(), 3u);
    EXPECT_EQ(manager.sent[0].text, "funds");
    EXPECT_EQ(manager.sent[1].text, "detail:<null>");
    EXPECT_EQ(manager.sent[2].code, RequestKindStockInterestList);
    EXPECT_EQ(manager.sent[2].body, std::vector<BYTE>(16, 0));

    AnswerText("funds", "410502", "fundid,moneytype,fundbal,fundavl,marketvalue;880001,0,100,90,300;");
    ASSERT_EQ(manager.sent.size(), 4u);
    // The currency is left empty, so one request covers the account; the draw answer in the next
    // test has a row for currency 0 and one for 2.
    EXPECT_EQ(manager.sent[3].text, "FUN=410529&TBL_IN=fundid,moneytype;880001,;");

    // An answer carrying another function sends nothing more.
    view->Refresh();
    const std::size_t before = manager.sent.size();
    // The id matches the funds request but the function number does not, and the view must go by
    // both before it asks for the draw limit.
    AnswerText("funds", "410999", "fundid,moneytype;880001,0;");
    EXPECT_EQ(manager.sent.size(), before);
}

TEST_F(FundGoodsView, BandShowsTheAccountsCurrenciesOnceTheHoldingsAreIn)
{
    Open();
    // The row of account 990001 must not show up: the RMB balance stays 100.00 and does not become
    // 101.00.
    AnswerText("funds", "410502",
               "fundid,moneytype,fundbal,fundavl,marketvalue;880001,0,100.00,90.00,300.00;"
               "990001,0,1.00,1.00,1.00;880001,2,5.00,4.00,6.00;");
    AnswerText("FUN=410529", "410529", "moneytype,maxdraw;0,80.00;2,3.50;");
    // No band without holdings; the list already starts below the two shown lines.
    EXPECT_TRUE(view->BandLines().empty());
    // Room for the band is kept as soon as the funds are known, so the list does not jump when the
    // holdings arrive.
    EXPECT_EQ(view->List()->geometry().top(), 50);

    AnswerHoldings();
    // The market value also counts 430001, 830001 and 900001, which the list itself leaves out.
    // The asset figure, 300.00, comes from the funds answer and is not computed from the holdings.
    const std::vector<FundBandTexts> lines = view->BandLines();
    ASSERT_EQ(lines.size(), 2u);
    // 1100 + 10 + 10 + 10 + 100: not the unflagged row; the profits around zero sum to 0.00.
    EXPECT_EQ(lines[0], (FundBandTexts{"人民币：", "余额：100.00", "可用：90.00", "可取：80.00", "参考市值：1230.00",
                                       "资产：300.00", "盈亏：0.00"}));
    EXPECT_EQ(lines[1][0], "美元：");
    EXPECT_EQ(lines[1][3], "可取：3.50");
    // Market value and profit in dollars have three decimals where the RMB line has two: 55.5
    // becomes 55.500 and 1.25 becomes 1.250.
    EXPECT_EQ(lines[1][4], "参考市值：55.500");
    EXPECT_EQ(lines[1][6], "盈亏：1.250");
    // The RMB line's value is what the asset shares divide by.
    EXPECT_DOUBLE_EQ(view->GetTotalAssets(), 1230.0);
}

TEST_F(FundGoodsView, TimeoutsAndErrorsShowTheirBoxes)
{
    Open();
    // The reply is queued first, because the box comes up inside Deliver.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(Last("funds")->id, view->GetSafeHwnd()));
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(Last("funds")->id, view->GetSafeHwnd(), "资金账号不存在"));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
    EXPECT_EQ(presenter.Boxes()[0].text, "请求资金超时");
    EXPECT_EQ(presenter.Boxes()[1].caption, "错误");
    // The server's text is shown as it came, while a timeout has a fixed text of its own.
    EXPECT_EQ(presenter.Boxes()[1].text, "资金账号不存在");
}

// --- jumps and the menu ---

struct JumpCase {
    const char* name;
    const char* viewPath;
    int command;  // 0: a double click on the row
    // False leaves the list without a selected row, either to show that the command still opens
    // its window or because a double click brings its own row.
    bool selectRow;
    const char* opened;  // nullptr: nothing opens
    // The code expected at the start of the jump item; empty when no row was selected or nothing
    // opens.
    const char* code;
};

// The same commands lead to different windows depending on the path the view was opened under. A
// sell without a selected row still opens the window, with an empty code. The conditional sell has
// a target for stocks and none for bonds.
const JumpCase kJumps[] = {
    {"stockBuy", kFundGoodsStockPath, CViewQueryFundGoods::kCommandBuy, true, "\\股票\\买入", "600000"},
    {"stockSellNoRow", kFundGoodsStockPath, CViewQueryFundGoods::kCommandSell, false, "\\股票\\卖出", ""},
    {"stockDoubleClick", kFundGoodsStockPath, 0, false, "\\股票\\卖出", "600000"},
    {"stockConditional", kFundGoodsStockPath, CViewQueryFundGoods::kCommandConditionalSell, true, "\\股票\\条件下单",
     "600000"},
    {"bondBuy", kFundGoodsBondPath, CViewQueryFundGoods::kCommandBuy, true, "\\债券\\债券买入", "600000"},
    {"bondDoubleClick", kFundGoodsBondPath, 0, false, "\\债券\\债券卖出", "600000"},
    {"bondConditionalGoesNowhere", kFundGoodsBondPath, CViewQueryFundGoods::kCommandConditionalSell, true, nullptr, ""},
};

class FundGoodsJump : public FundGoodsView, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(FundGoodsJump, OpensTheOrderWindowWithTheRowsCode)
{
    const JumpCase& c = GetParam();
    Open(c.viewPath);
    AnswerHoldings();
    const int row = RowOf("600000");
    ASSERT_GE(row, 0);
    if (c.selectRow)
        (void)view->List()->SelectRow(row);
    if (c.command == 0) {
        // Column 2 holds just the name. Column 0 carries the pin link and column 4 opens the cost
        // editor, so a double click there would test something else as well.
        const QRect cell = view->List()->GetCellRect(row, 2);
        QTest::mouseDClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);
    }
    if (c.opened == nullptr) {
        EXPECT_TRUE(manager.opened.empty());
        return;
    }
    ASSERT_EQ(manager.opened.size(), 1u);
    EXPECT_EQ(manager.opened[0].first, c.opened);
    // The opened window is given a key, and the item waits under that key until it is taken.
    const std::optional<SStockJumpItem> item = TakeStockJumpItem(manager.opened[0].second);
    ASSERT_TRUE(item.has_value());
    std::array<BYTE, kStockJumpItemSize> expected{};
    // The array starts as zeros and the code is copied without its end mark, so an empty code
    // leaves the whole item zero.
    std::memcpy(expected.data(), c.code, std::strlen(c.code));
    EXPECT_EQ(item->Bytes(), expected);  // the code at 0, zeros to 9, the f32 price 0 at 9
    // Taking the item removes it, so the same key gives nothing the second time.
    EXPECT_FALSE(TakeStockJumpItem(manager.opened[0].second).has_value());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sablet, FundGoodsJump, ::testing::ValuesIn(kJumps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FundGoodsView, AWindowThatDoesNotOpenLeavesNoItemWaiting)
{
    Open();
    // The manager still records the attempt but reports failure. The item was stored before the
    // call, so the view has to take it back, or it would stay behind with nobody to collect it.
    manager.openResult = FALSE;
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CViewQueryFundGoods::kCommandBuy, 0);
    ASSERT_EQ(manager.opened.size(), 1u);
    EXPECT_FALSE(TakeStockJumpItem(manager.opened[0].second).has_value());
}

TEST_F(FundGoodsView, ContextMenuOffersTheConditionalSellOnlyInItsEdition)
{
    Open();
    // Reads the menu afresh at each call, so the same lambda shows the entries before and after
    // the edition changes.
    const auto commands = [&] {
        std::vector<int> ids;
        for (const auto& [command, text] : view->ContextMenuEntries())
            ids.push_back(command);
        return ids;
    };
    // Without the edition, 32783 is missing but the entries with command 0 around it remain, which
    // leaves two of them in a row.
    EXPECT_EQ(commands(), (std::vector<int>{32772, 32773, 0, 0, 32778, 0, 32784, 32771}));
    manager.productId = CViewQueryFundGoods::kConditionalEdition;
    EXPECT_EQ(commands(), (std::vector<int>{32772, 32773, 0, 32783, 0, 32778, 0, 32784, 32771}));
    // Index 7 is command 32784 in the longer menu. In the shorter one it would be 32771, so this
    // check depends on the edition set above.
    EXPECT_EQ(view->ContextMenuEntries()[7].second, "置顶关注股票");
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CViewQueryFundGoods::kCommandPinOnTop, 0);
    EXPECT_EQ(view->ContextMenuEntries()[7].second, "取消置顶关注股票");

    static_cast<QAbstractButton*>(view->GetDlgItem(CViewQueryFundGoods::kOutputButtonId))->click();
    EXPECT_EQ(manager.exportName, "list:资金股份查询");
}

// --- holdings ---

TEST_F(FundGoodsView, HoldingsListTheListedMarketsWithTheirTextsAndColours)
{
    Open();
    AnswerHoldings();
    // Of the seven rows, those with market 6, market 7 and no market are left out. The letter S
    // counts as listed and is shown as Shenzhen.
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"600000", "000001", "000002", "200001"}));
    EXPECT_EQ(static_cast<QLabel*>(view->GetDlgItem(CViewQueryFundGoods::kCountId))->text(), "4");
    CMgListCtrlBase* list = view->List();
    const int pufa = RowOf("600000");
    const int pingan = RowOf("000001");
    const int shenzhen = RowOf("000002");
    EXPECT_EQ(list->GetItemText(pufa, 2), "浦发银行");
    EXPECT_EQ(list->GetItemText(pingan, 2), "平安");  // no full name: the short one
    // The unit cost is the total cost divided by the quantity: 1050 / 100 = 10.500. For a quantity
    // of 0 the view shows 0.000 and does not divide.
    EXPECT_EQ(list->GetItemText(pufa, 4), "10.500");
    EXPECT_EQ(list->GetItemText(pingan, 4), "0.000");  // no shares
    // The percentage goes from the profit price to the last price: (11 - 10) / 10 gives 10.00. A
    // profit price of 0 cannot be divided by and shows dashes.
    EXPECT_EQ(list->GetItemText(pufa, 5), "10.00");
    EXPECT_EQ(list->GetItemText(pingan, 5), "-- --");  // no profit price
    EXPECT_EQ(list->GetItemText(shenzhen, 3), "深圳");
    EXPECT_EQ(list->GetItemText(pufa, 0), kUnwatchedMark);
    // The colour follows the profit, with a band around zero the size of the float epsilon, about
    // 0.00000012. So 0.0000002 is red, -0.0000002 is blue and 0.0000001 still counts as zero and
    // is black.
    EXPECT_EQ(list->GetItemColor(pufa)->text, kRed);
    EXPECT_EQ(list->GetItemColor(pingan)->text, kBlue);
    EXPECT_EQ(list->GetItemColor(shenzhen)->text, kBlack);

    // An account without holdings lists nothing and keeps the count empty.
    view->Refresh();
    // An answer with nothing but its heading is a valid empty result: it must clear the rows of
    // the answer before it.
    AnswerHoldings("market,stkcode;");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(static_cast<QLabel*>(view->GetDlgItem(CViewQueryFundGoods::kCountId))->text().isEmpty());
}

TEST_F(FundGoodsView, HoldDataHelperAnswersForTheView)
{
    Open();
    // There is no table until the holdings have arrived, so a caller has to expect null.
    EXPECT_EQ(view->GetHoldTable(), nullptr);
    AnswerHoldings();
    ASSERT_NE(view->GetHoldTable(), nullptr);
    // Heading plus seven rows: the table keeps the holdings that the list leaves out.
    EXPECT_EQ(view->GetHoldTable()->GetRowCount(), 8);
    EXPECT_EQ(view->GetPriceUnit(), -1);
    EXPECT_EQ(view->GetManager(), &manager);
    EXPECT_EQ(view->GetColumnItems()->size(), 7u);
    EXPECT_EQ(view->GetExtraRecord(), (std::array<BYTE, 16>{}));
    EXPECT_EQ(view->GetExtraValue(), 0.0);
    // The lambda is called on the spot to fill the record, which belongs to market 0 and customer
    // 5.
    manager.Account().SetLoginRecord(1, [] {
        SKyvernAccountRecord record;
        record.marketCode = "0";
        record.shareholderAccount = "0999";
        record.customerId = 5;
        return record;
    }());
    EXPECT_STREQ(view->GetShareholderCode("1", 0), "A123456789");
    EXPECT_STREQ(view->GetShareholderCode("0", 5), "0999");
    // Customer 6 has no record, and the result is an empty string even though the holdings name an
    // account for market 0.
    EXPECT_STREQ(view->GetShareholderCode("0", 6), "");
    manager.hasAccount = false;
    // With no account at hand, the market that answered above gives an empty string as well, not
    // null.
    EXPECT_STREQ(view->GetShareholderCode("1", 0), "");
}

// --- pins ---

TEST_F(FundGoodsView, APinToggleSendsTheExactUpdateAndReadsTheListAgain)
{
    Open();
    AnswerHoldings();
    // An empty watched list makes the row unpinned, so that the click below means adding.
    AnswerWatchList({});
    const int pufa = RowOf("600000");
    Click(pufa, 0);
    const SentRequest* update = LastBinary(RequestKindStockInterestUpdate);
    ASSERT_NE(update, nullptr);
    const STradeStockInterestItem item("600000", "1");
    // The head starts with the action, 0 for adding, and the number of items, here 1. It is filled
    // with zeros to its full size before the item record follows.
    std::vector<BYTE> expected = {0, 1, 0, 0, 0};
    expected.resize(kStockInterestUpdateHeadSize, 0);
    expected.insert(expected.end(), item.Bytes().begin(), item.Bytes().end());
    EXPECT_EQ(update->body, expected);

    const std::size_t lists = Count(RequestKindStockInterestList);
    // Success alone does not change the mark: the view asks for the list again, and the mark
    // follows from that answer.
    AnswerUpdate(0);
    EXPECT_EQ(Count(RequestKindStockInterestList), lists + 1);
    AnswerWatchList({item});
    EXPECT_EQ(view->List()->GetItemText(RowOf("600000"), 0), kWatchedMark);

    // Pinned now: the same link removes it.
    Click(RowOf("600000"), 0);
    // The action depends on the pin's present state, which is why the new list had to be delivered
    // before this second click.
    EXPECT_EQ(LastBinary(RequestKindStockInterestUpdate)->body[0], kWatchFlagRemove);
    presenter.AnswerNextBox(IDOK);
    // A result other than 0 brings up the server's text.
    AnswerUpdate(3, "关注股票已满");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "关注股票已满");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
}

TEST_F(FundGoodsView, PinsOfStocksNoLongerHeldGoInOneUpdate)
{
    Open();
    AnswerHoldings();
    const STradeStockInterestItem held("600000", "1");
    const STradeStockInterestItem sold("600519", "1");
    // The holdings do have a 000001, but in market 0. A pin matches by code and market together,
    // so this one counts as no longer held.
    const STradeStockInterestItem otherMarket("000001", "1");
    AnswerWatchList({held, sold, otherMarket});
    ASSERT_EQ(Count(RequestKindStockInterestUpdate), 1u);
    // Action 1 is removing, and both items go in one message, in the order of the watched list.
    std::vector<BYTE> expected = {1, 2, 0, 0, 0};
    expected.resize(kStockInterestUpdateHeadSize, 0);
    for (const auto& item : {sold, otherMarket})
        expected.insert(expected.end(), item.Bytes().begin(), item.Bytes().end());
    EXPECT_EQ(LastBinary(RequestKindStockInterestUpdate)->body, expected);

    // A short answer keeps the list; without holdings nothing is unpinned.
    std::vector<BYTE> shortAnswer = WatchListAnswer({held});
    // The head now claims two items while one follows. The view must reject the answer as a whole,
    // so the three pins from before remain.
    shortAnswer[0] = 2;
    Deliver(reqdata_test::Event(KyvernEventAnswer, LastBinary(RequestKindStockInterestList)->id, view->GetSafeHwnd(),
                                RequestKindStockInterestList, shortAnswer));
    EXPECT_EQ(view->PinnedStocks().size(), 3u);
    view->Refresh();
    AnswerHoldings("market,stkcode;");
    // An empty holdings answer does not count as everything sold; otherwise it would wipe out all
    // the pins.
    AnswerWatchList({sold});
    EXPECT_EQ(Count(RequestKindStockInterestUpdate), 1u);

    // The watched list may come before the holdings: the holdings' answer finds the unheld pin.
    view->Refresh();
    AnswerWatchList({held, sold});
    // Nothing is sent yet: until the holdings are in, the view cannot tell which pins are unheld.
    EXPECT_EQ(Count(RequestKindStockInterestUpdate), 1u);
    AnswerHoldings();
    ASSERT_EQ(Count(RequestKindStockInterestUpdate), 2u);
    // The second byte is the number of items: just the sold stock goes, the held one stays.
    EXPECT_EQ(LastBinary(RequestKindStockInterestUpdate)->body[1], 1);
}

TEST_F(FundGoodsView, PinnedRowsComeFirstInBothSortDirections)
{
    Open();
    AnswerHoldings();
    AnswerWatchList({STradeStockInterestItem("000002", "S"), STradeStockInterestItem("600000", "1")});
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CViewQueryFundGoods::kCommandPinOnTop, 0);
    for (const bool ascending : {true, false}) {
        // Sorting works inside the pinned group: ascending gives 000002 before 600000, descending
        // the reverse, and both times these two stand ahead of the unpinned 000001 and 200001.
        ASSERT_TRUE(view->List()->SortByColumn(1, ascending));
        const std::vector<std::string> codes = ShownCodes();
        ASSERT_EQ(codes.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 2),
                  ascending ? (std::vector<std::string>{"000002", "600000"})
                            : (std::vector<std::string>{"600000", "000002"}))
            << ascending;
    }
}

// --- cost reset ---

TEST_F(FundGoodsView, CostResetSendsOnlyAConfirmedDecimalText)
{
    Open();
    AnswerHoldings();
    const int pufa = RowOf("600000");
    // The baseline for the whole test: it stays valid up to the one confirmed change at the end.
    const std::size_t before = manager.sent.size();

    // The same cost sends nothing.
    Click(pufa, 4);
    // The comparison is by value, not by text: "10.5" equals the 10.500 shown.
    TypeCost("10.5");
    EXPECT_EQ(manager.sent.size(), before);

    // Cancelled: the old cost is back.
    Click(pufa, 4);
    presenter.AnswerNextBox(IDCANCEL);
    TypeCost("11");
    EXPECT_EQ(manager.sent.size(), before);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "确定要把 浦发银行 600000 的成本价从 10.500 修改为 11.000 吗？");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(view->List()->GetItemText(pufa, 4), "10.500");

    // Neither "1.2.3" nor an empty text is asked about or sent.
    for (const char* bad : {"1.2.3", ""}) {
        Click(pufa, 4);
        // The reply is queued for the notice about the bad text. Even with OK as the answer
        // nothing may be sent, and the cell returns to its old cost.
        presenter.AnswerNextBox(IDOK);
        TypeCost(bad);
        EXPECT_EQ(manager.sent.size(), before) << bad;
        EXPECT_EQ(presenter.Boxes().back().caption, "提示") << bad;
        EXPECT_EQ(view->List()->GetItemText(pufa, 4), "10.500") << bad;
    }

    // The button opens the editor over the selected row; "12.5" goes out as typed.
    (void)view->List()->SelectRow(pufa);
    static_cast<QAbstractButton*>(view->GetDlgItem(CViewQueryFundGoods::kCostButtonId))->click();
    presenter.AnswerNextBox(IDOK);
    TypeCost("12.5");
    ASSERT_EQ(manager.sent.size(), before + 1);
    // Market, shareholder account, code and fund account come from the row's holdings record, so
    // the request stays tied to the account that holds the stock. The box shows 12.500, but the
    // text sent is not reformatted.
    EXPECT_EQ(manager.sent.back().text,
              "FUN=410450&TBL_IN=market,secuid,stkcode,fundid,costprice,reqtype;1,A123456789,600000,880001,12.5,1;");
    EXPECT_EQ(presenter.Boxes().back().text, "确定要把 浦发银行 600000 的成本价从 10.500 修改为 12.500 吗？");

    // The server's yes refreshes the view.
    Deliver(*reqdata_test::TextAnswer(manager.sent.back().id, view->GetSafeHwnd(), "410450", "errorcode;0;"));
    // A refresh sends three requests with the funds first, so the newest funds request must be the
    // third from the end. Comparing addresses proves it is a new one and not the one sent at
    // opening.
    EXPECT_EQ(Last("funds"), &manager.sent[manager.sent.size() - 3]);
}

TEST_F(FundGoodsView, CostButtonWithoutASelectedRowSaysWhatToDo)
{
    Open();
    AnswerHoldings();
    // The notice comes up inside the click, so its reply has to be queued beforehand.
    presenter.AnswerNextBox(IDOK);
    static_cast<QAbstractButton*>(view->GetDlgItem(CViewQueryFundGoods::kCostButtonId))->click();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请选择要修改成本价的行，\r\n或者单击要修改成本价的单元格！");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(FundGoodsView, WithoutAPinColumnColumnZeroKeepsItsData)
{
    // Leaves out the pin column, so the code moves to column 0 and the cost to column 2.
    Open(kFundGoodsStockPath, "stkcode,stkname,buycost");
    AnswerHoldings();
    AnswerWatchList({STradeStockInterestItem("600000", "1")});
    // RowOf cannot be used here, as it looks for the code in column 1. 600000 is the first row of
    // the answer and so has index 0.
    const int pufa = 0;
    // Without a full-name column the names go nowhere: column 0 shows its own field.
    EXPECT_EQ(view->List()->GetItemText(pufa, 0), "600000");
    // In the usual layout this click would toggle the pin; here it must not send an update,
    // although the stock is on the watched list.
    Click(pufa, 0);
    EXPECT_EQ(Count(RequestKindStockInterestUpdate), 0u);
}

}  // namespace
