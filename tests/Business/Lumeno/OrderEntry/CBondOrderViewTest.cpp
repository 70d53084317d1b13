/*
 * Works the order and repo views through their controls and checks the texts shown, the requests
 * sent and the confirmations asked. The usual path is Choose for the bond, a price in 1113, a
 * quantity in 1071 or an amount in 1072, and a click on 1119; OrderField then reads the order that
 * went out. Message boxes and dialogs open in the middle of a click or an answer, so their replies
 * are queued with the presenter before that step. The tests share no state, since each scope
 * brings its own manager, parent and view.
 */
#include "Business/Lumeno/Display/BondPriceEdit.h"
#include "Business/Lumeno/OrderEntry/BondViewTestKit.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/CStaticBtn.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Platform/Widgets/CDialog.h"
#include "support/FakeClockScope.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using namespace bond_view_test;

// The path alone picks the mode: BondViewScope hands it to the MakePrototype functions.
constexpr const char* kBuy = "\\债券\\债券买入";
constexpr const char* kSell = "\\债券\\债券卖出";
constexpr const char* kPledgeIn = "\\债券\\质押券入库";
constexpr const char* kPledgeOut = "\\债券\\质押券出库";
constexpr const char* kFinancing = "\\债券\\融资回购";
constexpr const char* kLending = "\\债券\\融券回购";

// A field of the last 410411's row.
std::string OrderField(const BondViewManager& manager, const std::string& field)
{
    const SentRequest* order = manager.Last("410411");
    return order != nullptr ? RequestField(order->text, field) : "<none>";
}

// Clicks as a user would: Qt ignores click() on a disabled button.
void Click(const BondViewScope& scope, int id)
{
    scope.Item<QAbstractButton>(id)->click();
}

// Sends key presses instead of setting the text, so the field's input checks and its reaction to
// edited text take part.
void TypeQuantity(const BondViewScope& scope, const char* text)
{
    QLineEdit* edit = scope.Item(1071);
    edit->clear();
    QTest::keyClicks(edit, text);
}

