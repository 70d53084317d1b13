/*
 * Drives the on-exchange fund view as a user and a server would: a menu path is opened, a code
 * entered, recorded requests answered and the form submitted, then fields, dialogs and sent
 * requests are compared. The fixture answers the steps a submission waits for, while each test
 * answers the security, maximum and REITs requests itself. Answers to boxes and dialogs are queued
 * before the action that raises them, because the dialog runs inside that call. Settings and the
 * first-trade answer are likewise set before the submission that reads them.
 */
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"

#include "Business/Mirelle/MarketTrade/MarketFundViewFixture.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/ReqData/SentRequestText.h"
#include "Common/TradeHelpers/OrderViewLinks.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/VirtualKeys.h"
#include "support/OpenedAddresses.h"
#include "support/OrderFieldInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

namespace {

using namespace market_fund_test;
using reqdata_test::SentFieldOf;

using FundView = MarketFundViewTest;

TEST_F(FundView, EachPathFillsTheOperationCombo)
{
    // The number is the expected combo index, not the operation carried by the item.
    const std::pair<const char*, int> cases[] = {
        {kListedPath, 0},        {kPurchasePath, 0},
        {kReitsPath, 0},         {"\\基金\\场内基金\\实时申赎货币基金\\基金认购", 0},
        {kMoneyPurchasePath, 1}, {"\\基金\\场内基金\\实时申赎货币基金\\基金赎回", 2}};
    for (const auto& [path, selection] : cases) {
        Open(path);
        // The expected items come from the same rule the view uses, so this checks that the view
        // carries them into the combo unchanged; just the selected index is written out
        // independently.
        const std::optional<market_fund::SMode> mode = market_fund::ModeOf(path);
        QComboBox* combo = Combo(V::kOperation);
        ASSERT_EQ(combo->count(), static_cast<int>(mode->items.size())) << path;
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_EQ(combo->itemText(i).toStdString(), mode->items[static_cast<std::size_t>(i)].text);
            // The operation travels as item data because it can differ from the index: on the
            // purchase path index 0 carries operation 1.
            EXPECT_EQ(combo->itemData(i).toInt(), mode->items[static_cast<std::size_t>(i)].operation);
        }
        EXPECT_EQ(combo->currentIndex(), selection) << path;
        EXPECT_EQ(combo->isEnabled(), mode->enabled) << path;
        // The shareholders of the account's two markets.
        EXPECT_EQ(Combo(V::kShareholder)->count(), 2);
        // Open overwrites the pointer, so the old view is closed first; the null keeps TearDown
        // from closing it a second time when the loop ends.
        view->Close();
        view = nullptr;
    }
}

TEST_F(FundView, CodeEditKeepsDigitsAndSixOfThem)
{
    Open(kListedPath);
    // The letter is dropped at the key press, and the two digits left are too short to ask for a
    // security.
    QTest::keyClicks(Edit(V::kCode), "12a");
    EXPECT_EQ(Text(V::kCode), "12");
    EXPECT_EQ(manager.Last("410203"), nullptr);
    // Setting the text bypasses the key presses, so this covers the other way in: eight digits are
    // cut to the first six.
    Edit(V::kCode)->setText("51005012");
    EXPECT_EQ(Text(V::kCode), "510050");
    // The requests are counted, not just looked up, because cutting the text changes the field
    // again and must not ask for the same code twice.
    std::size_t asked = 0;
    for (const SentRequest& r : manager.sent)
        asked += r.text.rfind("FUN=410203&", 0) == 0 ? 1 : 0;
    EXPECT_EQ(asked, 1u);
}

TEST_F(FundView, RealTimeMoneyFundsRefuseShenzhenCodes)
{
    Open(kMoneyPurchasePath);
    // The box opens while Enter delivers the security answer, so its reply has to be waiting
    // already. It is the market "0" in that answer that brings the refusal, which also empties the
    // code and name.
    presenter.AnswerNextBox(IDOK);
    Enter("159001", "0");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "实时申赎货币基金不支持深圳市场代码!");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(Text(V::kCode), "");
    EXPECT_EQ(Text(V::kName), "");
}

