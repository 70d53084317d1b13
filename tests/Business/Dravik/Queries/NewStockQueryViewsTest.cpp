// The new-stock query windows against the scripted central plug-in: the shared list (dpi,
// placeholder, count, paging, system date, date check, export, sum line) and what each window asks,
// lists and shows.
#include "Business/Dravik/Queries/CViewNewGoodsCanBuy.h"
#include "Business/Dravik/Queries/CViewQueryHisSuccess.h"
#include "Business/Dravik/Queries/CViewQueryNewGoodsLimit.h"
#include "Business/Dravik/Queries/CViewQueryNumber.h"
#include "Business/Dravik/Queries/CViewQueryWaitPay.h"
#include "Business/Dravik/Queries/QueryListFixture.h"
#include "Platform/Clock.h"
#include "support/DpiHostScope.h"
#include "support/FakeClockScope.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using namespace querylist_test;

// The quotas differ by market and kind, 5000 for market 0 and 10000 or 8000 for market 1, so a
// number in a list shows which quota was chosen.
constexpr const char* kQuotaAnswer = "market,secuid,custquota,kccustquota;0,0123456789,5000,0;1,A123456789,10000,8000;";

class NewStockListDesign : public QueryListFixture {};

// At 144 dpi sizes grow by 144 / 96 = 1.5: a configured 100 becomes 150, and the placeholder's
// column of 160 becomes 240.
TEST_F(NewStockListDesign, At144DpiAColumnOf100Is150ThePlaceholder240AndTheFont18)
{
    DpiHostScope dpi(144);
    manager.layouts[CViewQueryNewGoodsLimit::kPath] = Layout({"market", "custquota"}, 100);
    auto& limit = Open(new CViewQueryNewGoodsLimit);
    auto* header = List().findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    // A font of 18 pixels gives rows of 18 and a third more: 24.
    EXPECT_EQ(List().GetRowHeight(), 24);
    Answer("410610", kQuotaAnswer);
    EXPECT_EQ(header->sectionSize(0), 150);
    EXPECT_EQ(header->sectionSize(1), 150);
    // A width the investor set stays while rows follow rows.
    header->resizeSection(1, 200);
    view->Refresh();
    Answer("410610", kQuotaAnswer);
    EXPECT_EQ(header->sectionSize(1), 200);
    view->Refresh();
    // An answer with a header and no rows is a valid empty result; it brings the placeholder and
    // its own column width.
    Answer("410610", "market,custquota;");
    EXPECT_EQ(header->sectionSize(0), 240);
    // The value -1 marks the placeholder, which stands for no row of the answer.
    EXPECT_EQ(limit.ListedRows(), std::vector<int>{-1});
    // Rows after the placeholder bring the configured widths back.
    view->Refresh();
    Answer("410610", kQuotaAnswer);
    EXPECT_EQ(header->sectionSize(0), 150);
}

TEST_F(NewStockListDesign, AMissingLayoutGivesNoColumnsButThePlaceholder)
{
    Open(new CViewQueryNewGoodsLimit);
    Answer("410610", "market,custquota;");
    // The placeholder takes a row of the list control although the count line says 0, so the item
    // count cannot serve as the number of results.
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(Cell(0, 0), CNewStockListView::kPlaceholderText);
    EXPECT_EQ(List().ColumnTitle(0), "");
    EXPECT_EQ(Count(), "共 0 条");
    // The placeholder is white with red text.
    const auto colours = List().GetItemColor(0);
    ASSERT_TRUE(colours);
    // Colours have red in the low byte, as in a Win32 COLORREF.
    EXPECT_EQ(colours->background, 0xFFFFFFu);
    EXPECT_EQ(colours->text, 0x0000FFu);
}

