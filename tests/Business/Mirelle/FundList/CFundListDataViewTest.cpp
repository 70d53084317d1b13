// The generic fund query list: what each of its fourteen paths asks, shows, colours and
// exports, the date range and the merge of today's OTC orders into their history, the
// on-exchange trades it lists, the e-contract state list, and the red line of an empty answer.
#include "Business/Mirelle/FundList/CFundListDataView.h"

#include "Business/Mirelle/FundList/FundListFixture.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QPushButton>

namespace {

// This is the one path in these tests whose result is put together from two answers, 411808 for
// the history and 410815 for today, so the merge, failure and closing tests all open it. Paths are
// written with doubled backslashes and used as whole strings.
constexpr const char* kOrders = "\\基金\\场外基金\\场外基金查询\\基金委托查询";
constexpr const char* kExTrades = "\\基金\\场内基金\\场内基金查询\\当日成交查询";
constexpr const char* kContractState = "\\基金\\资管产品电子合同\\电子合同状态查询";

// Two answer rows with every column the paths read: a buy and a sell.
constexpr const char* kTwoRows = "bsflag,status,tacode,taname,matchtype,fundcode,dealflag,ofcode,RATING_LVL_NAME,"
                                 "SURVEY_SCORE,ordersno,poststr;"
                                 "B,0,HX,x,0,F1,1,F1,稳健型,55,1,p1;S,1,EF,y,0,F2,0,F2,进取型,70,2,p2;";

using FundListView = FundListFixture<CFundListDataView>;

// Adds what these tests share on top of the common fixture: opening a view by its menu path,
// pressing its query button, setting a range inside March 2024 and reading back a whole column.
class FundListViewFixture : public FundListView {
protected:
    // The layout is registered before the view is built, and under columnPath when one is given,
    // because some paths borrow the columns of a stock list. The view itself is still opened with
    // path, so a mix-up of the two would show in the column titles.
    CFundListDataView& OpenPath(const char* path, const char* columnPath = nullptr)
    {
        GiveLayout(columnPath != nullptr ? columnPath : path, {"ordersno", "status", "statusexplan"});
        return Open(new CFundListDataView(path));
    }
    // Clicks the real button, so the test also covers the wiring from the button to the request.
    void Query() { static_cast<QPushButton*>(view->GetDlgItem(CFundListDataView::kRefresh))->click(); }
    // Takes days of March 2024. The default range ends on 20240315, which is the fixture's today,
    // so an endDay of 14 means yesterday and keeps today's orders out of the query.
    void SetRange(int beginDay, int endDay) { view->SetDateRange(QDate(2024, 3, beginDay), QDate(2024, 3, endDay)); }
    // Reads the shown texts, not the answer's values. A line that stands for an empty answer takes
    // up a row too, so it comes back as one text.
    [[nodiscard]] std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < ListRows(); ++row)
            texts.push_back(Shown(row, col));
        return texts;
    }
};

// One path's whole contract. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct PathCase {
    const char* name;
    const char* path;
    std::vector<std::string> sent;  // on refresh (dated paths: a range that ends yesterday)
    const char* answered;           // the function whose answer is listed
    bool dateRange;
    const char* columnPath;  // null: its own
    const char* exportTitle;
    std::vector<COLORREF> colours;  // of the two listed rows
};

