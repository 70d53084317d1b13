/*
 * Drives the market-order buy and sell views from entering a security to the order request. A test
 * enters a security, may answer its quote, fills in the fields and submits, then reads the
 * confirmation text and the request rows that M() recorded. The sell fixture and the refusal
 * fixture derive from the buy fixture and replace just the view and its code field, so the shared
 * helpers find their controls through the view's own Form().ids. Expected rows are matched as
 * fragments, in which the type letter, price and quantity stand next to each other.
 */
#include "Business/Pentrix/OrderEntry/CMarketOrderView.h"

#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceSell.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;
using MB = CViewMarketPriceBuy;
using MS = CViewMarketPriceSell;

// Base for both sides. Market() reaches the view through the class the two sides share, so helpers
// written against it serve the sell view unchanged.
class MarketBuy : public OrderViewTest {
protected:
    COrderViewBase* MakeView() const override { return new CViewMarketPriceBuy; }
    int CodeId() const override { return MB::kCode; }
    CMarketOrderView* Market() const { return As<CMarketOrderView>(); }
    // Joins the letter stored as data behind every entry of the order-type list, in list order.
    // The position in the string is therefore the index to select: in "abcde", index 4 is "e".
    std::string Letters()
    {
        std::string letters;
        auto* list = Item<QComboBox>(Market()->Form().ids.orderType);
        for (int i = 0; i < list->count(); ++i)
            letters += list->itemData(i).toChar().toLatin1();
        return letters;
    }
    void ChooseShareholder(int index)
    {
        auto* combo = Item<QComboBox>(Market()->Form().ids.shareholder);
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is raised by
        // hand to make the view react as it would to a click.
        emit combo->activated(index);
    }
};

class MarketSell : public MarketBuy {
protected:
    COrderViewBase* MakeView() const override { return new CViewMarketPriceSell; }
    int CodeId() const override { return MS::kCode; }
};

TEST_F(MarketBuy, ShanghaiStockOffersFourTypesAndAProtectionPriceSentInThePriceField)
{
    Enter({});
    // The first letter is the type selected on entry, which is why the maximum request carries
    // "b", with its price still empty as no quote has come.
    EXPECT_EQ(Letters(), "badq");
    EXPECT_TRUE(Market()->ProtectionShown());
    EXPECT_NE(M().Last("410410")->text.find(",b,,"), std::string::npos) << M().Last("410410")->text;
    EXPECT_EQ(Text(MB::kFunds), "0.00");

    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    EXPECT_EQ(Text(MB::kProtection), "11.55");  // the limit-up price
    Type(MB::kQuantity, "300");
    view->Refresh();
    Market()->OnSubmit();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "操作类型：买入\r\n股票代码：600000 浦发银行\r\n保护限价：11.55元\r\n委托数量：300股\r\n"
              "委托方式：本方最优价格 \r\n股东代码：A123456789\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）");
    ASSERT_NE(M().Last("410411"), nullptr);
    // The type travels as "0" followed by its letter, and the protection price takes the place of
    // the order price: 0b, then 11.55, then 300.
    EXPECT_NE(M().Last("410411")->text.find(";1,A123456789,880001,600000,0b,11.55,300,0,"), std::string::npos);
    EXPECT_NE(M().Last("410453"), nullptr);  // the buy side's customer property
}