// Measures the layout from right to left: export button, refresh button, count, and then the list
// in what remains below.
TEST_F(NewStockListDesign, OnResizeTheButtonsStandAtTheRightAndTheListTakesTheRest)
{
    struct SCase {
        const char* name;
        std::function<CNewStockListView*()> make;
        // Which control the list stands under, and the gap to it, depends on the window.
        int below;  // the control the list begins under
        int gap;
        bool fromTheLeftEdge;
    };
    const SCase cases[] = {
        {"below the count", [] { return new CViewQueryNewGoodsLimit; }, CNewStockListView::kCount, 3, true},
        {"below the date label", [] { return new CViewQueryNumber; }, CNewStockListView::kDateLabel, 8, false},
        {"below the funds line", [] { return new CViewQueryWaitPay; }, CNewStockListView::kFundsLine, 5, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.make());
        view->MoveWindow(0, 0, 700, 400);
        const auto place = [&](int id) { return view->GetDlgItem(id)->geometry(); };
        const QRect output = place(CNewStockListView::kOutput);
        // QRect::right() names the last pixel inside, one less than left plus width. In a width of
        // 700 with a margin of 2 that is 697, and the same 1 is taken off in the checks below.
        EXPECT_EQ(output.right(), 700 - 1 - 2);
        EXPECT_EQ(place(CNewStockListView::kRefresh).right(), output.left() - 1 - 3);
        EXPECT_EQ(place(CNewStockListView::kCount).right(), place(CNewStockListView::kRefresh).left() - 1 - 3);
        const QRect list = List().geometry();
        const QRect above = place(c.below);
        EXPECT_EQ(list.top(), above.bottom() + 1 + c.gap);
        // Under the count the list begins at the window's margin of 2; in the other windows it
        // lines up with the control above it.
        EXPECT_EQ(list.left(), c.fromTheLeftEdge ? 2 : above.left());
        EXPECT_EQ(list.right(), 700 - 1 - 2);
        EXPECT_EQ(list.bottom(), 400 - 1);
        view->Close();
        // The window is closed, so the fixture must not keep a pointer to it when the next case
        // opens another.
        view = nullptr;
    }
}

// The sum dialog's choice sums the listed rows in a line that takes the bottom of the list's
// place; the next answer sums again and a dialog without ticks gives the place back.
TEST_F(NewStockListDesign, TheSumDialogsChoiceChangesTheSumLine)
{
    // The quota is the second column, which the sum dialog's answer below picks as items[1].
    manager.layouts[CViewNewGoodsCanBuy::kPath] = Layout({"stkcode", "quota"});
    Open(new CViewNewGoodsCanBuy);
    Answer("410610", kQuotaAnswer);
    // There is no stktype column here, so 787001 takes the ordinary quota of 10000 and not the
    // 8000.
    const std::string issues = "market,stkcode,issuetype,chkmktvalueflag;1,732001,0,1;1,787001,0,1;0,301001,0,1;";
    Answer("411549", issues);
    auto* line = qobject_cast<QLabel*>(view->GetDlgItem(CNewStockListView::kSumLine));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());
    // The last pixel row of a window 500 high: with the sum line hidden, the list reaches the
    // bottom.
    EXPECT_EQ(List().geometry().bottom(), 500 - 1);

    // What the scripted dialog will return; it must be set before the command that opens it.
    manager.sumTicks = {manager.layouts[CViewNewGoodsCanBuy::kPath].items[1]};
    EXPECT_EQ(view->RunListCommand(CNewStockView::kCommandSum), TRUE);
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text().toStdString(), "合计  T-quota：25000");  // 10000 + 10000 + 5000
    EXPECT_EQ(line->geometry().bottom(), 500 - 1);
    EXPECT_LT(List().geometry().bottom(), line->geometry().top());

    // The choice outlives the query: the new answer is summed without the dialog being opened
    // again.
    view->Refresh();
    Answer("411549", "market,stkcode,issuetype,chkmktvalueflag;1,732001,0,1;");
    EXPECT_EQ(line->text().toStdString(), "合计  T-quota：10000");
    // Rows of two currencies are summed each apart (named by code: the manager names none).
    view->Refresh();
    // Market 1 brings 10000 twice in currency 0 and market 0 brings 5000 in currency 1, so the
    // line shows 20000 and 5000.
    Answer("411549", "market,stkcode,issuetype,chkmktvalueflag,moneytype;1,732001,0,1,0;0,301001,0,1,1;"
                     "1,787001,0,1,0;");
    EXPECT_EQ(line->text().toStdString(), "合计  T-quota：0 20000，1 5000");

    // No ticks means no sum: the line hides and the list grows back to the bottom.
    manager.sumTicks.clear();
    (void)view->RunListCommand(CNewStockView::kCommandSum);
    EXPECT_TRUE(line->isHidden());
    EXPECT_EQ(List().geometry().bottom(), 500 - 1);
}

