/*
 * Runs the login dialog against a fake backend and checks what it sends, which boxes it shows and
 * when its controls are enabled. A test first sets the backend's results, then lets a script act
 * inside DoModal in place of the user. Channel events and login outcomes are delivered to the
 * dialog's window by the test, and RunStepsUntil pumps messages until the dialog has reacted.
 * Answers to message boxes have to be queued before the box opens, and afterwards
 * presenter.Boxes() tells what was shown. The tests of time limits move a fake clock, so that a
 * limit is met to the millisecond.
 */
#include "Business/Corvana/Login/CLoginDlg.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Login/CLoginDlgView.h"
#include "Business/Corvana/Login/CVerifyPicture.h"
#include "Business/Corvana/Login/ILoginDialogSteps.h"
#include "Business/Corvana/Login/LoginDlgLayout.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPwdCombobox.h"
#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "LoginDlgTestDoubles.h"
#include "Platform/FileIo.h"
#include "Platform/ProfileFile.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/HangWatch.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using login_test::CFakeLoginBackend;
using login_test::CLoginTestFolder;

// How long a test lets the posted steps of a login run before it gives up.
constexpr std::uint32_t kStepsLimitMs = 10000;

// The text the login sequence reports when the list fails. It is posted as a bare pointer and read
// later, so it has to be a constant that outlives the message.
const char* const kShareholderFailed = "请求股东列表失败！";