// The colours are those of the buy row and then the sell row of kTwoRows. The four on-exchange
// paths expect red for B and blue for S. OTC orders and the cooling-off list expect red for both,
// and the remaining paths blue for both, so there the colour does not follow bsflag.
const PathCase kPathCases[] = {
    {"companies",
     "\\基金\\场外基金\\基金开户信息\\基金公司",
     {"417416"},
     "417416",
     false,
     nullptr,
     "基金公司",
     {kBlue, kBlue}},
    {"accounts",
     "\\基金\\场外基金\\基金开户信息\\基金账号",
     {"410812"},
     "410812",
     false,
     nullptr,
     "基金开户",
     {kBlue, kBlue}},
    {"fundCodes",
     "\\基金\\场外基金\\场外基金查询\\基金代码查询",
     {"410810"},
     "410810",
     false,
     nullptr,
     "基金代码",
     {kBlue, kBlue}},
    {"otcOrders", kOrders, {"417416", "411808"}, "411808", true, nullptr, "委托查询", {kRed, kRed}},
    {"otcTrades",
     "\\基金\\场外基金\\场外基金查询\\基金成交查询",
     {"411811"},
     "411811",
     true,
     nullptr,
     "成交查询",
     {kBlue, kBlue}},
    {"coolingOff",
     "\\基金\\场外基金\\场外基金查询\\基金冷静期查询",
     {"417416", "410863"},
     "410863",
     false,
     nullptr,
     "基金冷静期查询",
     {kRed, kRed}},
    {"eContracts",
     "\\基金\\资管产品电子合同\\电子合同查询",
     {"410888"},
     "410888",
     false,
     nullptr,
     "电子合同查询",
     {kBlue, kBlue}},
    {"eContractState", kContractState, {"410888"}, "410888", false, nullptr, "电子合同状态查询", {kBlue, kBlue}},
    {"fundRiskLevel",
     "\\基金\\客户风险级别查询",
     {"99000120"},
     "99000120",
     false,
     nullptr,
     "客户风险级别查询",
     {kBlue, kBlue}},
    {"stockRiskLevel",
     "\\股票\\客户风险级别查询",
     {"99000120"},
     "99000120",
     false,
     nullptr,
     "客户风险级别查询",
     {kBlue, kBlue}},
    {"exchangeOrders",
     "\\基金\\场内基金\\场内基金查询\\当日委托查询",
     {"410510"},
     "410510",
     false,
     "\\股票\\查询\\当日委托",
     "当日委托查询",
     {kRed, kBlue}},
    {"exchangeTrades", kExTrades, {"410512"}, "410512", false, "\\股票\\查询\\当日成交", "当日成交查询", {kRed, kBlue}},
    {"exchangeOrderHistory",
     "\\基金\\场内基金\\场内基金查询\\历史委托查询",
     {"411511"},
     "411511",
     true,
     "\\股票\\查询\\历史委托",
     "历史委托查询",
     {kRed, kBlue}},
    {"exchangeTradeHistory",
     "\\基金\\场内基金\\场内基金查询\\历史成交查询",
     {"411513"},
     "411513",
     true,
     "\\股票\\查询\\历史成交",
     "历史成交查询",
     {kRed, kBlue}},
};