TEST_F(FundView, SecurityFillsTheFormAndAsksTheMaximumOfItsMarket)
{
    Open(kPurchasePath);
    Enter("510050", "1");
    EXPECT_EQ(Text(V::kName), "上证基金");
    EXPECT_EQ(Text(V::kQuantityCaption), "申购份额:");
    EXPECT_EQ(Text(V::kQuantityUnit), "元");
    ASSERT_NE(manager.Last("410410"), nullptr);
    // The purchase's business flag, 03, is already part of the request for the maximum, since the
    // limit depends on the operation.
    EXPECT_NE(manager.Last("410410")->text.find(",03,"), std::string::npos);
    Answer("410410", "maxstkqty;5000;");
    EXPECT_EQ(Text(V::kMaximum), "5000");

    // The request part chooses the function by market; a Shenzhen fund asks with its shareholder.
    Enter("159919", "0");
    // The first fund's request would satisfy this check too; the text compared next shows that a
    // new one went out for 159919.
    ASSERT_NE(manager.Last("410410"), nullptr);
    EXPECT_NE(manager.Last("410410")->text.find("0,0123456789,880002,159919,03"), std::string::npos);
    // The shareholder selection follows the security's market: account 0123456789 belongs to the
    // Shenzhen record, while the view had a Shanghai fund before.
    EXPECT_EQ(Combo(V::kShareholder)->currentText().toStdString(), "深A 0123456789");
}

TEST_F(FundView, FundsAreThoseOfTheSecuritysFundAccount)
{
    Open(kPurchasePath);
    Enter("510050", "1");
    // Only the first row counts: the second belongs to fund account 880002 and the third has money
    // type 1, so the result is 12.5 and not 19.5 or 15.5.
    AnswerFunds("moneytype,fundid,fundavl;0,880001,12.5;0,880002,7;1,880001,3;");
    EXPECT_EQ(Text(V::kFunds), "12.500");
    view->Refresh();
    // An answer with no row of the account must replace the earlier 12.500 with zero, not leave
    // the old amount standing.
    AnswerFunds("moneytype,fundid,fundavl;0,990001,12.5;");
    EXPECT_EQ(Text(V::kFunds), "0.000");
}

TEST_F(FundView, SpinStepsByTheBuyingUnit)
{
    Open(kPurchasePath);
    auto* spin = static_cast<COrderSpin*>(view->GetDlgItem(V::kSpin));
    spin->Step(1);
    EXPECT_EQ(Text(V::kQuantity), "");  // no security: nothing to step by
    Enter("510050", "1");
    spin->Step(1);
    EXPECT_EQ(Text(V::kQuantity), "100");
    // The buying unit in the fixture's security answer is 100, so one step up gives 100, one down
    // gives 0, and the second step down stops there instead of going negative.
    spin->Step(-1);
    spin->Step(-1);
    EXPECT_EQ(Text(V::kQuantity), "0");
}

TEST_F(FundView, TabAndEnterWalkTheFormAndEnterOnTheQuantitySubmits)
{
    Open(kPurchasePath);
    Enter("510050");
    // QApplication::focusWidget reports the focus of the active window, so without this the focus
    // checks would have nothing to compare.
    QApplication::setActiveWindow(view->GetWidget()->window());
    Combo(V::kShareholder)->setFocus();
    // The messages are built by hand and passed to PreTranslateMessage, because the view handles
    // the walk there and not through Qt's own tab order.
    MSG tab{view->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    for (const int expected : {V::kCode, V::kQuantity}) {
        (void)view->PreTranslateMessage(&tab);
        EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(expected)) << expected;
    }
    // Tab on the quantity stays; Enter submits (the empty quantity is refused).
    (void)view->PreTranslateMessage(&tab);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(V::kQuantity));
    presenter.AnswerNextBox(IDOK);
    MSG enter{view->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    (void)view->PreTranslateMessage(&enter);
    // Runs whatever the Enter key left in the event queue before the boxes are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请输入申购金额！");
}

