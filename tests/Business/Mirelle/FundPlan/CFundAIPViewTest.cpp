// The automatic investment plans as a list: the range it asks, the fund names and accounts it
// shows beside the plans, the red line of an empty range, the single cancel's text built from
// the shown columns, the double-click that checks only its row, the batch of plan cancels and
// its summary, and the export.
#include "Business/Mirelle/FundPlan/CFundAIPView.h"

#include "../FundCancel/BatchCancelFixture.h"

#include <QDate>

namespace {

// The plan list's columns in the order the single cancel reads them by position.
constexpr std::initializer_list<const char*> kPlanColumns = {
    "ofcode",    "ofname", "orderamt", "taname", "actionmode", "sendday", "dealflag", "begindate", "enddate",
    "orderdate", "tacode", "sno",      "trdid",  "status",     "fundid",  "agentid",  "taacc"};
// The columns come in another order than kPlanColumns and lack the fund name, company and account,
// which the view has to add. P002 is the only plan of company 99.
constexpr const char* kPlans = "agentid,fundid,tacode,ofcode,trdid,orderdate,sno,orderamt,actionmode,sendday,dealflag,"
                               "begindate,enddate,status;"
                               "0,880001,98,960001,240059,20240301,P001,500.00,0,8,1,20240301,20340301,0;"
                               "0,880001,99,960002,240059,20240302,P002,1000.00,0,15,0,20240401,20290401,0;"
                               "0,880001,98,960003,240059,20240303,P003,300.00,0,28,0,20240501,20340501,0;";
// 960003 is left out on purpose: its plan must still be listed, with an empty name.
constexpr const char* kFunds = "tacode,ofcode,ofname;98,960001,演示债券型基金;99,960002,演示混合型基金;";
constexpr const char* kAccounts = "tacode,djgsjc,taacc;98,演示基金管理,98A01;99,示例资管,99A02;";

class FundAIPView : public BatchCancelFixture<CFundAIPView> {
protected:
    // Answers the accounts and the fund names but leaves "410849" open, so each test gives the
    // plans, or an empty table, itself.
    CFundAIPView& OpenPlans()
    {
        GiveLayout(CFundAIPView::kPath, kPlanColumns);
        Open(new CFundAIPView);
        Answer("410812", kAccounts);
        Answer("410810", kFunds);
        return *view;
    }
    [[nodiscard]] std::vector<std::string> Row(int listRow) const
    {
        std::vector<std::string> cells;
        for (int col = 0; col < static_cast<int>(kPlanColumns.size()); ++col)
            cells.push_back(Shown(listRow, col));
        return cells;
    }
};

// The order of the four requests is part of the check. The range includes both ends: seven days
// back from 20240315 is 20240308.
TEST_F(FundAIPView, AsksTheNamesThenThePlansOfTheLastWeekAndShowsThemBesideThePlans)
{
    OpenPlans();
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"410812", "417416", "410810", "410849"}));
    EXPECT_EQ(reqdata_test::SentFieldOf(*Request("410849"), "begindate"), "20240308");
    EXPECT_EQ(reqdata_test::SentFieldOf(*Request("410849"), "enddate"), "20240315");
    Answer("410849", kPlans);
    ASSERT_EQ(ListRows(), 3);
    // The name is found by 98 and 960001 in kFunds, the company and "98A01" by 98 in kAccounts.
    // The action mode 0 reads "每月" and the deal flag 1 "处理成功", while the status stays the raw "0".
    EXPECT_EQ(Row(0), (std::vector<std::string>{"960001", "演示债券型基金", "500.00", "演示基金管理", "每月", "8",
                                                "处理成功", "20240301", "20340301", "20240301", "98", "P001", "240059",
                                                "0", "880001", "0", "98A01"}));
    // A fund the list does not know has no name.
    EXPECT_EQ(Shown(2, 1), "");
    EXPECT_EQ(CountText(CFundAIPView::kCount), "共3条");
    Click(CFundAIPView::kOutput);
    EXPECT_EQ(manager.exported.name, "申购查询");
    EXPECT_EQ(manager.exported.rows.size(), 4u);
}

// The company cell is the fund account's "djgsjc"; an answer with only "taname" names none.
TEST_F(FundAIPView, TheCompanyIsTheFundAccountsRegistrarName)
{
    struct SCase {
        const char* accounts;
        const char* company;
    };
    // The plan looked up is P001 of company 98. The third case has both names and must show the
    // short one; the last has an account only at 97, so 98 finds nothing.
    for (const SCase& c : {SCase{"tacode,djgsjc,taacc;98,登记简称,98A01;", "登记简称"},
                           SCase{"tacode,taname,taacc;98,公司全称,98A01;", ""},
                           SCase{"tacode,taname,djgsjc,taacc;98,公司全称,登记简称,98A01;", "登记简称"},
                           SCase{"tacode,djgsjc,taacc;97,别家,97A01;", ""}}) {
        GiveLayout(CFundAIPView::kPath, kPlanColumns);
        Open(new CFundAIPView);
        Answer("410812", c.accounts);
        Answer("410849", kPlans);
        EXPECT_EQ(Shown(0, 3), c.company) << c.accounts;
        EXPECT_EQ(view->GetFundCompanyName("98"), c.company) << c.accounts;
        EXPECT_EQ(view->GetFundCompanyName(nullptr), "");
        // Each case opens a window of its own. The pointer is cleared so that TearDown does not
        // close this one again, and the sent list is emptied so that Answer can find only the next
        // window's requests.
        view->Close();
        view = nullptr;
        manager.sent.clear();
    }
}

