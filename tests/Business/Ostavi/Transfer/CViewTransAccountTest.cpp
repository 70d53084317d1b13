// The transfer form driven as an investor drives it: the bank list and the rules, the password
// rows they call for, the checks and their texts, the question, the request, the answers, the
// boxes of refusals and time-outs, and what is left of the passwords after the send.
#include "Business/Ostavi/Transfer/CViewTransAccount.h"
#include "Business/Ostavi/Transfer/BankFormFixture.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Platform/VirtualKeys.h"
#include "support/OrderFieldInput.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

using namespace bank_test;
using AccountView = CViewTransAccount;

class TransferForm : public BankFormFixture<AccountView> {
protected:
    // Clears the edit and then sends real key presses, so the edit's key filter and its change
    // notices run as they do for a user. What stays may differ from what was passed: "12.345" ends
    // as "12.34". An empty string only clears.
    void TypeAmount(const char* amount)
    {
        view->AmountEdit()->clear();
        QTest::keyClicks(view->AmountEdit(), amount);
        QCoreApplication::processEvents();
    }
    // The rows shown: bank password, fund password.
    [[nodiscard]] std::pair<bool, bool> PasswordRows() const
    {
        // Each hint has to show and hide together with its password edit, so the returned pair
        // speaks for both.
        EXPECT_EQ(Shown(AccountView::kBankPassword), Shown(AccountView::kBankHint));
        EXPECT_EQ(Shown(AccountView::kFundPassword), Shown(AccountView::kFundHint));
        return {Shown(AccountView::kBankPassword), Shown(AccountView::kFundPassword)};
    }
};

TEST_F(TransferForm, TheBanksAndTheirRulesDecideWhichPasswordRowsShow)
{
    // The list request goes out on opening; leaving it unanswered lets each stage be checked by
    // itself: no list, list without rules, then the rules.
    Open(false);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(SentFunctionOf(manager.sent[0]), "410601");
    for (const char* field : {"bankcode", "moneytype", "fundid"})
        EXPECT_EQ(SentFieldOf(manager.sent[0], field), "") << field;
    // Only the direction and the bank show until the rules have come.
    EXPECT_TRUE(Shown(AccountView::kDirection));
    EXPECT_TRUE(Shown(AccountView::kBank));
    for (int id : std::initializer_list<int>{AccountView::kBankPassword, AccountView::kFundPassword,
                                             AccountView::kCurrency, AccountView::kAmount, AccountView::kSubmit})
        EXPECT_FALSE(Shown(id)) << id;

    Answer("410601", kBanks);
    ASSERT_EQ(view->BankBox()->count(), 2);
    EXPECT_EQ(view->BankBox()->itemText(0).toStdString(), "1001 演示银行[人民币]");
    EXPECT_EQ(view->BankBox()->itemText(1).toStdString(), "1002 外币银行[美元]");
    // The answered list starts one rule request per bank, carrying that bank's code and currency.
    // The list alone is not enough to show the submit button.
    const auto rules = RequestsOf("410211");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(SentFieldOf(*rules[1], "bankcode"), "1002");
    EXPECT_EQ(SentFieldOf(*rules[1], "moneytype"), "2");
    EXPECT_FALSE(Shown(AccountView::kSubmit));
    AnswerRules();

    // Into the securities: the first bank asks the bank password only.
    EXPECT_EQ(PasswordRows(), std::make_pair(true, false));
    for (int id : std::initializer_list<int>{AccountView::kCurrency, AccountView::kAmount, AccountView::kUnit,
                                             AccountView::kCapitals, AccountView::kSubmit})
        EXPECT_TRUE(Shown(id)) << id;
    // Out of them: the fund password only.
    Choose(view->DirectionBox(), 1);
    EXPECT_EQ(PasswordRows(), std::make_pair(false, true));
    // The currency box does not change the rows.
    Choose(view->CurrencyBox(), 1);
    // Index 1 of the currency box sets the unit, and the password rows still follow bank and
    // direction only.
    EXPECT_EQ(Text(AccountView::kUnit), "港币");
    EXPECT_EQ(PasswordRows(), std::make_pair(false, true));

    // The dollar bank has no rule: both passwords; its currency is chosen, the form emptied.
    TypeAmount("100");
    // The amount and the password are filled in first; otherwise the checks for empty fields after
    // the change of bank would prove nothing.
    view->FundPassword()->SetText("123456");
    Choose(view->BankBox(), 1);
    EXPECT_EQ(PasswordRows(), std::make_pair(true, true));
    // Bank 1002 was listed with currency 2, so the box moves from index 1, chosen above, to index
    // 2 and the unit follows it.
    EXPECT_EQ(view->CurrencyBox()->currentIndex(), 2);
    EXPECT_EQ(Text(AccountView::kUnit), "美元");
    EXPECT_EQ(Text(AccountView::kAmount), "");
    EXPECT_EQ(Text(AccountView::kCapitals), "");
    EXPECT_EQ(view->FundPassword()->GetText(), "");
    // The rows stand one under the other, the submit button under the last.
    EXPECT_LT(view->GetDlgItem(AccountView::kBankPassword)->y(), view->GetDlgItem(AccountView::kFundPassword)->y());
    EXPECT_LT(view->GetDlgItem(AccountView::kAmount)->y(), view->GetDlgItem(AccountView::kSubmit)->y());
}

