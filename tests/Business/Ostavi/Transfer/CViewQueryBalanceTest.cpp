// The balance form: the rules of kind '4', the rows that stay when the currency changes, the
// request without a question, and the answer's balance, serial and error pair.
#include "Business/Ostavi/Transfer/CViewQueryBalance.h"
#include "Business/Ostavi/Transfer/BankFormFixture.h"

namespace {

using namespace bank_test;
using BalanceView = CViewQueryBalance;

class BalanceForm : public BankFormFixture<BalanceView> {};

TEST_F(BalanceForm, NothingShowsBeforeTheRulesThenTheBalanceRuleDecidesAndTheCurrencyKeepsTheRows)
{
    // Open(false) leaves the bank list and the rules unanswered, so the form can be seen in its
    // first state; a plain Open() has a form ready for input.
    Open(false);
    for (int id : std::initializer_list<int>{BalanceView::kBank, BalanceView::kBankPassword, BalanceView::kFundPassword,
                                             BalanceView::kCurrency, BalanceView::kBalance, BalanceView::kSubmit})
        EXPECT_FALSE(Shown(id)) << id;
    Answer("410601", kBanks);
    AnswerRules();
    // Kind '4' of the first bank asks both passwords.
    EXPECT_TRUE(Shown(BalanceView::kBankPassword));
    EXPECT_TRUE(Shown(BalanceView::kFundPassword));
    for (int id : std::initializer_list<int>{BalanceView::kBank, BalanceView::kCurrency, BalanceView::kBalance,
                                             BalanceView::kUnit, BalanceView::kSubmit})
        EXPECT_TRUE(Shown(id)) << id;
    // Only the currency changes here and the bank stays, so the unit follows the box while both
    // password rows, which come from the bank's rule, must stay as they were.
    Choose(view->CurrencyBox(), 2);
    EXPECT_EQ(Text(BalanceView::kUnit), "美元");
    EXPECT_TRUE(Shown(BalanceView::kBankPassword));
    EXPECT_TRUE(Shown(BalanceView::kFundPassword));
    EXPECT_EQ(view->PasswordNeeds(), (SPasswordNeeds{.bank = true, .fund = true}));
}

TEST_F(BalanceForm, TheQueryGoesWithoutAQuestionAndShowsTheBalanceAndSerial)
{
    Open();
    // The reply to a box is queued before the press that raises it.
    presenter.AnswerNextBox(IDOK);
    Click(BalanceView::kSubmit);
    EXPECT_EQ(presenter.Boxes().back().text, kBankPasswordRefusal);
    view->BankPassword()->SetText("111111");
    presenter.AnswerNextBox(IDOK);
    Click(BalanceView::kSubmit);
    EXPECT_EQ(presenter.Boxes().back().text, kFundPasswordRefusal);
    view->FundPassword()->SetText("123456");
    // The box count is taken before the press: an equal count afterwards proves that neither a
    // question nor a refusal came up.
    const std::size_t boxes = presenter.Boxes().size();
    Click(BalanceView::kSubmit);
    EXPECT_EQ(presenter.Boxes().size(), boxes);
    const reqdata_test::SentRequest& sent = Sent("410606");
    // Cutting at the first ';' leaves the function number and the column names, which fixes the
    // order of the columns; the values are checked by name below.
    EXPECT_EQ(sent.text.substr(0, sent.text.find(';')), "FUN=410606&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd");
    EXPECT_EQ(SentFieldOf(sent, "fundpwd"), "123456");
    EXPECT_EQ(SentFieldOf(sent, "bankpwd"), "111111");
    EXPECT_EQ(SentFieldOf(sent, "bankcode"), "1001");
    // The sent request still reads both passwords while the buffer it was built in is all zero, so
    // the wipe must come after the manager has taken the text.
    const auto buffer = view->LastRequestBuffer();
    EXPECT_TRUE(std::all_of(buffer->begin(), buffer->end(), [](unsigned char b) { return b == 0; }));

    // An error pair leaves the balance as it was.
    presenter.AnswerNextBox(IDOK);
    // The row has an empty serial, 99.00 as balance and -3 as error number: the error number
    // decides, so 99.00 must not reach the balance field.
    Answer("410606", "sno,fundeffect,syserrid,errmsg;,99.00,-3,银行密码错误;");
    EXPECT_EQ(presenter.Boxes().back().caption, "转账错误");
    EXPECT_EQ(Text(BalanceView::kBalance), "");

    // Nothing is typed again, so this query relies on the edits still holding both passwords after
    // the error answer.
    Click(BalanceView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    Answer("410606", "sno,fundeffect,syserrid,errmsg;20002,99500.00,,;");
    EXPECT_EQ(Text(BalanceView::kBalance), "99500.00");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(presenter.Boxes().back().text,
              "\"银行余额查询\"请求已经发出，流水号：20002\r\n"
              "因为银行处理延时的缘故，请稍后到\"转账查询\"中查看相应流水的\"银行余额\"字段");
}

TEST_F(BalanceForm, ABalanceShowsOnlyBesideTheBankAndCurrencyItWasAskedFor)
{
    Open();
    // Both passwords are typed for each query, so it does not matter what a change of bank leaves
    // in the edits. The reply is queued after the press because the query itself raises no box;
    // the box comes with the answer.
    const auto ask = [this] {
        view->BankPassword()->SetText("111111");
        view->FundPassword()->SetText("123456");
        Click(BalanceView::kSubmit);
        presenter.AnswerNextBox(IDOK);
    };
    ask();
    Answer("410606", "sno,fundeffect,syserrid,errmsg;20001,100000.00,,;");
    // An ASSERT, because the check for an empty field further down proves nothing unless a balance
    // was there first.
    ASSERT_EQ(Text(BalanceView::kBalance), "100000.00");
    // The US-dollar bank: the renminbi balance goes with the bank it belonged to.
    Choose(view->BankBox(), 1);
    EXPECT_EQ(Text(BalanceView::kUnit), "美元");
    EXPECT_EQ(Text(BalanceView::kBalance), "");

    // An answer that arrives once the form names another bank or currency is not shown as
    // theirs; the serial's box still comes.
    ask();
    // The query went out for the second bank and the form is back on the first when 700.00
    // arrives, so the amount belongs to a bank no longer shown.
    Choose(view->BankBox(), 0);
    Answer("410606", "sno,fundeffect,syserrid,errmsg;20002,700.00,,;");
    EXPECT_EQ(Text(BalanceView::kBalance), "");
    EXPECT_NE(presenter.Boxes().back().text.find("20002"), std::string::npos);
    ask();
    Answer("410606", "sno,fundeffect,syserrid,errmsg;20003,100000.00,,;");
    ASSERT_EQ(Text(BalanceView::kBalance), "100000.00");
    // The bank stays this time: a change of currency alone has to clear the balance too.
    Choose(view->CurrencyBox(), 1);
    EXPECT_EQ(Text(BalanceView::kBalance), "");
}

TEST_F(BalanceForm, ABankWithoutPasswordsForTheBalanceSendsThemEmpty)
{
    Open(false);
    Answer("410601", kBanks);
    const auto rules = RequestsOf("410211");
    // Each bank has its own rule request and is answered by that request's id. The first gets one
    // row for bank 1001, the second gets no row at all.
    Deliver(*reqdata_test::TextAnswer(rules[0]->id, view->GetSafeHwnd(), "410211",
                                      std::string(kNoRules) + "0001,1001,0,2,4,0,0;"));
    Deliver(*reqdata_test::TextAnswer(rules[1]->id, view->GetSafeHwnd(), "410211", kNoRules));
    EXPECT_FALSE(Shown(BalanceView::kBankPassword));
    EXPECT_FALSE(Shown(BalanceView::kFundPassword));
    // Text left in a hidden edit must not go out: the field is sent empty because the rule does
    // not ask for it.
    view->BankPassword()->SetText("typed");
    Click(BalanceView::kSubmit);
    EXPECT_EQ(SentFieldOf(Sent("410606"), "bankpwd"), "");
    EXPECT_EQ(SentFieldOf(Sent("410606"), "fundpwd"), "");
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(Sent("410606").id, view->GetSafeHwnd()));
    EXPECT_EQ(presenter.Boxes().back().text, "请求账户余额信息超时！");
    EXPECT_EQ(presenter.Boxes().back().caption, "信息");
}

}  // namespace
