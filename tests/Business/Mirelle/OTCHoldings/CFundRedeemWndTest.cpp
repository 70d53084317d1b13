// The OTC fund redemption: taking a holding by a double-click or its code, the redeemable
// shares and dates, the shares spin, the detail dialog, the refusals, the confirmation and the
// order as sent.
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"

#include "Business/Mirelle/OTCHoldings/CMoreRedeemInfoDlg.h"
#include "Business/Mirelle/OTCHoldings/OTCHoldingsFixture.h"
#include "Common/Controls/COrderSpin.h"
#include "Platform/VirtualKeys.h"
#include "support/OrderFieldInput.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <cstdlib>

namespace {

using W = CFundRedeemWnd;

// Leaves every request for the test to answer through Answer, because the redemption fills its
// form from answers that arrive later and does not wait for them inside a call. A test can thus
// look at the form before, between and after the answers, and choose their order.
class FundRedeem : public OTCHoldingsFixture<CFundRedeemWnd> {
protected:
    W& OpenWithHoldings()
    {
        OpenForm();
        GiveHoldings();
        return *view;
    }
    // Takes the first holding and fills the shares.
    void Ready(const char* shares = "100")
    {
        // The holding comes first, since taking one empties the shares of the fund before.
        DoubleClick(0);
        Type(W::kShares, shares);
    }
};

TEST_F(FundRedeem, OpensWithCompaniesFundsThenHoldingsUnderTheFixedHeaders)
{
    OpenWithHoldings();
    // The order matters: the company and fund lists are asked for before the holdings.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "funds", "410809"}));
    ASSERT_EQ(view->List()->GetColumnCount(), 13);
    EXPECT_EQ(view->List()->ColumnTitle(0).toStdString(), "基金代码");
    EXPECT_EQ(view->List()->ColumnTitle(12).toStdString(), "信息说明");
    ASSERT_EQ(ListRows(), 3);
    // The cells come from the central set, which has four columns: the rest are empty.
    EXPECT_EQ(Shown(0, 0), "000001");
    EXPECT_EQ(Shown(0, 3), "800.50");
    EXPECT_EQ(Shown(0, 4), "");
    EXPECT_EQ(Shown(0, 12), "");
    EXPECT_EQ(view->AvailableMoney(), 1010.25);
}

TEST_F(FundRedeem, ADoubleClickFillsTheFormAndTheRedeemableAnswersReplaceZero)
{
    OpenWithHoldings();
    DoubleClick(0);
    EXPECT_EQ(Text(W::kCode), "000001");
    EXPECT_EQ(Text(W::kName), "甲基金");
    EXPECT_EQ(Text(W::kNetValue), "1.2346");
    EXPECT_EQ(Text(W::kMoney), "1010.25");
    // A placeholder that stands until 410899 is answered.
    EXPECT_EQ(Text(W::kRedeemable), "0.0");
    const auto* quantity = Request("410899");
    const auto* detail = Request("410898");
    ASSERT_TRUE(quantity != nullptr && detail != nullptr);
    // Request ids grow with each send, so the smaller id shows that the quantity was asked for
    // before the dates.
    EXPECT_LT(quantity->id, detail->id);
    EXPECT_NE(quantity->text.find(";000001,"), std::string::npos) << quantity->text;
    EXPECT_NE(quantity->text.find(",TA01,TR01;"), std::string::npos) << quantity->text;
    EXPECT_NE(detail->text.find("TA01,TR01"), std::string::npos) << detail->text;
    // The name and net value of a held fund come from its row, so no fund lookup goes out.
    EXPECT_EQ(Sent("410810"), 0u);
    // Both rows are dated no later than the server's day, so they add up: 300 + 200.5 = 500.50.
    Answer("410899", "ofcode,allowredemptdate,allowqty;000001,20240301,300;000001,20240315,200.5;");
    EXPECT_EQ(Text(W::kRedeemable), "500.50");
    // A holding without balance shows a net value of nothing.
    DoubleClick(1);
    EXPECT_EQ(Text(W::kNetValue), "0.0000");
}

TEST_F(FundRedeem, TheRedeemableSumTakesRowsOfTheCodeDatedUpToTheServerDate)
{
    struct Case {
        const char* answer;
        const char* shown;
    };
    // In the first case 10 + 20 = 30.00: the row of the 16th is still to come, 000002 is another
    // fund and the empty quantity adds nothing. The other two differ on purpose: an answer without
    // rows falls back to the holding's 800.50, while rows of other funds alone give 0.00.
    const Case cases[] = {
        // before, on and after today (2024-03-15), another fund, an empty quantity
        {"ofcode,allowredemptdate,allowqty;000001,20240314,10;000001,20240315,20;000001,20240316,40;"
         "000002,20240301,80;000001,20240301,;",
         "30.00"},
        // no row: the holding's available shares
        {"ofcode,allowredemptdate,allowqty;", "800.50"},
        // rows of other funds only
        {"ofcode,allowredemptdate,allowqty;000002,20240301,5;", "0.00"},
    };
    OpenWithHoldings();
    for (const Case& c : cases) {
        // Takes the holding again so that each answer is judged on a form filled anew.
        DoubleClick(0);
        Answer("410899", c.answer);
        EXPECT_EQ(Text(W::kRedeemable), c.shown) << c.answer;
    }
}

TEST_F(FundRedeem, TheEarliestDateIsShownAndTheSharesStillTakeATypedQuantityOrAll)
{
    OpenWithHoldings();
    DoubleClick(0);
    EXPECT_FALSE(Visible(W::kNextDate));
    EXPECT_FALSE(Visible(W::kMore));
    // The second row is earlier; of the two equal dates the later row wins.
    Answer("410898", "ofcode,allowredemptdate,availablevol;000001,20240420,10;000001,20240402,20;"
                     "000001,20240402,30;");
    EXPECT_EQ(Text(W::kNextDate), "2024年04月02日可赎回30份");
    EXPECT_TRUE(Visible(W::kNextDate));
    EXPECT_TRUE(Visible(W::kMore));
    Answer("410899", "ofcode,allowredemptdate,allowqty;000001,20240301,300;");
    // Part of what is redeemable today is typed, and sent as typed.
    ASSERT_TRUE(Enabled(W::kShares));
    EXPECT_TRUE(Enabled(W::kSharesSpin));
    Type(W::kShares, "120.5");
    EXPECT_EQ(Text(W::kShares), "120.5");
    manager.confirmAnswer = 1;
    view->Submit();
    // Stops the test here if no order went out, because the next line dereferences the request.
    ASSERT_NE(Request("410803"), nullptr);
    EXPECT_NE(Request("410803")->text.find(",120.5,"), std::string::npos) << Request("410803")->text;
    // Takes the 300 redeemable today and not the holding's 800.50 available shares.
    Click(W::kAll);
    EXPECT_EQ(Text(W::kShares), "300.00");
}

TEST_F(FundRedeem, AnotherFundKeepsNoFigureOfTheFundBefore)
{
    OpenWithHoldings();
    DoubleClick(0);
    Answer("410898", "ofcode,allowredemptdate,availablevol;000001,20240420,10;");
    Answer("410899", "ofcode,allowredemptdate,allowqty;000001,20240301,300;");
    // Puts in a figure of the first fund, so that there is something for the next holding to
    // clear.
    Click(W::kAll);
    ASSERT_EQ(Text(W::kShares), "300.00");
    // A new holding: no shares, its dates hidden until its own answers come, which refit the
    // redeemable shares.
    DoubleClick(2);
    EXPECT_EQ(Text(W::kShares), "");
    EXPECT_EQ(Text(W::kRedeemable), "0.0");
    EXPECT_FALSE(Visible(W::kNextDate));
    Answer("410899", "ofcode,allowredemptdate,allowqty;110011,20240301,50;");
    EXPECT_EQ(Text(W::kRedeemable), "50.00");
    // A code put in whole that is not held: nothing of the holding before while it is asked.
    Type(W::kShares, "40");
    auto* code = static_cast<QLineEdit*>(view->GetDlgItem(W::kCode));
    // setText replaces the code in one change. No short code appears on the way, so the clearing
    // has to come from the new whole code itself.
    code->setText("519999");
    for (const int id : {W::kName, W::kNetValue, W::kRedeemable, W::kShares})
        EXPECT_EQ(Text(id), "") << id;
    Answer("410810", "ofcode,ofname,nav;519999,未持有,1.0100;");
    EXPECT_EQ(Text(W::kName), "未持有");
    // The late answer brings the name but must not bring back the 40 shares typed for the fund
    // before.
    EXPECT_EQ(Text(W::kShares), "");
}

TEST_F(FundRedeem, TypingAHeldCodeTakesItsRowAndAnotherCodeAsksTheFundInformation)
{
    OpenWithHoldings();
    Type(W::kCode, "110011");
    EXPECT_EQ(Text(W::kName), "丙基金");
    EXPECT_EQ(Text(W::kNetValue), "1.5000");
    // The accounts belong to the row of the typed code, TA02 and TR02, and not to the first
    // holding.
    EXPECT_NE(Request("410899")->text.find(",TA02,TR02;"), std::string::npos);
    manager.sent.clear();
    Type(W::kCode, "519999");
    // A fund that is not held has nothing to redeem, so neither the quantity nor the dates are
    // asked for.
    EXPECT_EQ(SentFunctions(), std::vector<std::string>{"410810"});
    // The wanted fund is in the second row, which shows that the row is found by its code and not
    // by its place.
    Answer("410810", "ofcode,ofname,nav;519998,别的,1.1;519999,未持有,1.0100;");
    EXPECT_EQ(Text(W::kName), "未持有");
    EXPECT_EQ(Text(W::kNetValue), "1.0100");
    EXPECT_EQ(Text(W::kRedeemable), "0.0");
    Type(W::kShares, "100");
    presenter.AnswerNextBox(IDOK);
    view->Submit();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有持仓此基金，不能赎回！"});
    EXPECT_TRUE(manager.confirms.empty());
}

TEST_F(FundRedeem, TheCodeEditKeepsSixDigitsOrLettersAndAShortCodeClearsTheForm)
{
    OpenWithHoldings();
    Ready();
    Answer("410898", "ofcode,allowredemptdate,availablevol;000001,20240420,10;");
    presenter.AnswerNextBox(IDOK);
    // The dash brings up the box and is dropped. The three characters left are not a whole code,
    // so the form is emptied.
    Type(W::kCode, "00-1");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请输入数字或英文字母！"});
    EXPECT_EQ(Text(W::kCode), "001");
    for (const int id : {W::kName, W::kNetValue, W::kMoney, W::kRedeemable, W::kShares, W::kNextDate})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_TRUE(Enabled(W::kShares));
    EXPECT_FALSE(Visible(W::kMore));
    // The x is a letter and would be allowed, so it is the limit of six that drops it.
    Type(W::kCode, "000001x");
    EXPECT_EQ(Text(W::kCode), "000001");
}

TEST_F(FundRedeem, TheSpinStepsAHundredAndNeverGoesBelowZero)
{
    OpenWithHoldings();
    view->SharesSpin()->Step(1);
    EXPECT_EQ(Text(W::kShares), "100.00");
    Type(W::kShares, "50");
    // 50 - 100 would be -50; the spin stops at 0.00.
    view->SharesSpin()->Step(-1);
    EXPECT_EQ(Text(W::kShares), "0.00");
    Type(W::kShares, "250.5");
    // Above the step the fraction is kept: 250.5 - 100 = 150.50.
    view->SharesSpin()->Step(-1);
    EXPECT_EQ(Text(W::kShares), "150.50");
}

TEST_F(FundRedeem, SubmitRefusesWhatCannotBeSent)
{
    struct Case {
        const char* code;
        const char* shares;
        const char* box;
    };
    const Case cases[] = {
        {"00001", "100", "请输入完整的基金代码！"},
        {"000001", "0", "输入的赎回份数无效！"},
        {"000001", "abc", "输入的赎回份数无效！"},
    };
    OpenWithHoldings();
    for (const Case& c : cases) {
        // Starts each case from a good holding, so what the case before spoiled does not decide
        // the box.
        DoubleClick(0);
        Type(W::kCode, c.code);
        Type(W::kShares, c.shares);
        presenter.AnswerNextBox(IDOK);
        view->Submit();
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.code << " " << c.shares;
    }
    EXPECT_EQ(Sent("410803"), 0u);
    // A code written but no name: not a code of a fund.
    Type(W::kCode, "000001");
    // The code is held and whole, so the checks before pass and the empty name alone causes the
    // refusal.
    view->SetFieldText(W::kName, "");
    presenter.AnswerNextBox(IDOK);
    view->Submit();
    EXPECT_EQ(presenter.Boxes().back().text, "请输入正确的基金代码！");
}

TEST_F(FundRedeem, TheOrderGoesOutOnlyWhenTheConfirmationAnswersOne)
{
    OpenWithHoldings();
    Ready("150.5");
    // 2 is a cancelled confirmation and 0 a failed one; neither may send.
    for (const int answer : {2, 0}) {
        manager.confirmAnswer = answer;
        view->Submit();
    }
    EXPECT_EQ(Sent("410803"), 0u);
    manager.confirmAnswer = 1;
    view->Submit();
    // Three confirmations for three submits: one that was not confirmed does not hold the button
    // for the next.
    ASSERT_EQ(manager.confirms.size(), 3u);
    EXPECT_EQ(manager.confirms[0].caption, "基金交易确认");
    EXPECT_EQ(manager.confirms[0].button, "确认");
    EXPECT_EQ(manager.confirms[0].colour, 0x008000);
    EXPECT_EQ(manager.confirms[0].text,
              "确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金赎回\r\n"
              "基金代码：000001 \r\n基金名称：甲基金\r\n赎回份额：150.5\r\n"
              "赎回方式：赎回取消\r\n基金账户：TA01");
    ASSERT_EQ(Sent("410803"), 1u);
    // Values pair with the header by position: TA01 is the fund account, 150.5 the ninth value,
    // orderqty, and the 0 after it redeemtype, the handling shown as 赎回取消.
    EXPECT_EQ(Request("410803")->text,
              "FUN=410803&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,orderamt,orderqty,redeemtype,"
              "oldoperdate,oldsn,chargetype,bankcode,remark;880001,0,TA01,,000001,A,240024,,150.5,0,,,,,;");
    presenter.AnswerNextBox(IDOK);
    Answer("410803", "sno;D20240315001;");
    // The number in the box is the sno of the answer.
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金赎回委托发送成功，委托编号：D20240315001\r\n");
    EXPECT_EQ(presenter.Boxes().back().caption, "委托提示");
}

TEST_F(FundRedeem, AWindowClosedInTheConfirmationSendsNothing)
{
    OpenWithHoldings();
    Ready("150.5");
    SubmitClosingInTheConfirmation("410803");
}

TEST_F(FundRedeem, TheDeferredHandlingIsConfirmedAndSentAsOne)
{
    OpenWithHoldings();
    Ready();
    // Index 1 is the deferred handling. It reaches the order as redeemtype 1, right after the
    // shares.
    static_cast<QComboBox*>(view->GetDlgItem(W::kHandling))->setCurrentIndex(1);
    view->Submit();
    ASSERT_EQ(manager.confirms.size(), 1u);
    EXPECT_NE(manager.confirms[0].text.find("赎回方式：赎回顺延"), std::string::npos);
    EXPECT_NE(Request("410803")->text.find(",240024,,100,1,"), std::string::npos);
    // Without a login record the submit ends silently.
    manager.ResetAccount(0);
    view->Submit();
    EXPECT_EQ(manager.confirms.size(), 1u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(FundRedeem, TheDetailDialogListsTheCodesDatesEarliestFirst)
{
    OpenWithHoldings();
    presenter.AnswerNextBox(IDOK);
    // With no code in the field ShowMore has nothing to list, so it shows its box instead of the
    // dialog.
    view->SetFieldText(W::kCode, "");
    view->ShowMore();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "基金代码为空!");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    DoubleClick(0);
    Answer("410898", "ofcode,allowredemptdate,availablevol;000001,20240420,10;000002,20240401,5;"
                     "000001,20240402,20.5;");
    std::vector<std::string> shown;
    std::string held;
    // Capturing the locals by reference is sound because the callback runs inside the ShowMore
    // call below, while they are still alive.
    presenter.RunNextDialog([&](CDialog& d) {
        // A cast to a reference throws std::bad_cast when another dialog opens, so a wrong dialog
        // cannot pass unnoticed.
        auto& dialog = dynamic_cast<CMoreRedeemInfoDlg&>(d);
        CMgListCtrlBase* list = dialog.List();
        for (int i = 0; i < list->GetItemCount(); ++i)
            shown.push_back(list->ShownText(list->RowAt(i), 0).toStdString() + " " +
                            list->ShownText(list->RowAt(i), 1).toStdString());
        held = dialog.GetDlgItemText(CMoreRedeemInfoDlg::kHeld);
        // The picture is saved just when the environment variable names a folder; other runs skip
        // this.
        if (const char* folder = std::getenv("CALVOX_SHOT_DIR")) {
            EXPECT_TRUE(dialog.GetWidget()->grab().save(QString(folder) + "/dialog11030.png"));
        }
        return IDOK;
    });
    view->ShowMore();
    // The answer had 0420 before 0402, so the list sorts by date, and the row of 000002 is left
    // out.
    EXPECT_EQ(shown, (std::vector<std::string>{"20240402 20.5", "20240420 10"}));
    EXPECT_EQ(held, "当前持有份额：35.50份");
}

TEST_F(FundRedeem, ClosingCancelsEveryOutstandingRequest)
{
    OpenWithHoldings();
    DoubleClick(0);
    // The ids are noted while both requests are still open, to be looked for among the cancelled
    // ones after the close.
    const unsigned quantity = Request("410899")->id;
    const unsigned detail = Request("410898")->id;
    view->Close();
    view = nullptr;
    EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), quantity), manager.cancelled.end());
    EXPECT_NE(std::find(manager.cancelled.begin(), manager.cancelled.end(), detail), manager.cancelled.end());
}

