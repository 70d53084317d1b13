// The OTC fund buying window: the code entry, which funds each mode lists, the form's checks in
// their order, the amount spin, the confirmation text, the confirmation's answers, the order's
// fields and the submit button around the order's answer, refusal and time-out.
#include "Business/Mirelle/OTCTrade/OTCFundBuyFixture.h"
#include "support/OrderFieldInput.h"

#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/VirtualKeys.h"

#include <QAbstractItemModelTester>
#include <QApplication>

using namespace otcbuy_test;

namespace {

class OTCFundBuy : public OTCFundBuyFixture {};

// A typed sequence and what the window shows after it.
struct TypingCase {
    const char* name;
    std::vector<const char*> steps;  // text typed; "<" deletes the last character
    std::string code;
    std::size_t queries;
    int listed;
    std::size_t boxes;
};

TEST_F(OTCFundBuy, TheCodeEntryAsksAtSixCharactersAndRefusesOtherCharacters)
{
    funds["97000A"] = std::string(kFundColumns) + "98,97000A,字母基金,1.0000,1,演示基金,1,3,1,,2,1;";
    const TypingCase cases[] = {
        {"letterThenDeleted", {"97000", "A", "<", "1"}, "970001", 2, 1, 0},
        {"eighthIsCut", {"97000123"}, "970001", 1, 1, 0},
        {"seventhTypedIsCut", {"970001", "9"}, "970001", 1, 1, 0},
        {"dashRefused", {"12-"}, "12", 0, 0, 1},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        manager.sent.clear();
        Mark();
        for (std::size_t box = 0; box < c.boxes; ++box)
            presenter.AnswerNextBox(IDOK);
        Code()->setFocus();
        for (const char* step : c.steps) {
            if (std::string(step) == "<")
                QTest::keyClick(Code(), Qt::Key_Backspace);
            else if (std::string(step).size() > 6)
                Code()->setText(step);  // pasted
            else
                QTest::keyClicks(Code(), step);
            Settle();
            if (std::string(step) == "<" || std::string(step) == "97000") {
                EXPECT_EQ(view->List()->GetItemCount(), 0);
            }
        }
        EXPECT_EQ(Code()->text().toStdString(), c.code);
        EXPECT_EQ(Count("410810"), c.queries);
        EXPECT_EQ(view->List()->GetItemCount(), c.listed);
        ASSERT_EQ(Boxes().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(Boxes()[0].text, "请输入数字或英文字母！");
            EXPECT_EQ(Boxes()[0].caption, "提示");
        }
        view->Close();
        view = nullptr;
    }
    // The six characters asked for are the code's: tacode "0", the code, the first page.
    Open(false);
    QTest::keyClicks(Code(), "970001");
    const SentRequest* query = Last("410810");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(Field(query->text, "tacode"), "0");
    EXPECT_EQ(Field(query->text, "ofcode"), "970001");
}

TEST_F(OTCFundBuy, TakingTheListedFundFillsTheFormAndTheListShowsDictionaryNames)
{
    Open(true);
    Settle();
    EXPECT_DOUBLE_EQ(view->AvailableMoney(), 5250.50);  // only moneytype "0"
    QAbstractItemModelTester tester(view->List()->GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Fill("970002", "");
    ASSERT_EQ(view->List()->GetItemCount(), 1);
    EXPECT_EQ(Text(COTCFundBuy::kName), "稳健债券");
    EXPECT_EQ(Text(COTCFundBuy::kNav), "1.0236");
    EXPECT_EQ(Text(COTCFundBuy::kFunds), "5250.50");
    const std::vector<std::string> row = [&] {
        std::vector<std::string> texts;
        for (int column = 0; column < COTCFundBuy::kColumnCount; ++column)
            texts.push_back(view->List()->ShownText(0, column).toStdString());
        return texts;
    }();
    EXPECT_EQ(row, (std::vector<std::string>{"970002", "稳健债券", "1.0236", "Njjzt:0", "98", "演示基金", "Ntzpz:2",
                                             "Ntzqx:2", "Bsdxyqsy:2", "开放"}));
    EXPECT_EQ(view->List()->ColumnTitle(3).toStdString(), "状态说明");
    // Below six characters the fund's fields and the list empty.
    QTest::keyClick(Code(), Qt::Key_Backspace);
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    EXPECT_EQ(Text(COTCFundBuy::kName), "");
    EXPECT_EQ(Text(COTCFundBuy::kFunds), "");
    // The export: the title row and the answer's row.
    QTest::keyClicks(Code(), "2");
    Settle();
    view->Export();
    EXPECT_EQ(manager.exportName, "基金代码");
    ASSERT_EQ(manager.exported.size(), 20u);
    EXPECT_EQ(manager.exported[0], "基金代码");
    EXPECT_EQ(manager.exported[13], "Njjzt:0");
    // A refresh empties the list and asks the available money again, nothing else.
    manager.sent.clear();
    view->Refresh();
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    EXPECT_EQ(manager.sent.size(), 1u);
}

TEST_F(OTCFundBuy, EachModeListsOnlyItsStatusAndAnUnlistedCodeIsInvalid)
{
    // Statuses compared without case; a row without one is never listed.
    funds["970003"] = std::string(kFundColumns) + "98,970003,甲,1,,x,1,1,1,,1,1;98,970004,乙,1,1,x,1,1,1,,1,1;";
    Open(false);
    Fill("970003", "100");
    EXPECT_EQ(view->List()->GetItemCount(), 1);
    EXPECT_EQ(view->List()->ShownText(0, 0).toStdString(), "970004");
    // A purchase fund in the subscription window.
    Fill("970002", "100");
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    presenter.AnswerNextBox(IDOK);
    Submit()->click();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "输入的基金代码无效！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(Count("410801"), 0u);
    EXPECT_TRUE(Submit()->isEnabled());
}

// The form shows only the fund of the code in the field: a code typed or pasted over a taken one
// (the field never shorter than six) empties it until its own answer; a double-clicked row of
// another code takes that code and its fund, asking for it again.
TEST_F(OTCFundBuy, TheFormShowsOnlyTheFundOfTheCodeInTheField)
{
    funds["970003"] = std::string(kFundColumns) + "98,970003,甲,1,0,x,1,1,1,,1,1;98,970004,乙,1.5,0,x,1,1,1,,1,1;";
    Open(true);
    Fill("970002", "");
    ASSERT_EQ(Text(COTCFundBuy::kName), "稳健债券");
    // The last digit typed over: 970001 is not listed in purchase mode.
    Code()->setSelection(5, 1);
    QTest::keyClicks(Code(), "1");
    EXPECT_EQ(Text(COTCFundBuy::kName), "");  // at once, before the answer
    Settle();
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    EXPECT_EQ(Text(COTCFundBuy::kName), "");
    EXPECT_EQ(Text(COTCFundBuy::kNav), "");
    EXPECT_EQ(Text(COTCFundBuy::kFunds), "");
    // Pasted over it: 970002 fills again.
    Code()->selectAll();
    Code()->insert("970002");
    Settle();
    EXPECT_EQ(view->List()->GetItemCount(), 1);
    EXPECT_EQ(Text(COTCFundBuy::kNav), "1.0236");

    // 970003's answer lists 970004 too; its row double-clicked.
    Fill("970003", "");
    ASSERT_EQ(view->List()->GetItemCount(), 2);
    const int other = view->List()->ShownText(0, 0) == "970004" ? 0 : 1;
    manager.sent.clear();
    CMgListCtrlBase* list = view->List();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->GetCellRect(list->RowAt(other), 0).center());
    EXPECT_EQ(Code()->text().toStdString(), "970004");
    EXPECT_EQ(Text(COTCFundBuy::kName), "乙");
    EXPECT_EQ(Text(COTCFundBuy::kNav), "1.5");
    EXPECT_EQ(Count("410810"), 1u);
}

// A form and the refusal it gets (empty: it ends without a box).
struct CheckCase {
    const char* name;
    bool purchase;
    const char* code;
    const char* amount;
    int dividend;
    std::string box;
};

TEST_F(OTCFundBuy, TheChecksRefuseInTheirOrderWithTheirTexts)
{
    funds["970005"] = std::string(kFundColumns) + "98,970005,,1,0,x,1,1,1,,1,1;";
    const CheckCase cases[] = {
        {"incomplete", false, "97000", "100", 0, "请输入完整的基金代码！"},
        {"noName", true, "970005", "100", 0, "请输入正确的基金代码！"},
        {"zero", false, "970001", "0", 0, "输入的认购金额无效！"},
        {"empty", false, "970001", "", 0, "输入的认购金额无效！"},
        {"zeroPurchase", true, "970002", "0", 0, "输入的申购金额无效！"},
        {"emptyPurchase", true, "970002", "", 0, "输入的申购金额无效！"},
        {"noDividend", false, "970001", "100", -1, "请选择分红方式！"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.purchase);
        Fill(c.code, c.amount, c.dividend);
        manager.sent.clear();
        Mark();
        presenter.AnswerNextBox(IDOK);
        Submit()->click();
        EXPECT_EQ(Sent(), std::vector<std::string>{"410887"});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.box);
        EXPECT_EQ(Boxes()[0].caption, "提示");
        EXPECT_TRUE(Submit()->isEnabled());
        view->Close();
        view = nullptr;
    }
}