// Pages of the allotment numbers: each row says how many rows each page brings (a cursor for
// all its rows when given), how many requests go out and how many rows are listed.
TEST_F(NewStockListDesign, PagesAreAskedWhileAFullPageMovesTheCursorOn)
{
    // An empty cursor leaves the numbering of the rows to supply one, so a page that ends at row
    // 100 has the cursor "100".
    struct SPage {
        int rows;
        const char* cursor = "";
    };
    struct SCase {
        const char* name;
        std::vector<SPage> pages;
        int requests;
        int listed;
        const char* lastCursorSent;
    };
    // In the last case the second page is full as well, but its rows repeat the cursor "100" that
    // was sent; its 100 rows are listed and no third request follows.
    const SCase cases[] = {
        {"150 rows as 100 + 50", {{100}, {50}}, 2, 150, "100"},
        {"exactly 100, then an empty page", {{100}, {0}}, 2, 100, "100"},
        {"a full page that repeats the cursor", {{100}, {100, "100"}}, 2, 200, "100"},
    };
    manager.layouts[CViewQueryNumber::kPath] = Layout({"stkcode", "stkfullname", "poststr"});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so the requests of the case before must go.
        manager.sent.clear();
        // The cases share one window, which also shows that Refresh drops the earlier rows and
        // cursor.
        if (view == nullptr)
            Open(new CViewQueryNumber);
        view->Refresh();
        int first = 1;
        for (const SPage& page : c.pages) {
            // Looks up the request again for each page, since each further page goes out as a new
            // request with its own id.
            AnswerId(Sent("411518").id, "411518", NumberedRows(first, page.rows, page.cursor));
            first += page.rows;
        }
        EXPECT_EQ(CountSent("411518"), c.requests);
        // Sent() gives the latest request, so the first one has to be searched for: it must start
        // with an empty cursor.
        const auto firstSent = std::find_if(manager.sent.begin(), manager.sent.end(),
                                            [](const auto& sent) { return SentFunctionOf(sent) == "411518"; });
        ASSERT_NE(firstSent, manager.sent.end());
        EXPECT_EQ(SentFieldOf(*firstSent, "poststr"), "");
        EXPECT_EQ(SentFieldOf(*firstSent, "count"), "100");
        EXPECT_EQ(SentFieldOf(Sent("411518"), "poststr"), c.lastCursorSent);
        EXPECT_EQ(List().GetItemCount(), c.listed);
        EXPECT_EQ(Count(), "共 " + std::to_string(c.listed) + " 条");
    }
    // The names come from "stkname" where the answer has no full name.
    EXPECT_EQ(Cell(0, 1), "新股1");
}

// The dates are checked before each request, including the follow-up pages of a query already
// running.
TEST_F(NewStockListDesign, AStartDateAfterTheEndStopsTheNextPageToo)
{
    Open(new CViewQueryNumber);
    auto* start = qobject_cast<QDateEdit*>(view->GetDlgItem(CNewStockListView::kStartDate));
    auto* end = qobject_cast<QDateEdit*>(view->GetDlgItem(CNewStockListView::kEndDate));
    ASSERT_NE(start, nullptr);
    start->setDate(QDate(2024, 3, 1));
    end->setDate(QDate(2024, 3, 15));
    view->Refresh();
    EXPECT_EQ(SentFieldOf(Sent("411518"), "strdate"), "20240301");
    EXPECT_EQ(SentFieldOf(Sent("411518"), "enddate"), "20240315");
    EXPECT_EQ(SentFieldOf(Sent("411518"), "fundid"), "880001");
    // Moves the start past the end while the first page is still out.
    start->setDate(QDate(2024, 3, 16));
    // The answer is set up before the box opens, because the box appears while the page below is
    // being handled.
    presenter.AnswerNextBox(IDOK);
    // A full page with a new cursor would normally bring a second request; the count of 1 below
    // shows that the date check stopped it.
    AnswerId(Sent("411518").id, "411518", NumberedRows(1, 100));
    EXPECT_EQ(LastBox(), std::make_pair(std::string("日期输入不合法！"), std::string("提示")));
    EXPECT_EQ(CountSent("411518"), 1);
    // Nor does a new query go out.
    presenter.AnswerNextBox(IDOK);
    view->Refresh();
    EXPECT_EQ(CountSent("411518"), 1);
    // One box came from the stopped page and one from the refused Refresh.
    EXPECT_EQ(presenter.Boxes().size(), 2u);
}

