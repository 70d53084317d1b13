/*
 * Runs a warrant exercise view through its dialog controls and checks the texts it shows, the
 * confirmation it asks for and the requests it sends. Every test first enters a warrant: the code
 * goes into the code edit, then an answer to 410203 supplies the security's type and buy unit,
 * which the fraction and spin checks depend on. Price and quantity follow, and the order is
 * submitted with the button or with Enter. The results are read back from the edits, from the
 * recorded confirmation texts and message boxes, and from the last 410411 request.
 */
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"

#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace order_view_test;
using WarrantView = CWarrantExerciseView;

class Warrant : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override { return new CWarrantExerciseView; }
    WarrantView* View() const { return As<WarrantView>(); }
    // Types the warrant's code and answers its security information.
    void EnterWarrant(const std::string& buyunit = "100", const std::string& stktype = "W")
    {
        // QLineEdit signals textChanged only when the text really differs. A test that enters the
        // same warrant repeatedly would otherwise set "580001" over "580001" and the view would
        // not notice.
        Edit(WarrantView::kCode)->clear();
        Edit(WarrantView::kCode)->setText("580001");
        Answer("410203", SSecurity{}
                             .With(&SSecurity::code, "580001")
                             .With(&SSecurity::stktype, stktype)
                             .With(&SSecurity::buyunit, buyunit)
                             .With(&SSecurity::name, "某某权证")
                             .Table());
    }
    // What a maximum answer left in the available quantity.
    void SetAvailable(const char* available) { Edit(WarrantView::kAvailable)->setText(available); }
    // The four fraction buttons have consecutive ids, so an index from 0 to 3 is enough to reach
    // each of them.
    void ClickFraction(int index) { Item<QRadioButton>(WarrantView::kFirstFraction + index)->click(); }
};

TEST_F(Warrant, FractionsRoundToTheBuyUnitAndAZeroUnitGivesNothing)
{
    struct Case {
        const char* buyunit;
        const char* available;
        int fraction;  // 0 "1/2" … 3 "1/5"
        const char* quantity;
    };
    // 10000 / 3 is 3333, which rounds down to 3300. 150 / 2 is 75, which holds no whole unit of
    // 100 and is raised to one unit; an available quantity of 0 is raised the same way. A buy unit
    // of "0" or an empty one gives 0 instead of dividing by it.
    const Case cases[] = {
        {"100", "10000", 1, "3300"}, {"100", "150", 0, "100"}, {"0", "10000", 0, "0"},
        {"", "10000", 2, "0"},       {"100", "0", 3, "100"},
    };
    for (const Case& c : cases) {
        EnterWarrant(c.buyunit);
        SetAvailable(c.available);
        ClickFraction(c.fraction);
        EXPECT_EQ(Text(WarrantView::kQuantity), c.quantity) << c.buyunit << " " << c.available;
    }
    // Typing unchecks the fraction.
    Type(WarrantView::kQuantity, "7");
    // Button 3 is the one the last case of the loop clicked, so it was the checked one until the
    // quantity was typed.
    EXPECT_FALSE(Item<QRadioButton>(WarrantView::kFirstFraction + 3)->isChecked());
}

TEST_F(Warrant, PriceKeepsOnePointAndAQuantitySpinOfAWarrantStartsAt200)
{
    EnterWarrant();
    // The second point is dropped and the digit after it stays, so "1.2.3" becomes "1.23". A
    // letter is dropped in the same way below.
    Type(WarrantView::kPrice, "1.2.3");
    EXPECT_EQ(Text(WarrantView::kPrice), "1.23");
    Type(WarrantView::kPrice, "1a5");
    EXPECT_EQ(Text(WarrantView::kPrice), "15");
    Type(WarrantView::kPrice, "1.20");
    dynamic_cast<COrderSpin*>(view->GetDlgItem(WarrantView::kPriceSpin))->Step(1);  // a price unit of 10: 0.01
    EXPECT_EQ(Text(WarrantView::kPrice), "1.21");
    // One step down from 100 by the buy unit of 100 would reach 0. The security is of type W,
    // whose minimum applies even when stepping down, so the result is 200.
    Type(WarrantView::kQuantity, "100");
    dynamic_cast<COrderSpin*>(view->GetDlgItem(WarrantView::kQuantitySpin))->Step(-1);
    EXPECT_EQ(Text(WarrantView::kQuantity), "200");
}