TEST_F(OTCFundBuy, NoCurrentAccountEndsSilentlyAndMissingSettingsAreReported)
{
    Open(false);
    Fill("970001", "100");
    manager.sent.clear();
    dropAccountAfterGate = true;
    Submit()->click();
    EXPECT_EQ(Sent(), std::vector<std::string>{"410887"});
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(Submit()->isEnabled());

    manager.hasAccount = true;
    dropAccountAfterGate = false;
    StartPlugin("[RiskTip]\nRiskTipBookType=BOOK\n");
    presenter.AnswerNextBox(IDOK);
    Submit()->click();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "RiskTipInfo风险配置文件不存在或者为空，请升级软件！");
    EXPECT_TRUE(shown.empty());
}

TEST(OTCFundBuyLayout, TheListFillsTheClientBelowItsCaption)
{
    struct Case {
        int dpi;
        QRect caption;
        QSize client;
        QRect list;
    };
    const Case cases[] = {
        {96, QRect(10, 200, 180, 14), QSize(880, 480), QRect(10, 219, 870, 261)},
        {120, QRect(12, 250, 220, 17), QSize(880, 480), QRect(12, 273, 868, 207)},
        {96, QRect(10, 200, 180, 14), QSize(5, 100), QRect(10, 219, 0, 0)},  // too small: empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(COTCFundBuy::ListRect(c.caption, c.client, c.dpi), c.list) << c.dpi;
}

TEST_F(OTCFundBuy, TabAndEnterWalkCodeAmountDividendAndEnterThereSubmits)
{
    Open(true);
    Fill("970002", "100");
    QApplication::setActiveWindow(view->GetWidget()->window());
    Code()->setFocus();
    MSG tab{view->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    MSG enter{view->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_EQ(view->PreTranslateMessage(&tab), FALSE);
    EXPECT_EQ(QApplication::focusWidget(), Amount());
    (void)view->PreTranslateMessage(&enter);
    EXPECT_EQ(QApplication::focusWidget(), Dividend());
    // Tab on the dividend mode stays; any other control goes back to the code, selected.
    (void)view->PreTranslateMessage(&tab);
    EXPECT_EQ(QApplication::focusWidget(), Dividend());
    Submit()->setFocus();
    (void)view->PreTranslateMessage(&tab);
    EXPECT_EQ(QApplication::focusWidget(), Code());
    EXPECT_EQ(Code()->selectedText().toStdString(), "970002");
    Dividend()->setFocus();
    manager.sent.clear();
    (void)view->PreTranslateMessage(&enter);
    EXPECT_TRUE(manager.sent.empty());  // posted, not run inside the key's handling
    PassTheDialogs(2);                  // the first-trade book and the suitability notice
    presenter.AnswerNextBox(IDOK);      // the order's answer
    Settle();
    EXPECT_EQ(Count("410801"), 1u);
}

TEST_F(OTCFundBuy, ClosingCancelsEveryRequestStillOut)
{
    Open(false);
    answerOrders = false;
    QTest::keyClicks(Code(), "970001");
    // The funds, the risk profile and the fund's information are out, their answers not in.
    const std::vector<unsigned> out = {view->RequestId(EFundKind::Funds), view->RequestId(EFundKind::RiskProfile),
                                       view->RequestId(EFundKind::OtcFundList)};
    for (const unsigned id : out)
        ASSERT_NE(id, 0u);
    view->Close();
    view = nullptr;
    for (const unsigned id : out)
        EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), id), manager.cancelled.end()) << id;
    Settle();  // the posted answers find no window
}