TEST_F(FundView, Reits180CodeTakesItsWindowsAndPrices)
{
    // The date windows below are compared with this server date, so it is set before their answer
    // arrives.
    manager.serverDate = 20240315;
    Open(kReitsPath);
    Edit(V::kCode)->setText("180101");
    Answer("410203", SecurityTable("0", "180101", "u"));
    // A code beginning with 180 reads its date windows with 411091, and the business status
    // request 410205 of the 508 codes is not sent.
    ASSERT_NE(manager.Last("411091"), nullptr);
    EXPECT_EQ(manager.Last("410205"), nullptr);
    // On 20240315 the first two windows are open. The third has a start of 0 and is ignored, so
    // its price of 9.9 must not show up.
    Answer("411091", "startdate,enddate,aoaptype,minprice,maxqty;20240301,20240320,2,3.2,900;"
                     "20240310,20240331,1,3.4,900;0,20240331,2,9.9,900;");
    // Two open windows: the placement to the original holders.
    EXPECT_EQ(Combo(V::kOperation)->currentIndex(), 0);
    // The original holders' placement is type 1, so the price is taken from the second row, 3.4,
    // and shown with two decimals.
    EXPECT_EQ(Text(V::kPrice), "3.40");
    EXPECT_EQ(Text(V::kMaximum), "900");
    EXPECT_TRUE(Item(V::kPrice)->isVisible());
    EXPECT_TRUE(Item(V::kMaximum)->isVisible());
    EXPECT_EQ(Text(V::kName), "上证基金");
    EXPECT_EQ(manager.Last("410614"), nullptr);  // no maximum is asked in this mode
    Combo(V::kOperation)->setCurrentIndex(1);
    Answer("410203", SecurityTable("0", "180101", "u"));
    // With one open window, of type 2, the public offering at index 1 is kept and its own minimum
    // of 3.2 replaces the 3.40 shown before.
    Answer("411091", "startdate,enddate,aoaptype,minprice,maxqty;20240301,20240320,2,3.2,900;");
    EXPECT_EQ(Combo(V::kOperation)->currentIndex(), 1);
    EXPECT_EQ(Text(V::kPrice), "3.20");
}

TEST_F(FundView, Reits508CodeTakesItsBusinessStatus)
{
    Open(kReitsPath);
    Edit(V::kCode)->setText("508001");
    Answer("410203", SecurityTable("1", "508001", "u"));
    EXPECT_EQ(manager.Last("411091"), nullptr);
    // Status 7 means the public offering, at index 1. This way supplies no price or maximum, so
    // both fields are hidden and the quantity is entered as an amount in yuan.
    Answer("410205", "busistatus;7;");
    EXPECT_EQ(Combo(V::kOperation)->currentIndex(), 1);
    EXPECT_FALSE(Item(V::kPrice)->isVisible());
    EXPECT_FALSE(Item(V::kMaximum)->isVisible());
    EXPECT_EQ(Text(V::kQuantityCaption), "认购金额:");
    EXPECT_EQ(Text(V::kQuantityUnit), "元");
}

// One row of the form checks. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct CheckCase {
    const char* name;
    const char* path;
    const char* code;
    const char* quantity;
    const char* text;  // empty: the submission goes on
};

// FundView is already a test fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FundViewChecks : public FundView, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FundViewChecks, FormChecksRefuseWithTheirTexts)
{
    const CheckCase& c = GetParam();
    Open(c.path);
    // Enter answers a security request, and the view sends one just for a full six-digit code.
    // Shorter codes are therefore set without an answer, or the helper's own assertion would fail.
    if (std::string(c.code).size() == 6)
        Enter(c.code);
    else
        Edit(V::kCode)->setText(c.code);
    Edit(V::kQuantity)->setText(c.quantity);
    const std::size_t before = manager.sent.size();
    // A refused form raises a message box, an accepted one goes on to the confirmation dialog.
    // That dialog is cancelled, so the accepted row places no order.
    if (*c.text != '\0')
        presenter.AnswerNextBox(IDOK);
    else
        Dialog(IDCANCEL);
    view->OnSubmit();
    if (*c.text != '\0') {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, c.text);
        // An empty list shows that the form is checked before the first submission step goes out.
        EXPECT_EQ(manager.FunctionsFrom(before), std::vector<std::string>{});
    } else {
        EXPECT_TRUE(presenter.Boxes().empty());
        // The first step is enough to prove that the checks let the form through.
        EXPECT_EQ(manager.FunctionsFrom(before).front(), "410453");
    }
}

