// The trading view's reactions to the session: the first and later logins, a lost channel and
// its relogin, a failed login, the account switch, the lock's veto and the prompts it closes,
// and the exit question.
#include "Business/Corvana/Login/CLoginDlg.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CLockWnd.h"
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Platform/RegistryStore.h"
#include "Platform/Widgets/CDialog.h"
#include "Platform/WindowMessages.h"

#include <QMessageBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tradeview_test {
namespace {

// Starts each test with one account logged in and one business window open, whose log records what
// the view tells it. Dialogs and boxes are answered by the presenter, so a test queues its answers
// before the step that will ask.
class TradeViewSessionEvents : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself.
        if (HasFatalFailure())
            return;
        LogInAccount(123456789, "Abc123");
        Register("\\股票\\买入", business);
        // The entry registered just before is the last prototype, so back() is the one that
        // belongs to this path.
        tradeView->OpenBusinessWindow("买入", prototypes.back().get());
        // The title bar switched to the account it was given.
        plat::ProcessPendingMessages();
        // Opening the window has already caused messages; clearing them lets the tests compare the
        // whole list instead of its tail.
        business->messages.clear();
    }
    void TearDown() override
    {
        // This flag is global and outlives the fixture. Left at 1 by the case with an open login
        // dialog, it would suppress the relogin in later tests.
        g_bLoginDialogOpen = 0;
        TradeViewFixture::TearDown();
    }
    // Stands for a finished login: the view runs its login steps on this message, whether it is
    // the first or a later one.
    void LoggedIn() { (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_LOGGEDIN, 0, 0); }
    // The next modal dialog is a login dialog, answered with answer; counts it in logins.
    void ExpectLoginDialog(int answer)
    {
        // The handler runs later, when the view opens the dialog, and its return value becomes the
        // dialog's result. IDCANCEL gives a refused login and IDOK a completed one.
        presenter.RunNextDialog([this, answer](CDialog& dialog) {
            EXPECT_NE(dynamic_cast<CLoginDlg*>(&dialog), nullptr);
            ++logins;
            return answer;
        });
    }
    [[nodiscard]] std::vector<std::string> TopLevelTexts() const
    {
        std::vector<std::string> texts;
        QTreeWidget* tree = tradeView->TreeWnd()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // Plays the channel's loss event for the account and pumps until the view has dealt with it.
    // Box and dialog answers must be queued before the call, because the view asks for them inside
    // it.
    void ChannelLost(std::int64_t account)
    {
        std::vector<BYTE> data(8);
        // The account travels as eight bytes, lowest first: 123456789 is 0x075BCD15 and becomes 15
        // CD 5B 07 followed by four zeros. The shift is done on the unsigned value, so a sign bit
        // cannot spread.
        for (int i = 0; i < 8; ++i)
            data[static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<std::uint64_t>(account) >> (8 * i));
        central_test::DeliverEvent(tradeView->GetHwnd(), KyvernEventChannelLost, 0, 0, data);
        plat::ProcessPendingMessages();
    }

    std::shared_ptr<SBusinessLog> business = std::make_shared<SBusinessLog>();
    int logins = 0;
};

TEST_F(TradeViewSessionEvents, TheFirstLoginBuildsThePagesAndThePluginsEntriesOnceEveryLoginTellsTheWindow)
{
    // Plays a plug-in that adds its entry to menu 2 before the first login, while the collector
    // still exists.
    ICommandItem* extra = tradeView->GetMenuCommandItem(2)->AddSubItem(SCommandItemInfo{}, nullptr);
    ASSERT_NE(extra, nullptr);
    (void)extra->SetText("插件功能");
    LoggedIn();
    EXPECT_TRUE(tradeView->MenusBuilt());
    EXPECT_EQ(tradeView->TreeWnd()->Pages().size(), 3u);
    const std::vector<std::string> afterFirst = TopLevelTexts();
    ASSERT_FALSE(afterFirst.empty());
    EXPECT_EQ(afterFirst.back(), "插件功能");
    // The collector is consumed: plug-ins find no menu 2 any more.
    EXPECT_EQ(tradeView->GetMenuCommandItem(2), nullptr);

    LoggedIn();
    EXPECT_EQ(tradeView->TreeWnd()->Pages().size(), 3u);
    // The second login must not append the plug-in's entry again, so the top level is compared as
    // a whole.
    EXPECT_EQ(TopLevelTexts(), afterFirst);
    plat::ProcessPendingMessages();
    // One message per login: the first login tells the window too, since SetUp had opened it
    // before.
    EXPECT_EQ(business->messages, (std::vector<UINT>{WM_RELOGIN_MESSAGE, WM_RELOGIN_MESSAGE}));
}