TEST_F(OTCFundBuy, TheSpinStepsByAHundredAndStopsAtZero)
{
    Open(false);
    auto* spin = Item<COrderSpin>(COTCFundBuy::kAmountSpin);
    spin->Step(1);
    EXPECT_EQ(Text(COTCFundBuy::kAmount), "100.00");
    Amount()->setText("50");
    spin->Step(-1);
    EXPECT_EQ(Text(COTCFundBuy::kAmount), "0.00");
    spin->Step(-1);
    EXPECT_EQ(Text(COTCFundBuy::kAmount), "0.00");
    Amount()->setText("999950");
    spin->Step(1);
    EXPECT_EQ(Text(COTCFundBuy::kAmount), "1000000.00");
}

TEST_F(OTCFundBuy, TheConfirmationTextIsExactInBothModesAndTheWarningOnlyAddsALine)
{
    Open(false);
    Settle();
    const std::string subscription = view->ConfirmText("970001", "新发成长", "1000.00", "红利转股");
    EXPECT_EQ(subscription,
              "确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金认购\r\n基金代码：970001 "
              "\r\n基金名称：新发成长\r\n认购金额： 1000.00\r\n分红方式：红利转股");
    EXPECT_EQ(view->ConfirmText("970001", "新发成长", "5250.51", "红利转股"),
              subscription.substr(0, subscription.find("1000.00")) + "5250.51\r\n分红方式：红利转股" +
                  "\r\n\r\n认购金额大于可用资金，交易可能不会成功！");
    view->Close();
    Open(true);
    Settle();
    EXPECT_EQ(view->ConfirmText("970002", "稳健债券", "6000", "现金分红"),
              "确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金申购\r\n基金代码：970002 "
              "\r\n基金名称：稳健债券\r\n申购金额： "
              "6000\r\n分红方式：现金分红\r\n\r\n申购金额大于可用资金，交易可能不会成功！");
}

