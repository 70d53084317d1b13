// The lock screen: the unlock check, the prompt with its masked account, the buttons as the
// user presses them, Enter from the field and its soft keyboard, and the idle lock on the fake
// clock.
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CLockWnd.h"
#include "Business/Corvana/TradeView/CPwdError.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/LockPassword.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Records/SAccountInfo.h"
#include "Platform/Clock.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

namespace tradeview_test {
namespace {

// The texts are string views so that a row can hold a NUL: the zeroPadded row is four bytes long
// and must not match the three of "Abc".
struct SMatchCase {
    const char* name;
    std::string_view typed;
    std::string_view stored;
    bool matches;
};

class PasswordMatchRows : public ::testing::TestWithParam<SMatchCase> {};

TEST_P(PasswordMatchRows, IgnoreTheCaseOfLettersOnly)
{
    EXPECT_EQ(PasswordMatches(GetParam().typed, GetParam().stored), GetParam().matches);
}

// Lengths must agree, so a prefix fails in both directions, and an empty input matches only an
// empty stored text. '@' (0x40) and '`' (0x60) differ in the same single bit as 'A' and 'a', which
// is why a comparison that merely masks that bit would fail here.
const SMatchCase kMatchCases[] = {
    {"same", "Abc123", "Abc123", true},
    {"lowerCase", "abc123", "Abc123", true},
    {"upperCase", "ABC123", "Abc123", true},
    {"shorter", "Abc12", "Abc123", false},
    {"longer", "Abc1234", "Abc123", false},
    {"prefixOfEmpty", "", "Abc123", false},
    {"bothEmpty", "", "", true},
    // Characters that differ by the case bit but are no letters stay different.
    {"atAndBacktick", "@", "`", false},
    {"bracketAndBrace", "[", "{", false},
    {"zeroPadded", std::string_view("Abc\0", 4), "Abc", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, PasswordMatchRows, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LockPassword, TheGuardWipesTheText)
{
    std::string text = "Abc123";
    // The pointer is taken before the guard exists, to look at the old characters afterwards. An
    // empty string alone would not show that they were overwritten.
    const char* data = text.data();
    {
        // The inner block ends the guard's life, so the checks below run after its destructor.
        const SecretText guard(text);
    }
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::string(data, 6), std::string(6, '\0'));
}

struct SMaskCase {
    const char* name;
    std::int64_t account;
    const char* shown;
};

class MaskedAccountRows : public ::testing::TestWithParam<SMaskCase> {};

// The mask replaces digits four to seven and keeps the length: 123456789012 becomes 123, four
// stars and 89012. A shorter number has just the digits it owns in that range starred, so 12345
// shows two stars and 123 none.
TEST_P(MaskedAccountRows, HideTheFourthToSeventhDigit)
{
    EXPECT_EQ(CLockWnd::MaskedFundAccount(GetParam().account), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, MaskedAccountRows,
                         ::testing::Values(SMaskCase{"twelveDigits", 123456789012, "123****89012"},
                                           SMaskCase{"fiveDigits", 12345, "123**"},
                                           SMaskCase{"threeDigits", 123, "123"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test starts with the account logged in, its password "Abc123" and the lock screen already
// up.
class LockScreen : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
        // here before the view is used.
        if (HasFatalFailure())
            return;
        LogInAccount(123456789012, "Abc123");
        // The layout test's numbers depend on this size.
        Resize(800, 300);
        tradeView->ShowLockScreen(TRUE);
        lock = tradeView->LockWnd();
        ASSERT_NE(lock, nullptr);
        field = lock->PasswordField();
    }
    // Replaces the field's content, then sends one key press per character to the inner edit. The
    // key code is 0, so the character travels in the event's text alone.
    void Type(const char* text)
    {
        field->SetText({});
        for (const QChar c : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field->GetEdit(), &press);
        }
    }
    // Presses at the button's centre and releases there or outside it. The outside point lies 20
    // pixels lower as well as to the right: from the unlock button, a move to the right alone
    // would end on Cancel, which starts 65 pixels from its left edge.
    void Click(int button, bool releaseInside = true)
    {
        const QRect r = lock->ButtonRect(button);
        ASSERT_FALSE(r.isEmpty());
        Mouse(lock, MouseStep::Press, r.center());
        Mouse(lock, MouseStep::Release, releaseInside ? r.center() : r.bottomRight() + QPoint(20, 20));
    }
    // The next modal dialog must be the password error.
    void ExpectPasswordError()
    {
        // This has to be queued before the click that opens the dialog. The type check never runs
        // if no dialog comes, so the counter is what proves that one did.
        presenter.RunNextDialog([this](CDialog& dialog) {
            EXPECT_NE(dynamic_cast<CPwdError*>(&dialog), nullptr);
            ++passwordErrors;
            return IDOK;
        });
    }

    // Both pointers come from the view in SetUp and are not deleted here.
    CLockWnd* lock = nullptr;
    CPasswordEdit* field = nullptr;
    int passwordErrors = 0;
};

// The numbers stack up from the band: it ends at 114 + 25 = 139, the field starts at 140 and ends
// at 162, and the buttons follow 5 pixels below at 167. They are spaced 65 apart, which leaves 5
// pixels after the 60 of the unlock button.
TEST_F(LockScreen, ShowsTheMaskedAccountInItsPromptBandWithTheFieldAndButtonsBelow)
{
    EXPECT_EQ(lock->Prompt(), "交易界面已锁定，请输入当前账号（123****89012）的交易密码解锁。");
    EXPECT_EQ(lock->PromptBand(), QRect(0, 114, 800, 25));
    EXPECT_EQ(field->geometry().size(), QSize(190, 22));
    EXPECT_EQ(field->geometry().top(), 140);
    EXPECT_EQ(lock->ButtonRect(CLockWnd::kUnlockId), QRect(field->geometry().left(), 167, 60, 20));
    EXPECT_EQ(lock->ButtonRect(CLockWnd::kCancelId).left(), field->geometry().left() + 65);
    EXPECT_EQ(lock->ButtonRect(CLockWnd::kExitId).left(), field->geometry().left() + 130);
    EXPECT_EQ(tradeView->GetDlgItem(CLockWnd::kPasswordControlId), field);
    // The field masks what is typed.
    Type("Abc123");
    EXPECT_EQ(field->GetEdit()->echoMode(), QLineEdit::Password);
    // The display text is what the edit paints, so this checks the mask character as well as the
    // count.
    EXPECT_EQ(field->GetEdit()->displayText().toStdString(), "******");
}

TEST(LockWindow, WithoutShareholderRecordsThePromptNamesNoAccountAndWithoutAnAccountThereIsNone)
{
    SAccountInfo noRecords(0);
    const SAccountInfo* current = nullptr;
    // The window gets a function instead of an account. Changing current between the two calls
    // shows that the prompt looks the account up each time.
    CLockWnd lock([&] { return current; }, nullptr, 96, nullptr);
    EXPECT_EQ(lock.Prompt(), "");
    current = &noRecords;
    EXPECT_EQ(lock.Prompt(), "交易界面已锁定，请输入当前账号的交易密码解锁。");
}

struct SUnlockCase {
    const char* name;
    const char* typed;
    bool unlocks;
};

// The parameter comes through WithParamInterface because LockScreen already is a test fixture;
// TestWithParam would bring in a second Test base.
class LockScreenUnlock : public LockScreen, public ::testing::WithParamInterface<SUnlockCase> {};

TEST_P(LockScreenUnlock, TheTradingPasswordInAnyLetterCaseUnlocks)
{
    // Only the failing rows queue a dialog, so the counter below is 0 or 1 to match.
    if (!GetParam().unlocks)
        ExpectPasswordError();
    Type(GetParam().typed);
    Click(CLockWnd::kUnlockId);
    EXPECT_EQ(tradeView->GetLockState(), GetParam().unlocks ? 0 : 1);
    EXPECT_EQ(lock->isVisible(), !GetParam().unlocks);
    EXPECT_EQ(passwordErrors, GetParam().unlocks ? 0 : 1);
    // Every click empties the field.
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(lock->IsPressed(CLockWnd::kUnlockId));
}

INSTANTIATE_TEST_SUITE_P(Typed, LockScreenUnlock,
                         ::testing::Values(SUnlockCase{"same", "Abc123", true}, SUnlockCase{"lower", "abc123", true},
                                           SUnlockCase{"upper", "ABC123", true}, SUnlockCase{"wrong", "Abc124", false},
                                           SUnlockCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockScreen, EnterInTheFieldAndTheSoftKeyboardsEnterSubmit)
{
    Type("abc123");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field->GetEdit(), &enter);
    EXPECT_EQ(tradeView->GetLockState(), 0);

    // The test goes on with the same field pointer, so it relies on the view keeping its lock
    // window from one lock to the next.
    tradeView->ShowLockScreen(TRUE);
    Type("ABC123");
    // The queue is pumped before the state is checked, so a submit that is posted and not run at
    // once counts too.
    field->OnSoftKeyEnter();
    plat::ProcessPendingMessages();
    EXPECT_EQ(tradeView->GetLockState(), 0);
}

TEST_F(LockScreen, EnterThatTheViewSeesFirstSubmitsOnceWhereverTheFocusIs)
{
    Type("Abc123");
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // In the field the field's own Enter submits; the view's look at the key does not again.
    field->GetEdit()->setFocus();
    // Without the focus really being there, the first half would test the same case as the second.
    ASSERT_EQ(QApplication::focusWidget(), field->GetEdit());
    (void)tradeView->PreTranslateMessage(&enter);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    // A submit empties the field, so the kept text shows that none took place, not even a failed
    // one. It is also what the second Enter submits.
    EXPECT_EQ(field->GetText(), "Abc123");
    field->GetEdit()->clearFocus();
    (void)tradeView->PreTranslateMessage(&enter);
    EXPECT_EQ(tradeView->GetLockState(), 0);
}

TEST_F(LockScreen, AReleaseBesideTheButtonSubmitsNothingCancelEmptiesAndExitAsks)
{
    Type("Abc123");
    Click(CLockWnd::kUnlockId, false);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    EXPECT_FALSE(lock->IsPressed(CLockWnd::kUnlockId));
    // The text still being there rules out a submit that was refused as well as one that worked.
    EXPECT_EQ(field->GetText(), "Abc123");

    Click(CLockWnd::kCancelId);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    EXPECT_EQ(field->GetText(), "");

    Type("Abc123");
    // The answer is queued before the click. Answering No keeps the screen locked, yet the field
    // is emptied all the same.
    presenter.AnswerNextBox(IDNO);
    Click(CLockWnd::kExitId);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "你确定要退出交易系统吗？");
    EXPECT_EQ(tradeView->GetLockState(), 1);
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(LockScreen, AnAccountThatLostItsLoginGetsTheLoginDialogAfterTheUnlock)
{
    channel.loggedIn = FALSE;
    host.mainWindow = frame->GetHwnd();
    int logins = 0;
    presenter.RunNextDialog([&](CDialog& dialog) {
        EXPECT_NE(dynamic_cast<CLoginDlg*>(&dialog), nullptr);
        // Checked inside the dialog, since after the click the order of unlock and login could no
        // longer be told.
        EXPECT_EQ(tradeView->GetLockState(), 0);  // unlocked first
        ++logins;
        // A cancelled login does not bring the lock back, as the last check shows.
        return IDCANCEL;
    });
    Type("Abc123");
    Click(CLockWnd::kUnlockId);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(tradeView->GetLockState(), 0);
}

TEST_F(LockScreen, TheUnlockHandsTheAccountToTheMarketDataLink)
{
    // Cleared first, so that the value checked below can only have been set after this point.
    link->fundLow = 0;
    Type("Abc123");
    Click(CLockWnd::kUnlockId);
    // The link holds the low 32 bits of the account as an int. 123456789012 is 0x1CBE991A14, so
    // 0xBE991A14 remains, which reads as -1097262572.
    EXPECT_EQ(link->fundLow.load(), static_cast<int>(static_cast<std::uint64_t>(123456789012) & 0xFFFFFFFFU));
}

// The idle lock: asked for once per idle period while a logged-in account's screen is open.
class IdleLock : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        LogInAccount(100200300);
        // A fresh view arms its timers on the fake clock.
        DestroyView();
        // The temporary stream closes at the end of this statement, so the one-minute setting is
        // on disk before the new view is given the profile.
        std::ofstream(Profile()) << "[CTradeView]\nLockMinute=1\n";
        tradeView = new CTradeView(*object, {}, Profile());
        (void)tradeView->Create(frame.get(), 0);
    }
    // Advances in steps of a second and pumps after each, so that timers fire near their due time;
    // a single jump would deliver them all at the end. A part of a second rounds up: 1500 moves
    // the clock by 2000.
    void Idle(int ms)
    {
        for (int step = 0; step < ms; step += 1'000) {
            clock.Advance(1'000);
            plat::ProcessPendingMessages();
        }
    }
    FakeClockScope clock;
};

// The key at 59 seconds restarts the count, so at 118 seconds only 59 have been idle and the
// screen stays open. Two more make 61, past the minute, and it locks. Three further minutes add no
// second request.
TEST_F(IdleLock, LocksOnceAMinuteAfterTheLastInputAndNotAgainWhileLocked)
{
    Idle(59'000);
    EXPECT_EQ(tradeView->GetLockState(), 0);
    MSG input{};
    // No key is named: the message itself counts as input.
    input.message = WM_KEYDOWN;
    (void)tradeView->PreTranslateMessage(&input);
    Idle(59'000);
    EXPECT_EQ(tradeView->GetLockState(), 0);
    Idle(2'000);
    EXPECT_EQ(tradeView->LockRequests(), 1);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    Idle(180'000);
    EXPECT_EQ(tradeView->LockRequests(), 1);
}

TEST_F(IdleLock, WithoutALoggedInAccountNothingIsAsked)
{
    // The login goes away after the view is set up, so three idle minutes pass with the timers
    // armed and still nothing is requested.
    channel.loggedIn = FALSE;
    Idle(180'000);
    EXPECT_EQ(tradeView->LockRequests(), 0);
    EXPECT_EQ(tradeView->GetLockState(), 0);
}

}  // namespace
}  // namespace tradeview_test
