/*
 * Opens the convertible bond dialog from a text command and follows it from looking up the bond to
 * the end of its order. The command names the operation, the code and a price; the bond's table
 * fills the name, price and account and prompts the query for the maximum, which each test answers
 * itself. Orders are answered by a hook in the request manager, because the press on OK waits for
 * the outcome before it returns. One test replaces that hook to look at the wait itself.
 */
#include "Business/Pentrix/SpecialOrders/CConvertibleBondTradeDlg.h"

#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/Plugin/FlashCommand.h"
#include "support/FakeClockScope.h"

#include <QPushButton>

namespace {

using namespace order_view_test;
using D = CConvertibleBondTradeDlg;

// The dialog as the command opens it, with a manager that records every request and answers
// the order as the counter would.
class ConvertibleBondDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<PluginWithRiskTips>();
        M().onSend = [](const reqdata_test::SentRequest& request) {
            if (request.text.rfind("FUN=410411&", 0) != 0)
                return;
            // The answer must come after the send has returned and the dialog is waiting, so it is
            // queued for the event loop. Id and reply window are copied because the request
            // reference may no longer be good by then.
            QTimer::singleShot(0, [id = request.id, reply = request.reply] {
                (void)plat::SendMessage(
                    reply, ::WM_KYVERN_EVENT,
                    TextAnswer(id, reply, "410411", "ordersno,orderid,ordergroup;9,P9,0;")->Param());
            });
        };
    }
    void TearDown() override
    {
        // Removed before the dialog is closed: a test may have put in a hook that refers to its
        // own locals, and those are gone by now.
        M().onSend = nullptr;
        if (dialog != nullptr)
            dialog->DestroyWindow();
    }

    void Open(const std::string& command)
    {
        // The command's last part is the price in ten-thousandths, so 1050000 stands for 105.00.
        // std::get throws if the text parses to another kind of command.
        const std::optional<FlashCommand> parsed = ParseFlashCommand(command);
        dialog = std::make_unique<D>(std::get<SConvertibleBondCommand>(*parsed), nullptr);
        ASSERT_TRUE(dialog->Create());
    }
    OrderViewManager& M() { return plugin->manager; }
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog->GetDlgItem(id)); }
    void Answer(const std::string& function, const std::string& table)
    {
        const reqdata_test::SentRequest* request = M().Last(function);
        ASSERT_NE(request, nullptr) << function;
        // Sent to the window named in the request itself, as the central manager would, instead of
        // assuming that the dialog asked.
        const auto event = TextAnswer(request->id, request->reply, function, table);
        (void)plat::SendMessage(request->reply, ::WM_KYVERN_EVENT, event->Param());
    }
    static std::string Bond(const char* market, const char* code)
    {
        // The values follow kColumns. The short name 转债 and the full name 浦发转债 differ on purpose:
        // the tests then show that the dialog displays the full one.
        return std::string(market) + "," + code + ",转债,浦发转债,1,10;";
    }
    static constexpr const char* kColumns = "market,stkcode,stkname,stkfullname,stktype,priceunit;";

    ScriptedPresenter presenter;
    std::unique_ptr<PluginWithRiskTips> plugin;
    // Declared last so that it is destroyed first, while the plug-in and the presenter it uses
    // still exist.
    std::unique_ptr<D> dialog;
};

TEST_F(ConvertibleBondDialog, AConversionLooksTheBondUpAndAsksItsMaximumWithG)
{
    Open("ConvertToStock,123042,1050000");
    EXPECT_EQ(dialog->GetWindowText(), "可转债交易");
    EXPECT_EQ(Text(D::kOperation), "可转债转股");
    EXPECT_FALSE(dialog->GetDlgItem(D::kOperation)->isEnabled());
    EXPECT_EQ(Text(D::kCodeCaption), "转股代码：");
    EXPECT_EQ(Text(D::kQuantityCaption), "委托数量：");
    EXPECT_EQ(Text(D::kQuantity), "0");
    Answer("410203", kColumns + Bond("0", "123042"));
    EXPECT_EQ(Text(D::kName), "浦发转债");
    EXPECT_EQ(Text(D::kPrice), "105.00");
    // The account follows the bond's market: "0" picks the Shenzhen account, "1" the Shanghai one
    // and "B" the Beijing one.
    EXPECT_EQ(Text(D::kShareholder), "深A 0123456789");
    ASSERT_NE(M().Last("410410"), nullptr);
    EXPECT_NE(M().Last("410410")->text.find(";0,0123456789,880001,123042,G,,105.00;"), std::string::npos)
        << M().Last("410410")->text;
    Answer("410410", "maxstkqty;30;");
    EXPECT_EQ(Text(D::kMaximum), "30");
    qobject_cast<QPushButton*>(dialog->GetDlgItem(D::kAll))->click();
    EXPECT_EQ(Text(D::kQuantity), "30");

    // Only a changed price asks the maximum again when the price edit is left.
    const std::size_t asked = M().sent.size();
    emit Edit(D::kPrice)->editingFinished();
    EXPECT_EQ(M().sent.size(), asked);
    Edit(D::kPrice)->setText("99.5");
    emit Edit(D::kPrice)->editingFinished();
    EXPECT_NE(M().Last("410410")->text.find(",G,,99.5;"), std::string::npos) << M().Last("410410")->text;
}