TEST_F(FundAIPView, AnEmptyRangeShowsNoPlansAndTheRedLine)
{
    OpenPlans();
    view->SetDateRange(QDate(2024, 1, 1), QDate(2024, 1, 31));
    Click(CFundAIPView::kRefresh);
    EXPECT_EQ(reqdata_test::SentFieldOf(*Request("410849"), "begindate"), "20240101");
    Answer("410849", "agentid,fundid,sno;");
    // The notice takes up a list row of its own but is no plan: the list has one row while the
    // count says 0 and the export is disabled.
    ASSERT_EQ(ListRows(), 1);
    EXPECT_EQ(Shown(0, 0), "没有相应的查询信息！");
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(TextColour(0), 0x0000FFu);
    EXPECT_EQ(CountText(CFundAIPView::kCount), "共0条");
    EXPECT_FALSE(Enabled(CFundAIPView::kOutput));
    presenter.AnswerNextBox(IDOK);
    Click(CFundAIPView::kCancelId);
    EXPECT_EQ(LastBox().text, CFundAIPView::kNothingCheckedText);
}

TEST_F(FundAIPView, ADoubleClickChecksOnlyItsPlanAndConfirmsItFromTheShownColumns)
{
    OpenPlans();
    Answer("410849", kPlans);
    // All three plans are checked first, so the double-click has to clear the other two and not
    // just add its own.
    Click(CFundAIPView::kCheckAllId);
    manager.confirmAnswer = 2;
    DoubleClickShown(1);
    // List rows count from 0, so shown row 1 is the second plan, P002; CheckedRows gives that plan
    // as 2.
    EXPECT_EQ(view->CheckedRows(), (std::vector<int>{2}));
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].text,
              "\r\n操作类别：撤销基金定投\r\n合同号：P002\r\n基金代码：960002 \r\n基金名称：演示混合型基金\r\n"
              "基金账号：99A02\r\n扣款周期：每月\r\n周期发送日：15号\r\n每期投资金额：1000.00元\r\n"
              "期满条件：日期区间\r\n开始日期：2024年04月01日\r\n结束日期：2029年04月01日");
    EXPECT_EQ(manager.confirms[0].caption, "提示");
    // Declined: nothing is sent and nothing more is said.
    EXPECT_TRUE(Cancels("410848").empty());
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The fund name is empty although its column exists, because the fund list is never answered here.
// The fixed units "号" and "元" stay after empty values, but an empty date gets none.
TEST_F(FundAIPView, ALayoutWithFewerColumnsGivesEmptyTextsInTheConfirmation)
{
    GiveLayout(CFundAIPView::kPath, {"ofcode", "ofname"});
    Open(new CFundAIPView);
    Answer("410849", kPlans);
    DoubleClickShown(0);
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(manager.confirms[0].text,
              "\r\n操作类别：撤销基金定投\r\n合同号：\r\n基金代码：960001 \r\n基金名称：\r\n基金账号：\r\n"
              "扣款周期：\r\n周期发送日：号\r\n每期投资金额：元\r\n期满条件：日期区间\r\n开始日期：\r\n结束日期：");
}

TEST_F(FundAIPView, ThreeCancelsWithOneTimeOutAreSummedUp)
{
    OpenPlans();
    Answer("410849", kPlans);
    Click(CFundAIPView::kCheckAllId);
    Click(CFundAIPView::kCancelId);
    EXPECT_EQ(manager.confirms.back().text, "共有3笔委托需要撤单，请确认");
    const auto cancels = Cancels("410848");
    ASSERT_EQ(cancels.size(), 3u);
    // A cancel carries the seven fields that name the plan, with the values as the counter listed
    // them and not as the list shows them.
    EXPECT_EQ(cancels[0]->text, "FUN=410848&TBL_IN=agentid,fundid,tacode,ofcode,trdid,orderdate,sno;"
                                "0,880001,98,960001,240059,20240301,P001;");
    Accept(*cancels[0], "410848");
    Expire(*cancels[1]);
    // The batch is still out: a double-click starts no second one.
    DoubleClickShown(0);
    EXPECT_EQ(Cancels("410848").size(), 3u);
    // The summary box opens inside the last Accept, so its answer has to be queued before. Cancels
    // 0 and 2 were accepted and 1 timed out, which gives 3 sent, 2 done and 1 failed.
    presenter.AnswerNextBox(IDOK);
    Accept(*cancels[2], "410848");
    EXPECT_EQ(LastBox().text, "共提交3笔撤单，其中成功2笔，失败1笔！");
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_EQ(view->Batch().Results()[1].text, "请求超时！");
}

TEST_F(FundAIPView, ARefusedSingleCancelShowsTheCountersTextUnderError)
{
    OpenPlans();
    Answer("410849", kPlans);
    DoubleClickShown(0);
    // Queued before the refusal, since the box opens while the refusal is being delivered.
    presenter.AnswerNextBox(IDOK);
    Refuse(*Cancels("410848").front(), 4021, "定投协议不存在");
    EXPECT_EQ(LastBox().text, "错误代码：4021 定投协议不存在");
    EXPECT_EQ(LastBox().caption, "错误");
}

TEST(FundAIPDates, TakeTheirUnitsOnlyWhenTheyAreEightCharacters)
{
    EXPECT_EQ(CFundAIPView::DateWithUnits("20240315"), "2024年03月15日");
    // Seven characters cannot be split into year, month and day, so the text comes back unchanged.
    EXPECT_EQ(CFundAIPView::DateWithUnits("2024315"), "2024315");
    EXPECT_EQ(CFundAIPView::DateWithUnits(""), "");
}

}  // namespace
