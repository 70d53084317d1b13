/*
 * Drives the window that subscribes to several bond issues in one go, from the filled list to the
 * summary of the orders. Creating a scope answers the funds and issues queries, so a test begins
 * with three unchecked rows. Checks and edited quantities then decide which rows a submit sends as
 * 410411 orders, while the one-click button needs no checks. Message boxes are answered by a
 * scripted presenter, whose reply must be queued before the action that opens the box.
 */
#include "Business/Lumeno/Subscription/CBondBatchApplyView.h"
#include "Business/Lumeno/Subscription/BondListViewTestKit.h"
#include "Common/Messages/ListCtrlMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace bond_list_test;
using View = CBondBatchApplyView;

// Index of the fixnum column in the layout passed by Scope below; the two must change together.
constexpr int kQuantityColumn = 3;

struct Scope : BondListScope<View> {
    Scope()
        : BondListScope(View::kPath,
                        {Column("stkcode", "代码"), Column("stkfullname", "名称"), Column("fixprice", "价格"),
                         Column("fixnum", "申购数量"), Column("market", "市场")},
                        std::make_unique<View>())
    {
        // The second row has another moneytype, so the funds shown later are 5000.50 without its
        // 7.
        AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;880001,1,7;");
        AnswerIssues();
    }
    // The list's check box of a row toggled as a click does it.
    void Toggle(int row) const
    {
        const bool checked = List()->GetRowCheck(row) == 0;
        // Sets the box and then tells the window, with the row in wParam and the new state in
        // lParam; the window's editable state is expected to follow from that message.
        List()->SetRowCheck(row, checked);
        (void)plat::SendMessage(Hwnd(), ::WM_CHECKROW_CHANGED, static_cast<WPARAM>(row), checked ? 1 : 0);
    }
    // The 410411s sent, in order.
    [[nodiscard]] std::vector<const SentRequest*> Orders() const
    {
        std::vector<const SentRequest*> orders;
        // The match must be at position 0 and include the ampersand, so just requests whose
        // function is exactly 410411 are taken. The pointers refer to the manager's own records
        // and must not outlive the scope.
        for (const SentRequest& request : manager.sent)
            if (request.text.rfind("FUN=410411&", 0) == 0)
                orders.push_back(&request);
        return orders;
    }
};

TEST(BondBatchApplyView, ListsTheBondIssuesWithTheirLargestQuantityAndFunds)
{
    Scope scope;
    ASSERT_TRUE(scope.created);
    // Of the five issues in kIssues the stocks of type 0 and J are left out. The closed bond
    // 113999 stays listed, and the quantities come from maxqty.
    EXPECT_EQ(scope.ColumnTexts(0), (std::vector<std::string>{"123001", "132001", "113999"}));
    EXPECT_EQ(scope.ColumnTexts(kQuantityColumn), (std::vector<std::string>{"1000", "2000", "1000"}));
    EXPECT_EQ(scope.ColumnTexts(4), (std::vector<std::string>{"深圳A股", "上海A股", "上海A股"}));
    EXPECT_EQ(scope.Text(View::kRowCount), "共3条");
    EXPECT_EQ(scope.Text(View::kFunds), "5000.50");
}

TEST(BondBatchApplyView, TheQuantityIsTypedOnlyWhileSomeRowIsChecked)
{
    Scope scope;
    EXPECT_FALSE(scope.view->QuantityEditable());
    scope.Toggle(0);
    scope.Toggle(2);
    EXPECT_TRUE(scope.view->QuantityEditable());
    scope.Toggle(0);
    // Row 2 is still checked, so unchecking row 0 alone must not lock the quantities.
    EXPECT_TRUE(scope.view->QuantityEditable());
    scope.Toggle(2);
    EXPECT_FALSE(scope.view->QuantityEditable());
    scope.Click(View::kSelectAll);
    EXPECT_TRUE(scope.view->QuantityEditable());
    scope.Click(View::kSelectNone);
    EXPECT_FALSE(scope.view->QuantityEditable());
    EXPECT_EQ(scope.List()->GetRowCheck(1), 0);
    // A refreshed list starts unchecked, its quantities read-only.
    scope.Click(View::kSelectAll);
    // Refresh only sends the query; the list is filled again by the answer that follows.
    scope.view->Refresh();
    scope.AnswerIssues();
    EXPECT_EQ(scope.List()->GetRowCheck(1), 0);
    EXPECT_FALSE(scope.view->QuantityEditable());
}

