/*
 * Checks the limit sell view, largely by what sets it apart from the buy view. One parameterized
 * fixture creates either view and runs the same inputs through it, finding controls by the ids in
 * the view's form description and taking the expected differences from a table. The other tests
 * cover the sell order itself, its own refusal texts and the choice of shareholder from the
 * holdings. As on the buy side, a security is entered and answered first, and box or dialog
 * answers are queued before the submit.
 */
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Controls/List/CViewList.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;
using S = CViewLimitedSell;
using B = CViewLimitedBuy;

class LimitSell : public LimitOrderViewTest {
protected:
    // The base fixture creates the buy view unless this is overridden; the rest of its helpers
    // work on either one.
    COrderViewBase* MakeView() const override { return new CViewLimitedSell; }
};

// What differs between the two limit views, shown on the same inputs.
struct SideCase {
    const char* name;
    bool sell;
    int maximumId;
    int quantityId;
    int hintId;
    const char* filledPrice;   // from a quote with ask 10.60 and bid 10.50
    const char* halfOf150;     // "1/2" of a maximum of 150
    const char* eightyThird;   // "1/3" of a maximum of 80
    const char* repoCaptions;  // price, maximum, unit and submit captions of a repo
};

class LimitSides : public LimitOrderViewTest, public ::testing::WithParamInterface<SideCase> {
protected:
    COrderViewBase* MakeView() const override
    {
        // The two branches have different pointer types with no conversion between them, so one is
        // cast to the common base to give the expression a type.
        return GetParam().sell ? static_cast<CLimitOrderView*>(new CViewLimitedSell) : new CViewLimitedBuy;
    }
    // Joins four captions into one string, so a single expected text covers the price, maximum,
    // unit and submit captions.
    std::string Captions()
    {
        const SLimitOrderForm& form = As<CLimitOrderView>()->Form();
        return Text(form.ids.priceCaption) + Text(form.ids.maximumCaption) + Text(form.ids.priceUnit) +
               Text(form.ids.submit);
    }
};

TEST_P(LimitSides, FillOrderFractionsAndRepoCaptionsDiffer)
{
    const SideCase& c = GetParam();
    const SLimitOrderForm& form = As<CLimitOrderView>()->Form();
    Enter({});
    // One quote, two results: the buy takes the ask of 10.60 and the sell the bid of 10.50.
    AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);
    EXPECT_EQ(Text(form.ids.price), c.filledPrice);

    // Half of 150 is 75, less than a unit, and both sides raise it to 100, which 150 still covers.
    Enter({}, "150");
    Item<QRadioButton>(form.ids.firstFraction)->click();
    EXPECT_EQ(Text(c.quantityId), c.halfOf150);
    // A third of 80 is 26, and here the sides part. The buy raises it to a unit of 100, over the
    // maximum, so its hint warns. The sell stops at the 80 that are held, which at 10.55 come to
    // 844.00.
    Enter({}, "80");
    Item<QRadioButton>(form.ids.firstFraction + 1)->click();
    EXPECT_EQ(Text(c.quantityId), c.eightyThird);
    // Wrapped in std::string to compare the characters; two plain pointers would compare
    // addresses.
    EXPECT_EQ(Text(c.hintId), std::string(c.eightyThird) == "80" ? "80股  金额：844.00元" : form.exceedsHint);

    // Entering a repo after a stock also shows that the captions change on a view already in use.
    Enter(SSecurity{}.With(&SSecurity::code, "204001").With(&SSecurity::stktype, "G"));
    EXPECT_EQ(Captions(), c.repoCaptions);
    Answer("410462", "jxdays;3;");
    EXPECT_EQ(Text(form.ids.hint1), "实际占款天数：3 天");
    Type(c.quantityId, "10");
    EXPECT_EQ(Text(c.hintId), "10张  金额：1000.00元");  // 100 yuan a 张, whatever the rate
}

