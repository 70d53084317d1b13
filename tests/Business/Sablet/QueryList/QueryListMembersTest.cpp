// The seven query lists: what each asks, which rows it lists, how it writes and colours its
// cells, what it exports, and the boxes of a time-out, a server error and a bad date range.
#include "Business/Sablet/QueryFixture.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "support/DpiHostScope.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>

namespace {

// --- requests ---

struct RequestCase {
    // Becomes the end of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* name;
    EMember member;
    const char* function;
    const char* fields;  // names in order, as the request table lists them
};

// The summary alone has no count and no cursor field, so it is asked for in one piece. The three
// windows with a date range put the dates first.
const RequestCase kRequests[] = {
    {"deal", EMember::Deal, "410512",
     "fundid,market,secuid,stkcode,ordersno,bankcode,qryflag,count,poststr,qryoperway"},
    {"dealHistory", EMember::DealHistory, "411513",
     "strdate,enddate,fundid,market,secuid,stkcode,bankcode,qryflag,count,poststr"},
    {"delivery", EMember::Delivery, "411520", "strdate,enddate,fundid,printflag,qryflag,count,poststr"},
    {"fundsFlows", EMember::FundsFlows, "410523", "fundid,qryflag,count,poststr"},
    {"statement", EMember::Statement, "411525", "strdate,enddate,fundid,moneytype,printflag,qryflag,count,poststr"},
    {"summary", EMember::Summary, "410516", "market,fundid,stkcode,bankcode"},
    {"shareHolder", EMember::ShareHolder, "410501", "fundid,market,secuid,qryflag,count,poststr"},
};

class QueryListRequest : public QueryListFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(QueryListRequest, SendsItsFieldsInOrder)
{
    const RequestCase& c = GetParam();
    OpenMember(c.member);
    view->Refresh();
    ASSERT_EQ(manager.sent.size(), 1u);
    const auto& sent = LastRequest();
    EXPECT_EQ(sent.code, RequestKindTextTable);
    // Searching backwards from position 0 is a test for the start of the text. The semicolon after
    // the field names makes an extra field at the end fail as well.
    EXPECT_EQ(sent.text.rfind(std::string("FUN=") + c.function + "&TBL_IN=" + c.fields + ";", 0), 0u) << sent.text;
    // The fixture's date is 11 April 2026. Thirty days back are 11 days to 31 March and 19 more to
    // 12 March, hence 20260312.
    const bool dated =
        c.member == EMember::DealHistory || c.member == EMember::Delivery || c.member == EMember::Statement;
    if (dated) {
        // The pickers start at today and 30 days before it.
        EXPECT_EQ(SentFieldOf(sent, "strdate"), "20260312");
        EXPECT_EQ(SentFieldOf(sent, "enddate"), "20260411");
    }
    const std::string fund = SentFieldOf(sent, "fundid");
    // Today's trades and the summary carry the fund field but leave it empty; the other five fill
    // in the account.
    EXPECT_EQ(fund, c.member == EMember::Deal || c.member == EMember::Summary ? "" : "880001");
    // The summary is left out because its request has neither of these fields.
    if (c.member != EMember::Summary) {
        EXPECT_EQ(SentFieldOf(sent, "count"), "100");
        EXPECT_EQ(SentFieldOf(sent, "qryflag"), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListRequest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// --- cells ---

struct CellCase {
    const char* name;
    EMember member;
    const char* columns;  // the answer's titles
    const char* row;      // one data row
    const char* field;    // the list column shown
    const char* text;     // its text
};

// The rows carry the columns a window needs before it lists anything: match type 0 for today's
// trades, a market for the summary. Times may come without a leading zero, so 93015 has to be read
// as 09:30:15. An unknown market empties the remark of today's trades, but the shareholder list
// then shows the number received.
const CellCase kCells[] = {
    {"dealMatchTime", EMember::Deal, "matchtype,matchtime", "0,93015", "matchtime", "09:30:15"},
    {"dealBsFlag", EMember::Deal, "matchtype,bsflag", "0,0B", "bsflag", "买入"},
    {"dealRemarkIsTheMarket", EMember::Deal, "matchtype,market,remark", "0,1,备注", "remark", "上海A股"},
    {"dealRemarkOfAnUnknownMarket", EMember::Deal, "matchtype,market,remark", "0,9,备注", "remark", ""},
    {"dealOrderStatus", EMember::Deal, "matchtype,orderstatus", "0,x", "orderstatus", "普通成交"},
    {"historyRemarkIsTheMarket", EMember::DealHistory, "market,remark", "1,其他", "remark", "上海A股"},
    {"historyMatchTime", EMember::DealHistory, "matchtime", "140501", "matchtime", "14:05:01"},
    {"deliveryAsReceived", EMember::Delivery, "moneytype,bsflag", "1,0B", "moneytype", "1"},
    {"fundsFlowsCurrency", EMember::FundsFlows, "moneytype", "1", "moneytype", "港币"},
    {"statementCurrency", EMember::Statement, "moneytype", "2", "moneytype", "美元"},
    {"statementOrderDateZero", EMember::Statement, "orderdate,cleardate", "0,20260410", "orderdate", "20260410"},
    {"statementOrderDateEmpty", EMember::Statement, "orderdate,cleardate", ",20260410", "orderdate", "20260410"},
    {"statementOrderDateKept", EMember::Statement, "orderdate,cleardate", "20260409,20260410", "orderdate", "20260409"},
    {"summaryMatchType", EMember::Summary, "market,matchtype", "1,1", "matchtype", "撤单"},
    {"summaryMatchTypeOther", EMember::Summary, "market,matchtype", "1,9", "matchtype", "成交"},
    {"summaryRemarkEmpty", EMember::Summary, "market,remark", "1,备注", "remark", ""},
    {"shareHolderMain", EMember::ShareHolder, "secuid,secuseq", "A123,0", "secuid", "A123（主）"},
    {"shareHolderSecond", EMember::ShareHolder, "secuid,secuseq", "A124,1", "secuid", "A124"},
    {"shareHolderNoSequence", EMember::ShareHolder, "secuid", "A125", "secuid", "A125"},
    {"shareHolderMarketName", EMember::ShareHolder, "market,secuid", "1,A123", "market", "上海A股"},
    {"shareHolderUnknownMarket", EMember::ShareHolder, "market,secuid", "9,A123", "market", "9"},
};

class QueryListCell : public QueryListFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(QueryListCell, IsWrittenAsTheMemberFormatsIt)
{
    const CellCase& c = GetParam();
    // The field under test is the only column, so its cell is always at column 0.
    OpenMember(c.member, {c.field});
    view->Refresh();
    Answer(std::string(c.columns) + ";" + c.row + ";");
    // Stops here when the row was filtered out, before the cells are read.
    ASSERT_EQ(ListRows(), 1);
    EXPECT_EQ(view->List()->GetItemText(0, 0), c.text);
    // The callback counts the heading as row 0, so list item 0 is its row 1.
    EXPECT_EQ(view->CellTextCallback(1, 0), c.text);
    EXPECT_EQ(view->CellTextCallback(0, 0), std::string("T-") + c.field);
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListCell, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryListFixture, TodaysTradesListAndExportOnlyOrdinaryTrades)
{
    OpenMember(EMember::Deal, {"stkcode", "matchtype"});
    view->Refresh();
    Answer("stkcode,matchtype,bsflag;600001,0,0B;600002,2,0B;600003,0,0S;");
    // Listed rows are numbers of answer rows counted from 1. The second row has match type 2 and
    // is dropped, which leaves 1 and 3. List item 1 is therefore answer row 3, and its colour
    // below comes from that row's 0S.
    EXPECT_EQ(view->ListedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(CountText(), "共2条");
    view->ExportRows();
    EXPECT_EQ(manager.exportName, "当日成交查询");
    EXPECT_EQ(manager.exported,
              (std::vector<std::vector<std::string>>{{"T-stkcode", "T-matchtype"}, {"600001", "0"}, {"600003", "0"}}));
    // Buy rows red, the others blue, on white.
    EXPECT_EQ(view->List()->GetItemColor(0)->text, kRed);
    EXPECT_EQ(view->List()->GetItemColor(1)->text, kBlue);
    EXPECT_EQ(view->List()->GetItemColor(1)->background, kWhite);
}

TEST_F(QueryListFixture, ShareHoldersAreBlueAndExportAsListedWithTheMainMarkAndMarketNames)
{
    OpenMember(EMember::ShareHolder, {"market", "secuid"});
    view->Refresh();
    // A buy flag does not make a shareholder row red.
    Answer("market,secuid,secuseq,bsflag;1,A1,0,0B;1,A2,1,0B;0,B1,0,0S;");
    EXPECT_EQ(CountText(), "共3条");
    // The colour must not depend on the buy or sell flag here, so the rows with 0B and the one
    // with 0S are checked alike.
    for (int item = 0; item < 3; ++item) {
        EXPECT_EQ(view->List()->GetItemColor(item)->text, kBlue);
        EXPECT_EQ(view->List()->GetItemColor(item)->background, kWhite);
    }
    // The export writes what the list shows: a sequence of 0 adds the main mark and the market
    // number is replaced by its name, so 1,A1,0 becomes 上海A股 and A1（主）.
    view->ExportRows();
    EXPECT_EQ(manager.exportName, "股东列表查询");
    EXPECT_EQ(manager.exported,
              (std::vector<std::vector<std::string>>{
                  {"T-market", "T-secuid"}, {"上海A股", "A1（主）"}, {"上海A股", "A2"}, {"深圳A股", "B1（主）"}}));
}

TEST_F(QueryListFixture, ShareHoldersAreAskedAnewOnShowOnTheButtonAndOnRefresh)
{
    // In Qt a child does not become visible while its parent is hidden, so the parent is shown
    // first.
    parent.ShowWindow(SW_SHOW);
    OpenMember(EMember::ShareHolder, {"secuid"});
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    // Hiding and showing together send one request: hiding asks for nothing.
    ASSERT_EQ(manager.sent.size(), 1u);
    Answer("secuid,secuseq;A1,0;");
    EXPECT_EQ(ListRows(), 1);
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    ASSERT_EQ(manager.sent.size(), 2u);
    // An empty cursor asks from the first row again instead of carrying on after the rows already
    // held.
    EXPECT_EQ(SentFieldOf(LastRequest(), "poststr"), "");
    Answer("secuid,secuseq;A1,0;A2,1;");
    // The new answer replaces the old rows rather than adding to them.
    EXPECT_EQ(ListRows(), 2);
    static_cast<QAbstractButton*>(view->GetDlgItem(CQueryListView::kQueryButtonId))->click();
    EXPECT_EQ(manager.sent.size(), 3u);
    // Answered first, so that no request is outstanding when the command asks for the next one.
    Answer("secuid,secuseq;A1,0;");
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32775, 0);
    EXPECT_EQ(manager.sent.size(), 4u);
}

TEST_F(QueryListFixture, AnEmptyAnswerShowsTheRedPlaceholderAndNoRows)
{
    OpenMember(EMember::FundsFlows);
    view->Refresh();
    Answer("stkcode,fundeffect;");
    ASSERT_EQ(ListRows(), 1);
    // The placeholder takes up one list item but belongs to no answer row, which -1 stands for.
    // That is why the list has 1 item while the count text below says 0.
    EXPECT_EQ(view->ListedRows(), std::vector<int>{-1});
    EXPECT_EQ(view->List()->GetItemText(0, 0), CQueryListView::kNoRowsText);
    EXPECT_EQ(view->List()->GetItemText(0, 1), "");
    EXPECT_EQ(view->List()->GetItemColor(0)->text, kRed);
    // The first column is widened from the layout's 60 pixels so that the placeholder text fits.
    EXPECT_EQ(view->List()->GetColumn(0).width, 160);
    EXPECT_EQ(CountText(), "共0条");
}

TEST_F(QueryListFixture, ColumnsAndThePlaceholderScaleWithTheDpi)
{
    // 144 dpi is one and a half times 96, so the columns go from 60 to 90 and the placeholder's
    // column from 160 to 240. The scope is opened before the window, whose columns are measured
    // right after it opens.
    DpiHostScope dpi(144);
    OpenMember(EMember::Summary);
    EXPECT_EQ(view->List()->GetColumn(0).width, 90);
    EXPECT_EQ(view->List()->GetColumn(2).width, 90);
    view->Refresh();
    Answer("market;");
    EXPECT_EQ(view->List()->GetColumn(0).width, 240);
}

TEST_F(QueryListFixture, TheSummaryListsNothingWithoutAMarketColumn)
{
    OpenMember(EMember::Summary);
    view->Refresh();
    // The answer does have a data row, yet without a market column the row is not listed and the
    // window looks as it does after an empty answer.
    Answer("stkcode,bsflag;600001,0B;");
    EXPECT_EQ(view->ListedRows(), std::vector<int>{-1});
    EXPECT_EQ(CountText(), "共0条");
}

TEST_F(QueryListFixture, FundEffectColoursTheFundFlows)
{
    OpenMember(EMember::FundsFlows, {"fundeffect"});
    view->Refresh();
    // The sign decides: -12.50 is blue, 0.00 black and 3 red. Zero has to be recognised by its
    // value, since it arrives with decimals.
    Answer("fundeffect,moneytype;-12.50,0;0.00,0;3,0;");
    ASSERT_EQ(ListRows(), 3);
    EXPECT_EQ(view->List()->GetItemColor(0)->text, kBlue);
    EXPECT_EQ(view->List()->GetItemColor(1)->text, kBlack);
    EXPECT_EQ(view->List()->GetItemColor(2)->text, kRed);
}

TEST_F(QueryListFixture, TheDeliveryFollowsTheCurrencyAndQueriesAgainWhenItChanges)
{
    OpenMember(EMember::Delivery, {"stkcode", "fundeffect"});
    auto* currency = static_cast<QComboBox*>(view->GetDlgItem(CQueryListView::kCurrencyBoxId));
    EXPECT_EQ(currency->currentText().toStdString(), "所有币种");
    // In Qt setCurrentIndex does not emit activated, so the choice changes here without sending a
    // query.
    currency->setCurrentIndex(1);  // 港币
    view->Refresh();
    Answer("stkcode,moneytype,fundeffect,poststr;600001,0,5,a;600002,1,-5,b;600003,,1,c;");
    // Titles without rows: the three rows already received stay, as the export below shows.
    Answer("stkcode,moneytype,fundeffect,poststr;");
    // Only the second row has currency 1. The third has an empty currency and is hidden as well
    // while a single currency is chosen. The amount -5 of the listed row makes it blue.
    EXPECT_EQ(view->ListedRows(), std::vector<int>{2});
    EXPECT_EQ(view->List()->GetItemColor(0)->text, kBlue);
    // The export gives every row as received.
    view->ExportRows();
    // One heading and all three rows, although the list shows one: this export does not follow the
    // currency filter.
    EXPECT_EQ(manager.exported.size(), 4u);

    const std::size_t before = manager.sent.size();
    // The signal is emitted by hand to stand for a user's choice. It must send one new request,
    // and with an empty cursor, so the query starts over.
    currency->activated(kAllCurrenciesItem);
    ASSERT_EQ(manager.sent.size(), before + 1);
    EXPECT_EQ(SentFieldOf(LastRequest(), "poststr"), "");
}

TEST_F(QueryListFixture, TheStatementHidesAndExportsByTheCurrencyChosenNow)
{
    OpenMember(EMember::Statement, {"moneytype"});
    view->Refresh();
    Answer("moneytype,fundeffect;0,1;1,-1;,0;");
    // With all currencies chosen even the row without a currency is listed.
    EXPECT_EQ(view->ListedRows(), (std::vector<int>{1, 2, 3}));
    auto* currency = static_cast<QComboBox*>(view->GetDlgItem(CQueryListView::kCurrencyBoxId));
    // Changed after the answer and without a new query: the export has to read the box at the
    // moment it runs. Of the currencies 0, 1 and empty only the first row is left, in contrast to
    // the delivery list, which exports every row.
    currency->setCurrentIndex(0);
    view->ExportRows();
    EXPECT_EQ(manager.exportName, "对账单查询");
    EXPECT_EQ(manager.exported, (std::vector<std::vector<std::string>>{{"T-moneytype"}, {"人民币"}}));
}

TEST_F(QueryListFixture, NamesGoOnlyIntoTheNameColumnWithTheirSuffix)
{
    OpenMember(EMember::DealHistory, {"stkcode", "stkfullname"});
    view->Refresh();
    // The first row has no full name, so the short one is used and gets its suffix: 科创 becomes
    // 科创-U. The second row's full name is shown as received.
    Answer("stkcode,stkname,stkfullname,market;688001,科创,,1;600001,浦发,浦发银行股份,1;");
    EXPECT_EQ(view->List()->GetItemText(0, 1), "科创-U");
    EXPECT_EQ(view->List()->GetItemText(1, 1), "浦发银行股份");
    view->Close();
    // Cleared because the next open overwrites the pointer, and TearDown would otherwise have no
    // way to know that this window is already closed.
    view = nullptr;

    // No name column: every cell shows the answer's own field, the first one included.
    OpenMember(EMember::DealHistory, {"bizdate", "stkcode", "market"});
    view->Refresh();
    // The second row has an empty name, which must not disturb its other cells: the date in column
    // 0 still shows.
    Answer("bizdate,stkcode,stkname,market;20260401,600001,浦发,1;20260402,600002,,1;");
    EXPECT_EQ(view->List()->GetItemText(0, 0), "20260401");
    EXPECT_EQ(view->List()->GetItemText(0, 1), "600001");
    EXPECT_EQ(view->List()->GetItemText(1, 0), "20260402");
}

// --- boxes ---

struct BoxCase {
    const char* name;
    EMember member;
    const char* timeout;
    // Stands before the server's own message, separated from it by a line break, when the
    // outstanding request fails.
    const char* prefix;
};

// The texts are near twins and easily swapped: the fund flows speak of today's flows, the
// statement of flows without "today", and the summary's prefix opens with 请求 where the others open
// with 查询.
const BoxCase kBoxes[] = {
    {"deal", EMember::Deal, "请求当日成交信息超时！", "查询当日成交已提交，证券系统返回的原因："},
    {"dealHistory", EMember::DealHistory, "请求历史成交信息超时！", "查询历史成交已提交，证券系统返回的原因："},
    {"delivery", EMember::Delivery, "请求交割单信息超时！", "查询交割单已提交，证券系统返回的原因："},
    {"fundsFlows", EMember::FundsFlows, "请求当日资金流水信息超时！", "查询当日资金流水已提交，证券系统返回的原因："},
    {"statement", EMember::Statement, "请求资金流水信息超时！", "查询资金流水已提交，证券系统返回的原因："},
    {"summary", EMember::Summary, "请求成交汇总信息超时！", "请求成交汇总信息已提交，证券系统返回的原因："},
    {"shareHolder", EMember::ShareHolder, "请求股东列表信息超时！", "查询股东列表已提交，证券系统返回的原因："},
};

class QueryListBoxes : public QueryListFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QueryListBoxes, SpeakOnlyForTheOutstandingRequest)
{
    const BoxCase& c = GetParam();
    OpenMember(c.member);
    view->Refresh();
    // Kept once for all the events below, which are addressed to this window.
    const HWND hwnd = view->GetSafeHwnd();

    // A time-out of another id says nothing.
    Deliver(*reqdata_test::Timeout(LastRequest().id + 7, hwnd));
    EXPECT_TRUE(presenter.Boxes().empty());
    // The reply is queued before the event is delivered, because the box opens and has to be
    // answered inside that call.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(LastRequest().id, hwnd));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
    EXPECT_EQ(presenter.Boxes()[0].text, c.timeout);
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);
    // After its time-out the request no longer counts as outstanding, which lets the next refresh
    // start from a clean state.
    EXPECT_EQ(view->OutstandingId(), 0u);

    view->Refresh();
    // Saved because the same id is used twice: first while the request is outstanding, then again
    // after its error has ended it.
    const unsigned outstanding = LastRequest().id;
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(outstanding, hwnd, "资金账号不存在"));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[1].text, std::string(c.prefix) + "\r\n资金账号不存在");
    EXPECT_EQ(presenter.Boxes()[1].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(view->OutstandingId(), 0u);

    // An error of an older request: the server's message alone.
    presenter.AnswerNextBox(IDOK);
    // The window has no outstanding request now, so the id no longer matches. A time-out in that
    // position is silent, but an error is still shown, without the prefix.
    Deliver(*reqdata_test::ErrorAnswer(outstanding, hwnd, "旧的错误"));
    ASSERT_EQ(presenter.Boxes().size(), 3u);
    EXPECT_EQ(presenter.Boxes()[2].text, "旧的错误");
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListBoxes, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// --- date range ---

struct DateCase {
    const char* name;
    QDate start;
    QDate end;
    const char* box;  // null: accepted
};

// The limit is tested on both sides. From 1 January 2025 it is 30 days to 31 January, 28 more to
// the end of February, 31 to the end of March and 11 to 11 April: 100 days, which is accepted. One
// day later makes 101 and is refused. Equal dates are a valid range; only an end before the start
// is not.
const DateCase kDates[] = {
    {"oneHundredDays", QDate(2025, 1, 1), QDate(2025, 4, 11), nullptr},
    {"sameDay", QDate(2025, 4, 11), QDate(2025, 4, 11), nullptr},
    {"oneHundredAndOneDays", QDate(2025, 1, 1), QDate(2025, 4, 12), "查询间隔不能大于100天！"},
    {"reversed", QDate(2025, 4, 12), QDate(2025, 4, 11), "日期输入不合法！"},
};

class QueryListDates : public QueryListFixture, public ::testing::WithParamInterface<DateCase> {};

TEST_P(QueryListDates, AreReadBeforeEveryRequest)
{
    const DateCase& c = GetParam();
    OpenMember(EMember::DealHistory);
    // The pickers are set after the window has opened, over their starting values, so the request
    // shows whether they are read at the time of the query.
    static_cast<QDateEdit*>(view->GetDlgItem(CQueryListView::kStartDateId))->setDate(c.start);
    static_cast<QDateEdit*>(view->GetDlgItem(CQueryListView::kEndDateId))->setDate(c.end);
    // A reply is queued only when a box is expected; the accepted ranges are checked to open none.
    if (c.box != nullptr)
        presenter.AnswerNextBox(IDOK);
    view->Refresh();
    if (c.box == nullptr) {
        ASSERT_EQ(manager.sent.size(), 1u);
        EXPECT_EQ(SentFieldOf(LastRequest(), "strdate"), c.start.toString("yyyyMMdd").toStdString());
        EXPECT_EQ(SentFieldOf(LastRequest(), "enddate"), c.end.toString("yyyyMMdd").toStdString());
        EXPECT_TRUE(presenter.Boxes().empty());
        return;
    }
    // A refused range must stop before the request goes out, not merely warn about it.
    EXPECT_TRUE(manager.sent.empty());
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, c.box);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListDates, ::testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the window ---

TEST_F(QueryListFixture, TheButtonsAndTheContextCommandsQueryAndExport)
{
    OpenMember(EMember::Deal);
    static_cast<QAbstractButton*>(view->GetDlgItem(CQueryListView::kQueryButtonId))->click();
    ASSERT_EQ(manager.sent.size(), 1u);
    Answer(QueryRows(1, 2));
    static_cast<QAbstractButton*>(view->GetDlgItem(CQueryListView::kOutputButtonId))->click();
    // One heading and the two rows of the answer.
    EXPECT_EQ(manager.exported.size(), 3u);
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32782, 0);
    EXPECT_EQ(manager.sent.size(), 2u);
    // The second query is answered too, so the command below has rows to export again.
    Answer(QueryRows(1, 2));
    // Emptied so that the count after the next command can come only from that command and not
    // from the button's export.
    manager.exported.clear();
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32781, 0);
    EXPECT_EQ(manager.exported.size(), 3u);
}