TEST_F(TransferForm, ThePasswordEditsOfferDigitsOnly)
{
    Open();
    for (CPasswordEdit* edit : {view->BankPassword(), view->FundPassword()})
        EXPECT_TRUE(edit->GetSoftKeyBoard()->IsDigitsOnly());
}

TEST_F(TransferForm, TheChecksRefuseInOrderAndNothingGoesOut)
{
    Open();
    // The cases build on one another: each set() changes only what it names and keeps the rest of
    // the form as the case before left it. Reordering them changes which check answers first.
    struct SCase {
        const char* what;
        std::function<void()> set;
        const char* text;
    };
    const SCase cases[] = {
        {"no bank password", [&] { TypeAmount("500"); }, kBankPasswordRefusal},
        {"no amount",
         [&] {
             // With the bank password now filled in, that check passes and the amount is the next
             // thing to be refused.
             view->BankPassword()->SetText("111111");
             TypeAmount("");
         },
         kAmountRefusal},
        {"-500", [&] { TypeAmount("-500"); }, kAmountRefusal},
        {"0", [&] { TypeAmount("0"); }, kAmountRefusal},
        {"out without the fund password",
         [&] {
             // Turning the direction round makes the first bank ask for the fund password, which
             // is still empty; the bank password typed earlier does not help. In the last case
             // that password is still missing, yet the bank is what gets refused, so the bank is
             // checked before it.
             TypeAmount("500");
             Choose(view->DirectionBox(), 1);
         },
         kFundPasswordRefusal},
        {"no bank", [&] { view->BankBox()->setCurrentIndex(-1); }, kBankRefusal},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        presenter.AnswerNextBox(IDOK);
        Click(AccountView::kSubmit);
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    }
    // Counted once after the loop, so it covers every case: a single request slipping out of one
    // of them fails here.
    EXPECT_TRUE(RequestsOf("410605").empty());
}