// The whole sequence of a subscription: documents, signings, the suitability notice and the
// high-risk page, the confirmation, the order.
TEST_F(OTCFundBuy, OnlyAConfirmationAnsweredOneSendsTheOrder)
{
    for (const int answer : {2, 0, 1}) {
        SCOPED_TRACE(answer);
        Open(false);
        Fill("970001", "1000.00", 1);
        manager.sent.clear();
        shown.clear();
        manager.confirms.clear();
        manager.confirmAnswer = answer;
        PassTheDialogs(4);
        Submit()->click();
        EXPECT_EQ(shown, (std::vector<std::string>{"summary", "riskBook", "web:html",
                                                   "web:https://www.example/main/include/sdxgfxjss.html"}));
        ASSERT_EQ(manager.confirms.size(), 1u);
        EXPECT_EQ(manager.confirms[0].caption, "基金交易确认");
        EXPECT_EQ(manager.confirms[0].colour, 0x0000FF);
        EXPECT_EQ(manager.confirms[0].button, "确认");
        EXPECT_EQ(manager.confirms[0].text, view->ConfirmText("970001", "新发成长", "1000.00", "现金分红"));
        EXPECT_EQ(Count("410801"), answer == 1 ? 1u : 0u);
        if (answer != 1) {
            EXPECT_TRUE(Submit()->isEnabled());
            view->Close();
            view = nullptr;
        }
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"410887", "ZEZO.S710069", "411018", "ZEZO.710013", "ZEZO.710028",
                                                "411018", "411018", "410801"}));
    // Waiting for the order's answer the button stays off; the answer's box enables it.
    EXPECT_FALSE(Submit()->isEnabled());
    presenter.AnswerNextBox(IDOK);
    Settle();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "此次基金委托发送成功，委托编号：8001\r\n");
    EXPECT_EQ(presenter.Boxes()[0].caption, "委托提示");
    EXPECT_TRUE(Submit()->isEnabled());
}

// The order's fields by mode and dividend choice.
struct OrderCase {
    bool purchase;
    const char* code;
    int dividend;
    const char* trdid;
    const char* shareclass;
    int dialogs;
};

TEST_F(OTCFundBuy, TheOrderCarriesTheModesTrdidTheDividendIndexAndTheLastSerial)
{
    firstTrade = "0";
    const OrderCase cases[] = {
        {false, "970001", 0, "240020", "0", 3},  // summary, notice, high-risk page
        {true, "970002", 1, "240022", "1", 1},   // the notice only
    };
    for (const OrderCase& c : cases) {
        Open(c.purchase);
        Fill(c.code, "1000.00", c.dividend);
        PassTheDialogs(c.dialogs);
        answerOrders = false;
        Submit()->click();
        const SentRequest* order = Last("410801");
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->text.substr(0, order->text.find(';') + 1),
                  "FUN=410801&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,orderamt,orderqty,chargetype,"
                  "bankcode,risksignsno,remark;");
        EXPECT_EQ(Field(order->text, "fundid"), std::to_string(manager.Account().FundAccount(0)));
        EXPECT_EQ(Field(order->text, "ofcode"), c.code);
        EXPECT_EQ(Field(order->text, "trdid"), c.trdid);
        EXPECT_EQ(Field(order->text, "shareclass"), c.shareclass);
        EXPECT_EQ(Field(order->text, "orderamt"), "1000.00");
        EXPECT_EQ(Field(order->text, "chargetype"), "0");
        EXPECT_EQ(Field(order->text, "risksignsno"), std::to_string(serial));
        // Unanswered, the order's time-out ends the wait with its box and enables the button.
        EXPECT_FALSE(Submit()->isEnabled());
        presenter.AnswerNextBox(IDOK);
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT,
                                Timeout(order->id, view->GetSafeHwnd())->Param(), 0);
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, "委托请求超时！");
        EXPECT_TRUE(Submit()->isEnabled());
        view->Close();
        view = nullptr;
    }
}

