/*
 * Drives the view that places two order columns side by side, 0 on the left and 1 on the right. A
 * code typed on the left is answered with a security table and then a quote, after which the
 * columns ask for their maximum and can be submitted one by one. While the columns are linked they
 * share the security and take opposite directions; one test unlinks them first. M() keeps the
 * requests sent, and the tests take its length before a step so that they judge only what that
 * step sent.
 */
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Common/Messages/ControlMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;
using reqdata_test::ErrorAnswer;

// The inherited helpers work on the left column, whose code field CodeId names. For the right
// column a test addresses the controls through Right(), and submits by column number.
class Paired : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override { return new CViewBuySell; }
    int CodeId() const override { return Left().code; }
    static const SPairedColumnIds& Left() { return CViewBuySell::ColumnIds(0); }
    static const SPairedColumnIds& Right() { return CViewBuySell::ColumnIds(1); }
    CViewBuySell* Pair() const { return As<CViewBuySell>(); }
    // The security typed into the left column and answered; the columns ask their maximum once
    // they have a price.
    void Load(const SSecurity& security)
    {
        // Cleared first so that loading the code already shown still counts as a change; a Qt line
        // edit reports none when it is given the text it holds.
        Edit(Left().code)->clear();
        Edit(Left().code)->setText(QString::fromStdString(security.code));
        Answer("410203", security.Table());
    }

    // The maximum requests sent from index on, as "bsflag,price".
    std::vector<std::string> MaximumRequests(std::size_t from)
    {
        // Reads the flag and price out of the recorded text and skips requests of other functions.
        // The result keeps the order of sending, so it also shows which column asked first.
        std::vector<std::string> flags;
        for (std::size_t i = from; i < M().sent.size(); ++i) {
            const std::string& text = M().sent[i].text;
            if (text.rfind("FUN=410410&", 0) != 0)
                continue;
            const std::string row = text.substr(text.find(';') + 1);
            // The nested searches step over four commas, so bsflag is the start of the fifth
            // field.
            const std::size_t bsflag = row.find(",", row.find(",", row.find(",", row.find(",") + 1) + 1) + 1) + 1;
            // Takes the rest of the row without its closing semicolon: "B,,10.60;" becomes
            // "B,,10.60".
            flags.push_back(row.substr(bsflag, row.size() - bsflag - 1));
        }
        return flags;
    }
    // Selects by the visible name, as the position of a type differs between markets. An unknown
    // name gives -1 and fails here. The activated signal is raised by hand because setCurrentIndex
    // does not emit it.
    void ChooseType(int column, const char* name)
    {
        auto* list = Item<QComboBox>(CViewBuySell::ColumnIds(column).orderType);
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Every type name in list order, each followed by a semicolon, so one comparison covers both
    // content and order.
    std::string Types(int column)
    {
        std::string names;
        auto* list = Item<QComboBox>(CViewBuySell::ColumnIds(column).orderType);
        for (int i = 0; i < list->count(); ++i)
            names += list->itemText(i).toStdString() + ";";
        return names;
    }
};

TEST_F(Paired, LinkedColumnsShareTheSecurityWithOppositeDirections)
{
    // Typed key by key, yet both columns show the code and the security is asked for once, not
    // once per column.
    QTest::keyClicks(Edit(Left().code), "600000");
    EXPECT_EQ(Text(Right().code), "600000");
    int asked = 0;
    for (const auto& request : M().sent)
        asked += request.text.rfind("FUN=410203&", 0) == 0 ? 1 : 0;
    EXPECT_EQ(asked, 1);

    const std::size_t before = M().sent.size();
    Answer("410203", SSecurity{}.Table());
    EXPECT_EQ(Text(Left().name), "浦发银行");
    EXPECT_EQ(Text(Right().name), "浦发银行");
    EXPECT_EQ(Text(Left().priceCaption) + Text(Left().submit), "买入价格：买入下单");
    EXPECT_EQ(Text(Right().priceCaption) + Text(Right().submit), "卖出价格：卖出下单");
    EXPECT_EQ(Text(Left().shareholder), "沪A A123456789");
    EXPECT_EQ(Types(0), "限价委托;五档即成剩撤;五档即成转限价;本方最优价格;对方最优价格;");
    // Each column asks its own maximum with its side's letter, at its price once there is one.
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    EXPECT_EQ(Text(Left().price), "10.60");
    EXPECT_EQ(Text(Right().price), "10.50");
    // The buy column asks at the first quoted price, 10.60, and the sell column at the second,
    // 10.50. The list is exact, so a further request without a price would fail it.
    EXPECT_EQ(MaximumRequests(before), (std::vector<std::string>{"B,,10.60", "S,,10.50"}));
}