TEST(BondBatchApplyView, UneditedRowsSendTheirLargestAndARowOfNoQuantityIsUnchecked)
{
    Scope scope;
    scope.Click(View::kSelectAll);
    // Three rows are checked: row 0 keeps its largest quantity of 1000, row 1 is set to none and
    // row 2 to 30. Row 1 must drop out of both the confirmation and the orders.
    ASSERT_TRUE(scope.List()->SetItemText(1, kQuantityColumn, "0"));
    ASSERT_TRUE(scope.List()->SetItemText(2, kQuantityColumn, "30"));
    scope.Click(View::kSubmit);
    EXPECT_EQ(scope.List()->GetRowCheck(1), 0);
    ASSERT_EQ(scope.manager.confirms.size(), 1u);
    // The full name of 113999 is empty in the issues, so its short name stands in the text. The
    // shareholder code differs by row because the markets differ.
    EXPECT_EQ(scope.manager.confirms[0].text, "申购代码\t  申购价格\t申购数量\t股东代码\r\n"
                                              "\r\n123001 测试转债A\t  100.00\t1000\t0123456789"
                                              "\r\n113999 停申\t  100.00\t30\tA123456789");
    EXPECT_EQ(scope.manager.confirms[0].caption, "债券组合申购确认");
    EXPECT_EQ(scope.manager.confirms[0].button, "确认");
    const std::vector<const SentRequest*> orders = scope.Orders();
    ASSERT_EQ(orders.size(), 2u);
    // The batch sends B as its side.
    EXPECT_EQ(RequestField(orders[0]->text, "bsflag"), "B");
    EXPECT_EQ(RequestField(orders[0]->text, "price"), "100.00");
    EXPECT_EQ(RequestField(orders[0]->text, "qty"), "1000");
    EXPECT_EQ(RequestField(orders[0]->text, "secuid"), "0123456789");
    EXPECT_EQ(RequestField(orders[0]->text, "fundid"), "880002");
    EXPECT_EQ(RequestField(orders[1]->text, "qty"), "30");
    EXPECT_EQ(RequestField(orders[1]->text, "market"), "1");
    // Each head filled from the record of the row's market.
    EXPECT_EQ(scope.manager.headsFilled, (std::vector<int>{1, 0}));
}

TEST(BondBatchApplyView, NothingCheckedOrNothingToSubscribeIsSaidAndNotSent)
{
    Scope scope;
    scope.presenter.AnswerNextBox(IDOK);
    // Nothing is checked yet, which gives the first text. The second submit has a checked row
    // whose quantity is 0 and gives the other one.
    scope.Click(View::kSubmit);
    scope.Toggle(0);
    ASSERT_TRUE(scope.List()->SetItemText(0, kQuantityColumn, "0"));
    scope.presenter.AnswerNextBox(IDOK);
    scope.Click(View::kSubmit);
    ASSERT_EQ(scope.presenter.Boxes().size(), 2u);
    EXPECT_EQ(scope.presenter.Boxes()[0].text, "请选择要申购的债券！");
    EXPECT_EQ(scope.presenter.Boxes()[1].text, "没有可以申购的债券，请重新设定申购数量！");
    EXPECT_TRUE(scope.manager.confirms.empty());
}