// The two hundredth rows sit on either side of the limit: 0.009 is refused and 0.01 goes on. The
// refusal's wording follows the operation, so subscription, purchase and redemption each have a
// row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FundViewChecks,
    ::testing::Values(CheckCase{"NoCode", kListedPath, "", "100", "请输入基金代码！"},
                      CheckCase{"FiveDigits", kListedPath, "51005", "100", "请输入完整的基金代码！"},
                      CheckCase{"BelowOneHundredth", kListedPath, "510050", "0.009", "请输入认购份额！"},
                      CheckCase{"OneHundredth", kListedPath, "510050", "0.01", ""},
                      CheckCase{"NoPurchaseAmount", kPurchasePath, "510050", "", "请输入申购金额！"},
                      CheckCase{"NoRedemption", "\\基金\\场内基金\\实时申赎货币基金\\基金赎回", "511990", "0",
                                "请输入赎回份额！"}),
    [](const auto& info) { return std::string(info.param.name); });

// One operation with the flag its order must carry and the functions sent up to the order, in
// sequence. The operation is given as a combo index, whose meaning depends on the path.
struct FlagCase {
    const char* name;
    const char* path;
    int operationIndex;
    const char* bsflag;
    std::vector<std::string> steps;
};

class FundViewFlags : public FundView, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FundViewFlags, OrderCarriesTheOperationsFlag)
{
    const FlagCase& c = GetParam();
    Open(c.path);
    // The operation is chosen before the security is entered, so the requests that follow the code
    // already belong to it.
    Combo(V::kOperation)->setCurrentIndex(c.operationIndex);
    Enter("510050");
    Edit(V::kQuantity)->setText("1000");
    const std::size_t before = manager.sent.size();
    // One answer is enough: with documents off and no first trade, the confirmation is the only
    // dialog.
    Dialog(IDOK);
    view->OnSubmit();
    EXPECT_EQ(manager.FunctionsFrom(before), c.steps);
    ASSERT_NE(manager.Last("410411"), nullptr);
    // The whole text is compared, so the order of the fields counts too. The price 1.000 is the
    // security's fixed price, and the last three fields, bank code, remark and signing serial, are
    // empty because nothing was signed.
    EXPECT_EQ(manager.Last("410411")->text,
              std::string("FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,"
                          "remark,risksignsno;1,A123456789,880001,510050,") +
                  c.bsflag + ",1.000,1000,0,,,;");
}

