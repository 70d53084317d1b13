/*
 * Drives the ETF trade form from outside: a test opens it under a menu path, types a code and a
 * quantity, answers its requests and calls OnSubmit, then reads back what the form sent, asked and
 * showed. The path fixes the labels, the order flags and the steps a submission runs. Settings,
 * the first-trade flag and the confirmation's answer are set before the form opens, and answers to
 * boxes and dialogs are queued before the call that raises them. Refusal cases check that no order
 * went out; the others compare the order's exact fields or bytes.
 */
#include "Business/Mirelle/ExchangeTrade/CETFTradeView.h"

#include "Business/Mirelle/MarketTrade/MarketFundViewFixture.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/ReqData/SentRequestText.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/VirtualKeys.h"
#include "support/OrderFieldInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

using namespace market_fund_test;
using reqdata_test::SentFieldOf;
using E = CETFTradeView;
using ETFView = ExchangeFundViewTest<CETFTradeView>;

// The mode comes from the whole path: this one and kSubscribePath end in the same word and differ
// only in the group above it, yet both subscribe with flag 05.
constexpr const char* kMoneySubscribePath = "\\基金\\场内基金\\货币ETF基金\\基金认购";
constexpr const char* kMoneyPurchasePath = "\\基金\\场内基金\\货币ETF基金\\基金申购";
constexpr const char* kMoneyRedeemPath = "\\基金\\场内基金\\货币ETF基金\\基金赎回";
constexpr const char* kSubscribePath = "\\基金\\场内基金\\ETF基金\\基金认购";

// A whole submission of 1000 under each path: documents on and a first trade due, so every step
// the path has runs.
struct ModeCase {
    const char* name;
    const char* path;
    const char* maximumCaption;
    // The label of the form; amountLine holds the wording of the confirmation, which can carry
    // another unit.
    const char* quantityCaption;
    const char* maximumFlag;  // the maximum and the first-trade check
    const char* orderFlag;    // the order and the signing
    const char* amountLine;   // the confirmation's line of the amount
    // Functions expected from one OnSubmit, in order. Numbers are requests and ZEZO entries are
    // dialogs, so the list also tells the test how many dialog answers to queue.
    std::vector<std::string> steps;
};

class ETFModes : public ETFView, public ::testing::WithParamInterface<ModeCase> {};

// Follows one path from opening to the order, so that labels, flags, steps and units are checked
// against the same row of the table.
TEST_P(ETFModes, PathFixesLabelsFlagsStepsAndUnit)
{
    const ModeCase& c = GetParam();
    settings.isOpenRiskTipBook = "1";
    firstTrade = "1";
    Open(c.path);
    EXPECT_EQ(Text(E::kMaximumCaption), c.maximumCaption);
    EXPECT_EQ(Text(E::kQuantityCaption), c.quantityCaption);
    Enter("511990");
    ASSERT_NE(manager.Last("410410"), nullptr);
    // The maximum goes out as soon as the code is answered, with the short flag, for example 5
    // where the order will later carry 05.
    EXPECT_EQ(SentFieldOf(*manager.Last("410410"), "bsflag"), c.maximumFlag);
    // The form has no price, so the field is sent but left empty.
    EXPECT_EQ(SentFieldOf(*manager.Last("410410"), "price"), "");
    Answer("410410", "maxstkqty;3000;");
    EXPECT_EQ(Text(E::kMaximum), "3000");

    Edit(E::kQuantity)->setText("1000");
    // OnSubmit runs the whole chain before it returns, so each dialog needs its answer waiting
    // beforehand. A subscription queues two, the purchase one and the redemption none.
    for (const std::string& step : c.steps)
        if (step.rfind("ZEZO", 0) == 0)
            Dialog(IDOK);
    // Marks the end of the requests made by opening and by entering the code, so that only the
    // submission's own steps are compared.
    const std::size_t before = manager.sent.size();
    view->OnSubmit();
    EXPECT_EQ(manager.FunctionsFrom(before), c.steps);
    // A redemption sends neither 411022 nor 411017, so both checks apply only where the request
    // exists; its step list above already proves the absence.
    if (const SentRequest* check = manager.Last("411022")) {
        EXPECT_EQ(SentFieldOf(*check, "bsflag"), c.maximumFlag);
    }
    // A subscription sends 411017 twice; the flag is read from the last of them.
    if (const SentRequest* signing = manager.Last("411017")) {
        EXPECT_EQ(SentFieldOf(*signing, "bsflag"), c.orderFlag);
    }
    const SentRequest* order = manager.Last("410411");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(SentFieldOf(*order, "bsflag"), c.orderFlag);
    EXPECT_EQ(SentFieldOf(*order, "qty"), "1000");
    ASSERT_EQ(manager.confirmations.size(), 1u);
    // The line breaks on both sides make this a match of the full line, so a longer number or a
    // different unit fails.
    EXPECT_NE(manager.confirmations[0].text.find(std::string("\r\n") + c.amountLine + "\r\n"), std::string::npos)
        << manager.confirmations[0].text;
    // The form's units stay "份" whatever the confirmation says: only the funds are in yuan.
    int yuan = 0;
    for (const QLabel* label : view->GetWidget()->findChildren<QLabel*>())
        yuan += label->text() == QStringLiteral("元") ? 1 : 0;
    // Exactly one label may read yuan. If the purchase form changed its quantity unit along with
    // the confirmation, the count would be 2.
    EXPECT_EQ(yuan, 1);
}

