// The OTC fund cancel list: the reminder, the confirmation, one cancel per checked order in
// the order the list shows them, the batch's one summary (successes and failures, refusals
// with their number, time-outs), the cooling-off path, and the check boxes and export of an
// empty answer.
#include "Business/Mirelle/FundCancel/CCancelOrderWnd.h"

#include "BatchCancelFixture.h"

#include <algorithm>

namespace {

// Three orders; the columns the cancel request reads and the ones the list shows.
constexpr const char* kOrderTable = "fundid,tacode,taacc,transacc,trdid,orderdate,sno,trdname,ofcode,ofname,status;"
                                    "880001,98,TA01,TR01,240022,20240315,5001,申购,000001,甲基金,2;"
                                    "880001,99,TA02,TR02,240022,20240315,5002,申购,000002,乙基金,0;"
                                    "880001,98,TA01,TR01,240024,20240315,5003,赎回,110011,丙基金,2;";
// Maps the tacode of an order to a company name: 98 and 99 are the two codes used in the orders
// above.
constexpr const char* kCompanyTable = "fund_company,exchange_name;98,甲基金公司;99,乙基金公司;";

// Adds the opening of the cancel list under either of its paths, and the reading of which orders
// were cancelled.
class CancelOrderWnd : public BatchCancelFixture<CCancelOrderWnd> {
protected:
    CCancelOrderWnd& OpenPath(const char* path = CCancelOrderWnd::kCancelPath)
    {
        // Has to precede the constructor call below. The order given here fixes the column numbers
        // the tests use: 0 is sno, 1 ofcode, 2 status and 3 taname.
        GiveLayout(path, {"sno", "ofcode", "status", "taname"});
        return Open(new CCancelOrderWnd(path));
    }
    void GiveOrders(const char* function = "410815", const char* orders = kOrderTable) { Answer(function, orders); }
    // Returns the order numbers in the sequence they were sent, so a comparison checks the order
    // as well as the choice.
    [[nodiscard]] std::vector<std::string> CancelledSnos(const char* function = "410804") const
    {
        std::vector<std::string> snos;
        for (const reqdata_test::SentRequest* request : Cancels(function))
            snos.push_back(reqdata_test::SentFieldOf(*request, "sno"));
        return snos;
    }
};

// The orders are answered before the companies, so the names must be filled into rows that are
// already listed.
TEST_F(CancelOrderWnd, ListsTheOrdersWithStatusNamesAndCompanyNames)
{
    OpenPath();
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "410815"}));
    GiveOrders();
    Answer("417416", kCompanyTable);
    ASSERT_EQ(ListRows(), 3);
    EXPECT_EQ(Shown(0, 0), "5001");
    EXPECT_EQ(Shown(0, 2), "Ewtzt:2");
    // The order itself brings only tacode 99; the name comes from the company table.
    EXPECT_EQ(Shown(1, 3), "乙基金公司");
    EXPECT_EQ(CountText(CCancelOrderWnd::kCount), "共3条");
    EXPECT_TRUE(Enabled(CCancelOrderWnd::kOutput));
}