// Index 0 is the subscription on the listed path but the purchase on the other. The redemption has
// no 411022 step, because the first-trade question is not asked for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FundViewFlags,
    ::testing::Values(FlagCase{"Subscription", kListedPath, 0, "05", {"410453", "411022", "410411"}},
                      FlagCase{"Purchase", kPurchasePath, 0, "03", {"410453", "411022", "410411"}},
                      FlagCase{"Redemption", kPurchasePath, 1, "04", {"410453", "410411"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FundView, DocumentsAreReadAndSignedAsTheSettingsAsk)
{
    // Documents on, a first trade: the summary and the disclosure, each signed; the order
    // carries the last serial.
    settings.isOpenRiskTipBook = "1";
    // This is what the fixture answers to 411022; "1" brings in the risk disclosure and its
    // signature.
    firstTrade = "1";
    Open(kPurchasePath);
    Enter("510050");
    Edit(V::kQuantity)->setText("1000");
    // The three answers are used in order by the summary, the risk disclosure and the
    // confirmation.
    Dialog(IDOK);
    Dialog(IDOK);
    Dialog(IDOK);
    std::size_t before = manager.sent.size();
    view->OnSubmit();
    // Each document is fetched, shown and then signed with 411017 before the next begins. 411023
    // follows the disclosure's signature, and the order comes last.
    EXPECT_EQ(manager.FunctionsFrom(before), (std::vector<std::string>{"410453", "411022", "ZEZO.S710069", "411017",
                                                                       "ZEZO.710028", "411017", "411023", "410411"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"summary", "riskBook", "confirm"}));
    EXPECT_NE(manager.Last("411017")->text.find("首次交易风险揭示书"), std::string::npos);
    // V9 is the version returned with the disclosure document; the signature has to name the
    // version that was read.
    EXPECT_NE(manager.Last("411017")->text.find("V9"), std::string::npos);
    // The serials start after 40, so the summary was signed as 41 and the disclosure as 42; the
    // order takes the second.
    EXPECT_NE(manager.Last("410411")->text.find(",42;"), std::string::npos);
    // The order's answer raises a box of its own. Until that outcome is in, the button stays
    // disabled and the second submission below would send nothing.
    presenter.AnswerNextBox(IDOK);
    Answer("410411", "ordersno,orderid,ordergroup;1,2,0;");
    EXPECT_TRUE(Item(V::kSubmit)->isEnabled());

    // Documents off: the first-trade disclosure still runs.
    settings.isOpenRiskTipBook = "0";
    // Open passes the settings just once, so a change made while the view is open has to be handed
    // over again.
    view->SetSubmitSettings(settings);
    // The dialogs noted in the first round are dropped so that the second list stands alone.
    shown.clear();
    Dialog(IDOK);
    Dialog(IDOK);
    before = manager.sent.size();
    view->OnSubmit();
    EXPECT_EQ(manager.FunctionsFrom(before),
              (std::vector<std::string>{"410453", "411022", "ZEZO.710028", "411017", "411023", "410411"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"riskBook", "confirm"}));
}

TEST_F(FundView, SummaryIsOnlyForTheListedFundTypes)
{
    settings.isOpenRiskTipBook = "1";
    Open(kPurchasePath);
    // Documents are switched on here, so the missing document request can come only from the
    // security's type.
    Enter("510050", "1", "0");  // a type without a summary
    Edit(V::kQuantity)->setText("1000");
    Dialog(IDOK);
    const std::size_t before = manager.sent.size();
    view->OnSubmit();
    EXPECT_EQ(manager.FunctionsFrom(before), (std::vector<std::string>{"410453", "411022", "410411"}));
}

TEST_F(FundView, EmptySigningSettingsEndEverySubmission)
{
    // Clearing the version alone makes the signing settings count as missing, and that ends the
    // submission before an order.
    settings.bookVersion.clear();
    Open(kPurchasePath);
    Combo(V::kOperation)->setCurrentIndex(1);  // even a redemption
    Enter("510050");
    Edit(V::kQuantity)->setText("100");
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "RiskTipInfo风险配置文件不存在或者为空，请升级软件！");
    EXPECT_EQ(manager.Last("410411"), nullptr);
}

TEST_F(FundView, CancellingAnyDialogSendsNoOrder)
{
    settings.isOpenRiskTipBook = "1";
    firstTrade = "1";
    Open(kPurchasePath);
    Enter("510050");
    Edit(V::kQuantity)->setText("1000");
    // Round 0 cancels the summary, round 1 the risk disclosure and round 2 the confirmation. Each
    // round queues answers just up to the cancelled dialog, since the later ones must not open.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        shown.clear();
        for (int i = 0; i <= cancelAt; ++i)
            Dialog(i == cancelAt ? IDCANCEL : IDOK);
        view->OnSubmit();
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(cancelAt + 1));
        EXPECT_EQ(manager.Last("410411"), nullptr) << cancelAt;
        // A cancelled submission has to release the button, or the next round's press would be
        // ignored.
        EXPECT_TRUE(Item(V::kSubmit)->isEnabled());
    }
}

