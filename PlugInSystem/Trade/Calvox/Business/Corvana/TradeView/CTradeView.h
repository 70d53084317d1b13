#pragma once

// The trading screen: the view the central plug-in adds to the host's frame once the frame
// exists. Four regions: the function tree on the left, a splitter, the title bar across the
// top of the right side and, under it, the business area with at most one business window.
// The view keeps the tree width and the lock minutes in the user's profile, tracks activity for
// the lock timer, routes the secure channel's events (the central object first) and relays the
// answers meant for the active business window. It owns the worker of the market-data link and
// joins it when it goes. UI thread.
//
// Lifecycle: made by the central object → IView::Create (window, children, timers, link) →
// tree filled at the first login → IView::Destroy, which frees the object and makes the
// central object forget it.
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/CapitalFlow/WebExchange.h"
#include "Business/Corvana/Login/LoginUpdater.h"
#include "Business/Corvana/TradeView/CBusinessWndHost.h"
#include "Business/Corvana/TradeView/IZeltLinkWorker.h"
#include "Business/Corvana/TradeView/STradeViewSession.h"
#include "Business/Corvana/TradeView/TradeViewLayout.h"
#include "Business/Corvana/TradeView/TradeViewSettings.h"
#include "Common/Interfaces/IView.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLockWnd;
class CTabTreeWnd;
class CTradeNotices;
class CTradeTitleBar;
struct SChangeWndItemData;

class CTradeViewWidget;
class ITradeBusiWnd;
class COwnDrawMenu;
class CPolicyTrace;
class CVoteReminder;
struct SMenuEntry;
struct TradeEventRecord;

// The ids of the view's own requests (trade notices, voting reminder, test menu); an answer or
// a time-out for one of them is the view's, never relayed.
struct STradeViewRequests {
    unsigned tradePoll = 0;     // today's trades, every 30 s while orders are open
    unsigned orderScan = 0;     // today's orders, once after the start
    unsigned newStockWins = 0;  // the current account's new-issue wins, after an account change
    unsigned test = 0;          // the developer test menu's request
    unsigned others[6] = {};
    [[nodiscard]] bool IsOwn(unsigned id) const;
    // Clears the slot holding id; false when none does.
    bool Clear(unsigned id);
};

class CTradeView final : public CWidgetWnd, public IView, public ITradeViewLink {
public:
    using LinkWorkerFactory = std::function<std::unique_ptr<IZeltLinkWorker>()>;
    // The handler of the view's own answers (the trade and order notices).
    using OwnAnswerHandler = std::function<void(const TradeEventRecord&)>;

    static constexpr int kViewControlId = 1;
    static constexpr int kTreeControlId = 3001;
    static constexpr int kTitleBarControlId = 3002;
    static constexpr int kLockControlId = 3000;
    // Opened when a business window cannot be created.
    static constexpr const char* kFallbackPath = "\\股票\\买入";

    // profile: the user's profile file the settings are read from now and written to at the end.
    CTradeView(STradeViewSession session, LinkWorkerFactory makeWorker = {},
               std::string profile = TradeViewProfilePath());

    // IView, in slot order
    void* QueryInterface(int id) override;
    BOOL Create(IMainFrame* frame, int param) override;
    void Destroy() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Reserved5() override {}

    // ITradeViewLink
    void BringToTop() override;
    void SetZeltClientFundId(DWORD low, DWORD high) override;
    BOOL OpenBusinessFunction(const char* menuPath, int itemData) override;
    // The same with the whole record the opened window receives (a security for order windows).
    BOOL OpenBusinessFunction(const char* menuPath, const SChangeWndItemData& item);
    int GetLockState() override { return m_locked; }
    ICommandItem* GetMenuCommandItem(int menu) override;
    BOOL SendToZeltClient(void* packet) override;

    // Layout: after every resize without a point, at the end of a splitter drag with its x.
    void RecalcLayout(std::optional<int> dragX = std::nullopt);
    // Opens a business window from its prototype (the tree chose relativePath).
    void OpenBusinessWindow(const std::string& relativePath, ITradeBusiWnd* prototype);
    // The channel's event record: the central object first, then the view's own requests, then
    // the relay to the active business window.
    void OnKyvernEvent(const TradeEventRecord* record);
    // A command of the title bar, the idle lock or one sent from outside (WM_TRADEVIEW_COMMAND);
    // buttonOnScreen: the pressed window button, where a menu opens.
    void OnCommand(int command, std::optional<QRect> buttonOnScreen = std::nullopt);
    using CWidgetWnd::OnCommand;
    void OnPageChanged(int pageCode);
    void SwitchAccount(int accountIndex);

    // Session events: a completed login, a lost channel, a lost account's relogin, a failed
    // login reported to the view.
    void OnLoggedIn();
    void OnChannelLost(const TradeEventRecord& record);
    void OnAccountDisconnected(WPARAM fundAccountLow);
    void OnCommError(WPARAM kind, const char* text);
    // Locks (unless the active window has a dialog that must stay) or unlocks the screen.
    void ShowLockScreen(BOOL lock);
    // A lock window button with the typed text, which is wiped here.
    void OnLockBtnClick(int buttonId, std::string& typed);
    [[nodiscard]] CLockWnd* LockWnd() const { return m_lockWnd; }
    // The lock minutes the settings dialog gave.
    void SetLockMinutes(unsigned minutes) { m_settings.lockMinutes = minutes; }
    [[nodiscard]] CTradeNotices& Notices() { return *m_notices; }
    // How the update check starts the updater (the platform's launcher unless a test gives one).
    void SetUpdaterLauncher(ProgramLauncher launcher) { m_updaterLauncher = std::move(launcher); }

