/*
 * Exercises the form that subscribes to one convertible or exchangeable bond beside the list of
 * today's issues. Creating a scope answers the funds and issues queries first, because the form
 * looks a code up among the issues received. Setting a whole code fills in name, price, limits and
 * shareholder; the quantity is then typed, stepped or taken as a fraction. A submit passes the
 * checks, then the confirmation, and only then sends a 410411 order, whose answer frees the button
 * again.
 */
#include "Business/Lumeno/Subscription/CTanBondApplyView.h"
#include "Business/Lumeno/Subscription/BondListViewTestKit.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Records/SBizRequestHead.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace bond_list_test;
using TanView = CTanBondApplyView;

struct TanScope : BondListScope<TanView> {
    TanScope()
        : BondListScope(TanView::kPath,
                        {Column("stkcode", "代码"), Column("stkfullname", "名称"), Column("market", "市场"),
                         Column("issuetype", "类型"), Column("fixprice", "价格")},
                        std::make_unique<TanView>())
    {
        // Two rows of moneytype 0 and one of moneytype 1: the form adds 5000.5 and 100 to 5100.50
        // and leaves out the 7.
        AnswerFunds("fundid,moneytype,fundavl;880001,0,5000.5;880001,1,7;880002,0,100;");
        AnswerIssues();
    }
    void Type(int id, const char* text) const
    {
        Item(id)->clear();
        QTest::keyClicks(Item(id), text);
    }
};

TEST(TanBondApplyView, ListsOnlyConvertibleAndExchangeableIssuesWithTheirNamesAndTexts)
{
    TanScope scope;
    ASSERT_TRUE(scope.created);
    // The stocks of type 0 and J are left out, while the bond listed as closed remains.
    EXPECT_EQ(scope.ColumnTexts(0), (std::vector<std::string>{"123001", "132001", "113999"}));
    // The last issue has an empty full name, so its short name is shown.
    EXPECT_EQ(scope.ColumnTexts(1), (std::vector<std::string>{"测试转债A", "测试交换债B", "停申"}));
    EXPECT_EQ(scope.ColumnTexts(2), (std::vector<std::string>{"深圳A股", "上海A股", "上海A股"}));
    // The issue type 0 is shown as 申购 and 1 as 配售.
    EXPECT_EQ(scope.ColumnTexts(3), (std::vector<std::string>{"申购", "配售", "申购"}));
    // A double click takes the row's code into the form.
    emit scope.List()->RowDoubleClicked(1, 0);
    // Row 1 holds 132001; taking its code also runs the lookup, which is why the name is filled.
    EXPECT_EQ(scope.Text(TanView::kCode), "132001");
    EXPECT_EQ(scope.Text(TanView::kName), "测试交换债B");
}

TEST(TanBondApplyView, TheCodeKeepsSixDigitsAndAWholeCodeFillsTheForm)
{
    TanScope scope;
    QLineEdit* code = scope.Item(TanView::kCode);
    QTest::keyClicks(code, "12345a");
    // The letter is refused, and five digits are not yet a code, so the name stays empty.
    EXPECT_EQ(code->text().toStdString(), "12345");
    EXPECT_EQ(scope.Text(TanView::kName), "");
    // Set as a whole, seven digits are cut to the first six, and the lookup runs on what remains.
    code->setText("1230017");
    EXPECT_EQ(code->text().toStdString(), "123001");
    EXPECT_EQ(scope.Text(TanView::kName), "测试转债A");
    // Price and limits are the issue's fixprice, minqty and maxqty.
    EXPECT_EQ(scope.Text(TanView::kPrice), "100.00");
    EXPECT_EQ(scope.Text(TanView::kLowerLimit), "10");
    EXPECT_EQ(scope.Text(TanView::kUpperLimit), "1000");
    EXPECT_EQ(scope.Text(TanView::kLargest), "1000");
    // Funds of renminbi only, over every row of the answer.
    EXPECT_EQ(scope.Text(TanView::kFunds), "5100.50");
    // The shareholder of the issue's market (Shenzhen) is chosen.
    EXPECT_EQ(scope.Item<QComboBox>(TanView::kShareholder)->currentText().toStdString(), "深圳A股 0123456789");
}

