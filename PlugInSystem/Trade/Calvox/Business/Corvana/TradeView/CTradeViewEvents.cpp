// The trading view's reactions to the session: logins, a lost channel and its relogin, a failed
// login, the lock screen and its buttons, the exit question and the updater's notices.
#include "Business/Corvana/Login/LoginMessages.h"
#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CLockWnd.h"
#include "Business/Corvana/TradeView/CPwdError.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeNotices.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/CTradeViewWidget.h"
#include "Business/Corvana/TradeView/LockPassword.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/VoteReminder/CVoteReminder.h"
#include "Common/Controls/COwnDrawMenu.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <string>

namespace {

// A character code, not the number 9: OnLoggedIn compares it with the status field to decide
// whether the clearing notice is shown.
constexpr char kClearingStatus = '9';
// The tree entries plug-ins add for the first login show this image.
constexpr int kExtraTreeItemImage = 6;
// Prompts that a lock closes before it covers the screen (exact titles).
constexpr const char* kPromptTitles[] = {"提示", "确认"};

// Settings outside 1 to 86400 seconds, such as 0, a negative value or 86401, give the default
// period instead. The limit also keeps the product small: 86400 s becomes 86,400,000 ms, well
// within a UINT.
UINT UpdateCheckPeriodMs(const CSettings& settings)
{
    constexpr int kMostSeconds = 24 * 60 * 60;
    const int seconds = settings.UpdateCheckSeconds();
    return static_cast<UINT>(seconds > 0 && seconds <= kMostSeconds ? seconds : CSettings::kDefaultUpdateCheckSeconds) *
           1000U;
}

// The first prompt of that exact title is cancelled: a dialog of ours, else a message box.
void ClosePrompt(const char* title)
{
    for (const HWND window : plat::TopLevelWindows()) {
        CWnd* prompt = CWnd::FromHandle(window);
        if (prompt != nullptr && prompt->GetWindowText() == title) {
            (void)plat::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
    }
    const QString wanted = QString::fromUtf8(title);
    // Qt message boxes are looked at only when no native window had the title. Hidden dialogs are
    // passed over, and the loop ends right after reject(), because closing one dialog may delete
    // others in this list of plain pointers.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(widget);
            box != nullptr && box->isVisible() && box->windowTitle() == wanted) {
            box->reject();
            return;
        }
}

// Null becomes an empty string, since building a std::string from a null pointer is undefined.
std::string CopyText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

// Connects the session's window messages to the methods below; each handler answers 0. The
// handlers keep a plain this pointer, so they must not outlive the view.
void CTradeView::BindSessionEvents()
{
    OnMessage(WM_TRADEVIEW_LOGGEDIN, [this](WPARAM, LPARAM) {
        OnLoggedIn();
        return LRESULT{0};
    });
    OnMessage(WM_TRADEVIEW_ACCOUNTSCHANGED, [this](WPARAM, LPARAM) {
        if (m_titleBar != nullptr)
            m_titleBar->FillAccountList();
        m_notices->QueryNewStockWins();
        return LRESULT{0};
    });
    OnMessage(WM_ACCOUNT_DISCONNECTED, [this](WPARAM w, LPARAM) {
        OnAccountDisconnected(w);
        return LRESULT{0};
    });
    OnMessage(WM_COMMERROR_MESSAGE, [this](WPARAM w, LPARAM l) {
        // The lParam is a pointer to the text, read only while this handler runs, so the sender
        // has to keep the text alive until then.
        OnCommError(w, reinterpret_cast<const char*>(l));
        return LRESULT{0};
    });
    // The lock window's buttons reach the view as calls; this is for a sender outside it.
    OnMessage(WM_TRADEVIEW_LOCKWNDCMD, [this](WPARAM w, LPARAM l) {
        // OnLockBtnClick wants a string it can change, hence the copy; a null lParam counts as
        // empty input.
        std::string typed = CopyText(reinterpret_cast<const char*>(l));
        OnLockBtnClick(static_cast<int>(w), typed);
        return LRESULT{0};
    });
    OnMessage(WM_NARL_NOTIFY_DOWNLOAD_COMPLETE, [this](WPARAM, LPARAM) {
        OnDownloadComplete();
        return LRESULT{0};
    });
    OnMessage(WM_USER_CLICK_SETUP_UPDATE, [this](WPARAM, LPARAM) {
        // Posted, so this handler has returned before the host acts on it. Without a host the
        // click has no effect.
        if (IMainApp* host = m_session.settings.Host())
            (void)plat::PostMessage(host->GetMainHwnd(), WM_CALVOX_EXIT_SETUP, 0, 0);
        return LRESULT{0};
    });
}

// Runs after every completed login, relogins included. The active window is told each time, while
// the tree and the update timer are set up only at the first login.
void CTradeView::OnLoggedIn()
{
    m_notices->NoteLogin();
    (void)m_business.Post(WM_RELOGIN_MESSAGE, 0, 0);
    SetTimer(kVoteReminderTimer, CVoteReminder::kFirstCheckDelayMs);
    if (!m_menusBuilt) {
        // Set before the login type is looked at, so it also holds for a type that has no page. A
        // later login of another type therefore leaves the tree as it is.
        m_menusBuilt = true;
        // The login dialog ran the updater as it opened; the next look is one period on.
        SetTimer(kUpdateCheckTimer, UpdateCheckPeriodMs(m_session.settings.Settings()));
        // Type 0 builds the tab pages and type 1 the credit page; any other type adds no page
        // here.
        switch (m_session.accounts.LoginTypeIndex()) {
        case 0: BuildTabPages(); break;
        case 1: BuildCreditPage(); break;
        default: break;
        }
        // Entries plug-ins collected for the tree become top-level items, once.
        if (m_treeMenuItems != nullptr && m_tree != nullptr) {
            // Has to follow the page building above: filling the tree rebuilds it, which would
            // drop entries inserted earlier.
            for (int i = 0; i < m_treeMenuItems->GetSubItemCount(); ++i) {
                ICommandItem* item = m_treeMenuItems->GetSubItem(i);
                if (item == nullptr)
                    continue;
                // One byte longer than the longest text, for the terminator, and zeroed so that it
                // is a valid empty string even if nothing is written to it.
                char text[COwnDrawMenu::kMaxTextBytes + 1] = {};
                (void)item->GetText(text, sizeof text);
                (void)m_tree->InsertTreeItem(text, nullptr, kExtraTreeItemImage, kExtraTreeItemImage);
            }
            // The items belong to this menu, so it is released only after the loop has finished
            // with them.
            if (m_treeMenuItems->GetSubItemCount() > 0)
                m_treeMenuItems.reset();
        }
    }
    // Both the manager and its status may be missing; the login then goes on without a notice.
    ITradeBusiWndManager* manager = m_session.sending.Manager();
    const SSystemStatusInfo* status = manager != nullptr ? manager->GetSystemStatus() : nullptr;
    if (status != nullptr && status->status == kClearingStatus)
        (void)plat::MessageBox(GetSafeHwnd(),
                               m_session.settings.Settings().ProductId() == kConditionalOrderProduct
                                   ? "系统正在清算中，暂不支持非条件单委托！"
                                   : "系统正在清算中，暂不接受委托！",
                               "消息", MB_OK);
    // Comes last, on every login: by now the tree has been filled and the modal notice, if there
    // was one, has been closed.
    m_session.screen.ApplySelWndArgument();
}

void CTradeView::OnChannelLost(const TradeEventRecord& record)
{
    std::int64_t account = 0;
    // Only a payload of exactly 8 bytes is read as a little-endian account number; anything else
    // leaves account 0. The value is taken before the message box opens, so the record is not
    // needed afterwards.
    if (record.dataLength == 8 && record.data != nullptr)
        account = static_cast<std::int64_t>(le::Get64(record.data));
    // The messages carry just the lower 32 bits, while the box shows the whole number. Account
    // 4294967301 (0x1'0000'0005), for example, travels as 5.
    const auto low = static_cast<WPARAM>(static_cast<std::uint64_t>(account) & 0xFFFF'FFFFU);
    (void)m_business.Post(WM_ACCOUNT_DISCONNECTED, low, 0);
    // Modal: further events are handled while it is open, and the relogin waits for its end.
    (void)plat::MessageBox(GetSafeHwnd(), "连接断开，资金账号：" + std::to_string(account) + "！", "错误", MB_OK);
    // A login dialog already open takes care of the account; a locked screen logs in again
    // after its unlock.
    if (m_session.screen.IsLoginDialogOpen() || LockShown())
        return;
    // Deferred so that the login dialog does not open inside the handling of the channel event;
    // low is captured by value because this call has ended by then.
    CallLater([this, low] { OnAccountDisconnected(low); });
}

// Reached in two ways: deferred from OnChannelLost, or through WM_ACCOUNT_DISCONNECTED sent to the
// view.
void CTradeView::OnAccountDisconnected(WPARAM fundAccountLow)
{
    if (m_worker != nullptr && m_zeltFund == static_cast<std::uint64_t>(fundAccountLow & 0xFFFF'FFFFU))
        m_session.screen.NotifyZeltClientText("交易客户端断开连接，请重新登录。");
    // A completed relogin posts the login message, which tells the active window.
    (void)m_session.screen.ShowReloginDialog(static_cast<DWORD>(fundAccountLow), 0);
}

void CTradeView::OnCommError(WPARAM kind, const char* text)
{
    // Other kinds are dropped silently, with neither a message box nor a login dialog.
    if (kind != kCommErrorLogin && kind != kCommErrorOther)
        return;
    (void)plat::MessageBox(GetSafeHwnd(), CopyText(text), "错误", MB_OK);
    if (ITradeBusiWndManager* manager = m_session.sending.Manager())
        (void)manager->ShowLoginDialog();
}

// Asks the window itself and not m_locked, which is what GetLockState reports. Before the first
// lock there is no window and the answer is false.
bool CTradeView::LockShown() const
{
    return m_lockWnd != nullptr && m_lockWnd->isVisible();
}

void CTradeView::ShowLockScreen(BOOL lock)
{
    if (lock != FALSE && m_business.ActiveWindow() != nullptr) {
        // The active window clears the flag when one of its dialogs must stay open.
        int mayClose = 1;
        (void)m_business.Send(WM_CLOSEMODELDLG, 0, reinterpret_cast<LPARAM>(&mayClose));
        // The flag starts at 1, so a window that ignores the message agrees to the lock. On a
        // refusal nothing has been hidden or closed by this method yet, and the screen stays as it
        // was.
        if (mayClose == 0) {
            m_locked = 0;
            return;
        }
        for (const char* title : kPromptTitles)
            ClosePrompt(title);
    }
    // Made on the first call and kept for later locks; it stays hidden until the common code below
    // sets its visibility.
    if (m_lockWnd == nullptr && m_widget != nullptr) {
        // The account is fetched through a function whenever it is needed, because a login can
        // replace the account record and a stored pointer would go stale.
        m_lockWnd = new CLockWnd([this] { return m_session.accounts.GetCurrentAccount(); }, m_session.fonts.SmallFont(),
                                 Dpi(), m_widget);
        m_lockWnd->setObjectName("CLockWnd");
        m_lockWnd->SetButtonSink([this](int id, std::string& typed) { OnLockBtnClick(id, typed); });
        AddControl(kLockControlId, m_lockWnd);
        AddControl(CLockWnd::kPasswordControlId, m_lockWnd->PasswordField());
        m_lockWnd->hide();
    }
    if (m_lockWnd != nullptr) {
        // Sized anew at each lock, as the view may have been resized since the last one.
        if (lock != FALSE && m_widget != nullptr)
            m_lockWnd->setGeometry(m_widget->rect());
        m_lockWnd->setVisible(lock != FALSE);
        if (lock != FALSE) {
            // Without raise() the sibling controls could lie above the lock window; the focus then
            // lets the user type the password at once.
            m_lockWnd->raise();
            m_lockWnd->PasswordField()->SetFocusSelectAll();
        }
    }
    if (m_tree != nullptr)
        m_tree->setVisible(lock == FALSE);
    if (m_titleBar != nullptr)
        m_titleBar->setVisible(lock == FALSE);
    m_business.Show(lock == FALSE);
    if (m_widget != nullptr)
        m_widget->update();
    m_locked = lock != FALSE ? 1 : 0;
}

void CTradeView::OnLockBtnClick(int buttonId, std::string& typed)
{
    // A guard for the whole call, so the typed text is covered on every return path below, the
    // exit button and a wrong password included.
    const SecretText secret(typed);
    if (buttonId == CLockWnd::kExitId) {
        AskExit();
        return;
    }
    if (buttonId != CLockWnd::kUnlockId)
        return;
    // The pointer is kept to recognise, after a possible login, whether the account record is
    // still the same one.
    const SAccountInfo* account = m_session.accounts.GetCurrentAccount();
    if (account == nullptr)
        return;
    std::string stored = account->Password();
    const SecretText storedSecret(stored);
    // A mismatch shows the error and returns with the lock still in place; the user can try again.
    if (!PasswordMatches(typed, stored)) {
        CPwdError error(Dpi());
        (void)error.DoModal();
        return;
    }
    ShowLockScreen(FALSE);
    // The screen is unlocked first, then a lost session is renewed. This is the relogin that
    // OnChannelLost leaves out while the lock is showing.
    if (m_session.screen.IsCurrentAccountLoggedIn() == FALSE)
        if (ITradeBusiWndManager* manager = m_session.sending.Manager())
            (void)manager->ShowLoginDialog();
    // Only the addresses are compared here; account is not read again until it has proved to be
    // the current record.
    if (account != m_session.accounts.GetCurrentAccount())
        return;  // the login replaced the account record
    if (account->RecordCount() >= 1) {
        const auto fund = static_cast<std::uint64_t>(account->FundAccount(0));
        // The 64-bit fund number goes out in two halves: 4294967301 gives low 5 and high 1.
        SetZeltClientFundId(static_cast<DWORD>(fund), static_cast<DWORD>(fund >> 32));
        m_session.screen.LogFundIdChange("CTradeView::OnLockBtnClick() " + std::to_string(account->FundAccount(0)),
                                         account);
    }
}

void CTradeView::AskExit()
{
    // Any answer but Yes returns to the caller with nothing changed, so a locked screen stays
    // locked.
    if (plat::MessageBox(GetSafeHwnd(), "你确定要退出交易系统吗？", "消息", MB_YESNO) != IDYES)
        return;
    if (IMainApp* host = m_session.settings.Host())
        (void)plat::PostMessage(host->GetMainHwnd(), WM_MAINFRM_EXIT_WITHOUT_EXITDLG, 0, 0);
}

void CTradeView::OnUpdateCheckTick()
{
    // The timer is left running here, so the check is simply tried again one period later.
    if (m_session.screen.IsCurrentAccountLoggedIn() == FALSE || m_session.screen.IsUpdateReady())
        return;
    // Stopped while the updater is being started, so no second tick can come in between. Setting
    // it again below counts a full period from the end of the start and picks up a changed
    // setting.
    KillTimer(kUpdateCheckTimer);
    const SUpdaterStart start = LoginUpdaterStart(m_session.settings.AppDir(),
                                                  m_session.settings.Settings().GetUpdaterExeName(), GetSafeHwnd());
    (void)StartLoginUpdater(start, m_updaterLauncher);
    SetTimer(kUpdateCheckTimer, UpdateCheckPeriodMs(m_session.settings.Settings()));
}

void CTradeView::OnDownloadComplete()
{
    // Set before the window is shown, so an update tick arriving from then on finds the flag and
    // starts no further updater.
    m_session.screen.SetUpdateReady(true);
    m_session.screen.ShowUpdateMessageWnd(GetSafeHwnd(), "升级提示", "\r\n\r\n\r\n    更新的软件版本\r\n\r\n\r\n");
}