QAbstractButton* Button(CWidgetWnd& window, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

// Shared by all tests of the dialog. The backend, its settings and the presenter last for the
// whole test, while the dialog lives only inside Run, so whatever a test wants to know of the
// dialog must be read in the script.
class LoginDlg : public ::testing::Test {
protected:
    // Runs the dialog modally with script in place of the user; DoModal's result.
    int Run(const std::function<void(CLoginDlg&)>& script)
    {
        // The dialog has no owner here; tests that need one, or that call the dialog before it
        // opens, build their own. The lambda's IDCANCEL ends a dialog the script left open, and a
        // script that has already closed it with OK still gets IDOK.
        CLoginDlg dialog(backend, nullptr);
        presenter.RunNextDialog([&](CDialog& d) {
            script(static_cast<CLoginDlg&>(d));
            return IDCANCEL;
        });
        return dialog.DoModal();
    }

    static QComboBox* Combo(CLoginDlg& d, int id) { return static_cast<QComboBox*>(d.GetDlgItem(id)); }

    // Fills in a complete login. A negative typeIndex types a text that matches no entry, so the
    // box has no picked type. The password is the same seven characters each time, and the tab
    // test counts on that length.
    static void Fill(CLoginDlg& d, int typeIndex, const std::string& account, const std::string& code)
    {
        if (typeIndex >= 0)
            Combo(d, CLoginDlg::kAccountTypeId)->setCurrentIndex(typeIndex);
        else
            Combo(d, CLoginDlg::kAccountTypeId)->setEditText(QStringLiteral("xyz"));
        Combo(d, CLoginDlg::kAccountId)->setEditText(QString::fromStdString(account));
        d.PasswordEdit()->SetText("secret9");
        d.SetDlgItemText(CLoginDlg::kCodeId, code);
    }

    static void Press(CWidgetWnd& d, int id) { Button(d, id)->click(); }
    static void PressOk(CLoginDlg& d) { Press(d, IDOK); }

    // The dialog's picture, clicked as the user asks for a new one.
    static void ClickPicture(CLoginDlg& d)
    {
        // sendEvent returns once the press has been handled, so a test can look at the dialog's
        // reaction on its next line.
        QWidget* picture = d.GetDlgItem(CLoginDlg::kPictureId);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), picture->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
    }

    // The dialog shown (again), as it opens: it connects once the showing is done.
    static void Show(CLoginDlg& d)
    {
        // Showing a visible widget does nothing, so it is hidden first to make the dialog open
        // again. The connecting is put off until after the showing and happens in the message
        // round at the end.
        d.GetWidget()->hide();
        d.GetWidget()->show();
        plat::ProcessPendingMessages();
    }

    // Lets the posted steps run until the condition holds.
    static void RunStepsUntil(const std::function<bool()>& condition)
    {
        // A condition that never comes true fails the test after the limit instead of hanging it,
        // and the script then goes on.
        EXPECT_EQ(plat::PumpUntil(condition, kStepsLimitMs), plat::WaitOutcome::Done);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxCall& box : presenter.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    CLoginTestFolder folder;
    ScriptedPresenter presenter;
    // Built from the folder's path, so it must stay below folder.
    CFakeLoginBackend backend{folder.Program()};
};

// --- The login record from the account type -------------------------------------------------

struct AccountTypeCase {
    const char* name;
    int index;
    const char* kind;    // the two bytes at 0
    const char* market;  // the two bytes at 2
};

// The fund account has a kind but no market, while the other types put the same digit in both
// places. The two dollar entries of the third board both give "7", so the record does not tell
// them apart.
const AccountTypeCase kAccountTypeCases[] = {
    {"fundAccount", 0, "Z", ""},       {"shenzhenA", 1, "0", "0"},          {"shanghaiA", 2, "1", "1"},
    {"shenzhenB", 3, "2", "2"},        {"shanghaiB", 4, "3", "3"},          {"thirdBoardA", 5, "6", "6"},
    {"thirdBoardDollar", 6, "7", "7"}, {"thirdBoardHkDollar", 7, "7", "7"},
};

class LoginDlgAccountType : public LoginDlg, public ::testing::WithParamInterface<AccountTypeCase> {};

TEST_P(LoginDlgAccountType, GivesLoginKindAndMarketBytes)
{
    // The id has 21 characters and the record takes 20, so the final G must not show up in the
    // login bytes.
    backend.record = login_test::ChannelRecord("ID-0123456789-ABCDEFG");
    // Nothing answers the login: the test looks only at the record handed to the backend.
    backend.onUserLogin = nullptr;
    (void)Run([&](CLoginDlg& d) {
        Fill(d, GetParam().index, "  880012 ", "a1b2");
        PressOk(d);
    });
    ASSERT_EQ(backend.logins.size(), 1u);
    const auto bytes = backend.logins[0].Bytes();
    // Pads a text with zero bytes to exactly two: "Z" gives 'Z' and 0, and the empty text gives
    // two zeros. A text longer than two would make the subtraction wrap around.
    auto twoBytes = [](const char* text) { return std::string(text) + std::string(2 - std::strlen(text), '\0'); };
    // Both bytes are compared by length, since a comparison as text would stop at the first zero
    // and not see the second byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 2), twoBytes(GetParam().kind));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 2), 2), twoBytes(GetParam().market));
    // The rest of the record: trimmed account, password, code and the record's first 20 bytes.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "880012");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 69), "secret9");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 100), "a1b2");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 111), "ID-0123456789-ABCDEF");
    EXPECT_TRUE(presenter.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(LoginDlg, LoginDlgAccountType, ::testing::ValuesIn(kAccountTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- What OK checks, in order ----------------------------------------------------------------

struct OkCheckCase {
    const char* name;
    bool picture;
    int typeIndex;  // -1: a text typed instead of a picked type
    const char* code;
    const char* text;
};

// OK looks for the picture first, then the code, then the account type. The second row breaks the
// last two rules at once and must get the text about the code, which fixes their order.
const OkCheckCase kOkCheckCases[] = {
    {"noPictureEvenWithACode", false, 0, "1234", "未获取到验证码，不能登录！"},
    {"emptyCodeBeforeTheAccountType", true, -1, "", "请输入验证码！"},
    {"typedAccountType", true, -1, "1234", "请选择登录类型"},
};

class LoginDlgOkCheck : public LoginDlg, public ::testing::WithParamInterface<OkCheckCase> {};

TEST_P(LoginDlgOkCheck, ShowsItsTextAndLogsNothingIn)
{
    // The dialog counts a picture as fetched when the backend holds a record, so a typed code
    // alone is not enough.
    if (GetParam().picture)
        backend.record = login_test::ChannelRecord("ID1");
    presenter.AnswerNextBox(IDOK);
    bool enabled = false;
    (void)Run([&](CLoginDlg& d) {
        Fill(d, GetParam().typeIndex, "880012", GetParam().code);
        PressOk(d);
        // Read while the dialog still exists: after a refused OK the user must be able to correct
        // the input at once.
        enabled = d.AreControlsEnabled();
    });
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, GetParam().text);
    EXPECT_EQ(presenter.Boxes()[0].caption, "登录");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(backend.logins.empty());
    EXPECT_TRUE(enabled);
}

INSTANTIATE_TEST_SUITE_P(LoginDlg, LoginDlgOkCheck, ::testing::ValuesIn(kOkCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Channel events while the login waits for the shareholder list ---------------------------

struct LoginDlgEventCase {
    const char* name;
    int event;
    WORD functionCode;
    std::vector<BYTE> data;
    // The boxes in the order they appear; as many answers are queued.
    std::vector<std::string> boxes;
};

// The text as an answer's body, with the terminating zero that a reader of the raw bytes needs.
std::vector<BYTE> Text(const char* text)
{
    std::vector<BYTE> bytes(text, text + std::strlen(text));
    bytes.push_back(0);
    return bytes;
}

// Each row ends with the sequence's own failure box. An event that has something to say shows its
// box before that, while a dropped request or the answer to another function adds none. The error
// answer carries 2009, not 2015, and its text is shown all the same.
const LoginDlgEventCase kLoginDlgEventCases[] = {
    {"channelLost", KyvernEventChannelLost, 0, {}, {"连接断开！", kShareholderFailed}},
    {"errorAnswer",
     KyvernEventAnswer,
     2009,
     central_test::ErrorAnswerBody(1, "资金账号不存在"),
     {"资金账号不存在", kShareholderFailed}},
    {"timedOut", KyvernEventTimeout, 2015, {}, {"请求股东列表超时！", kShareholderFailed}},
    {"dropped", KyvernEventDropped, 2015, {}, {kShareholderFailed}},
    {"answerOfAnotherFunction", KyvernEventAnswer, 2015, Text("410502"), {kShareholderFailed}},
};

class LoginDlgEvent : public LoginDlg, public ::testing::WithParamInterface<LoginDlgEventCase> {};

// The login sequence's part: fetch the list, and report a failure as it does.
void LoginAsTheSequence(HWND dialogWnd, const std::function<void()>& duringTheWait)
{
    // Queued before the list is asked for, because FetchShareholderList returns only when its wait
    // is over. The timer fires inside that wait, so the event arrives while the request is open.
    QTimer::singleShot(0, duringTheWait);
    // The login is given only a window handle, so the step interface is reached through the window
    // object behind it.
    auto* steps = dynamic_cast<ILoginDialogSteps*>(CWnd::FromHandle(dialogWnd));
    ASSERT_NE(steps, nullptr);
    // The outcome is posted and not sent, so the dialog handles it from its message queue and not
    // in the middle of this call.
    if (steps->FetchShareholderList() != FALSE)
        (void)plat::PostMessage(dialogWnd, WM_LOGIN_FINISHED, 0, 0);
    else
        (void)plat::PostMessage(dialogWnd, WM_COMMERROR_MESSAGE, kCommErrorLogin,
                                reinterpret_cast<LPARAM>(kShareholderFailed));
}

TEST_P(LoginDlgEvent, EndsTheLoginWithTheControlsEnabledAndReconnects)
{
    backend.record = login_test::ChannelRecord("ID1");
    const LoginDlgEventCase& row = GetParam();
    for (std::size_t i = 0; i < row.boxes.size(); ++i)
        presenter.AnswerNextBox(IDOK);
    backend.onUserLogin = [&](HWND w) {
        LoginAsTheSequence(w, [&, w] {
            central_test::DeliverEvent(w, row.event, row.event == 100 ? 0 : 7, row.functionCode, row.data);
        });
    };
    bool enabled = false;
    (void)Run([&](CLoginDlg& d) {
        Fill(d, 0, "880012", "1234");
        PressOk(d);
        // The dialog has not connected before this point, as the script did not show it again or
        // click the picture. The first connect is therefore the one that follows the failed login.
        RunStepsUntil([&] { return backend.connects == 1; });
        enabled = d.AreControlsEnabled();
        // With the id back at 0, no list request counts as open, and a late event cannot be taken
        // for its answer.
        EXPECT_EQ(d.ShareholderRequestId(), 0u);
    });
    EXPECT_EQ(BoxTexts(), row.boxes);
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    EXPECT_TRUE(enabled);
    // A list that failed must neither be merged nor let the login go on to its downloads.
    EXPECT_EQ(backend.merges, 0);
    EXPECT_EQ(backend.downloads, 0);
}

INSTANTIATE_TEST_SUITE_P(LoginDlg, LoginDlgEvent, ::testing::ValuesIn(kLoginDlgEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDlg, ShareholderListMergedThenDownloadsThenClosesWithOk)
{
    backend.record = login_test::ChannelRecord("ID1");
    backend.onUserLogin = [&](HWND w) {
        // The body starts with 410501, the function asked for; the table above has 410502 in the
        // same place, and that answer fails.
        LoginAsTheSequence(w, [w] { central_test::DeliverEvent(w, KyvernEventAnswer, 7, 2015, Text("410501")); });
    };
    const int result = Run([&](CLoginDlg& d) {
        Fill(d, 0, "880012", "1234");
        PressOk(d);
        // The script presses nothing after OK: the dialog has to close on its own once the
        // downloads are done, and so gives IDOK.
        RunStepsUntil([&] { return !d.IsModalRunning(); });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(backend.merges, 1);
    EXPECT_EQ(backend.downloads, 1);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(LoginDlg, FailedDownloadsKeepTheDialogOpenAndEnabled)
{
    // onUserLogin keeps its default here, with which the login completes, so the failing downloads
    // are the only thing that goes wrong.
    backend.record = login_test::ChannelRecord("ID1");
    backend.downloadsResult = FALSE;
    bool running = false;
    bool enabled = false;
    (void)Run([&](CLoginDlg& d) {
        Fill(d, 0, "880012", "1234");
        PressOk(d);
        RunStepsUntil([&] { return backend.downloads == 1; });
        // Both states are read inside the script, since the dialog is closed as soon as the script
        // returns.
        running = d.IsModalRunning();
        enabled = d.AreControlsEnabled();
    });
    EXPECT_TRUE(running);
    EXPECT_TRUE(enabled);
}

// --- The picture over the channel ------------------------------------------------------------

TEST_F(LoginDlg, PictureOverTheChannelKeepsTheControlsUntilItsAnswer)
{
    // The backend holds only a pointer to the channel, so the channel must outlive the dialog.
    central_test::CRecordingChannel channel;
    backend.pending = &channel;
    // This result tells the dialog that the server wants a verification code and that the picture
    // comes over the pending channel, not from the verification-code server.
    backend.connectResult = kKyvernConnectedVerify;
    // At 120 dpi the width is 80 × 120 / 96 = 100 and the height 25 × 120 / 96 = 31.25, cut to 31.
    // The request carries them as two 4-byte numbers, lowest byte first.
    backend.dpi = 120;
    (void)Run([&](CLoginDlg& d) {
        Show(d);
        ASSERT_EQ(channel.sent.size(), 1u);
        // Used only up to the next Show, whose request joins the same list and may move its
        // elements.
        const central_test::SSentRequest& sent = channel.sent[0];
        EXPECT_EQ(sent.functionCode, 112);
        // 80 × 25 at 96 dpi, scaled.
        EXPECT_EQ(sent.body, (std::vector<BYTE>{100, 0, 0, 0, 31, 0, 0, 0}));
        EXPECT_EQ(sent.replyWnd, d.GetSafeHwnd());
        EXPECT_EQ(sent.timeoutSeconds, 5);
        EXPECT_EQ(d.StatusText(), "正在获取验证码......");
        EXPECT_FALSE(d.AreControlsEnabled());

        // A dropped request leaves the controls as they are.
        central_test::DeliverEvent(d.GetSafeHwnd(), KyvernEventDropped, sent.id, 112, {});
        EXPECT_FALSE(d.AreControlsEnabled());

        // Opening the dialog again asks afresh even while the controls are disabled, which is the
        // way out after a dropped request.
        Show(d);
        ASSERT_EQ(channel.sent.size(), 2u);
        // The answer has to carry the id of the second request; the first one was dropped.
        central_test::DeliverEvent(d.GetSafeHwnd(), KyvernEventAnswer, channel.sent[1].id, 112,
                                   login_test::ChannelRecordBytes("ID-NEW"));
        EXPECT_TRUE(d.AreControlsEnabled());
        EXPECT_EQ(d.StatusText(), "获取验证码成功！");
        EXPECT_FALSE(static_cast<CVerifyPicture*>(d.GetDlgItem(CLoginDlg::kPictureId))->Picture().isNull());
    });
    // The answer is not only drawn: its record goes to the backend, where the login later takes
    // the id from.
    ASSERT_TRUE(backend.record.has_value());
    EXPECT_EQ(backend.record->Id(), "ID-NEW");
}

TEST_F(LoginDlg, PictureRequestTimedOutGivesTheControlsBack)
{
    central_test::CRecordingChannel channel;
    backend.pending = &channel;
    backend.connectResult = kKyvernConnectedVerify;
    // Unlike a dropped request, a time-out is told to the user in a box, so an answer has to be
    // waiting for it.
    presenter.AnswerNextBox(IDOK);
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        ASSERT_EQ(channel.sent.size(), 1u);
        central_test::DeliverEvent(d.GetSafeHwnd(), KyvernEventTimeout, channel.sent[0].id, 112, {});
        EXPECT_TRUE(d.AreControlsEnabled());
    });
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "请求验证码超时！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(LoginDlg, FailedConnectSaysSoAndGivesTheControlsBack)
{
    // A failed connect is told in the status line, and the controls come back so that the user can
    // change the server or try again.
    backend.connectResult = kKyvernConnectFailed;
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        EXPECT_EQ(d.StatusText(), "连接服务器失败！");
        EXPECT_TRUE(d.AreControlsEnabled());
    });
}

// --- Server settings that cannot be read ----------------------------------------------------

struct DamagedSettingsCase {
    const char* name;
    const char* file;  // the damaged file in the Settings folder
    // Given the full path of the file; it does its damage before the backend that reads the
    // settings is built.
    std::function<void(const std::string& path)> damage;
    // Expected in the box directly after the file's path and a colon.
    const char* reason;
};

void OverwriteSettingsFile(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(plat::WriteFileAtomic(path, bytes)) << path;
}

// The read's result is ignored, because by then the path may name no file, or a folder. The test
// compares the bytes with what the same read gave earlier.
std::string SettingsFileBytes(const std::string& path)
{
    std::string bytes;
    (void)plat::ReadWholeFile(path, bytes);
    return bytes;
}

// The cut lengths decide which check speaks. 100 bytes are six 16-byte blocks and 4 bytes over, so
// the file cannot be whole; 96 bytes are exactly six blocks and decipher, and only the line broken
// off at the end gives the cut away. The 160 bytes of noise also fill whole blocks and get as far
// as deciphering.
const DamagedSettingsCase kDamagedSettingsCases[] = {
    {"connectCutInsideABlock", "Connect.ini",
     [](const std::string& p) { OverwriteSettingsFile(p, SettingsFileBytes(p).substr(0, 100)); }, "文件不完整或未加密"},
    {"connectCutOnABlockBoundary", "Connect.ini",
     [](const std::string& p) { OverwriteSettingsFile(p, SettingsFileBytes(p).substr(0, 96)); },
     "文件不完整：内容在一行的中间结束"},
    {"connectEmpty", "Connect.ini", [](const std::string& p) { OverwriteSettingsFile(p, ""); }, "文件是空的"},
    {"connectRandom", "Connect.ini",
     [](const std::string& p) {
         // The bytes look random but are the same in each run: the low byte of i × 167 + 13 gives
         // 13, 180, 91 and so on.
         std::string noise(160, '\0');
         for (std::size_t i = 0; i < noise.size(); ++i)
             noise[i] = static_cast<char>(i * 167 + 13);
         OverwriteSettingsFile(p, noise);
     },
     "无法解密"},
    {"connectMissing", "Connect.ini", [](const std::string& p) { std::filesystem::remove(p); }, "文件不存在"},
    {"connectAFolder", "Connect.ini",
     [](const std::string& p) {
         // The name still exists afterwards but is a folder, which must be told apart from a file
         // that is not there.
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
     },
     "这不是一个文件"},
    {"deploymentMissing", "Deployment.ini", [](const std::string& p) { std::filesystem::remove(p); }, "文件不存在"},
    {"deploymentEmpty", "Deployment.ini", [](const std::string& p) { OverwriteSettingsFile(p, ""); },
     "其中没有设置密钥"},
};

// With another key the deployment file reads, but Connect.ini deciphers to noise: that is the
// file named.
TEST_F(LoginDlg, ConnectOfAnotherDeploymentKeyIsNamedAndNotConnected)
{
    OverwriteSettingsFile(folder.SettingsFile("Deployment.ini"),
                          "[SettingsCipher]\r\nKeyText=AnotherKey0001\r\nIV=79378d842cafa417a09c919fd8f32879\r\n");
    // The fixture's backend read the settings when it was built, so it has to load them again to
    // meet the new key.
    backend.settings.Load(folder.Program());
    // One box is answered for the one time the dialog opens; the damaged file is named there and
    // no connection is tried.
    presenter.AnswerNextBox(IDOK);
    (void)Run([&](CLoginDlg& d) {
        Show(d);
        EXPECT_FALSE(d.AreControlsEnabled());
    });
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find(folder.SettingsFile("Connect.ini") + "：无法解密"), std::string::npos)
        << presenter.Boxes()[0].text;
    EXPECT_EQ(backend.connects, 0);
}

class LoginDlgDamagedSettings : public LoginDlg, public ::testing::WithParamInterface<DamagedSettingsCase> {};

TEST_P(LoginDlgDamagedSettings, NameTheFileOnceOfferNoLoginAndKeepTheFile)
{
    // Builds its own backend instead of using the fixture's, which had read the settings before
    // they were damaged.
    const std::string path = folder.SettingsFile(GetParam().file);
    GetParam().damage(path);
    // Taken after the damage: this is the state that has to survive the whole run of the dialog.
    const std::string damaged = SettingsFileBytes(path);
    // Bytes alone do not tell a folder from an empty file, so this is noted separately.
    const bool wasFolder = std::filesystem::is_directory(path);
    {
        // The settings as the central plug-in reads them when the program starts.
        CFakeLoginBackend started(folder.Program());
        // Just one answer for three attempts at a picture: the dialog may show its box only for
        // the first.
        presenter.AnswerNextBox(IDOK);
        CLoginDlg dialog(started, nullptr);
        presenter.RunNextDialog([&](CDialog& d) {
            auto& login = static_cast<CLoginDlg&>(d);
            Show(login);
            EXPECT_EQ(login.StatusText(), "无法读取服务器设置！");
            EXPECT_FALSE(login.AreControlsEnabled());
            // With the login switched off, Cancel has to stay usable, or the user could not leave
            // the dialog.
            EXPECT_TRUE(Button(d, IDCANCEL)->isEnabled());
            // Asking for a picture again, or showing the dialog again, tries nothing and says
            // nothing more.
            ClickPicture(login);
            Show(login);
            EXPECT_FALSE(login.AreControlsEnabled());
            Press(d, IDCANCEL);
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // None of the three attempts may reach the network, neither to connect nor to fetch a
        // picture.
        EXPECT_EQ(started.connects, 0);
        EXPECT_EQ(started.fetches, 0);
        EXPECT_TRUE(started.logins.empty());
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const std::string& text = presenter.Boxes()[0].text;
    // The path in the box is the full one, so the user can find the file that has to be replaced.
    EXPECT_NE(text.find(path + "：" + GetParam().reason), std::string::npos) << text;
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // Nothing was written over it, not even when the settings were saved at the end.
    EXPECT_EQ(std::filesystem::is_directory(path), wasFolder);
    EXPECT_EQ(SettingsFileBytes(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(LoginDlg, LoginDlgDamagedSettings, ::testing::ValuesIn(kDamagedSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The picture from the verification-code server -------------------------------------------

CVerifyPicture* Picture(CLoginDlg& d)
{
    return static_cast<CVerifyPicture*>(d.GetDlgItem(CLoginDlg::kPictureId));
}

TEST_F(LoginDlg, ServerPictureStaysValidForItsIntervalThenIsFetchedAgain)
{
    FakeClockScope clock;
    clock.Advance(1000);
    backend.record = login_test::ChannelRecord("ID1");  // its interval: 60 s
    backend.fetchSucceeds = true;
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        RunStepsUntil([&] { return !Picture(d)->Picture().isNull(); });
        EXPECT_EQ(backend.fetches, 1);
        EXPECT_EQ(d.StatusText(), "连接服务器成功！");

        // The interval is 60,000 ms. At 59,999 ms after the fetch the held picture is still used,
        // and one more millisecond makes it too old.
        clock.Advance(59'999);
        ClickPicture(d);
        EXPECT_EQ(backend.connects, 2);  // a new connection, but the old picture
        RunStepsUntil([&] { return !Picture(d)->Picture().isNull(); });
        EXPECT_EQ(backend.fetches, 1);

        clock.Advance(1);
        // The click connects again as before, but now the picture has to be fetched too: the wait
        // is for the second fetch and for its picture to be shown.
        ClickPicture(d);
        RunStepsUntil([&] { return backend.fetches == 2 && !Picture(d)->Picture().isNull(); });
    });
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(LoginDlg, WatchdogStopsAFetchThatRunsTooLongWithoutABox)
{
    FakeClockScope clock;
    clock.Advance(1000);
    // Keeps the fetch running on its worker until it is told to stop, so that only the watchdog
    // can end it.
    backend.blockFetch = true;
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        RunStepsUntil([&] { return backend.fetches == 1; });
        // A click while the fetch runs reconnects but starts no second fetch.
        ClickPicture(d);
        // Each click connects, but only one fetch may run at a time, so the count of connects goes
        // up to 2 while fetches stays at 1.
        EXPECT_EQ(backend.connects, 2);
        // The watchdog looks every 100 ms: at 4.9 s the fetch may go on, at 5 s it is stopped.
        clock.Advance(4900);
        EXPECT_EQ(backend.aborts, 0);
        // 4,900 + 100 makes exactly 5,000 ms, the first look at which the limit is reached.
        clock.Advance(100);
        EXPECT_EQ(backend.aborts, 1);
        // Once the stopped fetch has ended, a click fetches again.
        backend.blockFetch = false;
        // The click runs the fetch at once on the worker: a later click may start a third
        // before this condition looks again, so more than two counts as well.
        RunStepsUntil([&] {
            // A click is ignored for fetching as long as the stopped fetch has not ended, so the
            // click is repeated until one gets through.
            ClickPicture(d);
            return backend.fetches >= 2;
        });
    });
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(LoginDlg, TheLateEndOfAStoppedFetchLeavesTheNextFetchAlone)
{
    FakeClockScope clock;
    clock.Advance(1000);
    backend.blockFetch = true;
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        RunStepsUntil([&] { return backend.fetches == 1; });
        // Reaches the limit in one step, from 1,000 to 6,000 ms on the fake clock, so that the
        // first fetch is stopped.
        clock.Advance(5000);
        ASSERT_EQ(backend.aborts, 1);
        // The stopped fetch has ended and its end waits in the queue while the user clicks.
        ASSERT_TRUE(WaitUntil([&] { return !d.IsFetchRunning(); }));
        ClickPicture(d);
        // RunStepsUntil would not do here: it pumps messages and would handle the queued end of
        // the first fetch before the second one is under way.
        ASSERT_TRUE(WaitUntil([&] { return backend.fetches == 2; }));
        {
            // Should handling the old end wait for the worker, it would wait for the second fetch,
            // which is blocked, and the test would stand still. The watch names the place if that
            // happens.
            HangWatch watch("the login dialog handling an earlier fetch's end while the next one runs");
            QCoreApplication::processEvents();
            // The second round also handles what the first one has put in the queue.
            QCoreApplication::processEvents();
        }
        // The running fetch keeps its watchdog.
        clock.Advance(4900);
        // The second fetch began at 6,000 ms, so at 10,900 ms it may still run, and at 11,000 ms
        // it is stopped. If the old end had switched the watchdog off, the count would stay at 1.
        EXPECT_EQ(backend.aborts, 1);
        clock.Advance(100);
        EXPECT_EQ(backend.aborts, 2);
        RunStepsUntil([&] { return !d.IsFetchRunning(); });
    });
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The script returns while the fetch is still blocked, so the closing itself has to stop it.
// Without the stop, the join of the worker would wait for ever.
TEST_F(LoginDlg, ClosingTheDialogStopsARunningFetch)
{
    backend.blockFetch = true;
    (void)Run([&](CLoginDlg& d) {
        ClickPicture(d);
        RunStepsUntil([&] { return backend.fetches == 1; });
    });
    // DoModal has destroyed the window: the fetch was told to stop and the worker joined.
    EXPECT_EQ(backend.aborts, 1);
}

// --- The choices a completed login saves -----------------------------------------------------

struct RememberCase {
    const char* name;
    bool remember;
    const char* countInFile;  // "FundIdsCount" in Login.dat afterwards
};

// The empty text in the second row is the default given to the profile read, which means that the
// key is not in the file.
const RememberCase kRememberCases[] = {
    {"rememberedAccountsWritten", true, "2"},
    {"rememberOffKeepsAccountsOutOfTheFile", false, ""},
};

class LoginDlgChoicesSaved : public LoginDlg, public ::testing::WithParamInterface<RememberCase> {};

TEST_P(LoginDlgChoicesSaved, AfterTheLogin)
{
    // Refers to the item inside the settings, so after the login it shows what the dialog has
    // stored there.
    SLoginItem& item = backend.settings.LoginItem();
    item.bRememberAccount = 1;
    item.nAccountType = 0;
    backend.settings.FundIds() = {"1001"};
    backend.record = login_test::ChannelRecord("ID1");
    const int result = Run([&](CLoginDlg& d) {
        // With remembering switched on, the dialog opens with the remembered account already
        // filled in.
        EXPECT_EQ(Combo(d, CLoginDlg::kAccountId)->currentText(), QStringLiteral("1001"));
        Combo(d, CLoginDlg::kAccountTypeId)->setCurrentIndex(2);
        // The spaces are trimmed before the account is kept: the list gets "2002".
        Combo(d, CLoginDlg::kAccountId)->setEditText(QStringLiteral(" 2002 "));
        d.CheckDlgButton(CLoginDlg::kRememberId, GetParam().remember ? BST_CHECKED : BST_UNCHECKED);
        d.CheckDlgButton(CLoginDlg::kProtectId, BST_CHECKED);
        d.SetDlgItemText(CLoginDlg::kCodeId, "1234");
        PressOk(d);
        // The backend's default login succeeds, so the dialog saves the choices and closes by
        // itself.
        RunStepsUntil([&] { return !d.IsModalRunning(); });
    });
    EXPECT_EQ(result, IDOK);
    // Typed, not picked: the remembered index is the last entry, the new account.
    EXPECT_EQ(backend.settings.FundIds(), (std::vector<std::string>{"1001", "2002"}));
    EXPECT_EQ(item.nFundIdIndex, 1);
    EXPECT_EQ(item.nAccountType, 2);
    EXPECT_EQ(item.bProtectAccount, 1);
    EXPECT_EQ(item.bRememberAccount, GetParam().remember ? 1 : 0);
    const std::string path = folder.LoginDat();
    EXPECT_EQ(plat::GetProfileString(path, "LOGIN", "FundIdsCount", ""), GetParam().countInFile);
    // Entries are numbered from 0, so FundId1 is the second one, the account typed in this login.
    EXPECT_EQ(plat::GetProfileString(path, "LOGIN", "FundId1", ""), GetParam().remember ? "2002" : "");
}

INSTANTIATE_TEST_SUITE_P(LoginDlg, LoginDlgChoicesSaved, ::testing::ValuesIn(kRememberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDlg, ProposedAccountIsPickedFromTheRememberedList)
{
    backend.settings.LoginItem().bRememberAccount = 1;
    backend.settings.LoginItem().nFundIdIndex = 0;
    // The second account is 1000 × 2^32 + 1 and does not fit in 32 bits: cut down to them, it
    // would read 1 and match no entry.
    backend.settings.FundIds() = {"1001", "4294967296001"};
    CLoginDlg dialog(backend, nullptr);
    // Called before the dialog opens. The proposed account wins over the remembered index 0, so
    // the box must open on entry 1.
    dialog.SetAccountText(4294967296001);
    presenter.RunNextDialog([&](CDialog& d) {
        EXPECT_EQ(Combo(static_cast<CLoginDlg&>(d), CLoginDlg::kAccountId)->currentIndex(), 1);
        Press(d, IDCANCEL);
        // This IDOK has no effect: the button pressed above has already ended the dialog with
        // IDCANCEL.
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.IsCancelled());
}

// --- The close button, the protect box, the communication settings ----------------------------

void Mouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    // As Qt defines it, the set of held buttons includes the left one on a press but is empty on
    // its release.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(LoginDlg, CloseButtonCancelsOnlyWhenReleasedOnIt)
{
    // Taken from the same layout code the dialog uses; the 96 must match the dpi the dialog runs
    // at, or the clicks would land beside the button.
    const QRect close = LayOutLoginDlg(96).close;
    bool runningAfterSlip = false;
    bool pressedDuringPress = false;
    const int result = Run([&](CLoginDlg& d) {
        Mouse(d.View(), QEvent::MouseButtonPress, close.center());
        pressedDuringPress = d.View()->IsClosePressed();
        // Released 40 pixels below the point of the press, which is outside the button: the press
        // must be forgotten and the dialog stay open.
        Mouse(d.View(), QEvent::MouseButtonRelease, close.center() + QPoint(0, 40));
        runningAfterSlip = d.IsModalRunning() && !d.View()->IsClosePressed();
        Mouse(d.View(), QEvent::MouseButtonPress, close.center());
        Mouse(d.View(), QEvent::MouseButtonRelease, close.center());
    });
    EXPECT_TRUE(pressedDuringPress);
    EXPECT_TRUE(runningAfterSlip);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(LoginDlg, SoftKeyboardStaysOpenAfterItsIconWasClickedAndGoesOnAClickElsewhere)
{
    (void)Run([&](CLoginDlg& d) {
        CPasswordEdit* password = d.PasswordEdit();
        const QPoint icon = password->IconArea().center();
        Mouse(password, QEvent::MouseButtonPress, icon);
        // The release belongs to the click that opened the keyboard and must not count as a click
        // elsewhere, which would close it at once.
        Mouse(password, QEvent::MouseButtonRelease, icon);
        EXPECT_TRUE(password->GetSoftKeyBoard()->isVisible());
        QWidget* code = d.GetDlgItem(CLoginDlg::kCodeId);
        Mouse(code, QEvent::MouseButtonPress, QPoint(2, 2));
        Mouse(code, QEvent::MouseButtonRelease, QPoint(2, 2));
        EXPECT_FALSE(password->GetSoftKeyBoard()->isVisible());
    });
}

// Sends the key to whichever widget has the focus at that moment, as the keyboard would, so after
// a Tab the next key goes to the field just reached. Some widget has to hold the focus.
void PressKey(int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

TEST_F(LoginDlg, TabAndEnterWalkFromAccountToPasswordToCodeWhereEnterLogsIn)
{
    backend.record = login_test::ChannelRecord("ID1");
    backend.onUserLogin = nullptr;
    (void)Run([&](CLoginDlg& d) {
        QWidget* widget = d.GetWidget();
        // Qt moves the keyboard focus only in a visible, active window, so both are arranged
        // before any key is sent.
        widget->show();
        QApplication::setActiveWindow(widget);
        Fill(d, 0, "880012", "1234");
        QComboBox* account = Combo(d, CLoginDlg::kAccountId);
        account->setFocus();
        // An editable combo box can pass the focus on to its line edit, so either of the two is
        // right.
        ASSERT_TRUE(QApplication::focusWidget() == account || QApplication::focusWidget() == account->lineEdit());
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.PasswordEdit()->GetEdit());
        // Reaching the password selects all of it, the seven characters of "secret9", so that
        // typing replaces the old one.
        EXPECT_EQ(d.PasswordEdit()->GetEdit()->selectedText().size(), 7);
        PressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(CLoginDlg::kCodeId));
        PressKey(Qt::Key_Tab);  // Tab stays on the code
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(CLoginDlg::kCodeId));
        // Enter in the password field moved on only; a login is allowed from the code field alone.
        EXPECT_TRUE(backend.logins.empty());
        PressKey(Qt::Key_Return);
        RunStepsUntil([&] { return !backend.logins.empty(); });
        widget->hide();
    });
}

TEST_F(LoginDlg, ProtectBoxMasksTheAccountAndIsRemembered)
{
    (void)Run([&](CLoginDlg& d) {
        auto* account = static_cast<CPwdCombobox*>(Combo(d, CLoginDlg::kAccountId));
        // A press toggles the box and runs its handler, which masks the account and writes the
        // setting at once, without waiting for OK or a login.
        Press(d, CLoginDlg::kProtectId);
        EXPECT_EQ(d.IsDlgButtonChecked(CLoginDlg::kProtectId), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(account->lineEdit()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(account->IsMasked());
        EXPECT_EQ(backend.settings.LoginItem().bProtectAccount, 1);
        Press(d, CLoginDlg::kProtectId);
        EXPECT_EQ(account->lineEdit()->echoMode(), QLineEdit::Normal);
        EXPECT_FALSE(account->IsMasked());
    });
}

TEST_F(LoginDlg, CommunicationSettingsReconnectOnlyAfterOk)
{
    backend.settings.SetServerList({{"A", "10.0.0.1", 7708}, {"B", "10.0.0.2", 7708}}, 0);
    (void)Run([&](CLoginDlg& d) {
        const auto clickSettings = [&] { Press(d, CLoginDlg::kCommSettingsId); };
        // Queued before the button is pressed, because the press opens the settings dialog modally
        // and returns only after it has closed.
        presenter.RunNextDialog([&](CDialog& settings) {
            // Over the login dialog, not somewhere on the screen behind it.
            EXPECT_EQ(settings.GetOwner(), &d);
            Press(settings, IDCANCEL);
            return IDCANCEL;
        });
        clickSettings();
        EXPECT_EQ(backend.connects, 0);
        presenter.RunNextDialog([](CDialog& settings) {
            // Control 7062 is the server list: the index 1 picked here is the one the settings
            // report at the end.
            static_cast<QComboBox*>(static_cast<CWidgetWnd&>(settings).GetDlgItem(7062))->setCurrentIndex(1);
            Press(settings, IDOK);
            return IDOK;
        });
        clickSettings();
        // OK makes the login dialog connect again, now to the server just picked. The count was
        // still 0 after the cancelled round, so this is the first connect.
        EXPECT_EQ(backend.connects, 1);
    });
    EXPECT_EQ(backend.settings.SelectedServerIndex(), 1);
}

// --- Failures, the update offer --------------------------------------------------------------

TEST_F(LoginDlg, LoginFailureShowsTheTextAndReconnects)
{
    // Only one answer is queued although two errors are posted, as only the login's own kind may
    // open a box.
    presenter.AnswerNextBox(IDOK);
    (void)Run([&](CLoginDlg& d) {
        (void)plat::PostMessage(d.GetSafeHwnd(), WM_COMMERROR_MESSAGE, 101, reinterpret_cast<LPARAM>("密码错误"));
        // Other kinds are not the login's.
        (void)plat::PostMessage(d.GetSafeHwnd(), WM_COMMERROR_MESSAGE, 5, reinterpret_cast<LPARAM>("other"));
        // Reconnecting follows the box, so that the user can try again with a fresh channel.
        RunStepsUntil([&] { return backend.connects == 1; });
    });
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "密码错误");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
}

// 取消 while the login waits for the server ends the channel's wait (which then reports a failed
// login, as the sequence does) and the dialog, without a word about the login given up.
TEST_F(LoginDlg, CancelWhileTheLoginWaitsEndsTheChannelsWaitWithoutABox)
{
    backend.record = login_test::ChannelRecord("ID1");
    int cancelsDuringTheWait = 0;
    backend.onUserLogin = [&](HWND w) {
        // Fires during the pumping below, while the press of OK is still inside this function, so
        // the reference to w is still good when the timer runs.
        QTimer::singleShot(0, [&] { Press(*static_cast<CLoginDlg*>(CWnd::FromHandle(w)), IDCANCEL); });
        // The channel's wait, ended by the cancel.
        RunStepsUntil([&] { return backend.channelWaitCancels > 0; });
        // Noted at this moment, because closing the dialog might cancel once more; the press
        // itself must end the wait exactly once.
        cancelsDuringTheWait = backend.channelWaitCancels;
        (void)plat::PostMessage(w, WM_COMMERROR_MESSAGE, kCommErrorLogin,
                                reinterpret_cast<LPARAM>("登录超时，连接关闭！"));
    };
    const int result = Run([&](CLoginDlg& d) {
        Fill(d, 0, "880012", "1234");
        PressOk(d);
        // Delivers the failure posted by the login given up while the script still has the dialog.
        // No answer is queued for a box, as none may open.
        plat::ProcessPendingMessages();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(cancelsDuringTheWait, 1);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(backend.downloads, 0);
}

TEST_F(LoginDlg, UpdateOfferRestartsOrPostpones)
{
    CWnd main;
    ASSERT_TRUE(main.CreateMessageWindow());
    int restarts = 0;
    // The handler only counts, so a restart asked for by the dialog shows up as a number.
    main.OnMessage(WM_CALVOX_SETUP_RESTART, [&](WPARAM, LPARAM) { return LRESULT{++restarts}; });
    backend.mainWindow = main.GetSafeHwnd();
    // The answers are used in order: Yes for the first offer, which asks the main window to
    // restart, and No for the second.
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDNO);
    (void)Run([&](CLoginDlg& d) {
        (void)plat::SendMessage(d.GetSafeHwnd(), WM_NARL_NOTIFY_DOWNLOAD_COMPLETE);
        // The request to restart is waited for before the second offer, so that the two offers
        // cannot run into each other.
        RunStepsUntil([&] { return restarts == 1; });
        (void)plat::SendMessage(d.GetSafeHwnd(), WM_NARL_NOTIFY_DOWNLOAD_COMPLETE);
    });
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "发现更新的软件版本，是否升级到最新版本？");
    EXPECT_EQ(presenter.Boxes()[0].caption, "更新");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(backend.exitUpdateFlags, 1);
    // restarts is declared after main and would be gone before it, so the window is destroyed here
    // while its handler's reference still holds.
    main.DestroyWindow();
}

// At start-up the host's main window exists but is not shown while the login runs: the dialog
// takes the middle of the screen, not a corner beside the main window's unplaced rectangle.
TEST_F(LoginDlg, StartsInTheMiddleOfTheScreenWhileTheMainWindowIsHidden)
{
    CWidgetWnd main;
    // A real widget that is never shown: it has a rectangle, but one that says nothing about where
    // the user is looking.
    ASSERT_TRUE(main.CreateWidgetWindow(new QWidget));
    main.GetWidget()->setGeometry(0, 0, 1024, 768);
    ASSERT_FALSE(main.GetWidget()->isVisible());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QPoint dialogCentre;
    // Built here and not through Run, which gives the dialog no owner; the hidden owner is the
    // point of this test.
    CLoginDlg dialog(backend, &main);
    presenter.RunNextDialog([&](CDialog& d) {
        // Read while the dialog is open, as its window no longer exists once DoModal has returned.
        dialogCentre = d.GetWidget()->geometry().center();
        return IDCANCEL;
    });
    (void)dialog.DoModal();
    // One pixel of difference is allowed, because the middle of an even width or height falls
    // between two pixels and is rounded.
    EXPECT_LE(std::abs(dialogCentre.x() - screenCentre.x()), 1) << dialogCentre.x();
    EXPECT_LE(std::abs(dialogCentre.y() - screenCentre.y()), 1) << dialogCentre.y();
    main.DestroyWindow();
}

}  // namespace
