// The password change as a user drives it: the edits' checks, both kinds' requests, what a
// success, an error and a time-out do, the buffers that held a password, the account switch
// and the keys.
#include "Business/Sablet/Password/CModifyPasswordView.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

using V = CModifyPasswordView;
// The password the account holds at the start. A trading-password change must give exactly this as
// the current one, or the view refuses it before sending.
constexpr const char* kHeld = "abc123";

// The central plug-in as the view sees it: the held credentials change when the view hands
// them over, and the request head carries the held password and fixed texts.
class PasswordTestManager final : public reqdata_test::ScriptedManager {
public:
    // Records the call and also changes the account, so a request head filled afterwards carries
    // the new password. The registration in the conditional-order edition depends on that order.
    void UpdateCurrentAccountCredentials(const char* custCert, const char* password) override
    {
        credentials.emplace_back(custCert, password);
        Account().SetPassword(password);
    }
    // Clears the whole head and then writes the texts at their places, so every byte not written
    // is zero. The buffer must have room for kBizRequestHeadSize bytes.
    void FillRequestHeader(char* buffer, const void*) override
    {
        std::memset(buffer, 0, kBizRequestHeadSize);
        const auto put = [&](std::size_t at, const std::string& text) {
            // Copies without an end mark; the zeros from the memset end each text. The four bytes
            // at 8 stop at 11, for example, clear of the password at 13.
            std::memcpy(buffer + at, text.data(), text.size());
        };
        put(13, Account().Password());
        put(8, "0101");
        put(46, "10.0.0.1");
        put(322, "CERT-1");
        put(451, "QORB;PC");
    }
    int GetProductId() override { return productId; }

    // One pair of certificate and password for each handover, in order.
    std::vector<std::pair<std::string, std::string>> credentials;
    int productId = 0;
};

// Tells whether a secret can still be found in any of the three buffers. Tests run it on the
// buffers they share with the view, also after the view has closed.
bool Holds(const SPasswordBuffers& buffers, const std::string& secret)
{
    const auto has = [&](const auto& bytes) {
        const auto* begin = reinterpret_cast<const char*>(bytes.data());
        // The view is built with the buffer's full length, so the search does not stop at a zero
        // byte in front of the secret.
        return std::string_view(begin, bytes.size()).find(secret) != std::string_view::npos;
    };
    return has(buffers.newTradingPassword) || has(buffers.request) || has(buffers.userInfo);
}

// Fixture with the password view open on a stub host. Tests type into the edits, press the button
// and deliver the answers by hand.
class PasswordView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager and the held password must be in place before the view is created and begins
        // to use them.
        SetPluginManager(&manager);
        manager.Account().SetPassword(kHeld);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 700, 600);
        // The fixture doesn't delete the view; it ends it with Close.
        view = new V;
        ASSERT_EQ(view->Create(&hostView), TRUE);
    }
    void TearDown() override
    {
        // Tests that close the view themselves set the pointer to null, so it is not closed twice.
        // Close comes before the manager is taken away, because it cancels outstanding requests
        // through it.
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(view->GetDlgItem(id)); }
    std::string EditText(int id) const { return Edit(id)->text().toStdString(); }
    // Setting the texts runs the edits' own checks, as typing would. Texts that are too long or
    // hold a forbidden character would open a box that the test has not scripted.
    void Fill(const char* current, const char* fresh, const char* confirm)
    {
        Edit(V::kCurrent)->setText(current);
        Edit(V::kNew)->setText(fresh);
        Edit(V::kConfirm)->setText(confirm);
    }
    // Index 1 is the fund password and index 0 the trading password the form starts on.
    void ChooseFund() { static_cast<QComboBox*>(view->GetDlgItem(V::kKind))->setCurrentIndex(1); }
    void Submit() { static_cast<QPushButton*>(view->GetDlgItem(V::kSubmit))->click(); }
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }
    void Answer(unsigned id, const char* function, const std::string& table)
    {
        Deliver(*reqdata_test::TextAnswer(id, view->GetSafeHwnd(), function, table));
    }
    // A trading-password change that passes every check and is sent.
    unsigned SendTradingChange(const char* fresh = "n3wpwd")
    {
        Fill(kHeld, fresh, fresh);
        Submit();
        // Expects exactly one request in all, so this helper is meant for the first change of a
        // test.
        EXPECT_EQ(manager.sent.size(), 1u);
        // Returns 0 when nothing was sent, since back() on an empty list is not allowed.
        return manager.sent.empty() ? 0 : manager.sent.back().id;
    }

    ScriptedPresenter presenter;
    PasswordTestManager manager;
    CWidgetWnd parent;
    // Declared after parent because it is built from it; members are made in the order of their
    // declaration.
    StubHostView hostView{parent};
    V* view = nullptr;
};