// The batch's one summary by how its three orders ended.
TEST(BondBatchApplyView, TheSummaryCountsTheOrdersAndGivesTheLastReason)
{
    enum class EEnd { Ok, Refused, TimedOut };
    struct SCase {
        EEnd ends[3];
        const char* summary;
    };
    // A batch without failure has its own wording and no reason line. With failures the last one
    // supplies the reason: in the third case the time-out replaces the earlier refusal, and one
    // success of three is counted.
    const SCase cases[] = {
        {{EEnd::Ok, EEnd::Refused, EEnd::Ok},
         "可转债批量申购已提交，总共提交次数3，已提交成功次数2\r\n证券系统返回的可能原因：超过申购上限 \r\n"},
        {{EEnd::Ok, EEnd::Ok, EEnd::Ok}, "可转债批量申购已提交，总共交易次数3，已提交成功次数3\r\n"},
        {{EEnd::Refused, EEnd::Ok, EEnd::TimedOut},
         "可转债批量申购已提交，总共提交次数3，已提交成功次数1\r\n证券系统返回的可能原因：可转债批量申购请求超时！ "
         "\r\n"},
    };
    for (const SCase& c : cases) {
        Scope scope;
        scope.presenter.AnswerNextBox(IDYES);
        // No row has been checked in this scope, yet all three listed bonds are ordered.
        scope.Click(View::kOneClick);
        const std::vector<const SentRequest*> orders = scope.Orders();
        ASSERT_EQ(orders.size(), 3u);
        // Both buttons stay disabled while answers are outstanding, so a second batch cannot mix
        // with this one.
        EXPECT_FALSE(scope.Item<QPushButton>(View::kSubmit)->isEnabled());
        EXPECT_FALSE(scope.Item<QPushButton>(View::kOneClick)->isEnabled());
        // Queued before the loop because the summary opens during the delivery of the last answer.
        scope.presenter.AnswerNextBox(IDOK);
        for (int i = 0; i < 3; ++i) {
            const unsigned id = orders[static_cast<std::size_t>(i)]->id;
            switch (c.ends[i]) {
            case EEnd::Ok: scope.Deliver(*TextAnswer(id, scope.Hwnd(), "410411", "ordersno;1;")); break;
            case EEnd::Refused: scope.Deliver(*ErrorAnswer(id, scope.Hwnd(), "超过申购上限")); break;
            case EEnd::TimedOut: scope.Deliver(*Timeout(id, scope.Hwnd())); break;
            }
        }
        // The question and the summary are the only boxes; a refused or timed-out order does not
        // open one of its own.
        ASSERT_EQ(scope.presenter.Boxes().size(), 2u) << c.summary;
        EXPECT_EQ(scope.presenter.Boxes()[0].text, "您确定要一键申购吗？");
        EXPECT_EQ(scope.presenter.Boxes()[1].text, c.summary);
        EXPECT_EQ(scope.presenter.Boxes()[1].caption, "提示");
        EXPECT_TRUE(scope.Item<QPushButton>(View::kSubmit)->isEnabled());
    }
}

TEST(BondBatchApplyView, NoIssueGivesThePlaceholderWithoutCheckBoxes)
{
    Scope scope;
    scope.view->Refresh();
    // The only issue is a stock, which the bond filter drops, so the answer has a row but the list
    // has none to show.
    scope.AnswerIssues("market,stkcode,stktype;1,732001,0;");
    EXPECT_EQ(scope.ColumnTexts(0), (std::vector<std::string>{"没有相应的查询信息！"}));
    EXPECT_EQ(scope.Text(View::kRowCount), "共0条");
    scope.presenter.AnswerNextBox(IDOK);
    // Selecting all must not check the placeholder, otherwise the submit below would not ask for a
    // selection.
    scope.Click(View::kSelectAll);
    scope.Click(View::kSubmit);
    EXPECT_EQ(scope.presenter.Boxes().back().text, "请选择要申购的债券！");
}

}  // namespace