TEST_F(FundView, ConfirmationOfAReitsNamesItsExchangesPage)
{
    // Market "1" leads to the Shanghai page and "0" to the Shenzhen page; the code stays the same,
    // so the market alone decides.
    const std::pair<const char*, const char*> cases[] = {{"1", "https://sh.example/reits"},
                                                         {"0", "https://sz.example/reits"}};
    for (const auto& [market, page] : cases) {
        Open(kListedPath);
        Enter("510050", market, "u");
        Edit(V::kQuantity)->setText("1000");
        // Cancelling still lets the fixture note the dialog's texts, but leaves no order out when
        // the view is closed.
        Dialog(IDCANCEL);
        view->OnSubmit();
        EXPECT_EQ(confirmTemplate, 11028);
        EXPECT_EQ(confirmPage, page);
        EXPECT_EQ(confirmButton, "确定");
        EXPECT_NE(confirmText.find("您交易REITs产品前应确认了解产品特征及主要风险"), std::string::npos);
        view->Close();
        view = nullptr;
    }
    Open(kListedPath);
    // The same code and path with type "L" in place of "u" loses the page and gets the plain
    // button text, so the security's type makes the confirmation a REITs one.
    Enter("510050", "1", "L");
    Edit(V::kQuantity)->setText("1000");
    Dialog(IDCANCEL);
    view->OnSubmit();
    EXPECT_EQ(confirmPage, "");
    EXPECT_EQ(confirmButton, "确认");
}