TEST_F(FundRedeem, TabAndEnterWalkCodeSharesHandlingAndEnterThereSubmits)
{
    OpenWithHoldings();
    QWidget* top = parent.GetWidget();
    top->show();
    // Qt reports a focus widget only for the active window, so without this the focus checks would
    // have nothing to compare.
    QApplication::setActiveWindow(top);
    Ready();
    const auto press = [this](UINT key) {
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // FALSE lets the message go on to normal handling even when the key has moved the focus.
        EXPECT_EQ(view->PreTranslateMessage(&msg), FALSE);
    };
    view->GetDlgItem(W::kCode)->setFocus();
    press(VK_TAB);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(W::kShares));
    press(VK_RETURN);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(W::kHandling));
    // The handling is the end of the walk: Tab stays there, and Enter is the key that submits.
    press(VK_TAB);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(W::kHandling));
    EXPECT_TRUE(manager.confirms.empty());
    press(VK_RETURN);
    // Lets queued events run before the effects of Enter are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.confirms.size(), 1u);
    EXPECT_EQ(Sent("410803"), 1u);
    // Elsewhere the walk starts again at the code.
    view->GetDlgItem(W::kAll)->setFocus();
    press(VK_TAB);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(W::kCode));
}

// The shares typed, pasted and set with the bad inputs: what the field keeps, then the submit's
// box with nothing sent, or the exact "orderqty" of the one order, as the confirmation showed it.
TEST_F(FundRedeem, TheSharesTakeOnlyNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    const SOutcomes outcomes = AmountOutcomes("orderqty", "输入的赎回份数无效！");
    OpenWithHoldings();
    for (const SInputCase& input : kAmountInputs) {
        for (const EInputWay way : kWays) {
            const bool typed = way == EInputWay::Typed;
            SCOPED_TRACE(std::string(input.kind) + " " + WayName(way));
            // Taking the holding again empties the shares, so nothing from the round before mixes
            // with this input.
            DoubleClick(0);
            Enter(static_cast<QLineEdit*>(view->GetDlgItem(W::kShares)), way, input.text);
            EXPECT_EQ(view->FieldText(W::kShares), typed ? input.typed : input.whole);
            // The first outcome is for shares typed key by key, the second for those pasted or set
            // whole, where the field may keep something different.
            const std::string& expected = typed ? outcomes.at(input.kind).first : outcomes.at(input.kind).second;
            const std::size_t orders = Sent("410803");
            // Cleared so that the one confirmation expected below is this round's.
            manager.confirms.clear();
            // One scripted OK serves either branch: the refusal box inside Submit, or the success
            // box that the order's answer brings up.
            presenter.AnswerNextBox(IDOK);
            view->Submit();
            if (expected.rfind("orderqty:", 0) == 0) {
                ASSERT_EQ(Sent("410803"), orders + 1);
                const std::string text = Request("410803")->text;
                const std::string qty = expected.substr(9);
                EXPECT_NE(text.find(",240024,," + qty + ",0,"), std::string::npos) << text;
                ASSERT_EQ(manager.confirms.size(), 1u);
                EXPECT_NE(manager.confirms[0].text.find("赎回份额：" + qty + "\r\n"), std::string::npos);
                Answer("410803", "sno;1;");  // shows its box, which the scripted OK answered
            } else {
                EXPECT_EQ(Sent("410803"), orders);
                EXPECT_EQ("box:" + presenter.Boxes().back().text, expected);
            }
        }
    }
}

// Two presses before the answer send one order; the answer lets the next press send.
TEST_F(FundRedeem, TwoPressesBeforeTheAnswerSendOneOrder)
{
    OpenWithHoldings();
    Ready("100");
    view->Submit();
    // The second press finds the first order still unanswered and does nothing.
    view->Submit();
    ASSERT_EQ(Sent("410803"), 1u);
    EXPECT_FALSE(view->GetDlgItem(W::kSubmit)->isEnabled());
    presenter.AnswerNextBox(IDOK);
    Answer("410803", "sno;1;");
    EXPECT_TRUE(view->GetDlgItem(W::kSubmit)->isEnabled());
    view->Submit();
    // Two in all: the order from the first press and this one.
    EXPECT_EQ(Sent("410803"), 2u);
}

}  // namespace