// Turning the linked columns over asks the security again: each column then asks its maximum for
// its new side and shows no number of the other side under its new caption meanwhile.
TEST_F(Paired, TurningTheDirectionsAsksEachMaximumForTheNewSide)
{
    Load(SSecurity{});
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    // Answers the maximum requests by their own ids, which gives both columns a number that must
    // disappear when the direction turns.
    for (const auto& request : M().sent)
        if (request.text.rfind("FUN=410410&", 0) == 0)
            Deliver(*reqdata_test::TextAnswer(request.id, view->GetSafeHwnd(), "410410", "maxstkqty;17500;"));
    ASSERT_EQ(Text(Left().maximum), "17500");

    const std::size_t before = M().sent.size();
    auto* direction = Item<QComboBox>(Left().direction);
    direction->setCurrentIndex(1);
    emit direction->activated(1);
    EXPECT_EQ(Text(Left().maximumCaption), "最大可卖：");
    EXPECT_EQ(Text(Right().maximumCaption), "最大可买：");
    // The old 17500 was a maximum to buy. It is gone before the new answer comes, while the
    // caption already speaks of selling.
    EXPECT_EQ(Text(Left().maximum), "");
    Answer("410203", SSecurity{}.Table());
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    // The left column still asks first, but now as the seller at 10.50.
    EXPECT_EQ(MaximumRequests(before), (std::vector<std::string>{"S,,10.50", "B,,10.60"}));
    EXPECT_EQ(Text(Left().maximumCaption) + Text(Left().submit), "最大可卖：卖出下单");
    EXPECT_EQ(Text(Right().maximumCaption) + Text(Right().submit), "最大可买：买入下单");
}

TEST_F(Paired, ShenzhenMarketOrderSendsNoPriceAndItsMaximumGoesWithout)
{
    Load(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"));
    EXPECT_EQ(Types(0), "限价委托;对方最优价格;本方最优价格;即时成交剩余撤销;五档即成剩撤;全额成交或撤销;");
    AnswerQuote(11.21f, 11.2f, 11.2f, 11.25f);
    const std::size_t before = M().sent.size();
    ChooseType(0, "五档即成剩撤");
    // isVisibleTo asks whether the field would show if the view did, so the check holds even when
    // the view itself is not on screen.
    EXPECT_FALSE(Edit(Left().price)->isVisibleTo(view->GetWidget()));
    EXPECT_EQ(Text(Left().marketText), "市价委托");
    // The chosen type's letter replaces "B" and the price stays empty. The same letter goes into
    // the order row as 0d.
    EXPECT_EQ(MaximumRequests(before), std::vector<std::string>{"d,,"});

    Type(Left().quantity, "100");
    Pair()->OnSubmitColumn(0);
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "操作类型：买入\r\n股票代码：000001 浦发银行\r\n委托数量：100股\r\n委托方式：五档即成剩撤"
              "\r\n股东代码：0123456789\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）");
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(";0,0123456789,880001,000001,0d,,100,0,"), std::string::npos)
        << M().Last("410411")->text;

    // A rejected order names the counter's reason.
    presenter.AnswerNextBox(IDOK);
    // Answered with the order request's own id, so that the view can match the error to the order
    // it sent.
    Deliver(*ErrorAnswer(M().Last("410411")->id, view->GetSafeHwnd(), "资金不足"));
    EXPECT_EQ(presenter.Boxes().back().text, "委托已经提交，证券系统返回的原因： 1 资金不足 \r\n");
}

TEST_F(Paired, AnOrderAnswerClearsTheColumnThatSentIt)
{
    Load({});
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    // The right column is made active before its quantity is typed, so the order comes from the
    // column that did not load the security.
    Pair()->SetActiveColumn(1);
    Type(Right().quantity, "100");
    Pair()->OnSubmitColumn(1);
    ASSERT_NE(M().Last("410411"), nullptr);
    presenter.AnswerNextBox(IDOK);
    Answer("410411", "ordersno,orderid,ordergroup;3,P000003,0;");
    // The columns are still linked here, yet clearing the sender leaves the left column's code and
    // name in place.
    EXPECT_EQ(Text(Right().code), "");
    EXPECT_EQ(Text(Left().code), "600000");
    EXPECT_EQ(Text(Left().name), "浦发银行");
}