TEST(TanBondApplyView, FractionsOfTheLargestRoundDownToTensAndAllTakesIt)
{
    TanScope scope;
    scope.Item(TanView::kCode)->setText("123001");
    struct SCase {
        int offset;
        const char* quantity;
    };
    // The offsets stand for a half, a third, a quarter and a fifth of the largest quantity, 1000.
    // A third is 333 and becomes 330; the others are already multiples of ten.
    for (const SCase& c : {SCase{0, "500"}, SCase{1, "330"}, SCase{2, "250"}, SCase{3, "200"}}) {
        scope.Click(TanView::kFirstFraction + c.offset);
        EXPECT_EQ(scope.Text(TanView::kQuantity), c.quantity) << c.offset;
    }
    scope.Click(TanView::kAll);
    EXPECT_EQ(scope.Text(TanView::kQuantity), "1000");
}

TEST(TanBondApplyView, TheSpinStepsByTheLowerLimitAndStopsAtZero)
{
    TanScope scope;
    scope.Item(TanView::kCode)->setText("123001");
    auto* spin = scope.Item<COrderSpin>(TanView::kQuantitySpin);
    struct SCase {
        const char* typed;
        int direction;
        const char* shown;
    };
    // The lower limit of 123001 is 10, so 20 goes to 30 or 10, and a step down from 0 stays at 0
    // instead of going negative.
    for (const SCase& c : {SCase{"20", 1, "30"}, SCase{"20", -1, "10"}, SCase{"0", -1, "0"}}) {
        scope.Item(TanView::kQuantity)->setText(c.typed);
        spin->Step(c.direction);
        EXPECT_EQ(scope.Text(TanView::kQuantity), c.shown) << c.typed << c.direction;
    }
}

