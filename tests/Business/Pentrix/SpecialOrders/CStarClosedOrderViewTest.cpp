/*
 * Drives the after-hours fixed-price order form, as a buy and as a sell, by typing into its
 * controls, feeding it server answers and reading back its texts and the requests it sent. The
 * fixture's buying flag picks which form is built and which control ids the helpers return.
 * EnterStar follows the form's own sequence: typing the code asks 410203 for the security, and
 * that answer leads to 410410 for the maximum. Confirmations are recorded by the manager M(),
 * while message boxes go through presenter, whose reply has to be scripted before the click that
 * opens the box.
 */
#include "Business/Pentrix/SpecialOrders/CStarClosedOrderView.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedSell.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ControlMessages.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;
using reqdata_test::SentRequest;
using B = CViewStarClosedBuy;
using S = CViewStarClosedSell;
using V = CStarClosedOrderView;

// A STAR security's answer with its fixed price.
std::string StarSecurity(const std::string& stktype = "0", const std::string& buyunit = "200",
                         const std::string& fixprice = "12.3456", const std::string& memotext = "")
{
    // The row is matched to the header by position, so a new column has to go into both strings at
    // the same place. The default fixprice has four decimals on purpose: cutting 12.3456 gives
    // 12.34, whereas rounding would give 12.35.
    return "market,stkcode,stkname,stkfullname,stktype,stklevel,priceunit,buyunit,moneytype,fixprice,maxrisevalue,"
           "maxdownvalue,memotext;1,688001,华兴,华兴源创," +
           stktype + ",0,10," + buyunit + ",0," + fixprice + ",15.00,9.00," + memotext + ";";
}

class StarClosed : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override
    {
        // The two arms are pointers to different classes, so one is cast to the common base and
        // the other converts to it; without the cast the conditional expression has no common
        // type.
        return buying ? static_cast<COrderViewBase*>(new CViewStarClosedBuy) : new CViewStarClosedSell;
    }
    V* View() const { return As<V>(); }
    // The ids are enumerators of two different classes, so int{} brings both arms to one type.
    int PriceId() const { return buying ? int{B::kPrice} : int{S::kPrice}; }
    int QuantityId() const { return buying ? int{B::kQuantity} : int{S::kQuantity}; }
    int AmountId() const { return buying ? int{B::kAmount} : int{S::kAmount}; }
    int MaximumId() const { return buying ? int{B::kMaximum} : int{S::kMaximum}; }
    int SubmitId() const { return buying ? int{B::kSubmit} : int{S::kSubmit}; }

    // Types the code and answers its security and the maximum it asks.
    void EnterStar(const std::string& table, const std::string& maximum = "100000")
    {
        // Emptied first so that typing the same code again counts as a change and starts a new
        // lookup; the amounts test enters 688001 several times into one view.
        Edit(V::kCode)->clear();
        Edit(V::kCode)->setText("688001");
        Answer("410203", table);
        Answer("410410", "maxstkqty;" + maximum + ";");
    }
    // A wParam of 1 switches the form to amounts and 0 switches it back to quantities.
    void SwitchToAmounts() { (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 1, 0); }

    // Read by MakeView and the id helpers, so it has to have its final value before the view is
    // built.
    bool buying = true;
};

TEST_F(StarClosed, FixedPriceCutToTwoDecimalsStandsUntilTheFirstQuote)
{
    EnterStar(StarSecurity());
    EXPECT_EQ(Text(B::kPrice), "12.34");
    const SentRequest* maximum = M().Last("410410");
    ASSERT_NE(maximum, nullptr);
    EXPECT_NE(maximum->text.find(",3m,"), std::string::npos) << maximum->text;
    // The first figure is what a buy takes as its price. The second is what a sell takes, as the
    // sell test shows with 12.40.
    AnswerQuote(12.5f, 12.4f, 12.45f, 12.3f);
    EXPECT_EQ(Text(B::kPrice), "12.50");
    // Later quotes only show on the panel.
    AnswerQuote(13.0f, 12.9f, 12.95f, 12.3f);
    EXPECT_EQ(Text(B::kPrice), "12.50");
}