TEST_F(OTCFundBuy, ARefusedOrderEnablesTheButtonAgain)
{
    firstTrade = "0";
    Open(true);
    Fill("970002", "100");
    PassTheDialogs(1);
    answerOrders = false;
    Submit()->click();
    const SentRequest* order = Last("410801");
    ASSERT_NE(order, nullptr);
    // A second press (an Enter reaches the submit with the button disabled) sends nothing.
    view->OnSubmit();
    EXPECT_EQ(Count("410801"), 1u);
    presenter.AnswerNextBox(IDOK);
    const auto refusal = ErrorAnswer(order->id, view->GetSafeHwnd(), "资金不足");
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, refusal->Param(), 0);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "委托已提交，证券系统返回的原因：\r\n资金不足");
    EXPECT_TRUE(Submit()->isEnabled());
}

TEST_F(OTCFundBuy, ClosingTheWindowDuringTheSequenceEndsItAndSendsNothing)
{
    // Closed while the suitability notice is shown.
    Open(false);
    Fill("970001", "100");
    manager.sent.clear();
    Dialog(IDOK);
    Dialog(IDOK);
    Dialog(IDOK, [this] {
        view->Close();
        view = nullptr;
    });
    const HWND hwnd = view->GetSafeHwnd();
    Submit()->click();
    EXPECT_EQ(Count("410801"), 0u);
    EXPECT_EQ(Count("411018"), 2u);  // the summary's and the first trade's, not the notice's
    EXPECT_TRUE(manager.confirms.empty());
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
    // Closed during the confirmation.
    firstTrade = "0";
    Open(true);
    Fill("970002", "100");
    PassTheDialogs(1);
    manager.onConfirm = [this] {
        view->Close();
        view = nullptr;
    };
    manager.sent.clear();
    Submit()->click();
    EXPECT_EQ(Count("410801"), 0u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The amount typed, pasted and set with the bad inputs: what the field keeps, then the submit's
// box with nothing sent, or the exact "orderamt" of the one order (printed from the number read,
// as the confirmation showed it).
TEST_F(OTCFundBuy, TheAmountTakesOnlyNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    firstTrade = "0";
    const SOutcomes outcomes = AmountOutcomes("orderamt", "输入的申购金额无效！");
    for (const SInputCase& input : kAmountInputs) {
        for (const EInputWay way : kWays) {
            const bool typed = way == EInputWay::Typed;
            SCOPED_TRACE(std::string(input.kind) + " " + WayName(way));
            Open(true);
            Fill("970002", "");
            Enter(Amount(), way, input.text);
            EXPECT_EQ(Text(COTCFundBuy::kAmount), typed ? input.typed : input.whole);
            const std::string& expected = typed ? outcomes.at(input.kind).first : outcomes.at(input.kind).second;
            const bool accepted = expected.rfind("orderamt:", 0) == 0;
            if (accepted)
                PassTheDialogs(1);
            // The refusal's box, or the order answer's.
            presenter.AnswerNextBox(IDOK);
            manager.sent.clear();
            manager.confirms.clear();
            Mark();
            Submit()->click();
            Settle();
            if (accepted) {
                const SentRequest* order = Last("410801");
                ASSERT_NE(order, nullptr);
                EXPECT_EQ("orderamt:" + Field(order->text, "orderamt"), expected);
                ASSERT_EQ(manager.confirms.size(), 1u);
                EXPECT_NE(manager.confirms[0].text.find("申购金额： " + Field(order->text, "orderamt") + "\r\n"),
                          std::string::npos);
            } else {
                EXPECT_EQ(Count("410801"), 0u);
                ASSERT_FALSE(Boxes().empty());
                EXPECT_EQ("box:" + Boxes()[0].text, expected);
            }
            view->Close();
            view = nullptr;
        }
    }
}

}  // namespace