// With the demo deployment's pages, the confirmation's link, clicked, hands its exchange's page
// (one the demo's document peer serves) to the browser.
TEST_F(FundView, TheReitsConfirmationsLinkOpensTheDemosExchangePage)
{
    // The source folder's macro and the literal are joined with nothing between them, so the macro
    // has to end in a slash. The links are loaded before Open, which passes the settings on.
    settings.links =
        LoadOrderViewLinks(CDeploymentSettings::FromFile(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini"));
    const std::pair<const char*, const char*> cases[] = {{"1", "http://127.0.0.1:9080/reits/sse.html"},
                                                         {"0", "http://127.0.0.1:9080/reits/szse.html"}};
    for (const auto& [market, page] : cases) {
        SCOPED_TRACE(market);
        Open(kListedPath);
        Enter("510050", market, "u");
        Edit(V::kQuantity)->setText("1000");
        // Declared inside the loop so that each market starts with an empty list and must open
        // exactly one address.
        OpenedAddresses opened;
        // The dialog is shown first so that its link is laid out and can take a real mouse click
        // just inside its corner. Cancelling afterwards keeps the order from being sent.
        presenter.RunNextDialog([](CDialog& dialog) {
            dialog.GetWidget()->show();
            QTest::mouseClick(dialog.GetDlgItem(CTOConfirmDlg::kLinkId), Qt::LeftButton, {}, QPoint(2, 2));
            return IDCANCEL;
        });
        Item<QAbstractButton>(V::kSubmit)->click();
        EXPECT_EQ(opened.addresses, std::vector<std::string>{page});
        // Nothing may be left in the queue: an unused answer would mean that the confirmation
        // never opened.
        EXPECT_EQ(presenter.PendingAnswers(), 0u);
        view->Close();
        view = nullptr;
    }
}

TEST_F(FundView, OneOrderAtATimeAndItsOutcomeFreesTheButton)
{
    Open(kPurchasePath);
    Enter("510050");
    Edit(V::kQuantity)->setText("1000");
    Dialog(IDOK);
    view->OnSubmit();
    const SentRequest* order = manager.Last("410411");
    ASSERT_NE(order, nullptr);
    // The id is copied because the pointer leads into the list of sent requests, which may change
    // with the next send.
    const unsigned orderId = order->id;
    EXPECT_FALSE(Item(V::kSubmit)->isEnabled());
    // A second press (Enter) while the order is out: nothing is sent and nothing cancelled.
    const std::size_t before = manager.sent.size();
    view->OnSubmit();
    EXPECT_EQ(manager.sent.size(), before);
    EXPECT_TRUE(manager.cancelled.empty() ||
                std::find(manager.cancelled.begin(), manager.cancelled.end(), orderId) == manager.cancelled.end());
    // A failed order counts as an outcome as well: its error is shown in a box, and the button is
    // free again.
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(orderId, view->GetSafeHwnd(), "资金不足"));
    EXPECT_TRUE(Item(V::kSubmit)->isEnabled());
}

TEST_F(FundView, ClosingDuringAStepEndsTheSubmission)
{
    Open(kPurchasePath);
    Enter("510050");
    Edit(V::kQuantity)->setText("1000");
    // This replaces the fixture's own answers, so 410453 stays unanswered and the submission is
    // still waiting when the view closes. The zero timer puts the close into the event loop of
    // that wait instead of running it inside the send.
    manager.onSend = [this](const SentRequest& request) {
        if (request.text.rfind("FUN=410453&", 0) == 0)
            QTimer::singleShot(0, [this] {
                view->Close();
                view = nullptr;
            });
    };
    view->OnSubmit();
    // A null pointer here proves that the close ran before OnSubmit returned, and so during the
    // step.
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(manager.Last("410411"), nullptr);
}

TEST_F(FundView, HoldingsListHasTheFundColumnsAndExport)
{
    Open(kPurchasePath);
    CViewList* list = view->HoldingsList();
    ASSERT_NE(list, nullptr);
    const std::vector<SListColItem>& columns = *list->GetColumnItems();
    // The deployment supplies two columns; the view puts its own watch column in front of them.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].title, "关注");
    EXPECT_EQ(columns[0].key, "stkInterest");
    EXPECT_EQ(columns[0].width, 50);
    EXPECT_EQ(columns[1].key, "stkcode");
    EXPECT_FALSE(list->ExportEnabled());
    EXPECT_EQ(list->ContextMenuEntries().size(), 3u);  // no column sums
    // Both the view and its list send requests, so the reply window picks out the list's. The
    // position "<null>" marks a first page.
    const SentRequest* detail = nullptr;
    for (const SentRequest& r : manager.sent)
        if (r.text == "detail:<null>" && r.reply == list->GetSafeHwnd())
            detail = &r;
    ASSERT_NE(detail, nullptr);
    Deliver(
        *TextAnswer(detail->id, list->GetSafeHwnd(), "410503", "market,stkcode,stkname,proincome;1,510050,基金,5;"));
    // Export becomes available once the list has holdings to write.
    EXPECT_TRUE(list->ExportEnabled());
    list->RunCommand(CViewList::kCommandExport);
    EXPECT_EQ(manager.exported, "股份汇总查询");
}

TEST_F(FundView, HoldingsAreRedWithAProfitBlueWithALossAndBlackWithout)
{
    Open(kPurchasePath);
    CViewList* list = view->HoldingsList();
    const SentRequest* detail = nullptr;
    for (const SentRequest& r : manager.sent)
        if (r.text == "detail:<null>" && r.reply == list->GetSafeHwnd())
            detail = &r;
    ASSERT_NE(detail, nullptr);
    // The four rows cover a profit of 5, a loss of 0.01, a zero and an empty profit; the last two
    // both stay black.
    Deliver(*TextAnswer(detail->id, list->GetSafeHwnd(), "410503",
                        "market,stkcode,stkname,proincome;1,510050,基金,5;1,510300,基金,-0.01;0,159919,基金,0;"
                        "1,511990,基金,;"));
    CMgListCtrlBase* control = list->List();
    ASSERT_EQ(control->GetItemCount(), 4);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    const COLORREF text[] = {0x0000FF, 0xFF0000, 0, 0};
    for (int row = 0; row < 4; ++row) {
        const std::optional<SItemColor> colour = control->GetItemColor(control->RowAt(row));
        ASSERT_TRUE(colour) << row;
        EXPECT_EQ(colour->text, text[row]) << row;
        EXPECT_EQ(colour->background, 0xFFFFFFu) << row;
    }
}

TEST_F(FundView, WatchedListIsPrunedOnlyAfterTheLastHoldingsPage)
{
    Open(kPurchasePath);
    CViewList* list = view->HoldingsList();
    // Searches again at each call, because every page and every refresh sends a new request with
    // its own id. The bare prefix matches first and later pages alike.
    auto lastDetail = [&] {
        const SentRequest* detail = nullptr;
        for (const SentRequest& r : manager.sent)
            if (r.text.rfind("detail:", 0) == 0 && r.reply == list->GetSafeHwnd())
                detail = &r;
        return detail;
    };
    // A full first page, whose next page holds the watched fund.
    std::string page = "market,stkcode,stkname,proincome,poststr;";
    // 100 rows make a full page, which leads the list to ask for another; the last row's position,
    // p99, is where that one starts.
    for (int i = 0; i < 100; ++i)
        page += "1,5100" + std::to_string(10 + i) + ",基金,0,p" + std::to_string(i) + ";";
    Deliver(*TextAnswer(lastDetail()->id, list->GetSafeHwnd(), "410503", page));
    EXPECT_EQ(lastDetail()->text, "detail:p99");

    const STradeStockInterestItem watched("159919", "0");
    // The body is a zeroed head whose first byte is 1, for the single item, followed by that
    // item's bytes.
    std::vector<BYTE> body(kStockInterestListHeadSize, 0);
    body[0] = 1;
    body.insert(body.end(), watched.Bytes().begin(), watched.Bytes().end());
    const SentRequest* listRequest = nullptr;
    for (const SentRequest& r : manager.sent)
        if (r.code == RequestKindStockInterestList && r.reply == list->GetSafeHwnd())
            listRequest = &r;
    ASSERT_NE(listRequest, nullptr);
    // The watched fund 159919 is not on the first page, so pruning now would wrongly drop a fund
    // that the next page holds.
    const std::size_t before = manager.sent.size();
    Deliver(Event(KyvernEventAnswer, listRequest->id, list->GetSafeHwnd(), RequestKindStockInterestList, body));
    EXPECT_EQ(manager.sent.size(), before);  // nothing pruned between the pages

    Deliver(*TextAnswer(lastDetail()->id, list->GetSafeHwnd(), "410503",
                        "market,stkcode,stkname,proincome,poststr;0,159919,基金,0,q;"));
    EXPECT_EQ(manager.sent.size(), before);  // the watched fund is held: nothing to prune

    // Sold since: the next watched list after the last page prunes it.
    list->RefreshData();
    Deliver(*TextAnswer(lastDetail()->id, list->GetSafeHwnd(), "410503",
                        "market,stkcode,stkname,proincome;1,510050,基金,0;"));
    // The refresh asked for the watched list anew, so the answer has to carry the id of that later
    // request.
    for (const SentRequest& r : manager.sent)
        if (r.code == RequestKindStockInterestList && r.reply == list->GetSafeHwnd())
            listRequest = &r;
    const std::size_t beforePrune = manager.sent.size();
    Deliver(Event(KyvernEventAnswer, listRequest->id, list->GetSafeHwnd(), RequestKindStockInterestList, body));
    // Exactly one update goes out: the only page now lacks 159919, and the watched list still
    // names it.
    ASSERT_EQ(manager.sent.size(), beforePrune + 1);
    EXPECT_EQ(manager.sent.back().code, RequestKindStockInterestUpdate);
}

// The purchase amount (yuan and fen) typed, pasted and set with the bad inputs: what the field
// keeps, then the submit's box with nothing sent, or the exact "qty" the order and the
// confirmation carry.
TEST_F(FundView, TheAmountTakesOnlyNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    Open(kPurchasePath);
    Enter("510050");
    // The label is just the colon in front of the amount, and the final true takes the shown text
    // from the order dialog instead of the manager's confirmation.
    ExpectQuantityTable(kAmountInputs, AmountOutcomes("qty", "请输入申购金额！"), "：", "元", true);
}

}  // namespace
