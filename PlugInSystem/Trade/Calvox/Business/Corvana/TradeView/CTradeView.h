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
#include "Business/Corvana/TradeView/CBusinessWndHost.h"
#include "Business/Corvana/TradeView/IZeltLinkWorker.h"
#include "Business/Corvana/TradeView/STradeViewSession.h"
#include "Business/Corvana/TradeView/TradeViewLayout.h"
#include "Business/Corvana/TradeView/TradeViewSettings.h"
#include "Common/Interfaces/IView.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTabTreeWnd;
class CTradeTitleBar;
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
    unsigned tradePoll = 0;  // today's trades, every 30 s while orders are open
    unsigned orderScan = 0;  // today's orders, once after the start
    unsigned test = 0;       // the developer test menu's request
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
    void OnPageChanged(int pageCode);
    void SwitchAccount(int accountIndex);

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
    void OnLoggedIn();
    void OnIdleTick();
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
    // Command menu 0: the entries plug-ins add to the developer test menu.
    std::unique_ptr<COwnDrawMenu> m_testMenuItems;
    std::string m_tradeCursor;
    bool m_activitySeen = false;
    DWORD m_lastActivity = 0;
    bool m_lockPosted = false;
    int m_lockRequests = 0;
    STradeViewSettings m_settings;
    bool m_menusBuilt = false;
    bool m_fallingBack = false;
    int m_locked = 0;
    std::unique_ptr<IZeltLinkWorker> m_worker;
    OwnAnswerHandler m_ownAnswer;
    std::string m_pendingCommand;
    std::unique_ptr<CVoteReminder> m_voteReminder;
    std::unique_ptr<CPolicyTrace> m_policyTrace;
};