TEST_F(TradeViewSessionEvents, ALoginOpensTheWindowASecondStartAskedForOnce)
{
    const std::string key = "SOFTWARE\\" + settings.GetCompanyName();
    ASSERT_TRUE(plat::RegSetString(key, "arg.selwnd", "/selwnd=\\股票\\买入"));
    LoggedIn();
    // The value is emptied, not deleted: a missing value would read as the question mark and fail
    // here.
    EXPECT_EQ(plat::RegGetString(key, "arg.selwnd").value_or("?"), "");
    // One instance comes from SetUp, the other from the stored text. The next login finds the text
    // empty and opens nothing, so the count stays at 2.
    EXPECT_EQ(business->instances, 2);
    LoggedIn();
    EXPECT_EQ(business->instances, 2);
}

struct SClearingCase {
    const char* name;
    const char* productId;
    const char* text;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class TradeViewClearing : public TradeViewSessionEvents, public ::testing::WithParamInterface<SClearingCase> {};

TEST_P(TradeViewClearing, ALoginDuringClearingSaysWhatTheProductStillTakes)
{
    std::filesystem::create_directories(host.appDir + "Settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings are loaded from it.
    std::ofstream(host.appDir + "Settings/Product.ini") << "[Common]\nID=" << GetParam().productId << "\n";
    settings.Load(host.appDir);
    // Status 9 puts the system into clearing; the product's id then selects which of the two texts
    // is shown.
    object->Downloads().SystemStatus()->status = '9';
    presenter.AnswerNextBox(IDOK);
    LoggedIn();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "消息");
    EXPECT_EQ(presenter.Boxes()[0].text, GetParam().text);

    // Outside clearing a login says nothing.
    object->Downloads().SystemStatus()->status = '0';
    LoggedIn();
    // The count is still that of the first login, and no further answer had been queued.
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Products, TradeViewClearing,
                         ::testing::Values(SClearingCase{"conditionalOrders", "3",
                                                         "系统正在清算中，暂不支持非条件单委托！"},
                                           SClearingCase{"margin", "5", "系统正在清算中，暂不接受委托！"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SChannelLostCase {
    const char* name;
    bool loginDialogOpen;
    bool locked;
    // Number of login dialogs the loss should open: 1 when idle, 0 when a login dialog is already
    // open or the screen is locked.
    int relogins;
};

class TradeViewChannelLost : public TradeViewSessionEvents, public ::testing::WithParamInterface<SChannelLostCase> {};

TEST_P(TradeViewChannelLost, ShowsTheAccountAndLogsInAgainOnlyWhenNothingElseDoes)
{
    g_bLoginDialogOpen = GetParam().loginDialogOpen ? 1 : 0;
    if (GetParam().locked)
        tradeView->ShowLockScreen(TRUE);
    presenter.AnswerNextBox(IDOK);
    // Queued only where a dialog is expected, as an unused answer would fail the check for pending
    // answers below.
    if (GetParam().relogins > 0)
        ExpectLoginDialog(IDCANCEL);
    ChannelLost(123456789);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    // The box appears in all three states; only the login that follows depends on them.
    EXPECT_EQ(presenter.Boxes()[0].text, "连接断开，资金账号：123456789！");
    // The window gets the same account number as a message parameter, even under the lock.
    EXPECT_EQ(business->disconnected, std::vector<WPARAM>{123456789});
    EXPECT_EQ(logins, GetParam().relogins);
    EXPECT_EQ(presenter.PendingAnswers(), 0u);
    // A cancelled relogin leaves the screen as it was.
    EXPECT_EQ(tradeView->GetLockState(), GetParam().locked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, TradeViewChannelLost,
                         ::testing::Values(SChannelLostCase{"idle", false, false, 1},
                                           SChannelLostCase{"loginDialogOpen", true, false, 0},
                                           SChannelLostCase{"locked", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three bytes are too few for an account number, so the view falls back to 0 instead of reading
// past the record. The box is shown all the same.
TEST_F(TradeViewSessionEvents, ARecordWithoutAnEightByteAccountNamesAccountZero)
{
    presenter.AnswerNextBox(IDOK);
    ExpectLoginDialog(IDCANCEL);
    central_test::DeliverEvent(tradeView->GetHwnd(), KyvernEventChannelLost, 0, 0, {1, 2, 3});
    plat::ProcessPendingMessages();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "连接断开，资金账号：0！");
}

TEST_F(TradeViewSessionEvents, ARelogginInAfterALostChannelRunsTheLoginStepsAgain)
{
    LoggedIn();
    plat::ProcessPendingMessages();
    // Drops the message of the first login, so the single one expected below can only come from
    // the relogin.
    business->messages.clear();
    presenter.AnswerNextBox(IDOK);
    ExpectLoginDialog(IDOK);
    ChannelLost(123456789);
    plat::ProcessPendingMessages();
    EXPECT_EQ(logins, 1);
    // The completed relogin is a later login: the window hears of it, the tree stays.
    EXPECT_EQ(business->messages, std::vector<UINT>{WM_RELOGIN_MESSAGE});
    EXPECT_EQ(tradeView->TreeWnd()->Pages().size(), 3u);
}

struct SCommErrorCase {
    const char* name;
    // Kinds 101 and 102 are shown and followed by a login dialog; 103 is ignored without a box.
    WPARAM kind;
    bool shown;
};

class TradeViewCommError : public TradeViewSessionEvents, public ::testing::WithParamInterface<SCommErrorCase> {};

TEST_P(TradeViewCommError, AFailedLoginIsShownAndTheLoginOffered)
{
    host.mainWindow = frame->GetHwnd();
    if (GetParam().shown) {
        presenter.AnswerNextBox(IDOK);
        ExpectLoginDialog(IDCANCEL);
    }
    // The message carries only a pointer to this text. SendMessage returns after the handler has
    // finished, so a local string lives long enough.
    const std::string text = "密码错误";
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_COMMERROR_MESSAGE, GetParam().kind,
                            reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(presenter.Boxes().size(), GetParam().shown ? 1u : 0u);
    if (GetParam().shown) {
        EXPECT_EQ(presenter.Boxes()[0].text, text);
    }
    EXPECT_EQ(logins, GetParam().shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TradeViewCommError,
                         ::testing::Values(SCommErrorCase{"other", 101, true}, SCommErrorCase{"login", 102, true},
                                           SCommErrorCase{"unknown", 103, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeViewSessionEvents, AnAccountSwitchTellsTheWindowBeforeAndAfterThenRefreshesIt)
{
    AdoptLogin(channel, {central_test::AnswerRecord("1", "A200", 200300400)});
    // The newly adopted account is the current one, so the switch to index 0 below is a real
    // change.
    ASSERT_EQ(object->Accounts().CurrentIndex(), 1);
    std::vector<int> currentAt;
    business->onMessage = [&](UINT) { currentAt.push_back(object->Accounts().CurrentIndex()); };
    business->events.clear();
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_SWITCHACCOUNT, 0, 0);
    EXPECT_EQ(business->messages, (std::vector<UINT>{WM_ACCOUNT_SWITCH_BEFORE, WM_ACCOUNT_SWITCH_AFTER}));
    // The first message still sees the old account at index 1 and the second already sees index 0,
    // so a window can save under the old account and load under the new one.
    EXPECT_EQ(currentAt, (std::vector<int>{1, 0}));
    EXPECT_EQ(business->events, std::vector<std::string>{"refresh \\股票\\买入#1"});
    // The callback refers to a local list, while the log lives on in the fixture; a message during
    // TearDown would otherwise write to a list that is gone.
    business->onMessage = nullptr;
}

// A top-level prompt that counts the cancels it is sent.
class CPrompt final : public CDialog {
public:
    explicit CPrompt(const char* title)
    {
        (void)Create();
        SetWindowText(title);
    }
    ~CPrompt() override { DestroyWindow(); }
    int cancels = 0;

protected:
    // Only counts and does not call the base, so the prompt stays open and a repeated cancel would
    // show in the number.
    void OnCancel() override { ++cancels; }
};

TEST_F(TradeViewSessionEvents, ALockClosesThePromptsUnlessTheWindowKeepsADialog)
{
    // The third title starts like the first but is longer. It must not be cancelled, as titles are
    // compared as a whole.
    CPrompt tip("提示"), confirm("确认"), other("提示框");
    business->keepDialog = true;
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_COMMAND, TradeViewCommandLock, 0);
    EXPECT_EQ(tradeView->GetLockState(), 0);
    EXPECT_EQ(tradeView->LockWnd(), nullptr);
    // The window's veto comes before anything is closed: a refused lock leaves the prompts alone
    // and creates no lock window.
    EXPECT_EQ(tip.cancels + confirm.cancels, 0);

    business->keepDialog = false;
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_COMMAND, TradeViewCommandLock, 0);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    EXPECT_EQ(object->GetTradingViewLockState(), 1);
    EXPECT_EQ(tip.cancels, 1);
    EXPECT_EQ(confirm.cancels, 1);
    EXPECT_EQ(other.cancels, 0);
    // Everything but the lock window is hidden, and the lock covers the view.
    ASSERT_NE(tradeView->LockWnd(), nullptr);
    EXPECT_TRUE(tradeView->LockWnd()->isVisible());
    // The lock window is a child of the view, so its geometry is in the view's coordinates and can
    // be compared with the view's own rectangle.
    EXPECT_EQ(tradeView->LockWnd()->geometry(), tradeView->GetWidget()->rect());
    EXPECT_FALSE(tradeView->TreeWnd()->isVisible());
    QWidget* active = CWidgetWnd::WidgetOf(CWnd::FromHandle(tradeView->ActiveBusinessWnd()->GetHwnd()));
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(active->isVisible());
    EXPECT_EQ(tradeView->GetDlgItem(CTradeView::kLockControlId), tradeView->LockWnd());

    tradeView->ShowLockScreen(FALSE);
    EXPECT_EQ(tradeView->GetLockState(), 0);
    // Unlocking hides the lock window but keeps it, so LockWnd() is not null here.
    EXPECT_FALSE(tradeView->LockWnd()->isVisible());
    EXPECT_TRUE(tradeView->TreeWnd()->isVisible());
    EXPECT_TRUE(active->isVisible());
}

TEST_F(TradeViewSessionEvents, AMessageBoxWithAPromptsTitleIsClosedByTheLockToo)
{
    // These boxes are plain Qt windows, not CDialog objects, so the lock has to find them by
    // title. Both hold the same text, which leaves the title as the only difference.
    QMessageBox box(QMessageBox::Information, QString::fromUtf8("提示"), QString::fromUtf8("委托已提交。"));
    QMessageBox other(QMessageBox::Information, QString::fromUtf8("消息"), QString::fromUtf8("委托已提交。"));
    // show() returns at once, unlike exec(), so both boxes are open when the lock comes.
    box.show();
    other.show();
    tradeView->ShowLockScreen(TRUE);
    EXPECT_EQ(tradeView->GetLockState(), 1);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(other.isVisible());
}

struct SExitCase {
    const char* name;
    int answer;
    int exits;
};

class TradeViewExit : public TradeViewSessionEvents, public ::testing::WithParamInterface<SExitCase> {};

TEST_P(TradeViewExit, TheExitQuestionEndsTheProgramWithoutTheExitDialogOnYes)
{
    int exits = 0;
    CWnd main;
    ASSERT_TRUE(main.CreateMessageWindow());
    // Catches the exit message in place of the real main window. The counter is captured by
    // reference, so the window must not receive messages after this function ends.
    main.OnMessage(WM_MAINFRM_EXIT_WITHOUT_EXITDLG, [&](WPARAM, LPARAM) {
        ++exits;
        return LRESULT{0};
    });
    host.mainWindow = main.GetSafeHwnd();
    presenter.AnswerNextBox(GetParam().answer);
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_TRADEVIEW_COMMAND, TradeViewCommandExit, 0);
    // The count is read only after pending messages have run, so a posted exit request is seen as
    // well.
    plat::ProcessPendingMessages();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "你确定要退出交易系统吗？");
    EXPECT_EQ(presenter.Boxes()[0].caption, "消息");
    // Answering no still shows the question once but sends nothing to the main window.
    EXPECT_EQ(exits, GetParam().exits);
    // Taken down while the counter its handler refers to still exists.
    main.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Answers, TradeViewExit,
                         ::testing::Values(SExitCase{"yes", IDYES, 1}, SExitCase{"no", IDNO, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tradeview_test