// Joins the view helpers with the path table, so that each case gets a fresh fixture.
class FundListPaths : public FundListViewFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FundListPaths, AskShowColourAndExportAsTheirPathSays)
{
    const PathCase& c = GetParam();
    // The contract state path takes its rows from this kept fund list and not from the answer. F1
    // and F2 are also the fundcodes of kTwoRows, which is why that path lists two rows like the
    // others.
    manager.fundListText = "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;F1,基金一,1,0;F2,基金二,1,0;";
    OpenPath(c.path, c.columnPath);
    // The columns come from the layout of the column path.
    EXPECT_EQ(view->List()->ColumnTitle(0).toStdString(), "Tordersno");
    EXPECT_EQ(view->DateRange().has_value(), c.dateRange);
    // A dated path waits for the user: nothing may be sent on opening, and the button reads as a
    // query. The other paths send on opening, so the same button is a refresh.
    if (c.dateRange) {
        EXPECT_TRUE(manager.sent.empty());
        EXPECT_EQ(view->GetDlgItemText(CFundListDataView::kRefresh), "查询");
        // The range stops one day before today. With today in it, the OTC orders would also ask
        // 410815 and hold the list back until that answer came.
        SetRange(8, 14);
        Query();
    } else {
        EXPECT_EQ(view->GetDlgItemText(CFundListDataView::kRefresh), "刷新");
    }
    EXPECT_EQ(SentFunctions(), c.sent);
    // Just the listed function is answered. Where 417416 was asked as well it stays open, which
    // shows that the list does not wait for the company names.
    Answer(c.answered, kTwoRows);
    ASSERT_EQ(ListRows(), 2);
    EXPECT_NE(view->GetDataTable(), nullptr);
    EXPECT_EQ(CountText(CFundListDataView::kCount), "共2条");
    EXPECT_EQ(TextColour(0), c.colours[0]);
    EXPECT_EQ(TextColour(1), c.colours[1]);
    view->Export();
    EXPECT_EQ(manager.exported.name, c.exportTitle);
    // Three rows are the title row and the two data rows.
    EXPECT_EQ(manager.exported.rows.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundListPaths, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer's two values lie side by side in one row, and the view turns them into two lines. The
// export has to follow the lines shown and not the rows answered.
TEST_F(FundListViewFixture, ARiskLevelAnswerOfOneRowListsAndExportsTwo)
{
    GiveLayout("\\基金\\客户风险级别查询", {"infotype", "risklevel", "remark"});
    Open(new CFundListDataView("\\基金\\客户风险级别查询"));
    Answer("99000120", "RATING_LVL_NAME,SURVEY_SCORE,remark;稳健型,55,x;");
    // The first column holds fixed labels. The answer has no infotype column, and its remark x
    // appears in neither line.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"当前风险评价类型", "当前风险评价得分"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"稳健型", "55"}));
    view->Export();
    EXPECT_EQ(manager.exported.rows, (std::vector<std::vector<std::string>>{{"Tinfotype", "Trisklevel", "Tremark"},
                                                                            {"当前风险评价类型", "稳健型", ""},
                                                                            {"当前风险评价得分", "55", ""}}));
}

TEST_F(FundListViewFixture, NothingIsSentBeforeQueryThenTheLastSevenDaysUpToToday)
{
    OpenPath(kOrders);
    EXPECT_TRUE(manager.sent.empty());
    // Seven days back from the 15th is the 8th. Both ends count, so the default range covers eight
    // calendar days.
    EXPECT_EQ(view->DateRange(), (std::pair{20240308, 20240315}));
    Query();
    // The end date is today, so 410815 is sent besides the history request.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "411808", "410815"}));
    EXPECT_EQ(reqdata_test::SentFieldOf(*Request("411808"), "strdate"), "20240308");
    EXPECT_EQ(reqdata_test::SentFieldOf(*Request("411808"), "enddate"), "20240315");
}

class FundOrderMerge : public FundListViewFixture, public ::testing::WithParamInterface<bool> {};

// The two answers may arrive in either order, so the view has to keep the first one and fill the
// list when the second is there.
TEST_P(FundOrderMerge, ARangeEndingTodayListsHistoryThenTodayInEitherArrivalOrder)
{
    const bool todayFirst = GetParam();
    OpenPath(kOrders);
    Query();
    const std::string history = "ordersno,status,poststr;H1,0,p1;H2,1,p2;";
    // Today's answer names its columns in another order and has one the history lacks.
    const std::string today = "extra,status,ordersno;e,2,T1;";
    if (todayFirst) {
        Answer("410815", today);
        // The first answer alone must not show. A list filled too early would present today's
        // orders as the full result.
        EXPECT_EQ(ListRows(), 0);
        Answer("411808", history);
    } else {
        Answer("411808", history);
        EXPECT_EQ(ListRows(), 0);
        Answer("410815", today);
    }
    // History comes first whichever answer arrived first. Columns are matched by name: T1 is the
    // third value of today's row but lands under ordersno, and its 2 lands under status. The extra
    // column is dropped.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"H1", "H2", "T1"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Ewtzt:0", "Ewtzt:1", "Ewtzt:2"}));
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundOrderMerge, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "todayFirst" : "historyFirst"; });

TEST_F(FundListViewFixture, ARangeEndingYesterdayShowsTheHistoryAlone)
{
    OpenPath(kOrders);
    SetRange(7, 14);
    Query();
    // With no request for today there is nothing to wait for, so the history answer fills the list
    // at once.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "411808"}));
    Answer("411808", "ordersno,status;H1,0;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"H1"}));
}

TEST_F(FundListViewFixture, TodaysOrdersTimingOutOrRefusedStillShowTheHistory)
{
    // Both ways of failing run through the same steps: first no answer within the time, then an
    // error answer. Either one must end the wait for today's orders.
    for (const bool timeout : {true, false}) {
        OpenPath(kOrders);
        Query();
        Answer("411808", "ordersno,status;H1,0;H2,0;");
        EXPECT_EQ(ListRows(), 0);
        // The box's answer is set before the failure is triggered, because handling the failure is
        // what opens the box.
        presenter.AnswerNextBox(IDOK);
        if (timeout)
            TimeOut("410815");
        else
            Deliver(*reqdata_test::ErrorAnswer(Request("410815")->id, view->GetSafeHwnd(), "柜台忙"));
        EXPECT_EQ(Column(0), (std::vector<std::string>{"H1", "H2"})) << timeout;
        view->Close();
        view = nullptr;
        // The second round looks its requests up by function, so those of the first round are
        // cleared away.
        manager.sent.clear();
    }
    // Each failure said so in its box.
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求当日委托超时！");
    EXPECT_EQ(presenter.Boxes()[1].text, "柜台忙");
}

TEST_F(FundListViewFixture, AValueHoldingACommaOrSemicolonSurvivesTheMerge)
{
    OpenPath(kOrders);
    Query();
    Answer("411808", "ordersno,status;H1,0;");
    // #C stands for a comma and #S for a semicolon inside a value. The merge must not let the
    // decoded characters act as separators again: T,1;2 would then break into two columns and a
    // new row.
    Answer("410815", "ordersno,status;T#C1#S2,0;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"H1", "T,1;2"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Ewtzt:0", "Ewtzt:0"}));
}