// When the server's date arrives it sets both pickers and starts the query; the length of the
// window depends on the list.
TEST_F(NewStockListDesign, TheServersDateSetsTheWindowsAndQueries)
{
    struct SCase {
        const char* name;
        std::function<CNewStockListView*()> make;
        const char* function;
        // Null where the request carries no begin date, as for today's lots, whose 30 days show in
        // the picker alone.
        const char* beginField;
        const char* begin;
        const char* start;
        // Today's lots send two requests of the same function, the main list and the Beijing one.
        int requests = 1;
    };
    const SCase cases[] = {
        {"history: 7 days", [] { return new CViewQueryHisSuccess(1); }, "411560", "begindate", "20240308",
         "2024-03-08"},
        {"today's lots: 30 days", [] { return new CViewQueryHisSuccess(0); }, "411547", nullptr, nullptr, "2024-02-14",
         2},
        {"allotment numbers: 30 days", [] { return new CViewQueryNumber; }, "411518", "strdate", "20240214",
         "2024-02-14"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager.sent.clear();
        Open(c.make());
        // The first showing asks the date only.
        ASSERT_EQ(manager.sent.size(), 1u);
        // From 15 March 2024, 7 days back is 8 March and 30 days back is 14 February, across the
        // leap day.
        Answer("410232", "sysdate,orderdate;20240315,20240315;");
        auto* start = qobject_cast<QDateEdit*>(view->GetDlgItem(CNewStockListView::kStartDate));
        auto* end = qobject_cast<QDateEdit*>(view->GetDlgItem(CNewStockListView::kEndDate));
        EXPECT_EQ(start->date().toString("yyyy-MM-dd").toStdString(), c.start);
        EXPECT_EQ(end->date(), QDate(2024, 3, 15));
        ASSERT_EQ(CountSent(c.function), c.requests);
        if (c.beginField != nullptr) {
            EXPECT_EQ(SentFieldOf(Sent(c.function), c.beginField), c.begin);
        }
        // Later showings ask nothing.
        view->ShowWindow(SW_HIDE);
        view->ShowWindow(SW_SHOW);
        // Hiding and showing the window again must not ask the date a second time, as that would
        // reset the dates the investor chose.
        EXPECT_EQ(CountSent("410232"), 1);
        view->Close();
        view = nullptr;
    }
}

TEST_F(NewStockListDesign, AFailedSystemDateQueriesNothingUntilRefresh)
{
    FakeClockScope clock;
    // The third value is the day of the week and the fourth the day, so this is 20 May 2024,
    // 10:00.
    clock.Clock().SetLocalTime(SYSTEMTIME{2024, 5, 0, 20, 10, 0, 0, 0});
    // A refusal and a timeout end alike, without a query, but show different boxes: the refusal
    // adds the server's reason.
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "timed out" : "refused");
        manager.sent.clear();
        Open(new CViewQueryNumber);
        presenter.AnswerNextBox(IDOK);
        if (timedOut)
            TimeOut(Sent("410232").id);
        else
            Refuse(Sent("410232").id, "系统忙");
        EXPECT_EQ(LastBox(), timedOut
                                 ? std::make_pair(std::string("请求系统时间超时！"), std::string("信息"))
                                 : std::make_pair(std::string("查询系统时间已提交，证券系统返回的原因：\r\n系统忙"),
                                                  std::string("提示")));
        EXPECT_EQ(CountSent("411518"), 0);
        // The pickers hold today.
        view->Refresh();
        // No server date moved the start back, so both pickers still hold the local day and the
        // query covers that one day.
        EXPECT_EQ(SentFieldOf(Sent("411518"), "strdate"), "20240520");
        EXPECT_EQ(SentFieldOf(Sent("411518"), "enddate"), "20240520");
        view->Close();
        view = nullptr;
    }
    // Without an account at the first showing nothing is sent, and nothing queried later.
    manager.sent.clear();
    // Even the date request needs an account, and without a date no query follows.
    manager.hasAccount = false;
    Open(new CViewQueryNumber);
    EXPECT_TRUE(manager.sent.empty());
}

// Closing must cancel what is still out, or an answer could arrive for a window that is gone.
TEST_F(NewStockListDesign, CloseCancelsEveryRequestStillOut)
{
    auto& lots = Open(new CViewQueryHisSuccess(0));
    Answer("410232", "sysdate;20240315;");
    // The date was answered; the list and Beijing requests are out.
    const auto ids = lots.RequestIds();
    EXPECT_NE(ids[0], 0u);
    EXPECT_EQ(ids[1], 0u);
    EXPECT_NE(ids[2], 0u);
    lots.Close();
    view = nullptr;
    // Compared as sets, since the order in which the two are cancelled does not matter.
    EXPECT_EQ(std::set<unsigned>(manager.cancelled.begin(), manager.cancelled.end()),
              std::set<unsigned>({ids[0], ids[2]}));
}

// --- the subscribable issues