TEST_F(ConvertibleBondDialog, ACodeOfBothExchangesAsksTheMarketAndShanghaiTakesItsRow)
{
    Open("ConvertToStock,110059,1000000");
    std::string asked;
    // Scripted before the answer, since two rows for one code open the question while that answer
    // is being handled.
    presenter.RunNextDialog([&](CDialog& d) {
        asked = d.GetWindowText();
        return IDCANCEL;  // "上海股票"
    });
    Answer("410203", kColumns + Bond("0", "110059") + Bond("1", "110059"));
    EXPECT_EQ(asked, "请选择");
    // Rows count from 0, so 1 is the second row, the one with market "1".
    EXPECT_EQ(dialog->ChosenRow(), 1);
    EXPECT_EQ(Text(D::kShareholder), "沪A A123456789");
    EXPECT_NE(M().Last("410410")->text.find(";1,A123456789,880001,110059,G,,100.00;"), std::string::npos)
        << M().Last("410410")->text;
}

TEST_F(ConvertibleBondDialog, ABeijingPutBackGoesAs410411AndTheDialogEndsWithTheAnswer)
{
    Open("SellBack,810001,1000000");
    EXPECT_EQ(Text(D::kCodeCaption), "回售代码：");
    EXPECT_EQ(Text(D::kPriceCaption), "转股价格：");
    EXPECT_EQ(Text(D::kQuantityCaption), "回售数量：");
    Answer("410203", kColumns + Bond("B", "810001"));
    EXPECT_EQ(Text(D::kShareholder), "北京 B000000001");
    // A put back of a Beijing bond asks its maximum with 410614 and "H", where the conversions
    // above use 410410 and "G".
    ASSERT_NE(M().Last("410614"), nullptr);
    EXPECT_NE(M().Last("410614")->text.find(",H,,100.00;"), std::string::npos);
    Answer("410614", "maxstkqty;5;");
    // More than the maximum of 5, which brings the warning at the end of the confirmation but does
    // not stop the order.
    Edit(D::kQuantity)->setText("10");
    M().confirmAnswer = IDOK;
    presenter.AnswerNextBox(IDOK);
    // click() returns when the wait is over, so the order, its answer and the result box can be
    // checked directly below.
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    ASSERT_EQ(M().confirmTexts.size(), 1u);
    EXPECT_EQ(M().confirmTexts[0],
              "你确定要以股东代码 B000000001 回售 ‘810001 浦发转债’吗？\r\n数量：10张\r\n\r\n\r\n\r\n"
              "（如果股东代码有误，请选择正确的股东代码。）\r\n\r\n"
              "回售数量若大于最大可售，交易可能不会成功！");
    ASSERT_NE(M().Last("410411"), nullptr);
    EXPECT_EQ(M().Last("410611"), nullptr);
    EXPECT_NE(M().Last("410411")->text.find(";B,B000000001,880001,810001,0H,100.00,10,0,"), std::string::npos)
        << M().Last("410411")->text;
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：9 \r\n 合同编号：P9 \r\n 委托批号：0 。");
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_FALSE(dialog->GetWidget()->isVisible());
}

// The investor empties the code while the bond's maximum is still out: the late answer fills
// nothing of the emptied form.
TEST_F(ConvertibleBondDialog, AMaximumAnsweredAfterTheCodeWasEmptiedFillsNothing)
{
    Open("ConvertToStock,123042,1050000");
    Answer("410203", kColumns + Bond("0", "123042"));
    ASSERT_NE(M().Last("410410"), nullptr);
    // The query for the maximum is already out; the answer that follows still belongs to it by id,
    // but the bond it was asked for has left the form.
    Edit(D::kCode)->clear();
    Answer("410410", "maxstkqty;30;");
    EXPECT_EQ(Text(D::kMaximum), "");
}