TEST_F(FundListViewFixture, CompaniesAreAskedOnlyWhileNoneIsHeldAndRedisplayNothing)
{
    GiveLayout(kOrders, {"ordersno", "taname"});
    Open(new CFundListDataView(kOrders));
    // Ending on the 14th leaves out today's orders, so the one history answer is enough to fill
    // the list.
    SetRange(7, 14);
    Query();
    Answer("411808", "ordersno,tacode,taname;H1,HX,raw;");
    // The row has a tacode, so the name is looked up by it and the answer's own taname is ignored.
    // While no company is held the cell is empty and does not show raw.
    EXPECT_EQ(Column(1), (std::vector<std::string>{""}));
    Answer("417416", "fund_company,exchange_name;HX,华夏基金;");
    // The names show at the next paint; the list itself is not filled again.
    EXPECT_EQ(ListRows(), 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"华夏基金"}));
    manager.sent.clear();
    Query();
    // The company table is now held, so 417416 is not asked a second time.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"411808"}));
}

TEST_F(FundListViewFixture, TodaysTradesListOrdinaryTradesAndExportWhatTheyList)
{
    GiveLayout("\\股票\\查询\\当日成交", {"ordersno", "orderstatus", "remark"});
    Open(new CFundListDataView(kExTrades));
    Answer("410512", "ordersno,orderstatus,matchtype,market;A,0,0,1;B,0,1,0;C,0,,0;D,0,2,1;");
    // Rows are kept by matchtype: A with 0 and C with an empty value are ordinary trades, while B
    // with 1 and D with 2 are left out. The count below is that of the kept rows.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"上海A股", "深圳A股"}));
    EXPECT_EQ(CountText(CFundListDataView::kCount), "共2条");
    view->Export();
    // The second exported row is C, which is the third row of the answer. An export that walked
    // the answer by list index would write B here.
    EXPECT_EQ(manager.exported.rows, (std::vector<std::vector<std::string>>{{"Tordersno", "Torderstatus", "Tremark"},
                                                                            {"A", "普通成交", "上海A股"},
                                                                            {"C", "普通成交", "深圳A股"}}));
}