TEST_F(PasswordView, TheFormStartsOnTheTradingPasswordWithMaskedEdits)
{
    const auto* kind = static_cast<QComboBox*>(view->GetDlgItem(V::kKind));
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(0).toStdString(), "交易密码");
    EXPECT_EQ(kind->itemText(1).toStdString(), "资金密码");
    EXPECT_EQ(kind->currentIndex(), 0);
    for (int id : {V::kCurrent, V::kNew, V::kConfirm})
        EXPECT_EQ(Edit(id)->echoMode(), QLineEdit::Password) << id;
    EXPECT_TRUE(manager.sent.empty());
    // Changing the kind renames the labels in place; the edits stay the same ones.
    ChooseFund();
    EXPECT_EQ(static_cast<QLabel*>(view->GetDlgItem(V::kCurrentLabel))->text().toStdString(), "当前资金密码：");
    EXPECT_EQ(static_cast<QLabel*>(view->GetDlgItem(V::kConfirmLabel))->text().toStdString(), "确认新资金密码：");
}

// One text put into one edit: what must be left of it, and the box that says why. An empty box
// text means that nothing was refused.
struct TypingCase {
    const char* name;
    int edit;
    const char* typed;
    const char* kept;
    const char* box;
};

// The current password may have 12 characters and a new one 8. Thirteen letters are therefore cut
// to 12 with a box, while exactly 12 pass in silence.
const TypingCase kTyping[] = {
    {"thirteenthCurrent", V::kCurrent, "abcdefghijklm", "abcdefghijkl", "只允许输入最大长度为：12 的字符。"},
    {"twelveCurrent", V::kCurrent, "abcdefghijkl", "abcdefghijkl", ""},
    {"ninthNew", V::kNew, "abcdefghi", "abcdefgh", "只允许输入最大长度为：8 的字符。"},
    {"punctuationConfirm", V::kConfirm, "ab!", "ab", "输入的字符不合法！"},
};

class PasswordTyping : public PasswordView, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(PasswordTyping, KeepsWhatIsAllowedAndSaysWhy)
{
    const TypingCase& c = GetParam();
    // Scripted only for cases that expect a box, because the box opens inside the setText call.
    if (*c.box != '\0')
        presenter.AnswerNextBox(IDOK);
    Edit(c.edit)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(EditText(c.edit), c.kept);
    if (*c.box == '\0') {
        EXPECT_TRUE(presenter.Boxes().empty());
        return;
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, c.box);
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);
}

INSTANTIATE_TEST_SUITE_P(Sablet, PasswordTyping, ::testing::ValuesIn(kTyping),
                         [](const auto& info) { return std::string(info.param.name); });

// One press of the button with the three edits filled. At most one of box and simpleAnswer is set:
// either the view refuses, or it asks about a simple password, or it sends at once.
struct SubmitCase {
    const char* name;
    bool fund;
    const char* current;
    const char* fresh;
    const char* confirm;
    int simpleAnswer;  // 0: no question expected
    const char* box;   // the refusal, empty when sent
    int emptied;       // the edit emptied by the refusal (0 none); a difference empties both new edits
};