TEST_F(StarClosed, AmountsGiveWholeUnitsAndNeverDivideByNothing)
{
    struct Case {
        const char* stktype;
        const char* buyunit;
        const char* price;
        const char* amount;
        int quantity;
        const char* hint;
    };
    // First row: 10000 / 10.5 is 952.38, cut to whole units of 100 gives 900, and 900 x 10.5 is
    // 9450.00. The warrant row with 2500 keeps 250 although its buy unit is 100, so the cut to
    // whole units does not apply there. Rows that yield 0 expect an empty hint.
    const Case cases[] = {
        {"0", "100", "10.5", "10000", 900, "900股  金额：9450.00元"},
        {"W", "100", "10", "1000", 0, ""},  // 100 pieces are below a warrant's 200
        {"W", "100", "10", "2500", 250, "250股  金额：2500.00元"},
        {"0", "0", "10", "1000", 0, ""},   // no buy unit
        {"0", "100", "0", "1000", 0, ""},  // a price worth nothing
    };
    for (const Case& c : cases) {
        // Type and buy unit come from the security's answer, so the code is entered afresh in each
        // pass.
        EnterStar(StarSecurity(c.stktype, c.buyunit));
        SwitchToAmounts();
        Edit(B::kPrice)->setText(c.price);
        Type(B::kAmount, c.amount);
        EXPECT_EQ(View()->Quantity(), c.quantity) << c.stktype << " " << c.buyunit << " " << c.price;
        EXPECT_EQ(Text(V::kHint), c.hint) << c.amount;
        // The unit changes with the mode alone, even in the rows whose quantity is 0.
        EXPECT_EQ(Text(V::kQuantityUnit), "元");
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_BTN_CHANGE, 0, 0);
    }
    // An empty price leaves the quantity as it was.
    EnterStar(StarSecurity("0", "100"));
    // Set while the form still takes quantities, so that 300 is there to survive the switch. A
    // price of "0" in the table above gives quantity 0, but a missing price skips the calculation.
    Type(B::kQuantity, "300");
    SwitchToAmounts();
    // isHidden is asked because isVisible is also false for a control whose parent window is not
    // shown.
    EXPECT_TRUE(Edit(B::kQuantity)->isHidden());
    Edit(B::kPrice)->clear();
    Type(B::kAmount, "1000");
    EXPECT_EQ(View()->Quantity(), 300);
}

TEST_F(StarClosed, HintShowsTenThousandsAndTheMaximumsWarning)
{
    EnterStar(StarSecurity(), "200000");
    Edit(B::kPrice)->setText("10");
    Type(B::kQuantity, "150000");
    // 150000 x 10 is 1500000 yuan, shown as 150.00 units of ten thousand.
    EXPECT_EQ(Text(V::kHint), "150000股  金额：150.00万元");
    // One share above the maximum of 200000 is enough to replace the amount with the warning; the
    // 200000 set below equals the maximum and brings the amount back.
    Type(B::kQuantity, "200001");
    EXPECT_EQ(Text(V::kHint), "买入数量大于最大可买数量");
    // "全部" takes the maximum as the quantity.
    Item<QPushButton>(B::kAll)->click();
    EXPECT_EQ(Text(B::kQuantity), "200000");
    EXPECT_EQ(Text(V::kHint), "200000股  金额：200.00万元");
}

TEST_F(StarClosed, BuyListsOnlyTheAfterHoursMarketsAndSendsThreeM)
{
    SAccountInfo& account = M().ResetAccount(5);
    // Markets 2 and 3 must drop out, and the other three must keep the order of their login
    // records: 1, 0, B.
    const char* markets[] = {"2", "1", "3", "0", "B"};
    for (int i = 0; i < 5; ++i) {
        SKyvernAccountRecord record;
        record.marketCode = markets[i];
        record.shareholderAccount = std::string("S") + markets[i];
        record.fundAccount = 880001;
        account.SetLoginRecord(i, record);
    }
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    auto* combo = Item<QComboBox>(V::kShareholder);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0).toStdString(), "沪A S1");
    EXPECT_EQ(combo->itemText(1).toStdString(), "深A S0");
    EXPECT_EQ(combo->itemText(2).toStdString(), "北京 SB");

    // The maximum of 100 is deliberately below the 200 ordered. That adds the closing warning to
    // the confirmation, yet the order still goes out once it is accepted.
    EnterStar(StarSecurity("0", "200"), "100");
    Type(B::kQuantity, "200");
    M().confirmAnswer = IDOK;
    Item<QPushButton>(B::kSubmit)->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "操作类型：买入\r\n股票代码：688001 华兴源创\r\n委托价格：12.34\r\n委托数量：200股\r\n"
              "委托方式：盘后定价买入\r\n股东代码：S1\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
              "买入数量若大于最大可买，交易可能不会成功！");
    const SentRequest* order = M().Last("410411");
    ASSERT_NE(order, nullptr);
    // The fields run market, shareholder, fund account, code, 3m, price, quantity and group. S1 is
    // the shareholder of market 1, the market in the security's answer.
    EXPECT_NE(order->text.find(";1,S1,880001,688001,3m,12.34,200,0,"), std::string::npos) << order->text;
    // The request part shows the result.
    presenter.AnswerNextBox(IDOK);
    Deliver(*TextAnswer(order->id, view->GetSafeHwnd(), "410411", "ordersno,orderid,ordergroup;7,P7,0;"));
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().caption, "消息");
    // A successful order empties the code, ready for the next entry.
    EXPECT_EQ(Text(V::kCode), "");
}