TEST_F(FundListViewFixture, TheEContractStateListShowsTheDefaultForAFundWithoutFlag)
{
    manager.fundListText = "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;F1,基金一,1,0;F2,基金二,1,0;";
    GiveLayout(kContractState, {"ofcode", "ofname", "statusexplan"});
    Open(new CFundListDataView(kContractState));
    // The answer gives flags per fundcode and no rows of its own. F1 has flag 2, and F2 has none
    // and falls back to the column's default text.
    Answer("410888", "fundcode,dealflag;F1,2;");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"基金一", "基金二"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"核对需补正", "-"}));
}

TEST_F(FundListViewFixture, AKeptFundListThatIsNoAnswerLeavesTheStateListEmpty)
{
    // This text cannot be read as a table, so there are no funds to list, and the flags that
    // arrive afterwards must not create rows.
    manager.fundListText = "not an answer";
    OpenPath(kContractState);
    Answer("410888", "fundcode,dealflag;F1,2;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{CFundListDataView::kNoRowsText}));
}

TEST_F(FundListViewFixture, AnEmptyAnswerShowsTheRedLineAndDisablesTheExport)
{
    OpenPath("\\基金\\场外基金\\基金开户信息\\基金账号");
    // Titles without a data row are a valid answer, unlike a failure, and lead to the line for no
    // rows.
    Answer("410812", "ordersno,status;");
    EXPECT_EQ(Column(0), (std::vector<std::string>{CFundListDataView::kNoRowsText}));
    EXPECT_EQ(TextColour(0), kRed);
    // The line fills a list row but is no record, so the count stays at 0.
    EXPECT_EQ(CountText(CFundListDataView::kCount), "共0条");
    EXPECT_FALSE(view->GetDlgItem(CFundListDataView::kOutput)->isEnabled());
    EXPECT_EQ(view->List()->GetColumn(0).width, 160);
}

TEST_F(FundListViewFixture, TheMenuCommandsExportAndRefreshAsTheButtonsDo)
{
    OpenPath("\\基金\\场外基金\\基金开户信息\\基金账号");
    Answer("410812", kTwoRows);
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CFundListDataView::kExportCommand, 0);
    EXPECT_EQ(manager.exported.rows.size(), 3u);
    (void)plat::SendMessage(view->GetSafeHwnd(), WM_COMMAND, CFundListDataView::kRefreshCommand, 0);
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"410812", "410812"}));
    // The refresh empties the list as it sends, so old rows are not taken for the new answer while
    // that is still to come.
    EXPECT_EQ(ListRows(), 0);
}

TEST_F(FundListViewFixture, ModelPassesTheItemModelTesterThroughRefills)
{
    OpenPath(kExTrades, "\\股票\\查询\\当日成交");
    // In Fatal mode the tester stops the run at the first broken model rule. The refills below are
    // therefore the real check: rows, then the line for no rows, then a refresh, then rows again.
    QAbstractItemModelTester tester(view->List()->GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Answer("410512", kTwoRows);
    Answer("410512", "ordersno;");
    view->Refresh();
    Answer("410512", kTwoRows);
    EXPECT_EQ(ListRows(), 2);
}

TEST_F(FundListViewFixture, ClosingCancelsWhatIsOutstanding)
{
    OpenPath(kOrders);
    Query();
    // The number is taken before closing. The range ends today and nothing has been answered, so
    // all three requests are still open and each must be cancelled; an answer could otherwise
    // reach a closed view.
    const std::size_t sent = manager.sent.size();
    view->Close();
    view = nullptr;
    EXPECT_EQ(manager.cancelled.size(), sent);
}

}  // namespace