// The trading password is compared with the held one, so "ABC123" fails against "abc123". The fund
// password isn't held here, so "anyold" goes out unchecked. Six digits such as 351624, or capitals
// with digits, bring up the question; small letters with digits don't, and the fund password is
// never asked about in these cases.
const SubmitCase kSubmits[] = {
    {"noCurrent", false, "", "n3wpwd", "n3wpwd", 0, "请输入当前密码！", V::kCurrent},
    {"currentDiffersInCase", false, "ABC123", "n3wpwd", "n3wpwd", 0, "当前密码不正确！", V::kCurrent},
    {"shortNew", false, kHeld, "n3wpw", "n3wpwd", 0, "新交易密码少于6位，请重新输入！", V::kNew},
    {"shortConfirm", false, kHeld, "n3wpwd", "n3wpw", 0, "确认新交易密码少于6位，请重新输入！", V::kConfirm},
    {"entriesDiffer", false, kHeld, "n3wpwd", "n3wpwe", 0, "两次输入的新密码不一致，请重新输入！", V::kNew},
    {"runAskedYes", false, kHeld, "123456", "123456", IDYES, "", 0},
    {"runAskedNo", false, kHeld, "123456", "123456", IDNO, "", V::kNew},
    {"digitsOutOfOrderAsked", false, kHeld, "351624", "351624", IDYES, "", 0},
    {"capitalsAndDigitsAsked", false, kHeld, "AB12CD", "AB12CD", IDYES, "", 0},
    {"smallAndDigitsPass", false, kHeld, "n3wpwd", "n3wpwd", 0, "", 0},
    {"fundNoCurrent", true, "", "666666", "666666", 0, "当输入当前密码！", V::kCurrent},
    {"fundShortNew", true, "oldpw1", "66666", "666666", 0, "新资金密码少于6位，请重新输入！", V::kNew},
    {"fundShortConfirm", true, "oldpw1", "666666", "66666", 0, "确认新资金密码少于6位，请重新输入！", V::kConfirm},
    {"fundEntriesDiffer", true, "oldpw1", "666666", "666667", 0, "两次输入的新密码不一致，请重新输入！", V::kNew},
    {"fundSimpleNotAsked", true, "anyold", "666666", "666666", 0, "", 0},
};

class PasswordSubmit : public PasswordView, public ::testing::WithParamInterface<SubmitCase> {};