TEST_F(NewStockListDesign, TheSubscribableListShowsEachIssuesQuotaByMarketAndType)
{
    // The columns cover what the window works out itself: the name with its fallback, the market's
    // name, the quota and the kind of issue.
    manager.layouts[CViewNewGoodsCanBuy::kPath] = Layout({"stkcode", "stkfullname", "market", "quota", "issuetype"});
    auto& canBuy = Open(new CViewNewGoodsCanBuy);
    EXPECT_EQ(SentFieldOf(Sent("410610"), "count"), "100");
    Answer("410610", kQuotaAnswer);
    // The rows try the rules one by one. W takes the 8000 and lower-case w the 10000; an empty
    // full name falls back to the short one; market 2 has neither a name nor a quota and shows an
    // empty text and 0. The flag "0" drops 732002, while the empty flag of 301001 keeps it.
    Answer("411549", "market,stkcode,stkname,stkfullname,stktype,issuetype,chkmktvalueflag;"
                     "1,732001,沪新,沪市新股,0,0,1;"
                     "1,787001,科创,,W,0,1;"
                     "1,787002,小写,,w,1,1;"
                     "0,301001,创业,,J,0,;"
                     "2,400001,三板,,0,0,1;"
                     "1,732002,停售,,0,0,0;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "787001", "787002", "301001", "400001"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"沪市新股", "科创", "小写", "创业", "三板"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"上海A股", "上海A股", "上海A股", "深圳A股", ""}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"10000", "8000", "10000", "5000", "0"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"申购", "申购", "配售", "申购", "申购"}));
    EXPECT_EQ(Count(), "共 5 条");
    // Blue, since red is the low byte.
    EXPECT_EQ(List().GetItemColor(0)->text, 0xFF0000u);
    EXPECT_EQ(canBuy.Quotas().star, 8000);

    // The export holds the listed issues only.
    view->RunListCommand(CNewStockView::kCommandExport);
    EXPECT_EQ(manager.exportName, "可申购新股查询");
    // One line of titles and the five issues; the dropped issue is not exported.
    ASSERT_EQ(manager.exported.size(), 6u);
    EXPECT_EQ(manager.exported[0][3], "T-quota");
    for (std::size_t row = 1; row < manager.exported.size(); ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(manager.exported[row][static_cast<std::size_t>(column)], Cell(static_cast<int>(row) - 1, column));

    // An issue list whose issues are all flagged "0" shows the placeholder.
    view->Refresh();
    // Both issues are dropped by their flag, which must look the same as an answer without rows.
    Answer("411549", "market,stkcode,chkmktvalueflag;1,732001,0;0,301001,0;");
    EXPECT_EQ(canBuy.ListedRows(), std::vector<int>{-1});
    EXPECT_EQ(Cell(0, 0), CNewStockListView::kPlaceholderText);
    EXPECT_EQ(Count(), "共 0 条");
}

// The quotas and the issues are separate requests whose answers may come in either order.
TEST_F(NewStockListDesign, IssuesBeforeTheQuotasShowTheEarlierQuotas)
{
    manager.layouts[CViewNewGoodsCanBuy::kPath] = Layout({"stkcode", "quota"});
    Open(new CViewNewGoodsCanBuy);
    Answer("411549", "market,stkcode,stktype;1,732001,0;");
    // No quota has come yet, so the issue is listed with 0 and not held back.
    EXPECT_EQ(Cell(0, 1), "0");
    Answer("410610", kQuotaAnswer);
    // The quota's arrival fills in the rows already listed, without another issue request.
    EXPECT_EQ(Cell(0, 1), "10000");
    // A refused quota request keeps the quotas.
    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    Refuse(Sent("410610").id, "忙");
    EXPECT_EQ(LastBox().first, "查询新股信息已提交，证券系统返回的原因：\r\n忙");
    Answer("411549", "market,stkcode,stktype;1,732001,0;");
    // The quotas from before the Refresh still stand, so a failed request does not turn the column
    // to 0.
    EXPECT_EQ(Cell(0, 1), "10000");
}

// --- the quotas

TEST_F(NewStockListDesign, TheQuotaListIsReplacedByEachAnswerAndKeptOnFailure)
{
    // Three columns, of which the market shows the translation of a code and the other two come
    // straight from the answer.
    manager.layouts[CViewQueryNewGoodsLimit::kPath] = Layout({"market", "secuid", "custquota"});
    auto& limit = Open(new CViewQueryNewGoodsLimit);
    EXPECT_NE(view->GetDlgItem(CViewQueryNewGoodsLimit::kList), nullptr);
    // The second row has no market code; it stays in the list with an empty market name.
    Answer("410610", "market,secuid,custquota;0,0123456789,5000;,A123456789,10000;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"深圳A股", ""}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"5000", "10000"}));
    EXPECT_EQ(Count(), "共 2 条");

    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    // The id is read after Refresh, as each query has a new one.
    Refuse(limit.RequestId(), "拒绝");
    EXPECT_EQ(LastBox(),
              std::make_pair(std::string("查询新股额度信息已提交，证券系统返回的原因：\r\n拒绝"), std::string("提示")));
    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    TimeOut(limit.RequestId());
    EXPECT_EQ(LastBox(), std::make_pair(std::string("请求最大可申购额度信息超时！"), std::string("信息")));
    // Neither the refusal nor the timeout clears the rows: they are replaced when a valid answer
    // comes.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"5000", "10000"}));
    // The id goes back to 0 after a failure too, so the window does not take the query as still
    // running.
    EXPECT_EQ(limit.RequestId(), 0u);

    // An answer of another function changes nothing.
    view->Refresh();
    // The answer fits the request by its id but names function 410611; its empty table must not be
    // taken for an empty result.
    Answer("410610", "market,custquota;", "410611");
    EXPECT_EQ(Column(2), (std::vector<std::string>{"5000", "10000"}));
    view->Refresh();
    Answer("410610", "market,secuid,custquota;");
    // The same empty table under the right function does replace the rows, with the placeholder.
    EXPECT_EQ(limit.ListedRows(), std::vector<int>{-1});
    EXPECT_EQ(Count(), "共 0 条");
}

// --- the winning lots

class WinningLots : public QueryListFixture {
protected:
    // Leaves the window with its date answered and both requests out, the main list in slot 0 and
    // the Beijing rows in slot 2, for the tests to answer or refuse.
    CViewQueryHisSuccess& OpenToday()
    {
        manager.layouts[CViewQueryHisSuccess::kTodayPath] =
            Layout({"stkcode", "stkfullname", "market", "issuetype", "status"});
        auto& lots = Open(new CViewQueryHisSuccess(0));
        // Answering the date is what sends the two requests.
        Answer("410232", "sysdate;20240315;");
        return lots;
    }
    // The status and issue type run through different codes, so the tests see each translated
    // text.
    static constexpr const char* kMainRows =
        "stkcode,stkname,market,issuetype,status;732001,沪新,1,0,0;301001,创业,0,1,1;";
    static constexpr const char* kBeijingRows = "stkcode,stkname,market,issuetype,status;920001,北交,B,0,2;";
};

TEST_F(WinningLots, TodaysListIsFollowedByTheBeijingRows)
{
    auto& lots = OpenToday();
    // The second argument picks the request by its market: empty for the main list, B for Beijing.
    // "(none)" stands for a field the request does not carry.
    EXPECT_EQ(SentFieldOf(Sent("411547", ""), "begindate"), "(none)");
    EXPECT_EQ(SentFieldOf(Sent("411547", "B"), "stkcode"), "");
    AnswerId(lots.RequestIds()[0], "411547", kMainRows);
    AnswerId(lots.RequestIds()[2], "411547", kBeijingRows);
    // The Beijing row is added below the main ones and does not replace them.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "301001", "920001"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"上海A股", "深圳A股", "北京A股"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"申购", "配售", "申购"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"新股中签", "中签缴款", "中签确认"}));
    EXPECT_EQ(Count(), "共 3 条");
    // Winning lots are written in red, unlike the blue of the subscribable issues.
    EXPECT_EQ(List().GetItemColor(0)->text, 0x0000FFu);
    view->RunListCommand(CNewStockView::kCommandExport);
    EXPECT_EQ(manager.exportName, "中签查询");
    // The titles and three lots, so the export takes in the Beijing row too.
    EXPECT_EQ(manager.exported.size(), 4u);
}

TEST_F(WinningLots, ARefusedBeijingRequestKeepsTheListRows)
{
    auto& lots = OpenToday();
    // The main list is answered first, so there are rows that the refusal could wrongly remove.
    AnswerId(lots.RequestIds()[0], "411547", kMainRows);
    presenter.AnswerNextBox(IDOK);
    Refuse(lots.RequestIds()[2], "北交所未开通");
    EXPECT_EQ(LastBox(), std::make_pair(std::string("查询北交所中签已提交，证券系统返回的原因：\r\n北交所未开通"),
                                        std::string("提示")));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "301001"}));
    // The slot is free again after the refusal, so a later Refresh can ask anew.
    EXPECT_EQ(lots.RequestIds()[2], 0u);
}