TEST_F(TransferForm, ATransferAsksFirstAndSendsOnlyThePasswordsTheBankNeeds)
{
    Open();
    view->BankPassword()->SetText("111111");
    view->FundPassword()->SetText("654321");  // typed, but the rule does not ask for it
    TypeAmount("500");
    // The first press is answered with No: the question must have been shown, with amount and
    // currency in its text, and nothing may have been sent.
    presenter.AnswerNextBox(IDNO);
    Click(AccountView::kSubmit);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "您确定要转入资金500人民币吗？");
    EXPECT_EQ(presenter.Boxes()[0].caption, "确认提示");
    // The low four bits of a message box type hold its set of buttons; the mask keeps an icon or
    // default-button flag from disturbing the comparison.
    EXPECT_EQ(presenter.Boxes()[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(RequestsOf("410605").empty());

    presenter.AnswerNextBox(IDYES);
    Click(AccountView::kSubmit);
    const reqdata_test::SentRequest& sent = Sent("410605");
    // The fund password is expected empty although 654321 was typed, because the rule in force
    // asks for the bank password only. The first direction goes out as banktrantype 1.
    const std::pair<const char*, const char*> fields[] = {
        {"fundid", "880001"},  {"moneytype", "0"}, {"fundpwd", ""},  {"bankcode", "1001"}, {"bankpwd", "111111"},
        {"banktrantype", "1"}, {"tranamt", "500"}, {"pwdflag", "0"}, {"extsno", ""},
    };
    for (const auto& [name, value] : fields)
        EXPECT_EQ(SentFieldOf(sent, name), value) << name;
    // Names and order of the columns are compared as one string, since the lookups by name above
    // would not notice a changed order.
    EXPECT_EQ(sent.text.substr(0, sent.text.find(';')),
              "FUN=410605&TBL_IN=fundid,moneytype,fundpwd,bankcode,bankpwd,banktrantype,tranamt,pwdflag,extsno");
    // A zero head before the text.
    EXPECT_EQ(sent.body[0], 0);
    // The buffer the request was built in holds no password any more; the edits keep theirs.
    const auto buffer = view->LastRequestBuffer();
    EXPECT_TRUE(std::all_of(buffer->begin(), buffer->end(), [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(view->BankPassword()->GetText(), "111111");
}

TEST_F(TransferForm, TheButtonWaitsForTheAnswerWhichShowsTheErrorPairOrTheSerial)
{
    Open();
    view->BankPassword()->SetText("111111");
    TypeAmount("500");
    presenter.AnswerNextBox(IDYES);
    Click(AccountView::kSubmit);
    ASSERT_EQ(RequestsOf("410605").size(), 1u);
    // A second press cannot take the first request's id.
    EXPECT_FALSE(view->SubmitButton()->isEnabled());
    // Pressing the disabled button must do nothing: the count stays at one, and no reply is queued
    // for a second question.
    Click(AccountView::kSubmit);
    EXPECT_EQ(RequestsOf("410605").size(), 1u);

    presenter.AnswerNextBox(IDOK);
    // An empty serial with error number -3 is a failure: number and message are both put into the
    // box, and the button comes back for another try.
    Answer("410605", "sno,syserrid,errmsg;,-3,银行密码错误;");
    EXPECT_EQ(presenter.Boxes().back().caption, "转账错误");
    EXPECT_EQ(presenter.Boxes().back().text, "错误代码：-3, 错误信息：银行密码错误");
    EXPECT_TRUE(view->SubmitButton()->isEnabled());

    // Pressed again without typing anything, so the inputs have to survive the error answer.
    presenter.AnswerNextBox(IDYES);
    Click(AccountView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    // Here the error number is empty and the serial filled, which makes the answer a success; the
    // serial ends the text of the box.
    Answer("410605", "sno,syserrid,errmsg;20001,,;");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(presenter.Boxes().back().text, "转账请求已提交，请在转账查询中查看转账结果！流水号：20001");
    // The form keeps its inputs.
    EXPECT_EQ(Text(AccountView::kAmount), "500");
}

TEST_F(TransferForm, RefusalsAndTimeOutsShowTheirBoxesAndFreeTheButton)
{
    Open(false);
    presenter.AnswerNextBox(IDOK);
    // The time-out is delivered with the id of the list request, which is how the form can tell
    // which of its requests has failed.
    Deliver(*reqdata_test::Timeout(Sent("410601").id, view->GetSafeHwnd()));
    EXPECT_EQ(presenter.Boxes().back().text, "请求银行信息超时！");
    EXPECT_EQ(presenter.Boxes().back().caption, "信息");
    // After the time-out the form holds no list request and no list, which leaves the way open for
    // the refresh below.
    EXPECT_EQ(view->BankListId(), 0u);
    EXPECT_FALSE(view->IsBankListLoaded());

    // The refresh sends the list request anew, and the next answer replies to that one; from there
    // the normal path of list, rules and transfer runs again.
    Click(AccountView::kRefreshBanks);
    Answer("410601", kBanks);
    AnswerRules();
    view->BankPassword()->SetText("111111");
    TypeAmount("500");
    presenter.AnswerNextBox(IDYES);
    Click(AccountView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(Sent("410605").id, view->GetSafeHwnd()));
    EXPECT_EQ(presenter.Boxes().back().text, "请求转账信息超时！");
    EXPECT_TRUE(view->SubmitButton()->isEnabled());

    presenter.AnswerNextBox(IDYES);
    Click(AccountView::kSubmit);
    presenter.AnswerNextBox(IDOK);
    // An error answer carries only a text, with no error number: it is shown as it came, under a
    // caption different from that of an error pair.
    Deliver(*reqdata_test::ErrorAnswer(Sent("410605").id, view->GetSafeHwnd(), "银行系统维护中"));
    EXPECT_EQ(presenter.Boxes().back().text, "银行系统维护中");
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    EXPECT_TRUE(view->SubmitButton()->isEnabled());
    // A late answer of the refused request shows nothing.
    const std::size_t boxes = presenter.Boxes().size();
    // The request already ended with the error answer, so its row must find nobody waiting. The
    // unchanged box count shows that it was ignored.
    Answer("410605", "sno,syserrid,errmsg;20001,,;");
    EXPECT_EQ(presenter.Boxes().size(), boxes);
}

TEST_F(TransferForm, TheCapitalsFollowTheAmountButNotZeroOrAnEmptyEdit)
{
    Open();
    // 1234.56 is the one amount here that writes the capitals; the steps after it check that they
    // stay.
    TypeAmount("1234.56");
    EXPECT_EQ(Text(AccountView::kCapitals), "壹仟贰佰叁拾肆元伍角陆分");
    // TypeAmount clears the edit first, so each further step also passes through the empty text,
    // and the old capitals have to survive that as well.
    TypeAmount("0");
    EXPECT_EQ(Text(AccountView::kCapitals), "壹仟贰佰叁拾肆元伍角陆分");
    TypeAmount("");
    EXPECT_EQ(Text(AccountView::kCapitals), "壹仟贰佰叁拾肆元伍角陆分");
    TypeAmount("-5");
    EXPECT_EQ(Text(AccountView::kCapitals), "壹仟贰佰叁拾肆元伍角陆分");
    // Twelve characters, two decimals.
    TypeAmount("12.345");
    // The third decimal is refused at its key: "12.34" is kept and the 5 is dropped, with no
    // rounding.
    EXPECT_EQ(Text(AccountView::kAmount), "12.34");
}

// A key the amount edit refuses puts its text back without a change notice: the capitals are not
// written again (the test marks them to see it).
TEST_F(TransferForm, ARefusedAmountKeyLeavesTheCapitalsAlone)
{
    // Each case is a text, a cursor position and one key that would break it: a third decimal
    // after 5.25, a minus inside 500, a thirteenth character, and a point before 1234, which would
    // leave four decimals.
    struct SCase {
        const char* amount;
        int cursor;  // -1: at the end
        const char* key;
    };
    Open();
    for (const SCase& c :
         {SCase{"5.25", -1, "1"}, SCase{"500", 1, "-"}, SCase{"123456789012", -1, "3"}, SCase{"1234", 0, "."}}) {
        TypeAmount(c.amount);
        auto* capitals = qobject_cast<QLabel*>(view->GetDlgItem(AccountView::kCapitals));
        ASSERT_NE(capitals, nullptr);
        // The mark replaces the capitals that typing has just produced; if the refused key raised
        // a change notice, they would be written over it.
        capitals->setText("mark");
        CPriceEdit* edit = view->AmountEdit();
        // A negative position stands for the end of the text, whose length is known only after
        // typing.
        edit->setCursorPosition(c.cursor < 0 ? static_cast<int>(edit->text().size()) : c.cursor);
        QTest::keyClicks(edit, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(AccountView::kAmount), c.amount) << c.amount << " + " << c.key;
        EXPECT_EQ(Text(AccountView::kCapitals), "mark") << c.amount << " + " << c.key;
    }
}

TEST_F(TransferForm, ClosingCancelsEveryRequestStillOut)
{
    Open(false);
    Answer("410601", kBanks);
    // The ids are noted while both rule requests are still out. The list request has been answered
    // already, so it must not appear among the cancelled ones.
    const std::vector<unsigned> expected = {RequestsOf("410211")[0]->id, RequestsOf("410211")[1]->id};
    view->Close();
    view = nullptr;
    EXPECT_EQ(manager.cancelled, expected);
}

}  // namespace

namespace {

class TransferFormKeys : public BankFormFixture<CViewTransAccount> {};

TEST_F(TransferFormKeys, EnterWalksTheShownStopsAndOntoTheButtonTransfers)
{
    Open();
    // Qt reports a focus widget only for the active window, so without this the focus checks below
    // would see nothing.
    QApplication::setActiveWindow(parent.GetWidget());
    view->BankPassword()->SetText("111111");
    view->AmountEdit()->setText("500");
    view->BankBox()->setFocus();
    // One message is built and passed in again for each step; only the widget that has the focus
    // changes where Enter leads.
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // The fund password's row is hidden: the walk passes it by.
    EXPECT_EQ(view->PreTranslateMessage(&enter), TRUE);
    // The focus lands on a widget inside the password control and not on the control itself, hence
    // the ancestor check in place of a plain comparison.
    EXPECT_TRUE(view->BankPassword()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(view->PreTranslateMessage(&enter), TRUE);
    EXPECT_EQ(QApplication::focusWidget(), view->CurrencyBox());
    view->AmountEdit()->setFocus();
    presenter.AnswerNextBox(IDNO);
    // From the amount, the last stop, Enter moves on to the button and presses it at once, which
    // brings up the question. After the No the focus is back on the direction, the start of the
    // walk.
    EXPECT_EQ(view->PreTranslateMessage(&enter), TRUE);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, CViewTransAccount::kConfirmCaption);
    EXPECT_EQ(QApplication::focusWidget(), view->DirectionBox());
}

// The amount typed, pasted and set with the bad inputs: what the edit keeps (it takes a minus,
// which the check refuses), then the form's box with nothing sent, or the exact "tranamt" that
// the question showed.
TEST_F(TransferForm, TheAmountTakesOnlyNumbersAndTheRequestCarriesWhatWasRead)
{
    using namespace order_field_test;
    // typed is what the edit holds when the text comes in key by key, whole when it comes in at
    // one go; the two amounts are what the request must then carry, with null where the form
    // refuses.
    struct SCase {
        const char* kind;
        const char* text;
        const char* typed;
        const char* whole;
        const char* typedAmount;  // null: refused
        const char* wholeAmount;
    };
    // Typing drops single keys while a whole text is taken or refused as one: "1e9" typed leaves
    // 19, but entered whole leaves the edit empty. "0.001" typed stops at 0.00, which is not above
    // zero and is refused. Thirteen nines typed leave twelve.
    const SCase cases[] = {
        {"letters", "12abc", "12", "", "12", nullptr},
        {"exponent", "1e9", "19", "", "19", nullptr},
        {"thousandsComma", "5,000", "5000", "", "5000", nullptr},
        {"sign", "-500", "-500", "-500", nullptr, nullptr},
        {"decimals", "0.001", "0.00", "", nullptr, nullptr},
        {"pastRange", "9999999999999", "999999999999", "", "999999999999", nullptr},
        {"zero", "0", "0", "0", nullptr, nullptr},
    };
    Open();
    view->BankPassword()->SetText("111111");
    for (const SCase& c : cases) {
        for (const EInputWay way : kWays) {
            const bool typed = way == EInputWay::Typed;
            SCOPED_TRACE(std::string(c.kind) + " " + WayName(way));
            Enter(view->AmountEdit(), way, c.text);
            QCoreApplication::processEvents();
            EXPECT_EQ(Text(AccountView::kAmount), typed ? c.typed : c.whole);
            const char* amount = typed ? c.typedAmount : c.wholeAmount;
            const std::size_t sent = RequestsOf("410605").size();
            // The reply has to fit the box expected: Yes for the question when the amount is good,
            // OK for the refusal when it is not.
            presenter.AnswerNextBox(amount != nullptr ? IDYES : IDOK);
            Click(AccountView::kSubmit);
            if (amount == nullptr) {
                EXPECT_EQ(RequestsOf("410605").size(), sent);
                EXPECT_EQ(presenter.Boxes().back().text, kAmountRefusal);
                continue;
            }
            // An ASSERT, because the lines after it read the newest request, which would be that
            // of an earlier round if none had gone out.
            ASSERT_EQ(RequestsOf("410605").size(), sent + 1);
            EXPECT_EQ(SentFieldOf(Sent("410605"), "tranamt"), amount);
            EXPECT_EQ(presenter.Boxes().back().text, std::string("您确定要转入资金") + amount + "人民币吗？");
            presenter.AnswerNextBox(IDOK);
            // The button stays disabled until the transfer is answered, so without this answer the
            // next round's press would do nothing.
            Answer("410605", "sno,syserrid,errmsg;20001,,;");
        }
    }
}

}  // namespace