// Fills the form, scripts the one box the case expects, submits, and then checks the request
// count, the box and which edits were emptied.
TEST_P(PasswordSubmit, ChecksLocallyBeforeSending)
{
    const SubmitCase& c = GetParam();
    if (c.fund)
        ChooseFund();
    Fill(c.current, c.fresh, c.confirm);
    if (*c.box != '\0')
        presenter.AnswerNextBox(IDOK);
    if (c.simpleAnswer != 0)
        presenter.AnswerNextBox(c.simpleAnswer);
    Submit();
    // Either a refusal box or a No to the question keeps the request from being sent.
    const bool refused = *c.box != '\0' || c.simpleAnswer == IDNO;
    EXPECT_EQ(manager.sent.size(), refused ? 0u : 1u);
    if (*c.box != '\0') {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, c.box);
        EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    } else if (c.simpleAnswer != 0) {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
        EXPECT_EQ(presenter.Boxes()[0].type, MB_YESNO);
        // Only the start of the question is compared; the rest of its text is not fixed by this
        // test.
        EXPECT_EQ(presenter.Boxes()[0].text.rfind("新密码过于简单，或太有规律！", 0), 0u);
    } else {
        EXPECT_TRUE(presenter.Boxes().empty());
    }
    // Works out whether the confirmation is emptied along with the new password. It is after a No,
    // where both entries are equal, and after entries that differ, where the box says 不一致. In
    // "shortNew" the entries differ as well, but its box complains of the length, so just the new
    // edit is emptied.
    const bool bothNew = c.emptied == V::kNew &&
                         (std::string(c.fresh) == c.confirm || std::string(c.box).find("不一致") != std::string::npos);
    for (int id : {V::kCurrent, V::kNew, V::kConfirm}) {
        // With emptied at 0 no edit matches, so a change that was sent leaves all three texts
        // standing until its answer comes.
        const bool emptied = id == c.emptied || (bothNew && id == V::kConfirm);
        const char* typed = id == V::kCurrent ? c.current : id == V::kNew ? c.fresh : c.confirm;
        EXPECT_EQ(EditText(id), emptied ? "" : typed) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Sablet, PasswordSubmit, ::testing::ValuesIn(kSubmits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordView, RequestTextsOfBothKindsAreExact)
{
    SendTradingChange("n3wpwd");
    EXPECT_EQ(manager.sent[0].code, RequestKindTextTable);
    // The trading change names the new password only; the current one was compared locally and is
    // not part of the table text.
    EXPECT_EQ(manager.sent[0].text, "FUN=410302&TBL_IN=newpwd;n3wpwd;");
    // The head before the text length stays zero for the manager to fill.
    EXPECT_TRUE(
        std::all_of(manager.sent[0].body.begin(), manager.sent[0].body.begin() + 707, [](BYTE b) { return b == 0; }));
    ChooseFund();
    Fill("0ldFund", "n3wfnd", "n3wfnd");
    Submit();
    ASSERT_EQ(manager.sent.size(), 2u);
    // The fund change carries the fund id and the old password too, since the view has nothing to
    // compare the old one with.
    EXPECT_EQ(manager.sent[1].text, "FUN=410303&TBL_IN=fundid,oldfundpwd,newfundpwd;880001,0ldFund,n3wfnd;");
}

TEST_F(PasswordView, ASuccessHandsOverTheCredentialsAndWipesWhatHeldThePassword)
{
    // Shares ownership of the buffers, so the test can look into them whatever the view does
    // later.
    const std::shared_ptr<const SPasswordBuffers> buffers = view->Buffers();
    const unsigned id = SendTradingChange("n3wpwd");
    // The id marks the change as outstanding; it goes back to 0 when the matching answer, an error
    // or a time-out arrives.
    EXPECT_EQ(view->TradingId(), id);
    // The new password is kept for the answer; the request itself is gone.
    EXPECT_EQ(buffers->newTradingPassword, "n3wpwd");
    EXPECT_TRUE(std::all_of(buffers->request.begin(), buffers->request.end(), [](BYTE b) { return b == 0; }));
    EXPECT_TRUE(manager.credentials.empty());

    // An answer to another function leaves the change outstanding.
    Answer(id, "410303", "msgok;ok;");
    EXPECT_EQ(view->TradingId(), id);
    EXPECT_TRUE(manager.credentials.empty());

    presenter.AnswerNextBox(IDOK);
    // The certificate and the message are found by column name, and the password handed over is
    // the kept one, because the answer holds none.
    Answer(id, "410302", "custcert,msgok;CERT-9,修改成功;");
    EXPECT_EQ(view->TradingId(), 0u);
    ASSERT_EQ(manager.credentials.size(), 1u);
    EXPECT_EQ(manager.credentials[0], (std::pair<std::string, std::string>{"CERT-9", "n3wpwd"}));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "修改成功");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK | MB_ICONINFORMATION);
    // Not the conditional-order edition: no 6105.
    EXPECT_EQ(manager.sent.size(), 1u);
    EXPECT_FALSE(Holds(*buffers, "n3wpwd"));
    // The changed password does not stay in the form.
    EXPECT_EQ(EditText(V::kCurrent) + EditText(V::kNew) + EditText(V::kConfirm), "");
}