// Flags run in pairs, 5 and 05 for both subscriptions, 1 and 01 for the purchase, 2 and 02 for the
// redemption. The subscriptions alone have ZEZO.S710069, followed by a 411017 of its own, before
// the ZEZO.710028 and 411017 that they share with the purchase.
INSTANTIATE_TEST_SUITE_P(
    Paths, ETFModes,
    ::testing::Values(
        ModeCase{"MoneySubscription",
                 kMoneySubscribePath,
                 "认购上限：",
                 "认购份额：",
                 "5",
                 "05",
                 "认购份额：1000 份",
                 {"410453", "411022", "ZEZO.S710069", "411017", "ZEZO.710028", "411017", "411023", "410411"}},
        // The purchase's amount is yuan in the confirmation only; it has no product summary.
        ModeCase{"MoneyPurchase",
                 kMoneyPurchasePath,
                 "申购上限：",
                 "申购份额：",
                 "1",
                 "01",
                 "申购份额：1000 元",
                 {"410453", "411022", "ZEZO.710028", "411017", "411023", "410411"}},
        // A redemption never checks the first trade nor shows its disclosure.
        ModeCase{"MoneyRedemption",
                 kMoneyRedeemPath,
                 "赎回上限：",
                 "赎回份额：",
                 "2",
                 "02",
                 "赎回份额：1000 份",
                 {"410453", "410411"}},
        ModeCase{"Subscription",
                 kSubscribePath,
                 "认购上限：",
                 "认购份额：",
                 "5",
                 "05",
                 "认购份额：1000 份",
                 {"410453", "411022", "ZEZO.S710069", "411017", "ZEZO.710028", "411017", "411023", "410411"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the order down to its bytes, since the fields are told apart by position: one comma too few
// would shift each later value into the wrong field.
TEST_F(ETFView, OrderIsThirtyFieldsWithTheQuantityBeforeAnEmptyPrice)
{
    firstTrade = "1";
    Open(kMoneyPurchasePath);
    Enter("511990");
    Edit(E::kQuantity)->setText("1000");
    Dialog(IDOK);
    view->OnSubmit();
    const SentRequest* order = manager.Last("410411");
    ASSERT_NE(order, nullptr);
    // The first eight values run from market to ordergroup, with nothing between the two commas
    // after 1000 because price is empty. Then come 21 empty fields, and 41 lands in the thirtieth,
    // risksignsno.
    const std::string text = "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,qty,price,ordergroup,bankcode,"
                             "creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,"
                             "linkway,linkmarket,linksecuid,sorttype,mergematchcode,mergematchdate,oldorderid,"
                             "prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
                             "1,A123456789,880001,511990,01,1000,,0,,,,,,,,,,,,,,,,,,,,,,41;";
    EXPECT_EQ(order->text, text);
    // A head whose account fields stay zero (the manager fills them as it sends) and which
    // gives the text's length, the text and its terminating zero.
    ASSERT_EQ(order->body.size(), text.size() + kBizRequestOverhead);
    EXPECT_TRUE(
        std::all_of(order->body.begin(), order->body.begin() + kBizHeadFieldsSize, [](BYTE b) { return b == 0; }));
    // The stored length includes the terminating zero, hence one more than the text.
    EXPECT_EQ(le::Get32(order->body.data() + biz_head_field::kTextLength), text.size() + 1);
    // The end is moved back by one to leave out that zero, which is checked on its own below.
    EXPECT_EQ(std::string(order->body.begin() + kBizRequestTextOffset, order->body.end() - 1), text);
    EXPECT_EQ(order->body.back(), 0);
    // Read back as the counter reads it.
    EXPECT_EQ(SentFieldOf(*order, "qty"), "1000");
    EXPECT_EQ(SentFieldOf(*order, "price"), "");
    EXPECT_EQ(SentFieldOf(*order, "risksignsno"), "41");
    ASSERT_EQ(manager.confirmations.size(), 1u);
    EXPECT_EQ(manager.confirmations[0].text,
              "操作类型：申购\r\nETF 代码：511990 上证基金\r\n申购份额：1000 元\r\n"
              "股东代码：A123456789\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）");
    EXPECT_EQ(manager.confirmations[0].caption, "提示");
    EXPECT_EQ(manager.confirmations[0].textColour, 0);
    EXPECT_EQ(manager.confirmations[0].button, "确认");
}

class ETFSettingsGate : public ETFView, public ::testing::WithParamInterface<const char*> {};

// Empties one setting at a time and leaves the others as the fixture gives them, so each one alone
// must be enough to stop the order.
TEST_P(ETFSettingsGate, EachEmptySettingEndsTheSubmission)
{
    const std::string key = GetParam();
    // Any name without a branch of its own falls through to isOpenRiskTipBook, so a key added to
    // the list below needs a branch here too.
    std::string* setting = key == "URL"                  ? &settings.url
                           : key == "RiskTips"           ? &settings.riskTips
                           : key == "RiskTipBookType"    ? &settings.bookType
                           : key == "RiskTipBookVersion" ? &settings.bookVersion
                                                         : &settings.isOpenRiskTipBook;
    setting->clear();
    Open(kMoneyRedeemPath);  // even a redemption, which signs nothing
    Enter("511990");
    Edit(E::kQuantity)->setText("100");
    // The box opens inside OnSubmit, so its answer has to be queued first.
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "RiskTipInfo风险配置文件不存在或者为空，请升级软件！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(manager.Last("410411"), nullptr);
    EXPECT_TRUE(manager.confirmations.empty());
    // The refusal must leave the submit usable, as no outcome will come later to enable it again.
    EXPECT_TRUE(Item(E::kSubmit)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Keys, ETFSettingsGate,
                         ::testing::Values("URL", "RiskTips", "RiskTipBookType", "RiskTipBookVersion",
                                           "IsOpenRiskTipBook"),
                         [](const auto& info) { return std::string(info.param); });

struct CheckCase {
    const char* name;
    const char* path;
    const char* code;
    const char* stktype;  // null: the security is not answered
    // Kept as text so that input that is not a number can be tried as well.
    const char* quantity;
    const char* text;
};

class ETFChecks : public ETFView, public ::testing::WithParamInterface<CheckCase> {};

// Each case spoils one input and expects one box and no request at all, which places these checks
// ahead of 410453, the first step of a submission.
TEST_P(ETFChecks, FormChecksRefuseWithTheirTexts)
{
    const CheckCase& c = GetParam();
    Open(c.path);
    // Sets the code without Enter, so that the lookup's answer can be withheld or given an empty
    // type.
    Edit(E::kCode)->setText(c.code);
    // Three states are told apart: null leaves the lookup open, an empty text answers it without a
    // type, and 5 answers it in full.
    if (c.stktype != nullptr)
        Answer("410203", SecurityTable("1", c.code, c.stktype));
    Edit(E::kQuantity)->setText(c.quantity);
    const std::size_t before = manager.sent.size();
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, c.text);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(manager.FunctionsFrom(before), std::vector<std::string>{});
}

// The first four cases go through the stages of a code: empty, five digits of six, complete but
// unanswered, and answered without a type. The rest have a good security and a quantity that reads
// as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ETFChecks,
    ::testing::Values(CheckCase{"NoCode", kSubscribePath, "", nullptr, "100", "请输入ETF代码！"},
                      CheckCase{"FiveDigits", kSubscribePath, "51030", nullptr, "100", "请输入完整的ETF代码！"},
                      CheckCase{"Unanswered", kSubscribePath, "510300", nullptr, "100", "请输入正确的ETF代码！"},
                      CheckCase{"NoSecurityType", kSubscribePath, "510300", "", "100", "未能获取到证券类型！"},
                      // Text that is no number counts as 0 and gets the path's own text.
                      CheckCase{"SubscriptionAbc", kSubscribePath, "510300", "5", "abc", "请输入认购份额！"},
                      CheckCase{"MoneySubscriptionAbc", kMoneySubscribePath, "511990", "5", "abc", "请输入认购份额！"},
                      CheckCase{"PurchaseAbc", kMoneyPurchasePath, "511990", "5", "abc", "请输入认购金额！"},
                      CheckCase{"RedemptionZero", kMoneyRedeemPath, "511990", "5", "0", "请输入赎回份额！"}),
    [](const auto& info) { return std::string(info.param.name); });

// Breaking up a complete code drops what belonged to the old security, its name and maximum, while
// the investor's quantity stays.
TEST_F(ETFView, NewCodeEmptiesTheSecurityButKeepsTheQuantity)
{
    Open(kMoneyPurchasePath);
    Enter("511990");
    Answer("410410", "maxstkqty;3000;");
    // The button copies the answered maximum, 3000, into the quantity.
    QTest::mouseClick(Item<QPushButton>(E::kAll), Qt::LeftButton);
    EXPECT_EQ(Text(E::kQuantity), "3000");
    Edit(E::kCode)->setText("51099");
    EXPECT_EQ(Text(E::kName), "");
    EXPECT_EQ(Text(E::kMaximum), "0");
    EXPECT_EQ(Text(E::kQuantity), "3000");
    // No price panel and no quote: the view asks for none.
    EXPECT_TRUE(std::none_of(manager.sent.begin(), manager.sent.end(),
                             [](const SentRequest& r) { return r.code == RequestKindQuote; }));
    EXPECT_EQ(manager.panel, nullptr);
}

// Another window can hand over a security by message; the form must treat it like a typed code and
// send the lookup 410203.
TEST_F(ETFView, HandedOverCodeIsLookedUp)
{
    Open(kSubscribePath);
    SChangeWndItemData item;
    item.code = "510300";
    // SendMessage returns only after the handler has run, so the pointer to a local item stays
    // valid for as long as the handler needs it.
    EXPECT_EQ(plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(Text(E::kCode), "510300");
    ASSERT_NE(manager.Last("410203"), nullptr);
    // Without an item the handler answers -1 instead of reading through the null pointer.
    EXPECT_EQ(plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, 0), -1);
}

struct ConfirmCase {
    const char* name;
    // What the confirmation returns: 1 confirms, 2 declines and 0 means that the dialog could not
    // be shown.
    int answer;
    bool sends;
};

class ETFConfirm : public ETFView, public ::testing::WithParamInterface<ConfirmCase> {};

// Only the answer 1 may send. A redemption keeps the case short, as it has no dialog before the
// confirmation.
TEST_P(ETFConfirm, OnlyAConfirmedOrderGoes)
{
    const ConfirmCase& c = GetParam();
    manager.confirmAnswer = c.answer;
    Open(kMoneyRedeemPath);
    Enter("511990");
    Edit(E::kQuantity)->setText("1000");
    view->OnSubmit();
    ASSERT_EQ(manager.confirmations.size(), 1u);
    EXPECT_EQ(manager.Last("410411") != nullptr, c.sends);
    // A sent order holds the submit until its outcome; otherwise the form stays as it was.
    EXPECT_EQ(Item(E::kSubmit)->isEnabled(), !c.sends);
    EXPECT_EQ(Text(E::kQuantity), "1000");
    if (!c.sends)
        return;
    const std::size_t before = manager.sent.size();
    // Calling OnSubmit directly goes past the disabled button, so the view itself has to refuse a
    // second order while the first is open.
    view->OnSubmit();
    EXPECT_EQ(manager.sent.size(), before);
    presenter.AnswerNextBox(IDOK);
    // The order's outcome raises a box, answered by the line above, and then releases the submit.
    Answer("410411", "ordersno,orderid,ordergroup;1,2,0;");
    EXPECT_TRUE(Item(E::kSubmit)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, ETFConfirm,
                         ::testing::Values(ConfirmCase{"Confirmed", 1, true}, ConfirmCase{"Cancelled", 2, false},
                                           ConfirmCase{"DialogFailed", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closes the form while OnSubmit is still waiting for an answer, which must end the chain before a
// confirmation or an order.
TEST_F(ETFView, ClosingDuringAStepEndsTheSubmission)
{
    Open(kMoneyPurchasePath);
    Enter("511990");
    Edit(E::kQuantity)->setText("1000");
    // The hook sees each request as it is sent. The ampersand in the prefix keeps a longer
    // function number from matching.
    manager.onSend = [this](const SentRequest& request) {
        if (request.text.rfind("FUN=410453&", 0) == 0)
            QTimer::singleShot(0, [this] {
                // The timer fires only when events are processed, so the close happens while
                // OnSubmit waits, with the view's own method still on the stack.
                view->Close();
                view = nullptr;
            });
    };
    view->OnSubmit();
    // Null here proves that the close ran during OnSubmit and not after it.
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(manager.Last("410411"), nullptr);
    EXPECT_TRUE(manager.confirmations.empty());
}

// The quantity of a redemption (no first trade, no documents) typed, pasted and set with the bad
// inputs: what the field keeps, then the submit's box with nothing sent, or the exact "qty".
TEST_F(ETFView, TheQuantityTakesOnlyWholeNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    Open(kMoneyRedeemPath);
    Enter("511990");
    // The two texts belong to different failures: the first to a quantity that reads as 0, the
    // second to one beyond the allowed range.
    ExpectQuantityTable(kQuantityInputs, QuantityOutcomes("qty", "请输入赎回份额！", "委托数量超出允许范围！"),
                        "赎回份额：", "份", false);
}

}  // namespace