TEST_F(Warrant, ExerciseConfirmsAndSendsFlagTenWithThePriceAsTyped)
{
    EnterWarrant();
    AnswerQuote(1.5f, 1.4f, 1.45f, 1.3f);
    EXPECT_EQ(Text(WarrantView::kPrice), "1.50");
    // The quote has just filled in "1.50". Typing a different price shows that the order takes the
    // field's text and not the quote.
    Type(WarrantView::kPrice, "1.2");
    Type(WarrantView::kQuantity, "300");
    // Enter on the quantity exercises.
    QApplication::setActiveWindow(view->GetWidget()->window());
    // The key message below carries the view's handle, not the edit's, so only the focus tells
    // that Enter was pressed on the quantity. Qt gives a widget the focus only in the active
    // window, hence the activation first.
    Edit(WarrantView::kQuantity)->setFocus();
    MSG enter{view->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    (void)view->PreTranslateMessage(&enter);
    // Lets anything the key press left queued run before the confirmation and the request are
    // read.
    QCoreApplication::processEvents();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0], "你确定要以股东号：A123456789 对 ‘580001 某某权证’行权吗？\r\n 价格：1.2\r\n"
                                   "数量：300股\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）");
    const reqdata_test::SentRequest* order = M().Last("410411");
    ASSERT_NE(order, nullptr);
    // Values are matched to the column list by position: bsflag is 10, price 1.2, qty 300 and
    // ordergroup 0, and every column after that stays empty but keeps its comma.
    EXPECT_EQ(order->text, "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                           "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                           "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                           "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                           "1,A123456789,880001,580001,10,1.2,300,0,,,,,,,,,,,,,,,,,,,,,,;");
    ASSERT_EQ(order->body.size(), order->text.size() + 728);
}

// The price goes as the number read, as the confirmation shows it.
TEST_F(Warrant, ThePriceGoesAsTheNumberRead)
{
    EnterWarrant();
    Type(WarrantView::kPrice, "01.");
    Type(WarrantView::kQuantity, "300");
    Item<QPushButton>(WarrantView::kSubmit)->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    // The leading space and the line end belong to the search text; without them "1" would also
    // match "1.5" or "10".
    EXPECT_NE(M().confirmTexts[0].find(" 价格：1\r\n"), std::string::npos) << M().confirmTexts[0];
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(",580001,10,1,300,"), std::string::npos) << M().Last("410411")->text;
}

TEST_F(Warrant, ExerciseRefusalsInTheirOrder)
{
    struct Case {
        const char* price;
        const char* quantity;
        const char* box;
    };
    // The price is judged before the quantity, so the quantity rows carry a valid price of 1.2 to
    // get that far. "1.2345" fails for its four decimals. "12345678901" has eleven digits, while
    // "3000000000" has only ten but exceeds 2147483647, the largest signed 32-bit value.
    const Case cases[] = {
        {"", "100", "请输入交易价格！"},
        {"0", "100", "输入的交易价格无效！"},
        {".", "100", "输入的交易价格无效！"},
        {"1.2345", "100", "输入的交易价格无效！"},
        {"1.2", "", "请输入行权数量！"},
        {"1.2", "12345678901", "请输入合理的行权数量！"},
        {"1.2", "3000000000", "请输入合理的行权数量！"},
    };
    EnterWarrant();
    for (const Case& c : cases) {
        Edit(WarrantView::kPrice)->setText(c.price);
        Edit(WarrantView::kQuantity)->setText(c.quantity);
        // The reply is set up before the click because the box is raised and answered while the
        // click is being handled.
        presenter.AnswerNextBox(IDOK);
        Item<QPushButton>(WarrantView::kSubmit)->click();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.box);
    }
    EXPECT_EQ(Text(WarrantView::kQuantity), "");  // emptied by the last refusal
    EXPECT_TRUE(M().confirmTexts.empty());
}

TEST_F(Warrant, FundsAddEveryRowOfTheSecuritysMoneyType)
{
    EnterWarrant();
    // Searches from the newest request back, so the answer is delivered under the id of this
    // view's latest funds query.
    const auto funds =
        std::find_if(M().sent.rbegin(), M().sent.rend(), [this](const reqdata_test::SentRequest& request) {
            return request.text == "funds" && request.reply == view->GetSafeHwnd();
        });
    ASSERT_NE(funds, M().sent.rend());
    // The two rows of money type 0 add up, 100.5 + 20.25 = 120.75, and the row of type 1 with 7 is
    // left out.
    Deliver(*TextAnswer(funds->id, view->GetSafeHwnd(), "410502", "moneytype,fundavl;0,100.5;1,7;0,20.25;"));
    EXPECT_EQ(Text(WarrantView::kFunds), "120.75");
}

}  // namespace