// With product id 3 a success has a second step: after the credentials are handed over, the view
// fills a new request head, builds the user record from it and sends it as 6105.
TEST_F(PasswordView, TheConditionalOrderEditionRegistersTheUserWithTheNewPassword)
{
    manager.productId = 3;
    const std::shared_ptr<const SPasswordBuffers> buffers = view->Buffers();
    const unsigned id = SendTradingChange("n3wpwd");
    presenter.AnswerNextBox(IDOK);
    Answer(id, "410302", "msgok;好;");
    // No "custcert" column: an empty certificate.
    ASSERT_EQ(manager.credentials.size(), 1u);
    EXPECT_EQ(manager.credentials[0].first, "");
    ASSERT_EQ(manager.sent.size(), 2u);
    const reqdata_test::SentRequest& userInfo = manager.sent[1];
    EXPECT_EQ(userInfo.code, 6105);
    std::vector<BYTE> head(kBizRequestHeadSize);
    // Filled after the handover, so this head holds the new password, as the view's own did. Taken
    // earlier, it would hold the old one and the bodies would differ.
    manager.FillRequestHeader(reinterpret_cast<char*>(head.data()), nullptr);
    PolicyUserInfo expected{};
    ASSERT_TRUE(BuildPolicyUserInfo(head, expected));
    EXPECT_EQ(userInfo.body, std::vector<BYTE>(expected.begin(), expected.end()));
    // The string ends at the first zero byte, so this checks that the body begins with the new
    // password and that a zero follows it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(userInfo.body.data())), "n3wpwd");
    EXPECT_FALSE(Holds(*buffers, "n3wpwd"));
    // Its time-out says nothing.
    Deliver(*reqdata_test::Timeout(userInfo.id, view->GetSafeHwnd()));
    // Still the one box of the success; no further one was opened.
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

// Walks through failures of both kinds in one form. After each failure the edits keep their texts,
// so the next Submit works without filling them again.
TEST_F(PasswordView, ErrorsAndTimeOutsClearTheirKindAndKeepTheHeldPassword)
{
    const std::shared_ptr<const SPasswordBuffers> buffers = view->Buffers();
    unsigned id = SendTradingChange("n3wpwd");
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(id, view->GetSafeHwnd(), "密码错误"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "修改交易密码请求已提交，证券系统返回的原因：\r\n密码错误");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(view->TradingId(), 0u);
    // A refused change must not reach the central plug-in, or later requests would carry a
    // password the other side never accepted.
    EXPECT_TRUE(manager.credentials.empty());
    EXPECT_FALSE(Holds(*buffers, "n3wpwd"));

    // Passes the check of the current password once more, because the error left the held one as
    // it was.
    Submit();
    ASSERT_EQ(manager.sent.size(), 2u);
    id = manager.sent.back().id;
    presenter.AnswerNextBox(IDOK);
    // No change has this id, so the event is ignored and the scripted answer stays ready for the
    // real time-out.
    Deliver(*reqdata_test::Timeout(id + 50, view->GetSafeHwnd()));
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    Deliver(*reqdata_test::Timeout(id, view->GetSafeHwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, "修改交易密码请求超时！");
    // The time-out box is headed 信息, the error box 提示.
    EXPECT_EQ(presenter.Boxes()[1].caption, "信息");
    EXPECT_FALSE(Holds(*buffers, "n3wpwd"));

    ChooseFund();
    Fill("oldpw1", "n3wfnd", "n3wfnd");
    Submit();
    id = manager.sent.back().id;
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::Timeout(id, view->GetSafeHwnd()));
    EXPECT_EQ(presenter.Boxes().back().text, "修改资金密码请求超时！");
    EXPECT_EQ(view->FundId(), 0u);
    // The id was cleared by the time-out, so the fund kind is free for another change.
    Submit();
    id = manager.sent.back().id;
    presenter.AnswerNextBox(IDOK);
    Deliver(*reqdata_test::ErrorAnswer(id, view->GetSafeHwnd(), "原资金密码错误"));
    EXPECT_EQ(presenter.Boxes().back().text, "修改资金密码请求已提交，证券系统返回的原因：\r\n原资金密码错误");
    Submit();
    id = manager.sent.back().id;
    presenter.AnswerNextBox(IDOK);
    Answer(id, "410303", "msgok;资金密码已修改;");
    EXPECT_EQ(presenter.Boxes().back().text, "资金密码已修改");
    // Unlike a failure, a success empties all three edits.
    EXPECT_EQ(EditText(V::kCurrent) + EditText(V::kNew) + EditText(V::kConfirm), "");
    EXPECT_EQ(view->FundId(), 0u);
    // The fund password is no credential of the central plug-in.
    EXPECT_TRUE(manager.credentials.empty());
}

TEST_F(PasswordView, ASecondChangeWhileTheFirstIsOutstandingSendsNothing)
{
    const unsigned id = SendTradingChange("n3wpwd");
    // Puts other valid texts in the edits, so that only the outstanding request can stop this
    // change.
    Fill(kHeld, "0th3rpw", "0th3rpw");
    Submit();
    EXPECT_EQ(manager.sent.size(), 1u);
    EXPECT_TRUE(presenter.Boxes().empty());
    // The kept password must still be the one that was sent. Had the second press replaced it, the
    // answer would hand over a password that was never set.
    EXPECT_EQ(view->Buffers()->newTradingPassword, "n3wpwd");
    // The other kind is independent.
    ChooseFund();
    Fill("oldpw1", "n3wfnd", "n3wfnd");
    Submit();
    EXPECT_EQ(manager.sent.size(), 2u);
    presenter.AnswerNextBox(IDOK);
    Answer(id, "410302", "msgok;ok;");
    // The answer to the trading change still finds its own password, although a fund change was
    // sent in between.
    EXPECT_EQ(manager.credentials.at(0).second, "n3wpwd");
}

TEST_F(PasswordView, ClosingCancelsBothKindsAndWipesTheBuffers)
{
    // Held by the test so that the buffers outlive the view and can be searched after Close.
    const std::shared_ptr<const SPasswordBuffers> buffers = view->Buffers();
    const unsigned trading = SendTradingChange("n3wpwd");
    ChooseFund();
    Fill("oldpw1", "n3wfnd", "n3wfnd");
    Submit();
    const unsigned fund = manager.sent.back().id;
    view->Close();
    view = nullptr;
    // The trading change is cancelled first, then the fund change.
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{trading, fund}));
    EXPECT_FALSE(Holds(*buffers, "n3wpwd"));
    EXPECT_FALSE(Holds(*buffers, "n3wfnd"));
    // The old fund password went out in the request text as well, so it must be wiped like the new
    // ones.
    EXPECT_FALSE(Holds(*buffers, "oldpw1"));
}