    void SetOwnAnswerHandler(OwnAnswerHandler handler) { m_ownAnswer = std::move(handler); }
    [[nodiscard]] STradeViewRequests& Requests() { return m_requests; }
    // The network-voting reminder; its requests' answers and time-outs are the view's own.
    [[nodiscard]] CVoteReminder& VoteReminder() { return *m_voteReminder; }
    // The flow-agreement checks; their web exchanges go through exchange (the program's HTTPS
    // client unless a test hands in another; none: every exchange fails and the checks end
    // without a prompt).
    [[nodiscard]] CPolicyTrace& PolicyTrace() { return *m_policyTrace; }
    void SetPolicyTraceExchanger(WebExchanger exchange);

    // Function tree pages, built after the first login.
    void BuildTabPages();
    void BuildCreditPage();
    void BuildStockPage(bool selectFirst);
    void BuildBondPage();
    void BuildFundPage();

    [[nodiscard]] const STradeViewAreas& Areas() const { return m_areas; }
    [[nodiscard]] const STradeViewSettings& Settings() const { return m_settings; }
    [[nodiscard]] ITradeBusiWnd* ActiveBusinessWnd() const { return m_business.Active(); }
    [[nodiscard]] CTabTreeWnd* TreeWnd() const { return m_tree; }
    [[nodiscard]] CTradeTitleBar* TitleBar() const { return m_titleBar; }
    [[nodiscard]] bool ActivitySeen() const { return m_activitySeen; }
    [[nodiscard]] DWORD LastActivity() const { return m_lastActivity; }
    // How often the idle time asked for the lock.
    [[nodiscard]] int LockRequests() const { return m_lockRequests; }
    [[nodiscard]] bool MenusBuilt() const { return m_menusBuilt; }
    [[nodiscard]] int Dpi() const;

    // The last order command taken from outside (it stays until the next one).
    [[nodiscard]] const std::string& PendingCommand() const { return m_pendingCommand; }

protected:
    // Copy data from other programs of the user: the market-data link's address, order
    // commands and window selections. Always FALSE.
    BOOL OnCopyData(HWND from, const COPYDATASTRUCT* data) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    ~CTradeView() override;
    bool CreateChildren();
    [[nodiscard]] std::string VoteTipsPath() const;
    void BindMessages();
    void StartLinkWorker(int& answer);
    void StopLinkWorker();
    void BindSessionEvents();
    void OnIdleTick();
    void AskExit();
    // The system menu and the account menu under their title-bar buttons.
    void OnSystemMenu(std::optional<QRect> buttonOnScreen);
    void OnAccountMenu(std::optional<QRect> buttonOnScreen);
    void OnDownloadComplete();
    // The silent updater run, every "SecondsChkUpt" seconds from the first login on, until an
    // update was downloaded.
    void OnUpdateCheckTick();
    [[nodiscard]] bool LockShown() const;
    [[nodiscard]] bool IsMarginLogin() const;
    [[nodiscard]] bool SelectOnCurrentPage(const char* path);
    // The developer test menu under its title-bar button (the cursor without one).
    void OnTestMenu(std::optional<QRect> buttonOnScreen);
    // Rebuilds the tree from menu and selects the top-level item selectFirst (none: null).
    void FillTree(const std::vector<SMenuEntry>& menu, const char* selectFirst);
    void OnTreeItemChosen(const std::string& relativePath, const std::string& fullPath);
    void OnOrderCommand(const std::string& text, bool cancel);
    void OnWindowSelection(const std::string& menuPath);

    STradeViewSession m_session;
    LinkWorkerFactory m_makeWorker;
    std::string m_profile;
    CTradeViewWidget* m_widget = nullptr;
    CTabTreeWnd* m_tree = nullptr;
    CBusinessWndHost m_business;
    CTradeTitleBar* m_titleBar = nullptr;
    STradeViewAreas m_areas{};
    STradeViewRequests m_requests;
    // Command menu 0: the entries plug-ins add to the developer test menu; 1: the system
    // menu's; 2: extra function-tree entries, taken at the first login and then gone.
    std::unique_ptr<COwnDrawMenu> m_testMenuItems;
    std::unique_ptr<COwnDrawMenu> m_systemMenuItems;
    std::unique_ptr<COwnDrawMenu> m_treeMenuItems;
    CLockWnd* m_lockWnd = nullptr;
    std::unique_ptr<CTradeNotices> m_notices;
    ProgramLauncher m_updaterLauncher = PlatformProgramLauncher();
    bool m_activitySeen = false;
    DWORD m_lastActivity = 0;
    int m_lockRequests = 0;
    STradeViewSettings m_settings;
    bool m_menusBuilt = false;
    bool m_fallingBack = false;
    int m_locked = 0;
    std::unique_ptr<IZeltLinkWorker> m_worker;
    // The fund account last handed to the link, so a lost channel clears only the link's own.
    std::uint64_t m_zeltFund = 0;
    OwnAnswerHandler m_ownAnswer;
    std::string m_pendingCommand;
    std::unique_ptr<CVoteReminder> m_voteReminder;
    std::unique_ptr<CPolicyTrace> m_policyTrace;
};