// The rows differ in the filled price, the third of 80 and the submit caption; the half of 150 is
// the same on purpose.
INSTANTIATE_TEST_SUITE_P(Views, LimitSides,
                         ::testing::Values(SideCase{"Buy", false, B::kMaximum, B::kQuantity, B::kAmountHint, "10.60",
                                                    "100", "100", "年化利率:最大可融:%融资下单"},
                                           SideCase{"Sell", true, S::kMaximum, S::kQuantity, S::kAmountHint, "10.50",
                                                    "100", "80", "年化利率:最大可融:%融券下单"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LimitSell, ConfirmedSellSendsZeroSWithoutTheBuyChecks)
{
    Enter(SSecurity{}.With(&SSecurity::stktype, "W"), "1000");
    // The first and last position being equal means a single match, but also no match at all,
    // since both would then be npos. The next check rules that out.
    EXPECT_EQ(M().Last("410410")->text.find(",S,,"), M().Last("410410")->text.rfind(",S,,"));
    EXPECT_NE(M().Last("410410")->text.find(",S,,"), std::string::npos);
    // 1200 is more than the 1000 that can be sold. As with a buy this warns in the hint and the
    // confirmation but does not stop the order, which goes out with 1200.
    Type(S::kQuantity, "1200");
    EXPECT_EQ(Text(S::kAmountHint), "卖出数量大于最大可卖数量");
    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& dialog) {
        auto& confirm = dynamic_cast<CTOConfirmDlg&>(dialog);
        confirmation = confirm.Caption() + "|" + confirm.ButtonText() + "|" + std::to_string(confirm.TextColour()) +
                       "|" + confirm.Text();
        return IDOK;
    });
    Item<QPushButton>(S::kSubmit)->click();
    EXPECT_EQ(confirmation, "卖出交易确认|卖出确认|32768|操作类型：卖出\r\n股票代码：600000 浦发银行\r\n"
                            "委托价格：10.55\r\n委托数量：1200股\r\n委托方式：限价委托\r\n股东代码：A123456789\r\n"
                            "\r\n\r\n连续竞价阶段，若您输入的卖出价格低于基准价格的\r\n"
                            "98%，将被视为无效委托！\r\n"
                            "开市期间临时停牌阶段的申报，不适用本条规定。\r\n\r\n"
                            "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
                            "卖出数量若大于最大可卖，交易可能不会成功！");
    ASSERT_NE(M().Last("410411"), nullptr);
    // The side is the fifth value, 0S where a buy sends 0B; the leading semicolon ties the match
    // to the start of the values.
    EXPECT_NE(M().Last("410411")->text.find(";1,A123456789,880001,600000,0S,10.55,1200,0,"), std::string::npos);
    // No customer property, first-trade check or document step on the sell side.
    EXPECT_EQ(M().Last("410453"), nullptr);
    EXPECT_EQ(M().Last("411022"), nullptr);
    EXPECT_EQ(M().Last("410214"), nullptr);
}

TEST_F(LimitSell, RefusalsThatDifferFromTheBuySide)
{
    struct Case {
        std::function<void()> arrange;
        const char* text;
        const char* caption;
    };
    // The second case continues from the first one's form: it repairs the quantity so that the
    // missing shareholder is the next fault met. Its box has another caption as well as another
    // text.
    const Case cases[] = {
        {[this] {
             Enter({});
             Edit(S::kQuantity)->setText("00000000001");
         },
         "请输入合理的交易数量！", "提示"},
        {[this] {
             Edit(S::kQuantity)->setText("100");
             Item<QComboBox>(S::kShareholder)->setCurrentIndex(-1);
         },
         "请选择股东", "错误"},
    };
    for (const Case& c : cases) {
        c.arrange();
        presenter.AnswerNextBox(IDOK);
        As<CLimitOrderView>()->OnSubmit();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
        EXPECT_EQ(presenter.Boxes().back().caption, c.caption);
    }
}

TEST_F(LimitSell, PreselectsTheHoldingsShareholderAndAsksAgainOnAnotherOne)
{
    // Two Shenzhen shareholders; the holding is under the second.
    SAccountInfo& account = M().ResetAccount(3);
    // The arrays run in parallel: entry 0 is in market 1, entries 1 and 2 in market 0. Picking the
    // first match by market would give entry 1, so expecting entry 2 shows that the holding
    // decides.
    const char* secuids[] = {"A123456789", "0123456789", "0999999999"};
    const char* markets[] = {"1", "0", "0"};
    for (int i = 0; i < 3; ++i) {
        SKyvernAccountRecord record;
        record.marketCode = markets[i];
        record.shareholderAccount = secuids[i];
        record.fundAccount = 880001;
        account.SetLoginRecord(i, record);
    }
    // The view was created with the former account, so it has to be refreshed to use the new
    // records and ask the holdings again.
    view->Refresh();
    const reqdata_test::SentRequest* detail = nullptr;
    // Walks from the newest request back, to find the one the refresh caused. The same text may be
    // sent for other windows, so the reply window must be the holdings list's.
    for (auto it = M().sent.rbegin(); it != M().sent.rend() && detail == nullptr; ++it)
        if (it->text == "detail:<null>" && it->reply == view->HoldingsList()->GetSafeHwnd())
            detail = &*it;
    ASSERT_NE(detail, nullptr);
    Deliver(*TextAnswer(detail->id, detail->reply, "410503",
                        "market,secuid,stkcode,stkname,stkqty;0,0999999999,000001,平安银行,300;"));
    // Comes after the holdings are delivered, because the shareholder is chosen from them when the
    // security is entered.
    Enter(SSecurity{}.With(&SSecurity::market, "0").With(&SSecurity::code, "000001"));
    EXPECT_EQ(Text(S::kShareholder), "深A 0999999999");

    const std::size_t before = M().sent.size();
    auto* combo = Item<QComboBox>(S::kShareholder);
    combo->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the signal is sent by hand.
    emit combo->activated(1);
    // The old maximum belongs to the former shareholder, so it shows 0 until the one new 410410
    // request is answered.
    EXPECT_EQ(Text(S::kMaximum), "0");
    EXPECT_EQ(M().FunctionsFrom(before), std::vector<std::string>{"410410"});
}

}  // namespace