TEST_F(PasswordView, NoAccountOrNoLoginRecordSendsNothing)
{
    // The new account gets the held password again, so the check of the current password passes
    // and the missing login record alone stops the change.
    manager.ResetAccount(0).SetPassword(kHeld);
    Fill(kHeld, "n3wpwd", "n3wpwd");
    Submit();
    ChooseFund();
    Submit();
    // Takes away the account itself; the view has to manage without one and stay silent.
    manager.hasAccount = false;
    Submit();
    EXPECT_TRUE(manager.sent.empty());
    EXPECT_TRUE(presenter.Boxes().empty());
}

// Texts typed for one account must not be sent for the next, so the switch resets the kind, the
// labels and the edits.
TEST_F(PasswordView, AnAccountSwitchGoesBackToTheTradingPasswordWithEmptyEdits)
{
    ChooseFund();
    Fill("oldpw1", "n3wfnd", "n3wfnd");
    (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    const auto* kind = static_cast<QComboBox*>(view->GetDlgItem(V::kKind));
    // Still two entries, so the reset must not add the kinds a second time.
    EXPECT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_EQ(static_cast<QLabel*>(view->GetDlgItem(V::kNewLabel))->text().toStdString(), "新交易密码：");
    for (int id : {V::kCurrent, V::kNew, V::kConfirm})
        EXPECT_EQ(EditText(id), "") << id;
}

TEST_F(PasswordView, KeysWalkTheControlsAndEnterInTheConfirmationSubmits)
{
    parent.ShowWindow(SW_SHOW);
    // Qt reports a focus widget only for the active window, so the window is made active first.
    QApplication::setActiveWindow(view->GetWidget()->window());
    // Hands the key to PreTranslateMessage directly, the way a message loop offers a message to
    // the view before passing it on.
    const auto key = [&](UINT code) {
        MSG msg{view->GetSafeHwnd(), WM_KEYDOWN, code, 0, 0, {}};
        (void)view->PreTranslateMessage(&msg);
    };
    // Returns the id of the control that has the focus, or 0 when none of the five has it.
    const auto focused = [&] {
        for (int id : {V::kKind, V::kCurrent, V::kNew, V::kConfirm, V::kSubmit})
            if (QApplication::focusWidget() == view->GetDlgItem(id))
                return id;
        return 0;
    };
    // Starts with the focus outside the five controls; the first Down then goes to the kind.
    parent.GetWidget()->setFocus();
    key(VK_DOWN);
    EXPECT_EQ(focused(), V::kKind);
    // The walk goes round: Up from the first control reaches the button, and Tab from the button
    // returns to the first.
    key(VK_UP);
    EXPECT_EQ(focused(), V::kSubmit);
    key(VK_TAB);
    EXPECT_EQ(focused(), V::kKind);
    // Enter on the kind only moves on; in the confirmation, tested below, it submits.
    key(VK_RETURN);
    EXPECT_EQ(focused(), V::kCurrent);
    key(VK_DOWN);
    key(VK_TAB);
    EXPECT_EQ(focused(), V::kConfirm);
    Fill(kHeld, "n3wpwd", "n3wpwd");
    // The focus is set again here, so that Enter acts on the confirmation whatever filling the
    // edits did.
    Edit(V::kConfirm)->setFocus();
    key(VK_RETURN);
    EXPECT_EQ(manager.sent.size(), 1u);
}

}  // namespace