// The order carries the price as the number read: "100." is 100.
TEST_F(ConvertibleBondDialog, ThePriceGoesAsTheNumberRead)
{
    Open("SellBack,810001,1000000");
    Answer("410203", kColumns + Bond("B", "810001"));
    Answer("410614", "maxstkqty;50;");
    Edit(D::kPrice)->setText("100.");
    Edit(D::kQuantity)->setText("10");
    M().confirmAnswer = IDOK;
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    ASSERT_NE(M().Last("410411"), nullptr);
    // An edited price goes in its shortest form, while the preset one in the put back test above
    // goes as "100.00".
    EXPECT_NE(M().Last("410411")->text.find(",810001,0H,100,10,0,"), std::string::npos) << M().Last("410411")->text;
}

// One order per press: a press while the order is out (a posted OK) sends nothing, and the
// order's drop ends the wait there and then, as its answer would.
TEST_F(ConvertibleBondDialog, APressWhileTheOrderIsOutSendsNothingAndADropEndsTheWait)
{
    FakeClockScope clock;  // the wait's own deadline never passes unless the test moves it
    bool ended = false;
    // Replaces the fixture's hook, so this order gets no answer. Once the dialog is waiting, the
    // queued step presses OK a second time and then reports the order as dropped.
    M().onSend = [&](const reqdata_test::SentRequest& request) {
        if (request.text.rfind("FUN=410411&", 0) != 0)
            return;
        QTimer::singleShot(0, [&, id = request.id, reply = request.reply] {
            (void)plat::SendMessage(reply, WM_COMMAND, IDOK, 0);
            ended = OutcomeEndsTheWait(clock.Clock(), KyvernEventDropped, id, reply, dialog->GetDlgItem(IDOK));
        });
    };
    Open("SellBack,810001,1000000");
    Answer("410203", kColumns + Bond("B", "810001"));
    Answer("410614", "maxstkqty;50;");
    Edit(D::kQuantity)->setText("10");
    M().confirmAnswer = IDOK;
    qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
    EXPECT_TRUE(ended);
    EXPECT_EQ(M().confirmTexts.size(), 1u);
    // Counted over the whole log, since Last would find an order but could not tell one from two.
    std::size_t orders = 0;
    for (const reqdata_test::SentRequest& request : M().sent)
        orders += request.text.rfind("FUN=410411&", 0) == 0;
    EXPECT_EQ(orders, 1u);
    EXPECT_EQ(dialog->GetModalResult(), IDOK);
    EXPECT_TRUE(dialog->IsIdle());
}

TEST_F(ConvertibleBondDialog, AnAccountSwitchEmptiesTheBondAndListsTheNewAccounts)
{
    Open("ConvertToStock,123042,1050000");
    Answer("410203", kColumns + Bond("0", "123042"));
    EXPECT_EQ(Text(D::kShareholder), "深A 0123456789");
    (void)plat::SendMessage(dialog->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    EXPECT_EQ(Text(D::kCode), "");
    EXPECT_EQ(Text(D::kName), "");
    EXPECT_EQ(Text(D::kPrice), "");
    // With no bond there is no market to choose by, and the Shanghai account is shown again in
    // place of the Shenzhen one.
    EXPECT_EQ(Text(D::kShareholder), "沪A A123456789");
}

TEST_F(ConvertibleBondDialog, ANegativeCommandPriceIsNotPreset)
{
    Open("ConvertToStock,123042,-1050000");
    // The bond is still looked up and named; the negative price alone is ignored.
    Answer("410203", kColumns + Bond("0", "123042"));
    EXPECT_EQ(Text(D::kName), "浦发转债");
    EXPECT_EQ(Text(D::kPrice), "");
}

TEST_F(ConvertibleBondDialog, RefusedSubmitsNameTheOperationAndStayOpen)
{
    struct Case {
        const char* code;
        const char* price;
        const char* quantity;
        const char* text;
    };
    const Case cases[] = {
        {"12304", "1", "10", "请输入完整的转股代码！"},
        {"123042", "", "10", "请输入交易价格！"},
        {"123042", "0", "10", "输入的交易价格无效！"},
        {"123042", "1", "0", "请输入转股数量！"},
    };
    Open("ConvertToStock,123042,1050000");
    for (const Case& c : cases) {
        Edit(D::kCode)->setText(c.code);
        // A code of five digits is not looked up, so there would be no matching query to answer.
        if (std::string(c.code).size() == 6)
            Answer("410203", kColumns + Bond("0", c.code));
        Edit(D::kPrice)->setText(c.price);
        Edit(D::kQuantity)->setText(c.quantity);
        presenter.AnswerNextBox(IDOK);
        qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
        // The boxes of earlier rows stay in the list, so the newest is the one that belongs to
        // this row.
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
        EXPECT_TRUE(dialog->GetWidget()->isVisible());
    }
    EXPECT_EQ(M().Last("410411"), nullptr);
}

}  // namespace