TEST_F(Paired, EachColumnEntersAnAmountOfItsOwnAndSubmitsItsQuantity)
{
    Load({});
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 1, 2);  // the right column's label
    EXPECT_TRUE(Edit(Right().amount)->isVisibleTo(view->GetWidget()));
    EXPECT_FALSE(Edit(Left().amount)->isVisibleTo(view->GetWidget()));
    EXPECT_EQ(Text(Right().quantityUnit), "元");
    // The amount is turned into whole lots: 5000 / 30 is about 166, which gives the 100 shares
    // found in the order row.
    Edit(Right().price)->setText("30");
    Type(Right().amount, "5000");
    // The hint warns but does not hold the order back: the submit that follows still sends it.
    EXPECT_EQ(Text(Right().amountHint), "卖出数量大于最大可卖数量");  // no maximum has come yet
    Pair()->OnSubmitColumn(1);
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(",0S,30,100,0,"), std::string::npos) << M().Last("410411")->text;
}

TEST_F(Paired, ShanghaiMarketOrderSendsTheProtectionPriceOfItsSide)
{
    Load({});
    // The price field stays in use for this type, but as the protection price under a new caption.
    // The order row then carries the type's letter as 0i with 9.45.
    ChooseType(1, "五档即成剩撤");
    EXPECT_EQ(Text(Right().priceCaption), "保护限价：");
    EXPECT_EQ(Text(Right().price), "9.45");  // a sell starts from the limit-down price
    Type(Right().quantity, "100");
    Pair()->OnSubmitColumn(1);
    EXPECT_NE(M().Last("410411")->text.find(",600000,0i,9.45,100,0,"), std::string::npos);
}

TEST_F(Paired, SubmitRefusesInOrder)
{
    Load({});
    struct Case {
        int column;
        std::function<void()> arrange;
        const char* text;
    };
    // The cases run in turn on one view, and each starts from the fields the previous one left.
    // The second leaves the price of 0 unrepaired and still expects the text about the type, so
    // the order of the cases matters.
    const Case cases[] = {
        {0, [this] { Edit(Left().price)->setText("0"); }, "请输入交易价格！"},
        {0, [this] { Item<QComboBox>(Left().orderType)->setCurrentIndex(-1); }, "请选择买入类型！"},
        {0,
         [this] {
             // Puts back the type and price spoiled by the two cases before, leaving the quantity
             // as the one fault.
             Item<QComboBox>(Left().orderType)->setCurrentIndex(0);
             Edit(Left().price)->setText("10.5");
             Edit(Left().quantity)->setText("0");
         },
         "请输入正确的买入数量！"},
        {1,
         [this] {
             Edit(Right().price)->setText("10.5");
             // Eleven digits with a value of 1, refused with a different text from the zero above.
             Edit(Right().quantity)->setText("00000000001");
         },
         "请输入合理的卖出数量！"},
        {1,
         [this] {
             // A good quantity again, so that the check gets as far as the shareholder.
             Edit(Right().quantity)->setText("100");
             Item<QComboBox>(Right().shareholder)->setCurrentIndex(-1);
         },
         "请选择股东账号！"},
    };
    for (const Case& c : cases) {
        c.arrange();
        presenter.AnswerNextBox(IDOK);
        Pair()->OnSubmitColumn(c.column);
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
    }
    EXPECT_TRUE(M().confirmTexts.empty());
}

TEST_F(Paired, UnlinkedBuyColumnKeepsItsFractionWhereASellSellsTheOddMaximum)
{
    // Unlinks the columns before loading, so the right one has to ask for the security itself
    // further down.
    Item<QCheckBox>(CViewBuySell::kLinked)->click();
    Load({});
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    // Answers the newest maximum request with the given flag by searching from the end, since an
    // older one may have gone out before the price was known. It stops at the first match and
    // delivers nothing when there is none.
    auto deliverMaximum = [this](const char* flag) {
        for (auto it = M().sent.rbegin(); it != M().sent.rend(); ++it)
            if (it->text.rfind("FUN=410410&", 0) == 0 &&
                it->text.find(std::string(",") + flag + ",") != std::string::npos) {
                Deliver(*TextAnswer(it->id, view->GetSafeHwnd(), "410410", "maxstkqty;60;"));
                return;
            }
    };
    deliverMaximum("B");
    Item<QRadioButton>(Left().fractions[0])->click();
    // The maximum of 60 is less than a lot, yet the buy column enters 100. The sell column below
    // enters the 60 itself, as an odd remainder can be sold whole.
    EXPECT_EQ(Text(Left().quantity), "100");

    // The right column, a sell, gets the security too once it asks for it.
    Pair()->SetActiveColumn(1);
    // Set in the right column alone; the left keeps its own code, as the last check confirms.
    Edit(Right().code)->setText("600000");
    Answer("410203", SSecurity{}.Table());
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    EXPECT_EQ(Text(Right().price), "10.50");
    deliverMaximum("S");
    Item<QRadioButton>(Right().fractions[0])->click();
    EXPECT_EQ(Text(Right().quantity), "60");
    EXPECT_EQ(Text(Left().code), "600000");
}

}  // namespace