TEST(BondOrderView, TheCodeEditKeepsDigitsCutsToSixAndLooksTheWholeCodeUp)
{
    BondViewScope scope(kBuy);
    ASSERT_TRUE(scope.created);
    QLineEdit* code = scope.Item(1001);
    // The letter is dropped and three digits remain, too few for a lookup.
    QTest::keyClicks(code, "11a0");
    EXPECT_EQ(code->text().toStdString(), "110");
    EXPECT_EQ(scope.manager.Count("410203"), 0u);
    // Seven digits set at once are cut to six, and the cut text causes one lookup, not two.
    code->setText("1234567");
    EXPECT_EQ(code->text().toStdString(), "123456");
    ASSERT_EQ(scope.manager.Count("410203"), 1u);
    EXPECT_EQ(RequestField(scope.manager.Last("410203")->text, "stkcode"), "123456");

    // A security handed over by the trading view is looked up the same way.
    SChangeWndItemData item;
    item.code = "019547";
    EXPECT_EQ(plat::SendMessage(scope.Hwnd(), ::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(code->text().toStdString(), "019547");
    EXPECT_EQ(scope.manager.Count("410203"), 2u);
    // A null item is answered with -1, where a handled one gives 0.
    EXPECT_EQ(plat::SendMessage(scope.Hwnd(), ::WM_CHANGEWND_ITEMDATA, 0, 0), -1);
}

TEST(BondOrderView, ACodeOfTwoMarketsTakesTheChosenMarketsRow)
{
    struct SCase {
        int button;  // 0: the dialog is closed
        const char* market;
    };
    // OK takes the Shenzhen row. Cancelling and closing the dialog by other means both lead to the
    // Shanghai row.
    for (const SCase& c : {SCase{IDOK, "0"}, SCase{IDCANCEL, "1"}, SCase{0, "1"}}) {
        BondViewScope scope(kBuy);
        // The script is queued now because the dialog opens inside the lookup's answer further
        // down.
        scope.presenter.RunNextDialog([&c](CDialog& dialog) {
            if (c.button != 0)
                static_cast<QAbstractButton*>(dialog.GetDlgItem(c.button))->click();
            else
                dialog.EndDialog(IDABORT);
            return IDABORT;
        });
        SBond shanghai;
        shanghai.code = "100303";
        // A copy with another market and name but the same code, which is what makes the answer
        // ambiguous.
        SBond shenzhen = shanghai;
        shenzhen.market = "0";
        shenzhen.name = "深债0303";
        scope.Item(1001)->setText("100303");
        scope.Answer("410203", SBond::Header() + shanghai.Row() + shenzhen.Row());
        // Nothing left in the queue proves that the dialog was really shown.
        EXPECT_EQ(scope.presenter.PendingAnswers(), 0u);
        const CTextTable& table = scope.view->SecurityTable();
        ASSERT_GT(scope.view->SecurityRow(), 0) << c.button;
        EXPECT_STREQ(table.GetValue(scope.view->SecurityRow(), "market"), c.market) << c.button;
        EXPECT_EQ(scope.Text(1108), std::string(c.market) == "0" ? "深债0303" : "国债1909");
    }
}

// Per mode: the order's bsflag, the price the quote proposes (ask 100.5, bid 100.2) and the
// price the order carries when 1113 holds 99.9.
TEST(BondOrderView, EachModeProposesItsPriceAndSendsItsFlag)
{
    struct SCase {
        const char* path;
        const char* proposed;
        const char* bsflag;
        const char* sentPrice;
    };
    // Buying proposes the ask and selling the bid. The two pledge modes propose 1 whatever the
    // quote says, and their order carries 1.00 even after 99.900 was entered.
    for (const SCase& c : {SCase{kBuy, "100.500", "0B", "99.900"}, SCase{kSell, "100.200", "0S", "99.900"},
                           SCase{kPledgeIn, "1", "0n", "1.00"}, SCase{kPledgeOut, "1", "0p", "1.00"}}) {
        BondViewScope scope(c.path);
        scope.Choose(SBond{});
        EXPECT_EQ(scope.Text(1113), c.proposed) << c.path;
        // The quantity limit is asked for without any click, and with the same flag as the later
        // order.
        ASSERT_NE(scope.manager.Last("410410"), nullptr) << c.path;
        EXPECT_EQ(RequestField(scope.manager.Last("410410")->text, "bsflag"), c.bsflag);
        scope.Item(1113)->setText("99.900");
        TypeQuantity(scope, "10");
        Click(scope, 1119);
        EXPECT_EQ(OrderField(scope.manager, "bsflag"), c.bsflag) << c.path;
        EXPECT_EQ(OrderField(scope.manager, "price"), c.sentPrice) << c.path;
        EXPECT_EQ(OrderField(scope.manager, "qty"), "10");
        EXPECT_EQ(OrderField(scope.manager, "secuid"), "A123456789");
    }
}

// A sign never reaches the field (OrderFieldsTest); an emptied or zero price stops the order.
TEST(BondOrderView, AnEmptiedOrZeroPriceStopsEvenAPledgeOrder)
{
    // A pledge order goes out at 1.00 whatever price is entered, yet it is still refused when the
    // field is empty or zero.
    for (const char* price : {"", "0", "0.000"}) {
        BondViewScope scope(kPledgeIn);
        scope.Choose(SBond{});
        scope.Item(1113)->setText(price);
        TypeQuantity(scope, "10");
        scope.presenter.AnswerNextBox(IDOK);
        Click(scope, 1119);
        ASSERT_EQ(scope.presenter.Boxes().size(), 1u);
        EXPECT_EQ(scope.presenter.Boxes()[0].text, "请输入价格！");
        EXPECT_EQ(scope.manager.Count("410411"), 0u);
    }
}

TEST(BondOrderView, TheBondQuoteCarriesBandNetAndFullPriceWithTheInterest)
{
    BondViewScope scope(kBuy);
    SBond banded;
    // Type 8 is shown with its price limits, while SBond's default type 2 is not.
    banded.stktype = "8";
    scope.Choose(banded, QuoteBytes(100.5f, 100.2f, 100.25f, 100.0f));
    ASSERT_NE(scope.manager.panel, nullptr);
    const std::vector<std::string>& calls = scope.manager.panel->calls;
    ASSERT_FALSE(calls.empty());
    // Band 101.5 / 98.5, net 100.25, full 100.25 + 1.25, interest 1.25.
    EXPECT_EQ(calls.back(), "quoteEx:%.3f:101.500000,98.500000,100.250000,101.500000,1.250000");
    // A bond without a band shows none.
    BondViewScope plain(kBuy);
    plain.Choose(SBond{}, QuoteBytes(100.5f, 100.2f, 100.25f, 100.0f));
    EXPECT_EQ(plain.manager.panel->calls.back(), "quoteEx:%.3f:0.000000,0.000000,100.250000,101.500000,1.250000");
    // A record shorter than 141 bytes shows nothing.
    const std::size_t before = plain.manager.panel->calls.size();
    // One byte short of the smallest record that is accepted; the panel gets no further call.
    plain.AnswerQuote(std::vector<BYTE>(140, 0));
    EXPECT_EQ(plain.manager.panel->calls.size(), before);
}

TEST(BondOrderView, FractionsAmountsAndTheOverMaximumWarning)
{
    BondViewScope scope(kBuy);
    scope.Choose(SBond{});
    // Fractions are rounded down to whole units of 10: half of 95 is 47.5 and gives 40, a fifth is
    // 19 and gives 10.
    scope.AnswerMaximum(95);
    Click(scope, 1009);  // 1/2
    EXPECT_EQ(scope.Text(1071), "40");
    Click(scope, 1012);  // 1/5
    EXPECT_EQ(scope.Text(1071), "10");

    // Amount mode: 10050 at 99.5 in units of 10 is 100.
    (void)plat::SendMessage(scope.Hwnd(), ::WM_BTN_CHANGE, 1, 0);
    // A first parameter of 1 switches to amounts: the quantity field is hidden and the unit label
    // changes to yuan.
    EXPECT_TRUE(scope.Item(1071)->isHidden());
    EXPECT_EQ(scope.Text(1126), "元");
    scope.Item(1113)->setText("99.5");
    QTest::keyClicks(scope.Item(1072), "10050");
    // 10050 / 99.5 is about 101.005, cut down to the unit of 10.
    EXPECT_EQ(scope.view->Quantity(), 100);
    (void)plat::SendMessage(scope.Hwnd(), ::WM_BTN_CHANGE, 0, 0);

    // 120 over a maximum of 100: the hint and the confirmation warn, the order still goes.
    scope.AnswerMaximum(100);
    TypeQuantity(scope, "120");
    EXPECT_EQ(scope.Text(1148), "买入数量大于可买数量");
    Click(scope, 1119);
    ASSERT_EQ(scope.manager.confirms.size(), 1u);
    const std::string& text = scope.manager.confirms[0].text;
    // Compares as many characters from the end as the warning has, so the warning must close the
    // text.
    EXPECT_EQ(text.substr(text.size() - std::string("\r\n\r\n买入数量若大于最大可买，交易可能不会成功！").size()),
              "\r\n\r\n买入数量若大于最大可买，交易可能不会成功！");
    EXPECT_NE(text.find("委托数量：120张"), std::string::npos);
    EXPECT_EQ(scope.manager.confirms[0].caption, "买入交易确认");
    EXPECT_EQ(scope.manager.confirms[0].button, "买入确认");
    // The same red, as a COLORREF, that the holdings list uses.
    EXPECT_EQ(scope.manager.confirms[0].colour, 0x0000FF);
    EXPECT_EQ(OrderField(scope.manager, "qty"), "120");
}

TEST(BondOrderView, SpinsStopAtZeroAndAnAmountOfNoUnitIsRefused)
{
    BondViewScope scope(kSell);
    scope.Choose(SBond{});
    // One step down from 0.001 ends at zero and not below it.
    scope.Item(1113)->setText("0.001");
    scope.Item<COrderSpin>(1003)->Step(-1);
    EXPECT_EQ(scope.Text(1113), "0.000");
    TypeQuantity(scope, "0");
    scope.Item<COrderSpin>(1006)->Step(-1);
    EXPECT_EQ(scope.Text(1071), "0");
    scope.Item<COrderSpin>(1006)->Step(1);
    // A step of the quantity is one trading unit, here 10.
    EXPECT_EQ(scope.Text(1071), "10");

    scope.Item(1113)->setText("100");
    (void)plat::SendMessage(scope.Hwnd(), ::WM_BTN_CHANGE, 1, 0);
    // 500 at a price of 100 is 5, less than one unit of 10, so the quantity becomes 0 and the
    // order is stopped.
    QTest::keyClicks(scope.Item(1072), "500");
    EXPECT_EQ(scope.view->Quantity(), 0);
    scope.presenter.AnswerNextBox(IDOK);
    Click(scope, 1119);
    ASSERT_EQ(scope.presenter.Boxes().size(), 1u);
    EXPECT_EQ(scope.presenter.Boxes()[0].text, "请输入委托数量！");
}

TEST(BondOrderView, ASecurityOfAnotherTypeShowsNothingAndCannotBeOrdered)
{
    BondViewScope scope(kBuy);
    SBond stock;
    stock.stktype = "E";
    scope.Item(1001)->setText("019547");
    scope.Answer("410203", SBond::Header() + stock.Row());
    EXPECT_EQ(scope.Text(1108), "");
    EXPECT_EQ(scope.manager.QuoteCount(), 0u);
    // Price and quantity are filled in properly, so the refusal can come from the security alone.
    scope.Item(1113)->setText("100");
    TypeQuantity(scope, "10");
    scope.presenter.AnswerNextBox(IDOK);
    Click(scope, 1119);
    ASSERT_EQ(scope.presenter.Boxes().size(), 1u);
    EXPECT_EQ(scope.presenter.Boxes()[0].text, "请输入正确的债券代码！");
    EXPECT_EQ(scope.presenter.Boxes()[0].caption, "");
}

// The security types taken as bonds: the order view applies them (name, quote) and the repo view
// shows their quote in the bond panel mode; every other type is left alone.
TEST(BondOrderView, TakesExactlyTheBondSecurityTypes)
{
    struct SCase {
        const char* stktype;
        bool bond;
    };
    // Case matters: "G" is a bond type and "g" is not, "t" is one and "T" is not. The longer
    // strings at the end show that the whole text has to match and not its first character.
    const SCase cases[] = {
        {"1", true},   {"2", true},   {"3", true},   {"6", true},  {"8", true},  {"9", true},  {"A", true},
        {"B", true},   {"C", true},   {"D", true},   {"a", true},  {"b", true},  {"c", true},  {"d", true},
        {"G", true},   {"H", true},   {"K", true},   {"t", true},  {"0", false}, {"4", false}, {"5", false},
        {"7", false},  {"E", false},  {"g", false},  {"h", false}, {"k", false}, {"T", false}, {"", false},
        {"12", false}, {"GG", false}, {"9A", false},
    };
    for (const SCase& c : cases) {
        SBond bond;
        bond.stktype = c.stktype;
        BondViewScope order(kBuy);
        order.Item(1001)->setText(QString::fromStdString(bond.code));
        order.Answer("410203", SBond::Header() + bond.Row());
        EXPECT_EQ(order.Text(1108), c.bond ? bond.name : "") << "'" << c.stktype << "'";
        EXPECT_EQ(order.manager.QuoteCount(), c.bond ? 1u : 0u) << "'" << c.stktype << "'";

        BondViewScope repo(kFinancing);
        repo.Item(1001)->setText(QString::fromStdString(bond.code));
        repo.Answer("410203", SBond::Header() + bond.Row());
        ASSERT_NE(repo.manager.panel, nullptr);
        EXPECT_EQ(repo.manager.panel->calls.back(), "unit:10") << "'" << c.stktype << "'";
        const auto& calls = repo.manager.panel->calls;
        // The mode is set just before the unit, so it is the last call but one. The position
        // matters, because earlier calls may be of the same kind.
        EXPECT_EQ(calls[calls.size() - 2], c.bond ? "mode:3" : "mode:1") << "'" << c.stktype << "'";
    }
}

// The order view quotes again only in normal trading; the repo view always. A reset form's
// timer never ticks again.
TEST(BondOrderView, TheQuoteTimerFollowsTheSystemStatusOnlyInTheOrderView)
{
    struct SCase {
        const char* path;
        char status;
        std::size_t quotesAfterThreeTicks;
    };
    // Choosing the bond sends the first quote request. Three ticks add three more where the timer
    // asks again, which makes 4; otherwise it stays at 1.
    for (const SCase& c : {SCase{kBuy, '0', 4}, SCase{kBuy, '9', 1}, SCase{kFinancing, '9', 4}}) {
        // Created before the view, so that the view's timer runs on the fake clock.
        FakeClockScope clock;
        BondViewScope scope(c.path);
        scope.manager.status.status = c.status;
        // A repo of type G is accepted by both views, so one security serves all three cases.
        SBond repo;
        repo.code = "204001";
        repo.stktype = "G";
        scope.Choose(repo);
        for (int tick = 0; tick < 3; ++tick)
            clock.Advance(CBondOrderView::kQuoteIntervalMs);
        EXPECT_EQ(scope.manager.QuoteCount(), c.quotesAfterThreeTicks) << c.path << c.status;
        // Button 1147 resets the form, which has to stop the timer as well.
        Click(scope, 1147);
        EXPECT_FALSE(scope.view->QuoteTimerRunning());
        const std::size_t quotes = scope.manager.QuoteCount();
        clock.Advance(CBondOrderView::kQuoteIntervalMs * 2);
        EXPECT_EQ(scope.manager.QuoteCount(), quotes);
    }
}

TEST(BondOrderView, OnlyAConfirmedOrderIsSentAndNoSecondBeforeItsAnswer)
{
    // The confirmation is asked in both cases, but neither answer is the 1 that sends the order.
    for (int answer : {2, 0}) {
        BondViewScope scope(kBuy);
        scope.manager.confirmAnswer = answer;
        scope.Choose(SBond{});
        TypeQuantity(scope, "10");
        Click(scope, 1119);
        EXPECT_EQ(scope.manager.confirms.size(), 1u);
        EXPECT_EQ(scope.manager.Count("410411"), 0u) << answer;
    }
    BondViewScope scope(kBuy);
    scope.Choose(SBond{});
    TypeQuantity(scope, "10");
    Click(scope, 1119);
    ASSERT_EQ(scope.manager.Count("410411"), 1u);
    EXPECT_FALSE(scope.Item<QPushButton>(1119)->isEnabled());
    // Calls the view directly, past the disabled button: the view itself refuses a second order
    // while the first is waiting for its answer.
    scope.view->SubmitOrder();
    EXPECT_EQ(scope.manager.Count("410411"), 1u);
    const unsigned orderId = scope.manager.Last("410411")->id;
    // The refused second attempt must not have cancelled the waiting order either.
    EXPECT_EQ(std::count(scope.manager.cancelled.begin(), scope.manager.cancelled.end(), orderId), 0);
    // The refusal ends the wait.
    scope.presenter.AnswerNextBox(IDOK);
    scope.Deliver(*ErrorAnswer(scope.manager.Last("410411")->id, scope.Hwnd(), "资金不足"));
    EXPECT_TRUE(scope.Item<QPushButton>(1119)->isEnabled());
    // A refused order leaves the form as it was, so the next click can send it again.
    EXPECT_EQ(scope.Text(1001), "019547");
    // An accepted order is shown, the form emptied and funds and holdings asked again.
    Click(scope, 1119);
    // Counted just before the answer, so the difference of one is due to the accepted order alone.
    const std::size_t funds = scope.manager.Count("funds");
    scope.presenter.AnswerNextBox(IDOK);
    scope.Answer("410411", "ordersno;7001;");
    // The first box was the refusal, the second is this confirmation.
    ASSERT_EQ(scope.presenter.Boxes().size(), 2u);
    EXPECT_EQ(scope.presenter.Boxes()[1].text, "委托已提交，合同号是7001。");
    EXPECT_EQ(scope.Text(1001), "");
    EXPECT_EQ(scope.manager.Count("funds"), funds + 1);
    EXPECT_TRUE(scope.Item<QPushButton>(1119)->isEnabled());
}

TEST(BondOrderView, FundsAddUpTheFundAccountsRowsOfTheBondsCurrencyOnly)
{
    // The market's login record names the fund account (Shanghai: the first, whose account
    // lies above 2^31; Shenzhen: 880002); Hong Kong and US dollars buy no renminbi bond.
    struct SCase {
        const char* market;
        const char* rows;
        const char* funds;
    };
    // In the first case the other currencies and the other account are left out, which leaves
    // 100.5. The second adds 100.5 + 0.25. In the last the account has a row, but none in the
    // bond's currency, so the sum is 0.
    const SCase cases[] = {
        {"1", "3000000001,0,100.5;3000000001,1,1200;3000000001,2,7;880002,0,9;", "100.500"},
        {"1", "3000000001,0,100.5;3000000001,0,0.25;", "100.750"},
        {"0", "3000000001,0,100.5;880002,1,1200;880002,0,181085.5;", "181085.500"},
        {"0", "880002,1,1200;", "0.000"},
    };
    for (const SCase& c : cases) {
        BondViewScope scope(kBuy);
        // Reads the record, changes the account number and stores it back; the other fields stay
        // as the manager set them.
        SKyvernAccountRecord record = scope.manager.Account().LoginRecord(0);
        record.fundAccount = 3000000001;
        scope.manager.Account().SetLoginRecord(0, record);
        SBond bond;
        bond.market = c.market;
        scope.Choose(bond);
        // Built by hand because the request's text is "funds" while its answer names 410502;
        // Answer uses one name for both.
        scope.Deliver(*TextAnswer(scope.manager.Last("funds")->id, scope.Hwnd(), "410502",
                                  std::string("fundid,moneytype,fundavl;") + c.rows));
        EXPECT_EQ(scope.Text(1122), c.funds) << c.market << " " << c.rows;
    }
}

TEST(BondRepoView, LendingInAmountsKeepsItsFormAndTheRateSpinStopsAtZero)
{
    BondViewScope scope(kLending);
    SBond repo;
    repo.code = "204001";
    repo.stktype = "G";
    repo.name = "GC001";
    scope.Item(1001)->setText("204001");
    // The order button stays disabled until the lookup has been answered.
    EXPECT_FALSE(scope.Item<QPushButton>(1119)->isEnabled());
    scope.Answer("410203", SBond::Header() + repo.Row());
    EXPECT_TRUE(scope.Item<QPushButton>(1119)->isEnabled());
    scope.AnswerQuote(QuoteBytes(2.5f, 2.4f, 2.45f, 2.3f));
    // Lending proposes the ask, 2.5.
    EXPECT_EQ(scope.Text(1113), "2.500");
    scope.Answer("410462", "jxdays;1;");
    EXPECT_EQ(scope.Text(1118), "实际占款天数：1 天\r\n请按照实际年化利率报价");
    scope.AnswerMaximum(1000);

    (void)plat::SendMessage(scope.Hwnd(), ::WM_BTN_CHANGE, 1, 0);
    QTest::keyClicks(scope.Item(1072), "10000");
    // The price field holds a rate here and does not enter the division: 10000 yuan at 100 each
    // are 100.
    EXPECT_EQ(scope.view->Quantity(), 100);
    EXPECT_EQ(scope.Text(1148), "100张\t金额：1.00万元");

    scope.Item(1113)->setText("0.001");
    scope.Item<COrderSpin>(1082)->Step(-1);
    EXPECT_EQ(scope.Text(1113), "0.000");
    scope.Item(1113)->setText("2.5");

    Click(scope, 1119);
    EXPECT_EQ(OrderField(scope.manager, "bsflag"), "0Q");
    EXPECT_EQ(OrderField(scope.manager, "price"), "2.5");
    EXPECT_EQ(OrderField(scope.manager, "qty"), "100");
    scope.presenter.AnswerNextBox(IDOK);
    scope.Answer("410411", "ordersno;8;");
    // Unlike the buy form, which is emptied after an accepted order, this one keeps code, rate and
    // quantity.
    EXPECT_EQ(scope.Text(1001), "204001");
    EXPECT_EQ(scope.Text(1113), "2.5");
    EXPECT_EQ(scope.view->Quantity(), 100);
}

TEST(BondRepoView, FinancingOverTheMaximumWarnsAndANonRepoCodeIsRefused)
{
    BondViewScope scope(kFinancing);
    SBond repo;
    repo.code = "204001";
    repo.stktype = "G";
    scope.Choose(repo, QuoteBytes(2.5f, 2.4f, 2.45f, 2.3f));
    // Financing proposes the bid, 2.4.
    EXPECT_EQ(scope.Text(1113), "2.400");
    scope.AnswerMaximum(20);
    // 30 is above the maximum of 20: the confirmation warns, but the order is sent.
    TypeQuantity(scope, "30");
    Click(scope, 1119);
    ASSERT_EQ(scope.manager.confirms.size(), 1u);
    EXPECT_NE(scope.manager.confirms[0].text.find("证券代码：204001"), std::string::npos);
    // Takes the text after the last line break; the 2 skips the break's two characters.
    EXPECT_EQ(scope.manager.confirms[0].text.substr(scope.manager.confirms[0].text.rfind("\r\n") + 2),
              "融资数量若大于最大可融，交易可能不会成功！");
    EXPECT_EQ(OrderField(scope.manager, "bsflag"), "0R");

    BondViewScope other(kFinancing);
    SBond bond;
    // Queued before Choose, because the refusal already comes while the bond is being chosen and
    // not with an order.
    other.presenter.AnswerNextBox(IDOK);
    other.Choose(bond);
    ASSERT_EQ(other.presenter.Boxes().size(), 1u);
    EXPECT_EQ(other.presenter.Boxes()[0].text, "请输入回购代码！");
    // The query for the repo's actual days is not sent for a refused code.
    EXPECT_EQ(other.manager.Count("410462"), 0u);
}

TEST(BondOrderView, WithoutThePanelOnlyTheFormIsShown)
{
    BondViewScope scope(kBuy, false);
    EXPECT_TRUE(scope.created);
    // Without a panel the view sends no request at all and makes no holdings list.
    EXPECT_TRUE(scope.manager.sent.empty());
    EXPECT_EQ(scope.view->HoldingsList(), nullptr);
}

}  // namespace

namespace {

// How many pixels of the widget as drawn lean clearly to the hue of colour (pure red or green):
// the text's smoothed edges keep the hue though not the exact colour.
int PixelsOfHue(QWidget* widget, const QColor& colour)
{
    const QImage image = widget->grab().toImage();
    const auto lean = [](const QColor& c) {
        // One channel has to exceed the other by more than 60, so greys, black and white give '-'.
        // The colour passed in must itself be clearly red or green, or dark grey pixels would be
        // counted.
        return c.red() > c.green() + 60 ? 'r' : c.green() > c.red() + 60 ? 'g' : '-';
    };
    const char wanted = lean(colour);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += lean(image.pixelColor(x, y)) == wanted && image.pixelColor(x, y).blue() < 80 ? 1 : 0;
    return count;
}

}  // namespace

// The repo view's rate caption takes the colour of the mode's toggle label: green for financing,
// red for lending; the toggle draws its label in that colour and not in the other mode's.
TEST(BondRepoView, TheRateCaptionTakesTheColourOfTheModesToggleLabel)
{
    const QColor green(0, 128, 0);
    const QColor red(255, 0, 0);
    for (const auto& [path, own, other] : {std::tuple{kFinancing, green, red}, std::tuple{kLending, red, green}}) {
        SCOPED_TRACE(path);
        BondViewScope scope(path);
        // The style sheet is compared as text, with the colour in Qt's "#rrggbb" form, "#008000"
        // for the green.
        EXPECT_EQ(scope.Item<QLabel>(1114)->styleSheet(), QString("color: %1;").arg(own.name()));
        QWidget* toggle = scope.Item<QWidget>(1115);
        // At least 60 by 20 pixels, so that there is room for the label to be drawn.
        toggle->resize(toggle->sizeHint().expandedTo(QSize(60, 20)));
        EXPECT_GT(PixelsOfHue(toggle, own), 0);
        EXPECT_EQ(PixelsOfHue(toggle, other), 0);
    }
}

// The chosen bond's market sets the price edit (Shanghai's markets "1" and "3" alike: eight
// characters, two decimals; others the default), and its trading unit the word the form and the
// confirmation use: "张" for a unit of 10, "股" for any other.
TEST(BondOrderView, TheBondsMarketSetsThePriceEditAndItsUnitTheWordOfTheConfirmation)
{
    struct SCase {
        const char* market;
        const char* buyunit;
        int maxLength;
        int decimals;
        const char* unit;
    };
    // Market and unit vary independently: both words occur with the Shanghai limits as well as
    // with the default ones.
    for (const SCase& c :
         {SCase{"1", "10", 8, 2, "张"}, SCase{"3", "1", 8, 2, "股"},
          SCase{"2", "10", lumeno::CPriceEdit::kDefaultMaxLength, lumeno::CPriceEdit::kDefaultDecimals, "张"},
          SCase{"0", "100", lumeno::CPriceEdit::kDefaultMaxLength, lumeno::CPriceEdit::kDefaultDecimals, "股"}}) {
        SCOPED_TRACE(testing::Message() << c.market << "/" << c.buyunit);
        BondViewScope scope(kBuy);
        SBond bond;
        bond.market = c.market;
        bond.buyunit = c.buyunit;
        scope.Choose(bond);
        const auto* price = scope.Item<lumeno::CPriceEdit>(1113);
        EXPECT_EQ(price->MaxLength(), c.maxLength);
        EXPECT_EQ(price->Decimals(), c.decimals);
        // A maximum well above 300 keeps the warning out of the confirmation.
        scope.AnswerMaximum(1000);
        scope.Item(1113)->setText("99.5");
        // 300 is a multiple of all the units used (10, 1 and 100).
        TypeQuantity(scope, "300");
        Click(scope, 1119);
        ASSERT_EQ(scope.manager.confirms.size(), 1u);
        EXPECT_NE(scope.manager.confirms[0].text.find(std::string("委托数量：300") + c.unit), std::string::npos)
            << scope.manager.confirms[0].text;
    }
}