TEST_F(WinningLots, ABadDateRangeStillShowsTheBeijingRows)
{
    auto& lots = OpenToday();
    AnswerId(lots.RequestIds()[0], "411547", kMainRows);
    AnswerId(lots.RequestIds()[2], "411547", kBeijingRows);
    // One day after the end, which the server's date set to 15 March.
    qobject_cast<QDateEdit*>(view->GetDlgItem(CNewStockListView::kStartDate))->setDate(QDate(2024, 3, 16));
    // With the earlier requests gone, the single one left after Refresh must be the Beijing one.
    manager.sent.clear();
    presenter.AnswerNextBox(IDOK);
    view->Refresh();
    EXPECT_EQ(LastBox().first, "日期输入不合法！");
    // The date check holds back the main list, while the Beijing request goes out regardless of
    // the dates.
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(SentFieldOf(manager.sent[0], "market"), "B");
    AnswerId(lots.RequestIds()[2], "411547", kBeijingRows);
    // Refresh had already dropped the old main rows, so the Beijing row stands alone.
    EXPECT_EQ(Column(0), std::vector<std::string>{"920001"});
}

TEST_F(WinningLots, TheHistoryPagesItsLotsAndExportsThem)
{
    // Mode 1 reads its layout under the history path, so that is where it must be set.
    manager.layouts[CViewQueryHisSuccess::kHistoryPath] = Layout({"stkcode", "status"});
    auto& lots = Open(new CViewQueryHisSuccess(1));
    Answer("410232", "sysdate;20240315;");
    EXPECT_EQ(SentFieldOf(Sent("411560"), "enddate"), "20240315");
    // A full page ending at cursor "100", which makes the window ask for the next page at once.
    AnswerId(lots.RequestIds()[0], "411560", NumberedRows(1, 100));
    EXPECT_EQ(SentFieldOf(Sent("411560"), "poststr"), "100");
    // An empty page ends the query; the slot is read again because the second page has its own id.
    AnswerId(lots.RequestIds()[0], "411560", NumberedRows(101, 0));
    EXPECT_EQ(CountSent("411560"), 2);
    // The empty page brings no cursor, and the last one is kept.
    EXPECT_EQ(lots.Cursor(), "100");
    EXPECT_EQ(Count(), "共 100 条");
    view->RunListCommand(CNewStockView::kCommandExport);
    EXPECT_EQ(manager.exportName, "历史中签查询");
    ASSERT_EQ(manager.exported.size(), 101u);
    EXPECT_EQ(manager.exported[100], (std::vector<std::string>{"700100", "新股中签"}));
}