TEST_F(QueryListFixture, ClosingCancelsTheOutstandingRequest)
{
    OpenMember(EMember::FundsFlows);
    view->Refresh();
    // Read while the window is open; after Close the pointer may no longer be used.
    const unsigned id = LastRequest().id;
    view->Close();
    view = nullptr;
    // Compares the whole list, so the request must be cancelled exactly once and nothing else with
    // it.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{id});
}

TEST_F(QueryListFixture, TodaysTradesQueryAgainWhenShownAndTheHistoryDoesNot)
{
    // Needed for both halves of the test: with a hidden parent the history would send nothing for
    // the wrong reason.
    parent.ShowWindow(SW_SHOW);
    OpenMember(EMember::DealHistory);
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    // Neither opening the history nor showing it again sends a query; it waits for the user.
    EXPECT_TRUE(manager.sent.empty());
    view->Close();
    view = nullptr;
    OpenMember(EMember::Deal);
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    // Checks only that a query was sent, not how many.
    EXPECT_FALSE(manager.sent.empty());
}

TEST_F(QueryListFixture, CreateFailsWithoutTheCentralPlugin)
{
    // Takes away the manager that SetUp installed, so the window is made but cannot be created.
    SetPluginManager(nullptr);
    auto* made = new CViewQueryDeal;
    // Create fails here, yet the object exists and still has to be closed, which TearDown does
    // through this pointer.
    view = made;
    EXPECT_EQ(made->Create(&hostView), FALSE);
    // The same object is tried a second time, so a failed Create must leave it fit for another
    // call, here without a host view as well.
    EXPECT_EQ(made->Create(nullptr), FALSE);
}

}  // namespace