// The price goes as the number read, in the order and its confirmation: "10." is 10, leading
// zeros go, the decimals written stay.
TEST_F(StarClosed, ThePriceGoesAsTheNumberRead)
{
    EnterStar(StarSecurity());
    M().confirmAnswer = IDOK;
    for (const auto& [typed, sent] : {std::pair{"10.", "10"}, std::pair{"012.50", "12.50"}}) {
        Edit(B::kPrice)->setText(typed);
        Type(B::kQuantity, "200");
        Item<QPushButton>(B::kSubmit)->click();
        ASSERT_FALSE(M().confirmTexts.empty()) << typed;
        EXPECT_NE(M().confirmTexts.back().find(std::string("\r\n委托价格：") + sent + "\r\n"), std::string::npos)
            << M().confirmTexts.back();
        const SentRequest* order = M().Last("410411");
        ASSERT_NE(order, nullptr);
        EXPECT_NE(order->text.find(std::string(",688001,3m,") + sent + ",200,0,"), std::string::npos) << order->text;
        // Ends the order without success. A success would empty the code, which the second pass
        // uses without typing it again.
        Deliver(*reqdata_test::Timeout(order->id, view->GetSafeHwnd()));
    }
}

TEST_F(StarClosed, BuyRefusalsInTheirOrder)
{
    struct Case {
        const char* quantity;
        const char* box;
    };
    // Each row gets past the check of the row before it: something is entered, then it is short
    // enough (11 digits are too many), then it is above zero.
    const Case cases[] = {
        {"", "请输入买入数量！"},
        {"12345678901", "请输入合理的买入数量！"},
        {"0", "买入数量必须大于0！"},
    };
    EnterStar(StarSecurity());
    for (const Case& c : cases) {
        Edit(B::kQuantity)->setText(c.quantity);
        presenter.AnswerNextBox(IDOK);
        Item<QPushButton>(B::kSubmit)->click();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.box);
    }
    EXPECT_TRUE(M().confirmTexts.empty());
}

TEST_F(StarClosed, TheSecuritysNoteIsAskedBeforeABuyOnly)
{
    EnterStar(StarSecurity("0", "200", "12.3456", "科创板股票风险较高"));
    Type(B::kQuantity, "200");
    // Refusing the note has to end the submit there, so neither a second box nor a confirmation
    // may follow.
    presenter.AnswerNextBox(IDCANCEL);
    Item<QPushButton>(B::kSubmit)->click();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "科创板股票风险较高");
    EXPECT_EQ(presenter.Boxes()[0].type & MB_OKCANCEL, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_TRUE(M().confirmTexts.empty());
}

class StarClosedSell : public StarClosed {
protected:
    void SetUp() override
    {
        // Cleared ahead of the base SetUp so that a view made there is already the sell form.
        buying = false;
        StarClosed::SetUp();
    }
};

TEST_F(StarClosedSell, SellRefusesWithoutAShareholderAndSendsThreeN)
{
    // A sell shows no note of the security.
    EnterStar(StarSecurity("0", "200", "12.3456", "科创板股票风险较高"));
    AnswerQuote(12.5f, 12.4f, 12.45f, 12.3f);
    EXPECT_EQ(Text(S::kPrice), "12.40");  // a sell takes the best bid
    // A sell answers 0 with the same request for a quantity as an empty field would suggest, where
    // a buy has a separate message for 0.
    Type(S::kQuantity, "0");
    presenter.AnswerNextBox(IDOK);
    Item<QPushButton>(S::kSubmit)->click();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入卖出数量！");

    Type(S::kQuantity, "400");
    // Index -1 leaves the combo box without a selection. The quantity is valid by now, so the
    // submit gets as far as the shareholder check.
    Item<QComboBox>(V::kShareholder)->setCurrentIndex(-1);
    presenter.AnswerNextBox(IDOK);
    Item<QPushButton>(S::kSubmit)->click();
    EXPECT_EQ(presenter.Boxes().back().text, "请选择股东");
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");

    Item<QComboBox>(V::kShareholder)->setCurrentIndex(0);
    M().confirmAnswer = IDOK;
    Item<QPushButton>(S::kSubmit)->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    // rfind with position 0 tests for a prefix, so the lines after the price are left unchecked.
    EXPECT_EQ(M().confirmTexts[0].rfind("操作类型：卖出\r\n股票代码：688001 华兴源创\r\n委托价格：12.40\r\n", 0), 0u);
    const SentRequest* order = M().Last("410411");
    ASSERT_NE(order, nullptr);
    EXPECT_NE(order->text.find(",688001,3n,12.40,400,0,"), std::string::npos) << order->text;
}

}  // namespace