// --- awaiting payment

class AwaitingPayment : public QueryListFixture {
protected:
    // The clock is set before a window is opened, because this window queries with the local date
    // as soon as it is shown.
    void SetUp() override
    {
        QueryListFixture::SetUp();
        clock.Clock().SetLocalTime(SYSTEMTIME{2024, 5, 0, 20, 10, 0, 0, 0});
        manager.layouts[CViewQueryWaitPay::kPath] = Layout({"stkcode", "issuetype", "hitamt", "payamt", "needamt"});
    }
    std::string FundsLine() const { return view->GetDlgItemText(CNewStockListView::kFundsLine); }

    // A member, so the set time holds for the whole test.
    FakeClockScope clock;
    // The lots of 1000.00 and 2500.50 add up to 3500.50 won. With 500.50 already paid on the
    // second, 3000.00 is left to pay. The lot of 999.99 differs in issue type and status and must
    // be neither listed nor counted; its odd amount would show in the sums.
    static constexpr const char* kLots = "stkcode,issuetype,hitamt,payamt,status,poststr;"
                                         "732001,0,1000.00,0,0,1;"
                                         "787001,1,999.99,0,1,2;"
                                         "301001,0,2500.50,500.50,0,3;";
};

TEST_F(AwaitingPayment, TheFundsLineSetsTheUnpaidLotsAgainstTheYuanFunds)
{
    Open(new CViewQueryWaitPay);
    // The funds have one row per currency, and the line takes the 185320.50 of currency 0 alone.
    Answer("funds", "fundid,moneytype,fundavl;880001,0,185320.50;880001,1,100.00;880001,2,50.00;", "410502");
    // Funds without lots already give a complete line, with the two other amounts at 0.
    EXPECT_EQ(FundsLine(), "可用资金:  185320.50 元        中签金额:  0.00 元          缺口金额:  0.00 元");
    Answer("411560", kLots);
    // 3000.00 still to pay, which the funds cover: no shortfall.
    EXPECT_EQ(FundsLine(), "可用资金:  185320.50 元        中签金额:  3500.50 元          缺口金额:  0.00 元");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"732001", "301001"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"申购", "申购"}));
    // The amount to pay is worked out per lot as won less paid: 2500.50 - 500.50 = 2000.00.
    EXPECT_EQ(Column(4), (std::vector<std::string>{"1000.00", "2000.00"}));
    EXPECT_EQ(Count(), "共 2 条");

    // The export holds the rows the list shows.
    view->RunListCommand(CNewStockView::kCommandExport);
    EXPECT_EQ(manager.exportName, "新股申购待缴款查询");
    // The paid amount is exported as the server sent it, "0", while the computed one has two
    // decimals.
    EXPECT_EQ(manager.exported,
              (std::vector<std::vector<std::string>>{{"T-stkcode", "T-issuetype", "T-hitamt", "T-payamt", "T-needamt"},
                                                     {"732001", "申购", "1000.00", "0", "1000.00"},
                                                     {"301001", "申购", "2500.50", "500.50", "2000.00"}}));

    // Each Refresh starts the amounts again; a refused list leaves them at 0.
    view->Refresh();
    presenter.AnswerNextBox(IDOK);
    Refuse(Sent("411560").id, "忙");
    EXPECT_EQ(LastBox().first, "查询历史中签已提交，证券系统返回的原因：\r\n忙");
    // The funds come after the refused list and still update the line; the 3500.50 of the query
    // before must not return.
    Answer("funds", "fundid,moneytype,fundavl;880001,0,10.00;", "410502");
    EXPECT_EQ(FundsLine(), "可用资金:  10.00 元        中签金额:  0.00 元          缺口金额:  0.00 元");
}