// The amount and shares show as the order query shows them, with two decimals whatever the
// counter wrote; a text that is not a number, and an empty one, stay as they came.
TEST_F(CancelOrderWnd, AmountsAndSharesShowWithTwoDecimals)
{
    GiveLayout(CCancelOrderWnd::kCancelPath, {"sno", "orderamt", "orderqty"});
    Open(new CCancelOrderWnd(CCancelOrderWnd::kCancelPath));
    // Each row tries another form: a whole number, one decimal, nothing, and a dash. So 12.5
    // becomes 12.50 while the dash and the empty text pass through.
    GiveOrders("410815", "fundid,tacode,sno,ofcode,status,orderamt,orderqty;"
                         "880001,98,5001,000001,2,10000,0;"
                         "880001,98,5002,000002,2,12.5,;"
                         "880001,98,5003,110011,2,-,100.5;");
    ASSERT_EQ(ListRows(), 3);
    const std::vector<std::vector<std::string>> expected{
        {"5001", "10000.00", "0.00"}, {"5002", "12.50", ""}, {"5003", "-", "100.50"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Shown(row, column), expected[row][column]) << "row " << row << ", column " << column;
}

// The reminder has to come before the confirmation, so neither a confirmation nor a request may
// follow it.
TEST_F(CancelOrderWnd, NothingCheckedGivesTheReminderAndSendsNothing)
{
    OpenPath();
    GiveOrders();
    presenter.AnswerNextBox(IDOK);
    Click(CCancelOrderWnd::kCancelId);
    EXPECT_EQ(LastBox().text, CCancelOrderWnd::kNothingCheckedText);
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_TRUE(manager.confirms.empty());
    EXPECT_TRUE(Cancels("410804").empty());
}

// A double-click checks the order and starts its cancel in one go, with no use of the button.
TEST_F(CancelOrderWnd, OneOrderIsConfirmedByItsFieldsAndCancelledByteForByte)
{
    OpenPath();
    GiveOrders();
    DoubleClickShown(1);
    ASSERT_EQ(manager.confirms.size(), 1u);
    // A single order is confirmed with its own details; from two orders on, only their number is
    // named.
    EXPECT_EQ(manager.confirms[0].text, "\r\n操作类别：基金撤单\r\n买卖方向：申购\r\n基金代码：000002 \r\n基金名称："
                                        "乙基金\r\n委托编号：5002\r\n\r\n\r\n");
    EXPECT_EQ(manager.confirms[0].caption, "提示");
    EXPECT_EQ(manager.confirms[0].button, "确认");
    const auto cancels = Cancels("410804");
    ASSERT_EQ(cancels.size(), 1u);
    // The values are copied from the listed order, and bankcode and remark, which it does not
    // have, go out empty.
    EXPECT_EQ(cancels[0]->text, "FUN=410804&TBL_IN=fundid,tacode,taacc,transacc,trdid,orderdate,sno,bankcode,remark;"
                                "880001,99,TA02,TR02,240022,20240315,5002,,;");
    // A double-click on another order checks only that one.
    EXPECT_EQ(view->CheckedRows(), (std::vector<int>{2}));
}

// Tells an investor's refusal, which is acknowledged with a box, from a dialog that failed, which
// ends without one.
TEST_F(CancelOrderWnd, ADeclinedConfirmationSaysSoAndAFailedOneIsSilent)
{
    OpenPath();
    GiveOrders();
    CheckShown({0, 2});
    manager.confirmAnswer = 2;
    // Only the declined attempt gets a queued answer, as the failed one must not open a box.
    presenter.AnswerNextBox(IDOK);
    Click(CCancelOrderWnd::kCancelId);
    EXPECT_EQ(manager.confirms.back().text, "共有2笔委托需要撤单，请确认");
    EXPECT_EQ(LastBox().text, "撤单操作已取消！");
    manager.confirmAnswer = 0;
    Click(CCancelOrderWnd::kCancelId);
    // Still the one box of the first attempt.
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_TRUE(Cancels("410804").empty());
}

// Answers the cancels one by one to show that the summary waits for the last of them.
TEST_F(CancelOrderWnd, ThreeCancelsWithOneRefusedAreSummedUpOnceAllHaveAnswered)
{
    OpenPath();
    GiveOrders();
    Click(CCancelOrderWnd::kCheckAllId);
    Click(CCancelOrderWnd::kCancelId);
    const auto cancels = Cancels("410804");
    ASSERT_EQ(cancels.size(), 3u);
    // The batch button waits for the whole batch.
    EXPECT_FALSE(Enabled(CCancelOrderWnd::kCancelId));
    Accept(*cancels[0], "410804");
    Refuse(*cancels[1], 2009, "委托已成交");
    // Two of three have settled, one accepted and one refused, and still nothing may be shown.
    EXPECT_TRUE(presenter.Boxes().empty());
    // Queued just before the last answer, because that answer is what raises the summary.
    presenter.AnswerNextBox(IDOK);
    Accept(*cancels[2], "410804");
    // Two accepted and one refused add up to the three sent. One success is enough for the
    // information icon instead of the error one.
    EXPECT_EQ(LastBox().text, "共提交3笔撤单，其中成功2笔，失败1笔！");
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_EQ(LastBox().type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    // Results stay in the order of sending, so index 1 is the refused cancel, and its text leads
    // with the counter's number.
    EXPECT_EQ(view->Batch().Results()[1].text, "错误代码：2009 委托已成交");
    EXPECT_TRUE(Enabled(CCancelOrderWnd::kCancelId));
}

// A batch where nothing succeeded: the text of the cancel that settled last, under "错误".
struct FailureCase {
    const char* name;
    std::vector<int> checked;        // shown rows
    // Needs as many entries as checked, since entry i decides the fate of cancel i.
    std::vector<bool> refusedFirst;  // per cancel in order: refused (else timed out)
    const char* text;
};

class CancelOrderFailures : public CancelOrderWnd, public ::testing::WithParamInterface<FailureCase> {};

// Settles the cancels in the order they were sent, so the last entry of a case supplies the text
// that is expected.
TEST_P(CancelOrderFailures, ShowTheLastTextUnderError)
{
    const FailureCase& c = GetParam();
    OpenPath();
    GiveOrders();
    for (const int shown : c.checked)
        CheckShown({shown});
    Click(CCancelOrderWnd::kCancelId);
    const auto cancels = Cancels("410804");
    ASSERT_EQ(cancels.size(), c.refusedFirst.size());
    presenter.AnswerNextBox(IDOK);
    for (std::size_t i = 0; i < cancels.size(); ++i) {
        if (c.refusedFirst[i])
            Refuse(*cancels[i], 417, "基金已确认，不能撤单");
        else
            Expire(*cancels[i]);
    }
    // One box for the whole batch, however many cancels failed.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(LastBox().text, c.text);
    EXPECT_EQ(LastBox().caption, "错误");
    EXPECT_EQ(LastBox().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

// In the mixed case the refusal settles first and the time-out second, so the time-out's text is
// the one shown. Refused alone, the order keeps its own number and text.
INSTANTIATE_TEST_SUITE_P(Batch, CancelOrderFailures,
                         ::testing::Values(FailureCase{"allTimedOut", {0, 1, 2}, {false, false, false}, "请求超时！"},
                                           FailureCase{"timeOutAfterRefusal", {0, 1}, {true, false}, "请求超时！"},
                                           FailureCase{
                                               "refusedAlone", {2}, {true}, "错误代码：417 基金已确认，不能撤单"}),
                         [](const auto& info) { return std::string(info.param.name); });

// After sorting, a shown position and a stored row no longer agree; both ways of cancelling must
// go by what the investor sees.
TEST_F(CancelOrderWnd, ASortedListCancelsTheOrdersThatWereChecked)
{
    OpenPath();
    GiveOrders();
    ASSERT_TRUE(view->List()->SortByColumn(0, false));  // 5003, 5002, 5001
    // RowAt turns the shown position into the row that Shown expects; without it the check would
    // read the unsorted order.
    ASSERT_EQ(Shown(view->List()->RowAt(0), 0), "5003");
    CheckShown({0, 2});
    Click(CCancelOrderWnd::kCancelId);
    // The cancels follow the screen from top to bottom, 5003 before 5001, the reverse of how the
    // answer listed them.
    EXPECT_EQ(CancelledSnos(), (std::vector<std::string>{"5003", "5001"}));
    // The single cancel names the order shown where it was clicked.
    view->Close();
    view = nullptr;
    // Cleared so that the last confirmation below can only come from the second window.
    manager.confirms.clear();
    OpenPath();
    GiveOrders();
    ASSERT_TRUE(view->List()->SortByColumn(0, false));
    DoubleClickShown(0);
    EXPECT_NE(manager.confirms.back().text.find("委托编号：5003"), std::string::npos);
}

// This path has its own pair of functions, 410863 for the list and 410862 for the cancel, with the
// same table and the same handling.
TEST_F(CancelOrderWnd, TheCoolingOffPathAsksAndCancelsItsOwnOrdersAndExportsUnderItsTitle)
{
    OpenPath(CCancelOrderWnd::kCoolingOffPath);
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "410863"}));
    GiveOrders("410863");
    ASSERT_EQ(ListRows(), 3);
    CheckShown({1});
    Click(CCancelOrderWnd::kCancelId);
    EXPECT_EQ(CancelledSnos("410862"), (std::vector<std::string>{"5002"}));
    // The ordinary cancel function must not be used for these orders.
    EXPECT_TRUE(Cancels("410804").empty());
    Click(CCancelOrderWnd::kOutput);
    EXPECT_EQ(manager.exported.name, "基金冷静期交易");
    // Three orders export as four rows, although only one of them is checked: the export ignores
    // the check boxes.
    EXPECT_EQ(manager.exported.rows.size(), 4u);
}

// Goes from no answer to an empty one and then to orders, since the controls must follow each
// change.
TEST_F(CancelOrderWnd, AnEmptyAnswerTurnsOffExportAndCheckBoxesAndRowsTurnThemOn)
{
    OpenPath();
    EXPECT_FALSE(Enabled(CCancelOrderWnd::kOutput));
    GiveOrders("410815", "fundid,sno;");
    // The message takes up a row of its own, so the list has 1 row while the count below says 0.
    ASSERT_EQ(ListRows(), 1);
    EXPECT_EQ(Shown(0, 0), "没有相应的查询信息！");
    EXPECT_EQ(CountText(CCancelOrderWnd::kCount), "共0条");
    EXPECT_FALSE(Enabled(CCancelOrderWnd::kOutput));
    Click(CCancelOrderWnd::kCheckAllId);
    // The message row is no order, so checking all must leave it unchecked.
    EXPECT_EQ(view->List()->GetRowCheck(0), 0);
    view->Refresh();
    GiveOrders();
    EXPECT_TRUE(Enabled(CCancelOrderWnd::kOutput));
    Click(CCancelOrderWnd::kCheckAllId);
    // The same button works again once real rows have arrived, and the numbers start at 1.
    EXPECT_EQ(view->CheckedRows(), (std::vector<int>{1, 2, 3}));
    Click(CCancelOrderWnd::kCheckNoneId);
    EXPECT_TRUE(view->CheckedRows().empty());
}

// Requests still open when the window closes must be withdrawn, so that no answer is later
// addressed to a window that is gone.
TEST_F(CancelOrderWnd, ClosingWithCancelsOutstandingCancelsThem)
{
    OpenPath();
    GiveOrders();
    CheckShown({0, 1});
    Click(CCancelOrderWnd::kCancelId);
    const auto cancels = Cancels("410804");
    // The ids are copied before the close, so the check afterwards relies on the manager's record
    // alone.
    const std::vector<unsigned> ids{cancels[0]->id, cancels[1]->id};
    view->Close();
    view = nullptr;
    for (unsigned id : ids)
        EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), id), manager.cancelled.end());
}

}  // namespace