// Each refusal of the submit, with what the form held; nothing is sent.
TEST(TanBondApplyView, TheSubmitRefusesWithItsTexts)
{
    struct SCase {
        const char* code;
        // Null and an empty string differ: null keeps the looked-up price, an empty string clears
        // it.
        const char* price;  // null: as the lookup left it
        const char* quantity;
        const char* text;
    };
    // The rows also fix the order of the checks: code, then price, then quantity. The first two
    // have no looked-up price either, yet the complaint is about the code. A quantity of 25 fails
    // because it is not a multiple of the lower limit, 10.
    const SCase cases[] = {
        {"", nullptr, "10", "请输入申购代码！"},
        {"12300", nullptr, "10", "请输入完整的申购代码！"},
        {"600000", "1", "10", "600000不是今日申购的可转/交换债券，请使用“买入”菜单下单！"},
        {"123001", "", "10", "请输入申购价格！"},
        {"123001", "0", "10", "请输入正确遥申购价格！"},
        {"123001", nullptr, "", "请输入申购数量！"},
        {"123001", nullptr, "0", "请输入正确输入申购数量！"},
        {"123001", nullptr, "25", "申购数量是申购下限的整数倍，请重新输入！"},
        // Listed only as closed: the lookup fills nothing, so the price is missing.
        {"113999", nullptr, "10", "请输入申购价格！"},
    };
    for (const SCase& c : cases) {
        TanScope scope;
        // The code goes in first, since its lookup writes the price that the next step may
        // replace.
        scope.Item(TanView::kCode)->setText(c.code);
        if (c.price != nullptr)
            scope.Item(TanView::kPrice)->setText(c.price);
        scope.Item(TanView::kQuantity)->setText(c.quantity);
        scope.presenter.AnswerNextBox(IDOK);
        scope.Click(TanView::kSubmit);
        ASSERT_EQ(scope.presenter.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(scope.presenter.Boxes()[0].text, c.text);
        EXPECT_EQ(scope.presenter.Boxes()[0].caption, "提示");
        EXPECT_EQ(scope.manager.Count("410411"), 0u) << c.text;
        // A refusal comes before the confirmation, so neither a dialog nor an order may appear.
        EXPECT_TRUE(scope.manager.confirms.empty());
    }
}

TEST(TanBondApplyView, AConfirmedSubscriptionSendsZeroDBehindAZeroHead)
{
    TanScope scope;
    scope.Item(TanView::kCode)->setText("123001");
    scope.Item(TanView::kQuantity)->setText("30");
    scope.Click(TanView::kSubmit);
    ASSERT_EQ(scope.manager.confirms.size(), 1u);
    EXPECT_EQ(scope.manager.confirms[0].text,
              "申购代码：123001 测试转债A\r\n申购价格：100.00\r\n申购数量：30张\r\n股东代码：0123456789\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）");
    EXPECT_EQ(scope.manager.confirms[0].caption, "申购确认");
    EXPECT_EQ(scope.manager.confirms[0].button, "申购确认");
    // Red, as the low byte holds the red part.
    EXPECT_EQ(scope.manager.confirms[0].colour, 0x0000FF);
    const SentRequest* order = scope.manager.Last("410411");
    ASSERT_NE(order, nullptr);
    // The first eight columns carry values, the side being 0D here, and the rest are sent empty
    // but keep their separators so that values and columns stay aligned.
    const std::string text = "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                             "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                             "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                             "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                             "0,0123456789,880002,123001,0D,100.00,30,0,,,,,,,,,,,,,,,,,,,,,,;";
    // Compares the whole body and not just the text, so a change in the bytes ahead of the text
    // fails too.
    EXPECT_EQ(order->body, MakeTextRequestBuffer(text));
    // No second order before the first one's answer.
    EXPECT_FALSE(scope.Item<QPushButton>(TanView::kSubmit)->isEnabled());
    scope.presenter.AnswerNextBox(IDOK);
    // The ordersno of the answer, 7001, is the contract number in the box below.
    scope.Answer("410411", "ordersno;7001;");
    EXPECT_TRUE(scope.Item<QPushButton>(TanView::kSubmit)->isEnabled());
    ASSERT_EQ(scope.presenter.Boxes().size(), 1u);
    EXPECT_EQ(scope.presenter.Boxes()[0].text, "委托已提交，合同号是7001。");
}

TEST(TanBondApplyView, OnlyTheConfirmationsOneSends)
{
    // Answer 1 alone counts as consent; both 2 and 0 must leave the order unsent although the
    // confirmation was shown.
    for (int answer : {1, 2, 0}) {
        TanScope scope;
        scope.manager.confirmAnswer = answer;
        scope.Item(TanView::kCode)->setText("132001");
        scope.Item(TanView::kQuantity)->setText("30");
        scope.Click(TanView::kSubmit);
        EXPECT_EQ(scope.manager.confirms.size(), 1u);
        EXPECT_EQ(scope.manager.Count("410411"), answer == 1 ? 1u : 0u) << answer;
    }
}

TEST(TanBondApplyView, TheMenuGreysTheExportWithoutIssuesAndTheExportHoldsTheList)
{
    TanScope scope;
    EXPECT_TRUE(scope.view->AnswerList().MenuEntries()[1].enabled);
    // Row 0 of the cell texts is the title row, so this is the first column's title.
    EXPECT_EQ(scope.view->CellText(0, 0), "代码");
    scope.Click(TanView::kRefresh);
    // The answer holds one stock and no bond, so the list falls back to its placeholder and the
    // second menu entry is greyed.
    scope.AnswerIssues("market,stkcode,stktype;1,732001,0;");
    EXPECT_EQ(scope.ColumnTexts(0), (std::vector<std::string>{"没有相应的查询信息！"}));
    EXPECT_FALSE(scope.view->AnswerList().MenuEntries()[1].enabled);
}

}  // namespace
