#pragma once

// The central plug-in's object, made by DllGetPluginObject: the session of the whole client.
// It binds the secure-channel library, keeps the logged-in accounts and their channels, sends
// every request, fetches the reference data after each login, and offers all of it to the host
// and the business plug-ins through its two interfaces: IPlugin (query ids 0 and 1, with the
// central plug-in's own operation after IPlugin's, see ICorvanaPlugin) and the manager
// ITradeBusiWndManager (5622). The timer service it also carries is for the central plug-in
// alone: no query hands it out.
//
// Lifecycle: made (queries answered, nothing bound) → Initialize (library bound, settings
// loaded, log folder and fonts made) → host event 80000 (the trading view) → logins, each
// followed by its downloads → Uninitialize (frees everything and deletes the object). UI
// thread throughout.
#include "Business/Corvana/Accounts/CAccountList.h"
#include "Business/Corvana/Accounts/SLoginParam.h"
#include "Business/Corvana/Base/ILoginSession.h"
#include "Business/Corvana/Base/IManagerSession.h"
#include "Business/Corvana/Base/IMarketLinkSession.h"
#include "Business/Corvana/Base/ISessionAccounts.h"
#include "Business/Corvana/Base/ISessionChannels.h"
#include "Business/Corvana/Base/ISessionFonts.h"
#include "Business/Corvana/Base/ISessionLogs.h"
#include "Business/Corvana/Base/ISessionScreen.h"
#include "Business/Corvana/Base/ISessionSending.h"
#include "Business/Corvana/Base/ISessionSettings.h"
#include "Business/Corvana/Base/ISessionWindows.h"
#include "Business/Corvana/Channel/CChannelBinding.h"
#include "Business/Corvana/Dialogs/CListColumnDialogs.h"
#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"
#include "Business/Corvana/Downloads/CPublicFileDownload.h"
#include "Business/Corvana/Login/CLoginSequence.h"
#include "Business/Corvana/Logs/CSessionLogs.h"
#include "Business/Corvana/Lookups/CListColumnConfig.h"
#include "Business/Corvana/Lookups/CManagerLookups.h"
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/Requests/CRequestSender.h"
#include "Business/Corvana/Requests/CTerminalRecord.h"
#include "Business/Corvana/Session/CBusinessWndRegistry.h"
#include "Business/Corvana/Session/CCentralAnswerRouter.h"
#include "Business/Corvana/Session/CServerClock.h"
#include "Business/Corvana/Session/CTimerHold.h"
#include "Business/Corvana/Session/CTradeBusiWndManager.h"
#include "Business/Corvana/Session/ICorvanaPlugin.h"
#include "Platform/CWnd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CSettings;
class CTextTable;
class IDownloadProgress;
class IFlashOrerDlg;
class IKyvernHelper;
class ITrade2ZeltClientManager2;
class ITradeBusiWnd;
class ITradeViewLink;
class QFont;
struct TradeEventRecord;