TEST_F(AwaitingPayment, TheShortfallIsWhatTheFundsLackOfTheAmountStillToPay)
{
    // 3000.00 still to pay against renminbi funds, whichever answer comes first; other
    // currencies pay nothing.
    struct SCase {
        // The rows alone; the column names are put in front when the answer is built.
        const char* funds;
        bool fundsFirst;
        const char* line;
    };
    // The shortfall is the 3000.00 still to pay less the yuan funds, and not less than 0: funds of
    // 1000.00 leave 2000.00, of 3000.00 leave 0.00, and of 2999.99 leave 0.01. The 3500.50 in the
    // line is the full amount won, so it cannot be used to check the shortfall.
    const SCase cases[] = {
        {"0,1000.00;1,5000.00;", true,
         "可用资金:  1000.00 元        中签金额:  3500.50 元          缺口金额:  2000.00 元"},
        {"0,1000.00;1,5000.00;", false,
         "可用资金:  1000.00 元        中签金额:  3500.50 元          缺口金额:  2000.00 元"},
        {"0,3000.00;", false, "可用资金:  3000.00 元        中签金额:  3500.50 元          缺口金额:  0.00 元"},
        {"0,2999.99;", true, "可用资金:  2999.99 元        中签金额:  3500.50 元          缺口金额:  0.01 元"},
    };
    for (const SCase& c : cases) {
        Open(new CViewQueryWaitPay);
        const std::string funds = std::string("moneytype,fundavl;") + c.funds;
        // The line has to be worked out again on either answer, since the two requests may finish
        // in any order.
        if (c.fundsFirst)
            Answer("funds", funds, "410502");
        Answer("411560", kLots);
        if (!c.fundsFirst)
            Answer("funds", funds, "410502");
        EXPECT_EQ(FundsLine(), c.line) << c.funds;
        view->Close();
        view = nullptr;
    }
}

TEST_F(AwaitingPayment, TheFirstQueryUsesTheLocalWindowTheNextTheServersDate)
{
    auto& waitPay = Open(new CViewQueryWaitPay);
    // Refresh first, then the date.
    ASSERT_GE(manager.sent.size(), 3u);
    EXPECT_EQ(SentFunctionOf(manager.sent.back()), "410232");
    // 30 days before 20 May, by the local clock.
    EXPECT_EQ(SentFieldOf(Sent("411560"), "begindate"), "20240420");
    EXPECT_EQ(SentFieldOf(Sent("411560"), "enddate"), "20240520");
    Answer("410232", "sysdate;20240315;");
    // Unlike the other lists, this one does not query again when the date arrives; it only moves
    // its window.
    EXPECT_EQ(CountSent("411560"), 1);
    // 30 days before the server's 15 March, ready for the next query.
    EXPECT_EQ(waitPay.Window().begin, 20240214);
    view->Refresh();
    EXPECT_EQ(SentFieldOf(Sent("411560"), "begindate"), "20240214");
    EXPECT_EQ(SentFieldOf(Sent("411560"), "enddate"), "20240315");
    EXPECT_EQ(SentFieldOf(Sent("411560"), "count"), "100");
    // A showing refreshes, but asks the date no more.
    view->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    // One request from the first showing, one from Refresh and one from showing the window again.
    EXPECT_EQ(CountSent("411560"), 3);
    EXPECT_EQ(CountSent("410232"), 1);
}

}  // namespace