TEST_F(MarketBuy, ShenzhenAccountOffersFiveTypesAndSendsNoPrice)
{
    Enter(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"), "");
    EXPECT_EQ(Letters(), "abcde");
    EXPECT_FALSE(Market()->ProtectionShown());
    // The fifth entry, letter "e", which the order row below carries as 0e with nothing between
    // the commas of the price field.
    Item<QComboBox>(MB::kOrderType)->setCurrentIndex(4);
    Type(MB::kQuantity, "100");
    Market()->OnSubmit();
    // An empty maximum counts as 0: the warning line goes with the confirmation.
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_NE(M().confirmTexts[0].find("委托方式：全额成交或撤销 \r\n"), std::string::npos);
    EXPECT_NE(M().confirmTexts[0].find("买入数量若大于最大可买，交易可能不会成功！"), std::string::npos);
    EXPECT_NE(M().Last("410411")->text.find(";0,0123456789,880001,000001,0e,,100,0,"), std::string::npos);

    // Type "J" wants the protection row but keeps the exchange's types.
    Enter(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000002").With(&SSecurity::stktype, "J"));
    EXPECT_EQ(Letters(), "abcde");
    EXPECT_TRUE(Market()->ProtectionShown());
}

// Checks that a security of type "G" changes the captions, the button and the unit, and that an
// ordinary security entered before it leaves no wording behind.
TEST_F(MarketBuy, RepoIsAFinancingBuyInZhang)
{
    // The form's captions carry colons; a shown security's captions do not.
    EXPECT_EQ(Text(MB::kMaximumCaption) + Text(MB::kQuantityCaption), "最大可买:买入数量:");
    Enter({});
    EXPECT_EQ(Text(MB::kMaximumCaption) + Text(MB::kQuantityCaption), "最大可买买入数量");
    Enter(SSecurity{}.With(&SSecurity::code, "204001").With(&SSecurity::stktype, "G"));
    EXPECT_EQ(Text(MB::kMaximumCaption) + Text(MB::kQuantityCaption) + Text(MB::kSubmit) + Text(MB::kUnitCaption),
              "最大可融融资数量融资下单张");
    Item<QRadioButton>(MB::kFirstFraction)->click();
    EXPECT_EQ(Text(MB::kQuantity), "500");
}

// One refusal: the side, the single field left wrong, and the box expected for it. Text and
// caption are kept per case because the sides differ even for the same field; a missing
// shareholder is captioned "提示" on the buy side and "错误" on the sell side.
struct RefusalCase {
    const char* name;
    bool sell;
    int step;  // what is left wrong: 0 protection, 1 quantity text, 2 order type, 3 shareholder
    const char* text;
    const char* caption;
};

class MarketRefusals : public MarketBuy, public ::testing::WithParamInterface<RefusalCase> {
protected:
    COrderViewBase* MakeView() const override
    {
        // The cast gives both branches a common type; pointers to two sibling classes have none of
        // their own.
        return GetParam().sell ? static_cast<COrderViewBase*>(new CViewMarketPriceSell) : new CViewMarketPriceBuy;
    }
    int CodeId() const override { return GetParam().sell ? static_cast<int>(MS::kCode) : static_cast<int>(MB::kCode); }
};

TEST_P(MarketRefusals, RefuseInOrderWithTheSidesTexts)
{
    const RefusalCase& c = GetParam();
    const SMarketOrderIds& ids = Market()->Form().ids;
    Enter({});
    ASSERT_TRUE(Market()->ProtectionShown());
    // Fields are filled with acceptable values unless the step names them, so the box can be
    // traced to that one field.
    Edit(ids.protection)->setText(c.step == 0 ? "" : "10.5");
    // The bad text is a non-zero number written with eleven digits, so it tests something other
    // than a quantity of zero.
    Edit(ids.quantity)->setText(c.step == 1 ? "00000000001" : "100");
    // Index -1 leaves the list filled but with nothing chosen.
    if (c.step == 2)
        Item<QComboBox>(ids.orderType)->setCurrentIndex(-1);
    if (c.step == 3)
        Item<QComboBox>(ids.shareholder)->setCurrentIndex(-1);
    // Queued before the submit, because the box opens while OnSubmit is running.
    presenter.AnswerNextBox(IDOK);
    Market()->OnSubmit();
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, c.text);
    EXPECT_EQ(presenter.Boxes().back().caption, c.caption);
    // A refusal ends the submit before the user is asked to confirm.
    EXPECT_TRUE(M().confirmTexts.empty());
}

// The name of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sides, MarketRefusals,
                         ::testing::Values(RefusalCase{"BuyProtection", false, 0, "请输入保护限价！", ""},
                                           RefusalCase{"SellProtection", true, 0, "请输入保护限价！", ""},
                                           RefusalCase{"BuyQuantity", false, 1, "请输入合理的交易数量！", "提示"},
                                           RefusalCase{"SellQuantity", true, 1, "请输入合理的卖出数量！", "提示"},
                                           RefusalCase{"BuyType", false, 2, "请选择买入类型！", "错误"},
                                           RefusalCase{"SellType", true, 2, "请选择卖出类型！", "错误"},
                                           RefusalCase{"BuyShareholder", false, 3, "请选择股东账号！", "提示"},
                                           RefusalCase{"SellShareholder", true, 3, "请选择股东", "错误"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sell side starts from 9.45 where the buy side starts from the limit-up price, and its
// letters are different ones: "gfir" against "badq".
TEST_F(MarketSell, ShanghaiSecurityOfAnyTypeGetsTheProtectionRowAndTheLimitDownPrice)
{
    Enter(SSecurity{}.With(&SSecurity::code, "110030").With(&SSecurity::stktype, "1"), "-100");
    EXPECT_EQ(Letters(), "gfir");
    EXPECT_TRUE(Market()->ProtectionShown());
    EXPECT_EQ(Text(MS::kMaximum), "0");  // a negative maximum counts as 0
    AnswerQuote(118.3f, 118.2f, 118.25f, 118.0f);
    EXPECT_EQ(Text(MS::kProtection), "9.45");
    // The maximum goes at the protection price the row shows, by the same rule.
    const std::size_t before = M().sent.size();
    // Choosing the shareholder asks for the maximum once more and for nothing else. This time the
    // request carries the protection price, 9.45, as the last field before the closing semicolon.
    ChooseShareholder(0);
    EXPECT_EQ(Text(MS::kMaximum), "0");
    ASSERT_EQ(M().FunctionsFrom(before), std::vector<std::string>{"410410"});
    EXPECT_NE(M().Last("410410")->text.find(",g,,9.45;"), std::string::npos) << M().Last("410410")->text;

    Type(MS::kQuantity, "10");
    Market()->OnSubmit();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "操作类型：卖出\r\n股票代码：110030 浦发银行\r\n保护限价：9.45元\r\n委托数量：10张\r\n"
              "委托方式：本方最优价格\r\n股东代码：A123456789\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
              "卖出数量若大于最大可卖，交易可能不会成功！");
    // The letter "g" is the first of "gfir", the type selected on entry, sent as 0g.
    EXPECT_NE(M().Last("410411")->text.find(",110030,0g,9.45,10,0,"), std::string::npos);
    EXPECT_EQ(M().Last("410453"), nullptr);
}

TEST_F(MarketSell, OddMaximumIsSoldWholeAndShenzhenSecurityOnShanghaiAccountHasTwoTypes)
{
    Enter({}, "60");
    // With a maximum of 60, the fraction gives the whole 60 and is not rounded to a lot of 100.
    Item<QRadioButton>(MS::kFirstFraction)->click();
    EXPECT_EQ(Text(MS::kQuantity), "60");

    Enter(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"));
    ChooseShareholder(0);  // the Shanghai shareholder
    // The types follow the chosen shareholder as well as the security: a market "0" security on
    // this account leaves two, without the protection row.
    EXPECT_EQ(Letters(), "ir");
    EXPECT_FALSE(Market()->ProtectionShown());
}

}  // namespace