// Each part of the plug-in is handed the narrow interfaces of the session it uses (Base/); only
// the export makes the object itself.
class CCorvanaObject final : public ICorvanaPlugin,
                             public ISessionSettings,
                             public ISessionAccounts,
                             public ISessionChannels,
                             public ISessionFonts,
                             public ISessionLogs,
                             public ISessionScreen,
                             public ISessionSending,
                             public ISessionWindows,
                             public ILoginSession,
                             public IMarketLinkSession,
                             public IManagerSession {
public:
    // Private message to the trading view: its account selector is out of date.
    static constexpr UINT kAccountsChangedMessage = WM_USER + 106;
    // The object that Initialize made the plug-in's own; null before and after. No part of the
    // plug-in reaches the object through it: each is handed the interfaces it uses.
    [[nodiscard]] static CCorvanaObject* Instance();

    // settings: the store Initialize loads from the program folder (tests give their own).
    explicit CCorvanaObject(CSettings& settings);
    CCorvanaObject();
    ~CCorvanaObject() override;
    CCorvanaObject(const CCorvanaObject&) = delete;
    CCorvanaObject& operator=(const CCorvanaObject&) = delete;

    // IPlugin, in slot order
    void* QueryInterface(int id) override;
    int Reserved() override { return 0; }
    const int* GetEventList() override;
    BOOL Initialize(IMainApp* host) override;
    void OnHostEvent(int event) override;
    void Uninitialize() override;
    // ICorvanaPlugin
    int DownloadPublicFile(const std::string* fileName, IDownloadProgress* dialog) override;

    [[nodiscard]] ITradeBusiWndManager* Manager() override { return &m_manager; }
    [[nodiscard]] IMainApp* Host() const override { return m_host; }
    [[nodiscard]] CSettings& Settings() const override { return m_settings; }
    // The stock plug-in's bridge (query id 5637), found by Initialize.
    [[nodiscard]] ITrade2ZeltClientManager2* StockBridge() const override { return m_stockBridge; }
    // The program folder as the host gives it (ending with '/'), and "<it>LOG/".
    [[nodiscard]] const std::string& AppDir() const override { return m_appDir; }
    [[nodiscard]] std::string LogFolder() const { return m_logs.GetLogFolder(); }
    // "宋体" at 12 and 14 × dpi / 96 pixels; null before Initialize.
    [[nodiscard]] const QFont* SmallFont() const override { return m_smallFont.get(); }
    [[nodiscard]] const QFont* NormalFont() const override { return m_normalFont.get(); }
    // The central plug-in's timer service; never handed out by a query.
    [[nodiscard]] ITimerHold& Timers() { return m_timers; }

    // The trading view (not owned). Host event 80000 raises it when it exists.
    void SetTradeView(ITradeViewLink* view) { m_tradeView = view; }
    [[nodiscard]] ITradeViewLink* TradeView() const override { return m_tradeView; }
    void ForgetTradeView(ITradeViewLink* view) override;
    // Its window, or null without a view or before the view has one.
    [[nodiscard]] HWND TradeViewWindow() const override;
    void CreateTradeView();
    // 1 while the trading screen is locked; 0 without a view.
    [[nodiscard]] int GetTradingViewLockState() const override;

    // Business windows by menu path (registered by the plug-ins, opened by the trading view).
    [[nodiscard]] CBusinessWndRegistry& BusinessWnds() { return m_businessWnds; }
    [[nodiscard]] ITradeBusiWnd* FindBusinessWnd(const char* menuPath) const override
    {
        return m_businessWnds.Find(menuPath);
    }
    // Closes every registered window (the paths stay); also when the trading view goes.
    void CloseAllBusinessWnds() override { m_businessWnds.CloseAll(); }

    // Accounts
    [[nodiscard]] SAccountInfo* GetCurrentAccount() const override { return m_accounts.Current(); }
    [[nodiscard]] const CAccountList& Accounts() const override { return m_accounts; }
    // The login: the dialog's entry points, connect, login, shareholder list, verification record.
    [[nodiscard]] CLoginSequence& Login() { return m_login; }
    // The parameters of the login under way: the account record takes kind, text and password.
    [[nodiscard]] SLoginParam& LoginParam() override { return m_loginParam; }
    // The login type of the login under way (0 the common login); the downloads depend on it.
    void SetLoginTypeIndex(int index) override { m_loginTypeIndex = index; }
    [[nodiscard]] int LoginTypeIndex() const override { return m_loginTypeIndex; }
    // The record of a login from its answer records (appended and current, or replacing the
    // record of the same account text); the trading view hears of it. False when memory ran out.
    bool AddLoginAccount(std::span<const SKyvernAccountRecord> records);
    // The same from a block: a 32-bit value, the 32-bit record count, the 414-byte records.
    // False (nothing changed) when the block is shorter than its count says.
    bool AddLoginAccountBlock(std::span<const BYTE> block);
    // Into the record of the login under way (see AdoptLoggedInChannel), which a relogin of an
    // account that is not the current one leaves where it stood; else into the current record.
    void MergeShareholderList(const CTextTable* answer) override;
    // Makes another account current, hands its fund account to the market-data link and notes
    // the change in the fund-account change log.
    void SetCurrAccSel(int index) override;
    // The record of a login under way goes with the rest.
    void ClearAccounts()
    {
        m_accounts.Clear();
        EndAdoptedLogin();
    }
    void UpdateCurrentAccountCredentials(const char* custCert, const char* password) override;
    // Where the user's list layouts are saved at the end (set by the login).
    void SetUserListConfigPath(std::string path) override { m_userListConfigPath = std::move(path); }

    // Channels
    // Loads "<program folder>Kyvern.so"; false when it or its factory is missing.
    [[nodiscard]] bool BindChannelLibrary();
    void UnbindChannelLibrary();
    [[nodiscard]] IKyvernHelper* CreateChannel() override { return m_channels.CreateChannel(); }
    // The channel of the current account's fund account (its login record 0); null without.
    [[nodiscard]] IKyvernHelper* GetCurrentChannel() const override { return m_sender.CurrentChannel(); }
    [[nodiscard]] BOOL IsCurrentAccountLoggedIn() const override;
    // Frees every account, then releases the pending channel and every logged-in channel.
    void ReleaseChannels();
    [[nodiscard]] CChannelBinding& Channels() override { return m_channels; }
    // Takes a channel that has just logged in (records: the count 414-byte records of its
    // login answer) into the session: it becomes the channel of the fund account of record 0
    // (an older channel of that account is released), its terminal record is copied with the
    // login version, and the login's account record is added. Nothing without a record: the
    // caller keeps and releases the channel then.
    [[nodiscard]] std::optional<SAdoptedLogin> AdoptLoggedInChannel(IKyvernHelper* channel, const char* records,
                                                                    int count) override;
    // Undoes an adoption (its login failed afterwards): the channel is released, the account
    // record goes, and the account current before is current again.
    void UndoAdoptedLogin(const SAdoptedLogin& adopted) override;
    // The login's last step is over: later merges go to the current record again.
    void EndAdoptedLogin() override { m_loginRecord = -1; }

    // Requests
    [[nodiscard]] CRequestSender& Requests() { return m_sender; }
    [[nodiscard]] CTerminalRecord& TerminalRecord() { return m_terminal; }
    // Adds to the quantity of orders placed in this session, which never goes below 0.
    void AdjustOpenOrderQuantity(int delta) override { m_sender.AdjustOpenOrderQuantity(delta); }
    [[nodiscard]] int OpenOrderQuantity() const override { return m_sender.OpenOrderQuantity(); }

    // Answers to the central object's own requests (see CCentralAnswerRouter): they all come to
    // the session's reply window; the trading view offers every record of its own here first.
    BOOL OnKyvernEvent(const TradeEventRecord* record) override { return m_router.Route(record); }
    [[nodiscard]] BOOL IsOwnRequest(unsigned requestId) const { return m_router.IsOwnRequest(requestId); }
    // The reply window of every own request, a message window the session owns (made when first
    // asked for); null while there is no trading view, since the session sends nothing then.
    [[nodiscard]] HWND ReplyWindow();
    [[nodiscard]] BOOL IsPendingDownloadRequest(unsigned id) const { return m_downloads.IsPendingDownloadRequest(id); }
    [[nodiscard]] BOOL IsPendingRightsRequest(unsigned id) const { return m_downloads.IsPendingRightsRequest(id); }

    // The downloads after a login (the login dialog runs them before it closes), with the
    // rights, the system status and the code table they bring.
    BOOL PostLoginDownloads(IDownloadProgress* dialog) override { return m_downloads.Run(dialog, m_loginTypeIndex); }
    [[nodiscard]] CPostLoginDownloads& Downloads() { return m_downloads; }
    [[nodiscard]] CManagerLookups& Lookups() { return m_lookups; }
    [[nodiscard]] CListColumnConfig& ColumnConfig() { return m_columns; }

    // The trading server's clock.
    [[nodiscard]] CServerClock& ServerClock() { return m_clock; }
    BOOL RequestServerTime() { return m_clock.RequestServerTime(); }

    // The logs: the daily diagnostic log and the fund-account change log (nothing without a
    // host). Never a password, a request buffer or a credential.
    void WriteLog(std::string_view text) override;
    void LogFundIdChange(std::string_view text, const SAccountInfo* account) override;

    // The market-data client: a text notice (packet 8010) that also clears the link's fund
    // account; nothing for an empty text or without a trading view.
    void NotifyZeltClientText(std::string_view text) override;
    // Hands a packet (allocated with std::malloc) to the market-data link, which frees it;
    // FALSE (the caller keeps it) for a null packet or without a trading view.
    BOOL SendToZeltClient(void* packet) override;

    // The two pop-up notices of the trading screen.
    [[nodiscard]] CNoticePopups& Notices() { return m_notices; }
    void ShowMessageWnd(const char* title, const char* text) override { m_notices.ShowMessageWnd(title, text); }
    void ShowUpdateMessageWnd(HWND notifyWindow, const char* title, const char* text) override
    {
        m_notices.ShowUpdateMessageWnd(notifyWindow, title, text);
    }

    // The login dialogs, as the trading screen reaches them.
    [[nodiscard]] bool IsLoginDialogOpen() const override;
    BOOL ShowReloginDialog(DWORD accountLow, DWORD accountHigh) override
    {
        return m_login.ShowReloginDialog(accountLow, accountHigh);
    }

    // Opens the business window a second start of the program asked for ("/selwnd=<path>",
    // kept in the registry value "arg.selwnd" of the company's key, which is emptied here).
    void ApplySelWndArgument() override;

    // The stock plug-in's flash-order commands (not owned).
    void SetFlashOrderDlg(IFlashOrerDlg* dlg) override { m_flashOrderDlg = dlg; }
    [[nodiscard]] IFlashOrerDlg* FlashOrderDlg() const override { return m_flashOrderDlg; }
    // Set by the login dialog and the trading view: an updated program is ready to install.
    void SetUpdateReady(bool ready) override { m_updateReady = ready ? 1 : 0; }
    [[nodiscard]] bool IsUpdateReady() const override { return m_updateReady != 0; }
    // Set by the exit dialog, and by the login dialog when the user postpones a downloaded
    // update: install the update on exit.
    void SetExitWithUpdate(bool exitWithUpdate) override { m_exitWithUpdate = exitWithUpdate ? 1 : 0; }
    [[nodiscard]] int ExitWithUpdate() const override { return m_exitWithUpdate; }
    int ShowExitDialog() override { return m_dialogs.ShowExitDialog(m_updateReady != 0, m_exitWithUpdate); }
    [[nodiscard]] CManagerDialogs& Dialogs() { return m_dialogs; }

private:
    CAccountList::SAdded AddAccountOfLogin(std::span<const SKyvernAccountRecord> records);

    CSettings& m_settings;
    CTimerHold m_timers;
    IMainApp* m_host = nullptr;
    ITrade2ZeltClientManager2* m_stockBridge = nullptr;
    ITradeViewLink* m_tradeView = nullptr;
    IFlashOrerDlg* m_flashOrderDlg = nullptr;
    std::unique_ptr<QFont> m_smallFont;
    std::unique_ptr<QFont> m_normalFont;
    std::string m_appDir;
    std::string m_userListConfigPath;
    SLoginParam m_loginParam;
    int m_loginTypeIndex = 0;
    int m_loginRecord = -1;  // the record of the login under way, -1 outside a login
    CBusinessWndRegistry m_businessWnds;
    CAccountList m_accounts;
    CChannelBinding m_channels;
    CTerminalRecord m_terminal;
    CRequestSender m_sender;
    CManagerLookups m_lookups;
    CListColumnDialogs m_columnDialogs;
    CListColumnConfig m_columns;
    CManagerDialogs m_dialogs;
    CServerClock m_clock;
    CSessionLogs m_logs;
    CPostLoginDownloads m_downloads;
    CPublicFileDownload m_publicFile;
    CWnd m_replyWnd;
    CCentralAnswerRouter m_router;
    CNoticePopups m_notices;
    CLoginSequence m_login{*this};
    // After the parts it hands positions to.
    CTradeBusiWndManager m_manager{SManagerParts{*this, *this, *this, *this, m_sender, m_clock, m_lookups, m_columns,
                                                 m_dialogs, m_downloads, m_businessWnds, m_login}};
    int m_updateReady = 0;
    int m_exitWithUpdate = 0;
};
