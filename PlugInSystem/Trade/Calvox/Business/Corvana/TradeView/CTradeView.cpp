/*
 * Runs the trade screen: a page tree on the left, a title bar and one active business window on
 * the right, and the traffic between them, the host and the session. Title bar buttons, posted
 * messages and copy data mostly end in OnCommand or OpenBusinessFunction, which select a tree
 * item; the tree then reports its choice through OnTreeItemChosen, and OpenBusinessWindow swaps
 * the active window. Answers come in through OnKyvernEvent, which uses the ids in m_requests to
 * tell the view's own requests from those of a business window. Create has to come first, and
 * Destroy ends the worker, the children and the object itself, so nothing may be called after it.
 */
#include "Business/Corvana/TradeView/CTradeView.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Base/CentralLog.h"
#include "Business/Corvana/CapitalFlow/CPolicyTrace.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "Business/Corvana/TestMenu/CDataPacketHelper.h"
#include "Business/Corvana/TestMenu/CInputDlg.h"
#include "Business/Corvana/TestMenu/CTestMenuCommands.h"
#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CLockWnd.h"
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"
#include "Business/Corvana/TradeView/CTabTreeWnd.h"
#include "Business/Corvana/TradeView/CTradeNotices.h"
#include "Business/Corvana/TradeView/CTradeTitleBar.h"
#include "Business/Corvana/TradeView/CTradeViewWidget.h"
#include "Business/Corvana/TradeView/CopyDataCommand.h"
#include "Business/Corvana/TradeView/PluginMenuItems.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/VoteReminder/CVoteReminder.h"
#include "Common/Controls/COwnDrawMenu.h"
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Interfaces/IFlashOrerDlg.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/IMainFrame.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Platform/PostedRecord.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/WindowActivation.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The login type the login dialog records for a margin account.
constexpr int kMarginLoginType = 1;
constexpr unsigned kMillisecondsPerMinute = 60'000;
// Compared with the path relative to its page, as the tree reports it, so it has neither a page
// name nor a leading backslash.
constexpr const char* kConditionalOrdersPath = "条件下单";
// IMainApp::GetPath's kind for the host's settings folder.
constexpr int kSettingsPathKind = 2;
constexpr int kPathBytes = 4096;

// The null check lets the layout run while the tree or the title bar does not exist, as before
// CreateChildren or partway through Destroy.
void MoveWidget(QWidget* widget, const QRect& r)
{
    if (widget != nullptr)
        widget->setGeometry(r);
}

}  // namespace

// Zero marks a slot with no request in flight. Without the early return an id of 0 would match the
// first empty slot and an unrelated record would count as the view's own.
bool STradeViewRequests::IsOwn(unsigned id) const
{
    if (id == 0)
        return false;
    return id == tradePoll || id == orderScan || id == newStockWins || id == test ||
           std::find(std::begin(others), std::end(others), id) != std::end(others);
}

// Empties the first slot holding the id and tells whether there was one. An id of 0 is turned away
// for the same reason as in IsOwn: it would match an empty slot and report a request that was
// never sent.
bool STradeViewRequests::Clear(unsigned id)
{
    if (id == 0)
        return false;
    for (unsigned* slot : {&tradePoll, &orderScan, &newStockWins, &test})
        if (*slot == id) {
            *slot = 0;
            return true;
        }
    for (unsigned& slot : others)
        if (slot == id) {
            slot = 0;
            return true;
        }
    return false;
}

// No window exists yet at this point, so the notices get a function that asks for the handle at
// each use rather than a handle. The settings are read first because Destroy writes the same
// m_settings back under the same profile.
CTradeView::CTradeView(STradeViewSession session, LinkWorkerFactory makeWorker, std::string profile)
    : m_session(session), m_makeWorker(std::move(makeWorker)), m_profile(std::move(profile)), m_business(*this)
{
    m_settings = ReadTradeViewSettings(m_profile, Dpi());
    m_lastActivity = plat::GetTickCount();
    m_treeMenuItems = std::make_unique<COwnDrawMenu>();
    m_notices = std::make_unique<CTradeNotices>(
        m_session.sending, m_session.screen, m_profile, m_requests, [this] { return GetSafeHwnd(); },
        [this] { m_business.Refresh(); });
    // Kept as a replaceable function, so OnKyvernEvent tests it before each call. By default the
    // answers to the view's own requests go to the notices.
    m_ownAnswer = [this](const TradeEventRecord& record) { m_notices->OnOwnAnswer(record); };
    m_voteReminder = std::make_unique<CVoteReminder>(m_session.sending.Manager(), this, VoteTipsPath(), Dpi());
    // A finished check re-arms the timer from the time it reports (hhmmss), which replaces the
    // retry delay OnTimer set when it started the check.
    m_voteReminder->SetCheckedHandler(
        [this](int hhmmss) { SetTimer(kVoteReminderTimer, CVoteReminder::MsToNextCheck(hhmmss)); });
    SetPolicyTraceExchanger(HttpsExchanger());
}

// Builds a new CPolicyTrace around the given exchanger and drops the one before it. The links are
// gathered anew on each call, so the settings, the folder and the DPI are those of this moment.
void CTradeView::SetPolicyTraceExchanger(WebExchanger exchange)
{
    SPolicyTraceLinks links;
    links.settings = m_session.settings.Settings().GetCapitalFlowInfo();
    links.manager = m_session.sending.Manager();
    links.exchange = std::move(exchange);
    links.trace = [](std::string_view text) {
        // A string_view need not end in a zero byte, so the length goes along with the pointer.
        qCInfo(lcCentral).noquote() << QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    };
    links.appDir = m_session.settings.AppDir();
    links.owner = this;
    links.dpi = Dpi();
    if (IMainApp* host = m_session.settings.Host())
        links.mainWindow = host->GetMainHwnd();
    m_policyTrace = std::make_unique<CPolicyTrace>(std::move(links));
}

CTradeView::~CTradeView() = default;

// The file name is added without a separator, so the folder the host gives has to end in one. With
// no host, or when the host gives no path, the Settings folder below the program folder is used.
std::string CTradeView::VoteTipsPath() const
{
    IMainApp* host = m_session.settings.Host();
    char folder[kPathBytes] = {};
    if (host == nullptr || !host->GetPath(kSettingsPathKind, folder, kPathBytes))
        return plat::ProgramFolder() + "Settings/VoteTips.ini";
    // strnlen stops at the end of the buffer, so a path that fills all 4096 bytes without a
    // terminator is not read past its end.
    return std::string(folder, ::strnlen(folder, sizeof folder)) + "VoteTips.ini";
}

// Falls back to 96, the standard 100% scale, when there is no host or it answers zero or less. The
// layout and the children therefore always get a positive DPI.
int CTradeView::Dpi() const
{
    IMainApp* host = m_session.settings.Host();
    const int dpi = host != nullptr ? host->GetDpi() : 0;
    return dpi > 0 ? dpi : 96;
}

// The cast to IView* comes before the conversion to void*, because a caller can only cast the
// pointer back to the type it left as. Returning this directly could hand out the address of
// another base.
void* CTradeView::QueryInterface(int id)
{
    return id == InterfaceId::kPluginObject || id == InterfaceId::kView ? static_cast<IView*>(this) : nullptr;
}

// Makes the window only when there is none, then starts the link worker if none is held. FALSE
// means no frame was given or the window or its children could not be made. Otherwise the window
// stands, and the result is 1 when this call started the worker and -1 when it did not; both are
// non-zero.
BOOL CTradeView::Create(IMainFrame* frame, int)
{
    if (frame == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(frame->GetHwnd());
    if (GetSafeHwnd() == kNullHwnd) {
        m_widget = new CTradeViewWidget;
        m_widget->SetSplitterDroppedSink([this](int x) { RecalcLayout(x); });
        if (!CreateWidgetWindow(m_widget, parent)) {
            m_widget = nullptr;
            return FALSE;
        }
        SetWindowText("CTradeView");
        // The handlers are bound before the children are made, so a message a child causes while
        // it is being set up already finds its handler.
        BindMessages();
        if (!CreateChildren()) {
            DestroyWindow();
            // RecalcLayout and FillTree take a null m_widget to mean there is no window, so the
            // pointer must not outlive it.
            m_widget = nullptr;
            return FALSE;
        }
        m_widget->setGeometry(0, 0, 1, 1);
        m_widget->show();
    }
    if (m_worker != nullptr)
        return -1;
    int answer = -1;
    StartLinkWorker(answer);
    return answer;
}

// Each child is made only when its pointer is null. The sinks capture this, so the children must
// go before the view does; Destroy deletes both before it deletes itself.
bool CTradeView::CreateChildren()
{
    if (m_tree == nullptr) {
        m_tree = new CTabTreeWnd([this] { return Dpi(); }, m_widget);
        m_tree->setObjectName("CTabTreeWnd");
        m_tree->SetPageChangedSink([this](int code) { OnPageChanged(code); });
        m_tree->SetItemChosenSink(
            [this](const std::string& relative, const std::string& full) { OnTreeItemChosen(relative, full); });
        AddControl(kTreeControlId, m_tree);
    }
    if (m_titleBar == nullptr) {
        m_titleBar = new CTradeTitleBar([this] { return Dpi(); }, &m_session.accounts.Accounts(),
                                        m_session.fonts.NormalFont(), m_widget);
        m_titleBar->SetCommandSink([this](int command, std::optional<QRect> rect) { OnCommand(command, rect); });
        m_titleBar->SetSwitchAccountSink([this](int index) { SwitchAccount(index); });
        AddControl(kTitleBarControlId, m_titleBar);
    }
    SetTimer(kTradePollTimer, kTradePollMs);
    SetTimer(kOrderScanTimer, kOrderScanMs);
    SetTimer(kLockIdleTimer, kLockIdleMs);
    m_notices->ReadTradeCursor();
    return true;
}

void CTradeView::BindMessages()
{
    OnMessage(WM_TRADEVIEW_OPENBUSIWND, [this](WPARAM w, LPARAM l) {
        // The sender's pointer is read only inside this handler: the text is copied into a string
        // for the call, and a null path counts as an empty one.
        const char* path = reinterpret_cast<const char*>(w);
        OpenBusinessWindow(path != nullptr ? path : "", reinterpret_cast<ITradeBusiWnd*>(l));
        return LRESULT{0};
    });
    OnMessage(WM_TRADEVIEW_SELLBACK, [this](WPARAM, LPARAM) {
        // With a modal dialog open the request is dropped, not kept for later. Otherwise the code
        // is taken from m_pendingCommand, the last order command OnOrderCommand accepted, and
        // nothing opens when that text yields none.
        if (plat::IsModalDialogShowing())
            return LRESULT{0};
        if (const std::optional<std::string> code = SellBackCode(m_pendingCommand))
            (void)OpenBusinessFunction("\\股票\\其他业务\\转股回售", SChangeWndItemData{0, *code, 0});
        return LRESULT{0};
    });
    OnMessage(WM_TRADEVIEW_PAGECHANGED, [this](WPARAM, LPARAM l) {
        OnPageChanged(static_cast<int>(l));
        return LRESULT{0};
    });
    // From outside the view: the lock window, the market-data client. The button's rectangle
    // is the sender's RECT.
    OnMessage(WM_TRADEVIEW_COMMAND, [this](WPARAM w, LPARAM l) {
        std::optional<QRect> button;
        // A RECT holds edges, while this QRect constructor takes a width and a height. Left 10,
        // top 5, right 50, bottom 25 becomes a rectangle at (10, 5) of 40 by 20.
        if (const auto* r = reinterpret_cast<const RECT*>(l))
            button = QRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
        OnCommand(static_cast<int>(w), button);
        return LRESULT{0};
    });
    OnMessage(WM_TRADEVIEW_SWITCHACCOUNT, [this](WPARAM, LPARAM l) {
        SwitchAccount(static_cast<int>(l));
        return LRESULT{0};
    });
    BindSessionEvents();
    OnMessage(WM_TRADEVIEW_CAPITALFLOWCHECK, [this](WPARAM, LPARAM) {
        (void)m_policyTrace->CheckAfterLogin();
        return LRESULT{0};
    });
    OnMessage(WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        OnKyvernEvent(reinterpret_cast<const TradeEventRecord*>(w));
        return LRESULT{0};
    });
    // Passed on to the business window with both parameters unchanged; the view itself reads
    // nothing from the packet message.
    OnMessage(WM_RECVPACKET_MESSAGE, [this](WPARAM w, LPARAM l) {
        (void)m_business.Send(WM_RECVPACKET_MESSAGE, w, l);
        return LRESULT{0};
    });
}

// Leaves answer as the caller set it unless the worker really starts, so Create's -1 stands when
// there is no factory, no worker or a failed start.
void CTradeView::StartLinkWorker(int& answer)
{
    if (!m_makeWorker)
        return;
    m_worker = m_makeWorker();
    if (m_worker == nullptr)
        return;
    // Start returns only once the worker runs; a look at its state right after a start that
    // returns early would race with the thread.
    // Copy data reaches the view from the first message the endpoint takes.
    m_worker->SetCopyDataWindow(GetSafeHwnd());
    if (m_worker->Start())
        answer = 1;
}

// The worker is destroyed when the local pointer goes out of scope, which is why the wait for its
// end has to come before the return. Calling this again, or with no worker, does nothing.
void CTradeView::StopLinkWorker()
{
    // Taken out first: nothing handled during the wait hands the ending worker more work.
    const std::unique_ptr<IZeltLinkWorker> worker = std::move(m_worker);
    if (worker == nullptr)
        return;
    // Cut off before the wait, since messages go on being handled there and no new copy data
    // should be aimed at a window about to close.
    worker->SetCopyDataWindow(kNullHwnd);
    // The worker may be inside a send to this thread, so the wait keeps handling messages; it
    // has no deadline, because a live worker left behind would run code the host unloads.
    worker->RequestStop();
    (void)plat::PumpUntil([&worker] { return worker->HasEnded(); }, plat::kWaitForever);
}

// The order matters. The worker ends first, because waiting for it handles messages that still
// need the window and its children. The active business window closes before the session's windows
// are all closed, and the delete at the end means no line may follow it.
void CTradeView::Destroy()
{
    StopLinkWorker();
    KillTimer(kUpdateCheckTimer);
    WriteTradeViewSettings(m_profile, m_settings);
    // The slot for the test answer belongs to this object, so a request still in flight is
    // withdrawn before the object goes.
    if (m_requests.test != 0)
        m_session.sending.Manager()->CancelRequest(&m_requests.test);
    m_business.CloseActive();
    // std::exchange clears the member before the delete runs, so code called back during the
    // deletion, such as RecalcLayout, sees null and not a half-destroyed window. The title bar and
    // the tree below are handled in the same way.
    delete std::exchange(m_lockWnd, nullptr);
    delete std::exchange(m_titleBar, nullptr);
    m_session.windows.CloseAllBusinessWnds();
    delete std::exchange(m_tree, nullptr);
    // A QPointer turns null when its widget is deleted. If DestroyWindow already deletes it, the
    // later delete acts on null and does nothing.
    QPointer<CTradeViewWidget> widget = m_widget;
    if (widget != nullptr)
        widget->SetSplitterDroppedSink({});
    DestroyWindow();
    // A window's widget is normally deleted later, but this one's code lives in the plug-in,
    // which the host unloads right after destroying its views: deleted later, it would run
    // code that is gone. The host calls this outside the widget's own events.
    delete widget.data();
    m_widget = nullptr;
    m_session.windows.ForgetTradeView(this);
    delete this;
}

// Offers key presses and mouse moves to the lock window while it is shown and to the business
// window otherwise, so a locked screen passes none of them to the window behind it. The answer is
// TRUE for every message.
BOOL CTradeView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return TRUE;
    constexpr UINT kMouseMove = 0x0200;
    if (msg->message == WM_KEYDOWN || msg->message == kMouseMove) {
        if (LockShown())
            m_lockWnd->PreTranslateMessage(msg);
        m_business.PreTranslateMessage(msg);
    }
    // Only a flag is set for each message; OnIdleTick turns it into a time. The idle time is
    // therefore exact to one tick of the lock timer, not to the millisecond.
    if (msg->message == kMouseMove || msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)
        m_activitySeen = true;
    return TRUE;
}

void CTradeView::BringToTop()
{
    if (CWnd* parent = GetParent())
        plat::BringWindowToForeground(parent->GetSafeHwnd());
}

// The id is kept even when no worker runs. It is joined from two halves: high 1 and low 2 give
// 0x100000002. The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
void CTradeView::SetZeltClientFundId(DWORD low, DWORD high)
{
    m_zeltFund = (static_cast<std::uint64_t>(high) << 32) | low;
    if (m_worker != nullptr)
        m_worker->SetFundId(low, high);
}

// Takes over a non-null packet whatever the result. With no worker it is released here with free,
// so it must come from malloc; otherwise it goes to the worker's queue. After FALSE the caller
// must not free or send it again.
BOOL CTradeView::SendToZeltClient(void* packet)
{
    if (packet == nullptr)
        return FALSE;
    if (m_worker == nullptr) {
        std::free(packet);
        return FALSE;
    }
    m_worker->QueuePacket(packet);
    return TRUE;
}

// The menus belong to the view and the caller only borrows the pointer. Menus 0 and 1 are made on
// first request, so m_testMenuItems stays null until somebody asks for it; menu 2 exists from the
// constructor on.
ICommandItem* CTradeView::GetMenuCommandItem(int menu)
{
    // Menu 0 collects the plug-ins' entries of the test menu, 1 the system menu's, 2 extra
    // function-tree entries until the first login takes them.
    switch (menu) {
    case 0:
        if (!m_testMenuItems)
            m_testMenuItems = std::make_unique<COwnDrawMenu>();
        return m_testMenuItems.get();
    case 1:
        if (!m_systemMenuItems)
            m_systemMenuItems = std::make_unique<COwnDrawMenu>();
        return m_systemMenuItems.get();
    case 2: return m_treeMenuItems.get();
    default: return nullptr;
    }
}

void CTradeView::OnSize(UINT, int, int)
{
    RecalcLayout();
}

// Places the lock window, tree, title bar, splitter and business window from the one set of areas
// computed here. dragX is given only when the splitter was dropped; its position then replaces the
// width that follows the labels.
void CTradeView::RecalcLayout(std::optional<int> dragX)
{
    if (m_widget == nullptr)
        return;
    if (m_lockWnd != nullptr)
        m_lockWnd->setGeometry(m_widget->rect());
    int leftWidth = m_settings.leftWidth;
    if (!m_settings.leftWidthDragged && !dragX && m_tree != nullptr) {
        // Widening starts from the kept width or the default, not from the last result. Without a
        // kept width, a page with long labels does not leave the next page's tree wider than it
        // needs.
        const int from = m_settings.leftWidthKept ? m_settings.leftWidth : DefaultTreeWidth(Dpi());
        leftWidth = WidenedTreeWidth(from, m_widget->width(), Dpi(), m_tree->LabelsWidth());
    }
    m_areas = ComputeTradeViewLayout(m_widget->rect(), Dpi(), leftWidth, dragX);
    // The width the layout settled on is stored, not the one asked for, so the settings hold what
    // is on the screen.
    m_settings.leftWidth = m_areas.leftWidth;
    if (dragX) {
        // Kept makes this width the starting point for later widening; dragged stops the tree from
        // following its labels at all.
        m_settings.leftWidthKept = true;
        m_settings.leftWidthDragged = true;
    }
    m_widget->SetSplitter(m_areas.splitter);
    if (dragX)
        m_widget->update();
    MoveWidget(m_tree, m_areas.tree);
    MoveWidget(m_titleBar, m_areas.title);
    m_business.Place(m_areas.business);
    m_widget->update();
}

// The vote reminder timer goes round in a loop: a tick sets the retry delay and starts a check,
// and the finished check sets the time of the next one. If a check never finishes, the retry delay
// still brings another tick.
void CTradeView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTradePollTimer: m_notices->OnTradePollTick(); break;
    case kOrderScanTimer:
        if (m_notices->OnOrderScanTick())
            KillTimer(kOrderScanTimer);  // the scan runs once per view
        break;
    case kLockIdleTimer: OnIdleTick(); break;
    case kUpdateCheckTimer: OnUpdateCheckTick(); break;
    case kVoteReminderTimer:
        // The finished check sets the next one by the server's time; this stands in until then.
        SetTimer(kVoteReminderTimer, CVoteReminder::kRetryDelayMs);
        m_voteReminder->Start();
        break;
    default: break;
    }
    CWidgetWnd::OnTimer(id);
}

void CTradeView::OnIdleTick()
{
    const DWORD now = plat::GetTickCount();
    if (m_activitySeen) {
        m_activitySeen = false;
        m_lastActivity = now;
        return;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // is 0x200, or 512 ms. A setting of 10 minutes gives a limit of 600000 ms.
    if (now - m_lastActivity < m_settings.lockMinutes * kMillisecondsPerMinute)
        return;
    // Every full idle period starts the measurement again, so the lock is asked for once per
    // period, and only for a logged-in account on a screen that is not locked yet.
    m_lastActivity = now;
    if (m_session.screen.IsCurrentAccountLoggedIn() == FALSE || LockShown())
        return;
    ++m_lockRequests;
    // The lock runs after this tick, as a press of the lock button would.
    CallLater([this] { OnCommand(TradeViewCommandLock); });
}

// Buying goes through OpenBusinessFunction and can change the page, while the other trade commands
// look only in the tree of the current page. Where that tree lacks the item nothing happens, as
// the result is dropped. A margin login has its own paths for buying and selling.
void CTradeView::OnCommand(int command, std::optional<QRect> buttonOnScreen)
{
    const bool margin = IsMarginLogin();
    switch (command) {
    case TradeViewCommandBuy: (void)OpenBusinessFunction(margin ? "\\信用\\担保品买入" : "\\股票\\买入\\", 0); break;
    case TradeViewCommandSell: (void)SelectOnCurrentPage(margin ? "\\担保品卖出\\" : "\\卖出\\"); break;
    case TradeViewCommandCancel: (void)SelectOnCurrentPage("\\撤单\\"); break;
    case TradeViewCommandTodayTrades: (void)SelectOnCurrentPage("\\查询\\当日成交\\"); break;
    case TradeViewCommandFundsAndPositions: (void)SelectOnCurrentPage("\\查询\\资金股份\\"); break;
    case TradeViewCommandRefresh: m_business.Refresh(); break;
    case TradeViewCommandFundPurchase: (void)SelectOnCurrentPage("\\场外基金\\基金申购\\"); break;
    case TradeViewCommandFundSubscribe: (void)SelectOnCurrentPage("\\场外基金\\基金认购\\"); break;
    case TradeViewCommandFundRedeem: (void)SelectOnCurrentPage("\\场外基金\\基金赎回\\"); break;
    case TradeViewCommandTestMenu: OnTestMenu(buttonOnScreen); break;
    case TradeViewCommandLock: ShowLockScreen(TRUE); break;
    case TradeViewCommandSystemMenu: OnSystemMenu(buttonOnScreen); break;
    case TradeViewCommandAccountMenu: OnAccountMenu(buttonOnScreen); break;
    case TradeViewCommandExit: AskExit(); break;
    default: break;
    }
}

// Shows the menu, waits for a choice and runs it. Command 0 means nothing was chosen, numbers from
// kPluginMenuFirstCommand on belong to the plug-ins, and lower ones to CTestMenuCommands.
void CTradeView::OnTestMenu(std::optional<QRect> buttonOnScreen)
{
    COwnDrawMenu menu;
    menu.CreatePopupMenu();
    COwnDrawMenu funds;
    funds.CreatePopupMenu();
    for (const STestMenuEntry& entry : CTestMenuCommands::Entries())
        (void)(entry.fundSubMenu ? funds : menu).AppendMenu(COwnDrawMenu::kOwnerDraw, entry.command, entry.text);
    (void)menu.AppendSubMenu(funds, "场外基金");
    // The plug-ins' entries follow, each asked for its state first.
    (void)AppendPluginMenuItems(menu, m_testMenuItems.get());
    // The menu hangs from the lower left corner of the button. QRect counts the last row as
    // inside, so a button at top 5 with height 20 puts it at y 24. Without a button it opens at
    // the mouse pointer.
    const QPoint at = buttonOnScreen ? buttonOnScreen->bottomLeft() : QCursor::pos();
    const int command = menu.TrackPopupMenu(at, GetWidget());
    menu.DestroyMenu();
    if (command == 0)
        return;
    if (command >= kPluginMenuFirstCommand) {
        // A plug-in's entry runs only for an account that could send, as every other entry.
        ITradeBusiWndManager* manager = m_session.sending.Manager();
        const SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
        if (account != nullptr && account->RecordCount() >= 1)
            (void)RunPluginMenuCommand(m_testMenuItems.get(), command);
        return;
    }
    ITradeBusiWndManager* manager = m_session.sending.Manager();
    if (manager == nullptr)
        return;
    // The links are the only way the commands reach the session: current account, send, cancel and
    // the stock question. Requests go out with this view's window for the answer, which
    // OnKyvernEvent then knows by m_requests.test.
    STestMenuLinks links;
    links.currentAccount = [manager] { return manager->GetCurrentAccount(); };
    links.send = [this, manager](unsigned* id, int code, const void* buffer, unsigned length) {
        return manager->SendRequestDefault(id, code, buffer, length, GetHwnd()) != FALSE;
    };
    links.cancel = [manager](unsigned* id) { manager->CancelRequest(id); };
    links.askStock = [this, manager](const SAccountInfo& account, int& index, std::string& code) {
        CInputDlg dialog(
            &account,
            [manager](char market) {
                std::string name;
                return manager->GetMarketName(market, &name) != FALSE ? name : std::string();
            },
            this);
        // A cancelled dialog returns false and leaves index and code as they were; they are
        // written only after OK.
        if (dialog.DoModal() != IDOK)
            return false;
        index = dialog.RecordIndex();
        code = dialog.Code();
        return true;
    };
    CTestMenuCommands commands(std::move(links), LoadTestMenuSettings(plat::ProgramFolder() + "Settings/TestMenu.ini"));
    (void)commands.Run(command, &m_requests.test, GetHwnd());
}

bool CTradeView::SelectOnCurrentPage(const char* path)
{
    return m_tree != nullptr && m_tree->SelectItemByPath(path);
}

bool CTradeView::IsMarginLogin() const
{
    return m_session.accounts.LoginTypeIndex() == kMarginLoginType;
}

// The order is the point: the business window hears of the switch while the old account is still
// current, again once the new one is, and only then is it refreshed, so the refresh works with the
// new account.
void CTradeView::SwitchAccount(int accountIndex)
{
    (void)m_business.Send(WM_ACCOUNT_SWITCH_BEFORE, 0, 0);
    m_session.accounts.SetCurrAccSel(accountIndex);
    (void)m_business.Send(WM_ACCOUNT_SWITCH_AFTER, 0, 0);
    m_business.Refresh();
    // The reminder is the current account's.
    SetTimer(kVoteReminderTimer, CVoteReminder::kFirstCheckDelayMs);
}

// Replaces the active window with one made from the prototype and names it in the title bar. A
// null prototype returns before anything changes, so the current window and its title stay. The
// title is set before the old window closes and is shown again afterwards.
void CTradeView::OpenBusinessWindow(const std::string& relativePath, ITradeBusiWnd* prototype)
{
    if (prototype == nullptr)
        return;
    // The conditional-order edition offers the flow agreement first; the window opens whatever
    // the investor chose.
    if (plat::EqualsNoCase(relativePath, kConditionalOrdersPath) &&
        m_session.settings.Settings().ProductId() == kConditionalOrderProduct)
        (void)m_policyTrace->CheckBeforeConditionalOrders();
    if (m_titleBar != nullptr)
        m_titleBar->SetTitle(relativePath);
    m_business.CloseActive();
    if (m_titleBar != nullptr)
        m_titleBar->OnBusiWndOpening(true);
    // On a locked screen the window is still opened, only hidden, so its content does not appear
    // there.
    const bool hidden = m_locked != 0;
    const CBusinessWndHost::OpenOutcome outcome = m_business.Open(prototype, m_areas.business, hidden);
    // The investor types into the window opened at once (a hidden one, or none, takes nothing);
    // one walking the tree with the keys goes on walking it.
    if (m_tree == nullptr || !m_tree->Tree()->Walking())
        m_business.GiveKeyboardToFirstField();
    if (outcome != CBusinessWndHost::OpenOutcome::CreateFailed)
        return;
    // The buy window stands in for one that cannot be made, once: when it fails too, the
    // business area stays empty rather than trying again and again. It opens after this
    // handling, since the tree that chose the failed item may be rebuilt for the stock page
    // while it is still telling us of its choice.
    if (m_fallingBack || m_widget == nullptr)
        return;
    QMetaObject::invokeMethod(
        m_widget,
        [this] {
            // The flag is up only during this call. If the buy window fails as well, the nested
            // OpenBusinessWindow sees it and queues no further attempt; later failures can fall
            // back again.
            m_fallingBack = true;
            (void)OpenBusinessFunction(kFallbackPath, 0);
            m_fallingBack = false;
        },
        Qt::QueuedConnection);
}

// Offers a record to its possible takers in a fixed order, and the first that claims it ends the
// search: the session's windows, a lost channel, a timeout, an error text, the vote reminder, the
// test request, the view's own requests and last the business window. A new case has to go before
// a broader one that would swallow it.
void CTradeView::OnKyvernEvent(const TradeEventRecord* record)
{
    if (record == nullptr)
        return;
    if (m_session.windows.OnKyvernEvent(record))
        return;
    if (record->event == KyvernEventChannelLost) {
        OnChannelLost(*record);
        return;
    }
    if (record->event == KyvernEventTimeout) {
        // An id the reminder does not know is looked up in the view's slots and emptied, so a
        // request that got no answer is no longer counted as in flight.
        if (!m_voteReminder->OnTimeout(record->requestId))
            (void)m_requests.Clear(record->requestId);
        return;
    }
    if (record->event != KyvernEventAnswer)
        return;
    const unsigned id = record->requestId;
    // An error record without data does not stop here; it goes on through the tests below like an
    // ordinary answer.
    if (record->functionCode == RequestKindErrorText && record->data != nullptr) {
        if (id != 0 && id == m_requests.tradePoll) {
            // The failed poll's slot is freed and its timer stopped, so the poll does not bring up
            // the same message box at every tick.
            m_requests.tradePoll = 0;
            KillTimer(kTradePollTimer);
        }
        (void)plat::MessageBox(GetSafeHwnd(), ErrorReasonText(*record), "错误", MB_OK);
        return;
    }
    if (m_voteReminder->OnAnswer(*record))
        return;
    if (id != 0 && id == m_requests.test) {
        // Cleared before the answer is shown, so the slot is already free while the answer is on
        // the screen.
        m_requests.test = 0;
        CDataPacketHelper::ShowAnswer(record);
        return;
    }
    // The session's own requests name its own reply window, so none of their answers is here.
    if (m_requests.IsOwn(id)) {
        if (m_ownAnswer)
            m_ownAnswer(*record);
        return;
    }
    // A code table is the view's own answer and, when a business window asked for it through
    // the view, that window's as well.
    if (record->functionCode == kCodeTableFunctionCode && m_ownAnswer)
        m_ownAnswer(*record);
    // Only an answer addressed to this view's window is relayed; one sent to another window is
    // left alone.
    if (record->window == GetSafeHwnd())
        (void)m_business.RelayAnswer(*record);
}

// Hides the business window of the old page, then refills the tree. The stock and bond pages go on
// to select their buy item, which opens a window again; the fund page selects nothing, so its area
// stays empty until an item is chosen.
void CTradeView::OnPageChanged(int pageCode)
{
    m_business.Show(false);
    if (m_titleBar != nullptr)
        m_titleBar->OnPageChanged(pageCode);
    switch (pageCode) {
    case 0: BuildStockPage(true); break;
    case 1: BuildBondPage(); break;
    case 3: BuildFundPage(); break;
    default: break;
    }
}

void CTradeView::OnTreeItemChosen(const std::string& relativePath, const std::string& fullPath)
{
    // The window is looked up by the full path, while the title and the conditional-order test use
    // the path relative to the page.
    ITradeBusiWnd* prototype = m_session.windows.FindBusinessWnd(fullPath.c_str());
    if (prototype == nullptr) {
        (void)plat::AfxMessageBox("没有找到此项业务对应的窗口！", MB_OK);
        return;
    }
    OpenBusinessWindow(relativePath, prototype);
}

namespace {

// Adds each entry and then its children below it, so the tree keeps the order of the menu. If an
// item cannot be inserted, its whole branch is left out.
void InsertEntries(CTabTreeWnd& tree, const std::vector<SMenuEntry>& entries, QTreeWidgetItem* parent)
{
    for (const SMenuEntry& entry : entries)
        if (QTreeWidgetItem* item = tree.InsertTreeItem(entry.text, parent, entry.image, entry.image, entry.landing))
            InsertEntries(tree, entry.children, item);
}

// Page names and what selecting them by name means: the tab and the page code.
struct SPageName {
    const char* name;
    int tab;
    int code;
};
// The page code is not the tab index: 基金 is tab 2 with code 3. BuildTabPages adds the tabs in this
// order, so the tab numbers here must follow the position in the array.
constexpr SPageName kPages[] = {{"股票", 0, 0}, {"债券", 1, 1}, {"基金", 2, 3}};

}  // namespace

// Fills the stock page without selecting an item, so setting up the tabs opens no business window;
// one opens on a later choice or page change.
void CTradeView::BuildTabPages()
{
    if (m_tree == nullptr)
        return;
    for (const SPageName& page : kPages)
        m_tree->AddTabPage(page.name);
    m_tree->SetCurTabPage(0);
    BuildStockPage(false);
    m_tree->update();
}

// Adds a single tab and selects index 0, so it relies on no other tab having been added before.
void CTradeView::BuildCreditPage()
{
    if (m_tree == nullptr)
        return;
    m_tree->AddTabPage("信用");
    m_tree->SetCurTabPage(0);
    FillTree(CreditMenu(), nullptr);
    m_tree->update();
}

void CTradeView::BuildStockPage(bool selectFirst)
{
    FillTree(StockMenu(m_session.settings.Settings().ProductId()), selectFirst ? "买入" : nullptr);
}

void CTradeView::BuildBondPage()
{
    FillTree(BondMenu(), "债券买入");
}

void CTradeView::BuildFundPage()
{
    FillTree(FundMenu(), nullptr);
}

// Replaces the whole tree. The entries go in before the layout, because the tree's width is taken
// from the labels now in it. A null selectFirst leaves nothing selected.
void CTradeView::FillTree(const std::vector<SMenuEntry>& menu, const char* selectFirst)
{
    if (m_tree == nullptr)
        return;
    m_tree->DeleteAllTreeItems();
    InsertEntries(*m_tree, menu, nullptr);
    // A tree width not dragged in this session follows the labels.
    if (!m_settings.leftWidthDragged)
        RecalcLayout();
    // Selecting opens the item's window, which only a shown screen does.
    if (selectFirst != nullptr && m_widget != nullptr && m_widget->isVisible())
        m_tree->SelectTreeItem(m_tree->FindTreeItem(m_tree->Tree()->topLevelItem(0), selectFirst));
}

BOOL CTradeView::OpenBusinessFunction(const char* menuPath, int itemData)
{
    return OpenBusinessFunction(menuPath, SChangeWndItemData{itemData, {}, 0});
}

// Splits the path into a page and the rest, changes the page if needed, selects the item and posts
// the item data to the window that opened. For \股票\撤单 the page is 股票 and the rest 撤单. TRUE means
// the item was selected, even if there is no window to receive the data.
BOOL CTradeView::OpenBusinessFunction(const char* menuPath, const SChangeWndItemData& item)
{
    const STabPageItem* current = m_tree != nullptr ? m_tree->GetCurTabPage() : nullptr;
    if (current == nullptr || menuPath == nullptr)
        return FALSE;
    const std::string path(menuPath);
    const std::size_t pageEnd = path.size() > 1 ? path.find('\\', 1) : std::string::npos;
    // The name starts behind the first backslash and pageEnd is the index of the second, so its
    // length is pageEnd - 1. Without a second backslash the name runs to the end and the rest is
    // empty.
    const std::string pageName =
        path.substr(path.empty() ? 0 : 1, pageEnd == std::string::npos ? std::string::npos : pageEnd - 1);
    if (!plat::EqualsNoCase(pageName, current->name)) {
        // A name missing from kPages keeps this default, tab 0 with the stock page. The margin
        // page is not in the table, so its paths work by matching the current page's name above.
        SPageName target{"", 0, 0};
        for (const SPageName& page : kPages)
            if (plat::EqualsNoCase(pageName, page.name))
                target = page;
        m_tree->SetCurTabPage(target.tab);
        // On a visible screen this can already open the page's first item, 买入 for stock; the
        // selection below then replaces it with the item asked for.
        OnPageChanged(target.code);
        m_tree->update();
    }
    const std::string rest = pageEnd == std::string::npos ? std::string() : path.substr(pageEnd + 1);
    if (!m_tree->SelectItemByPath(rest))
        return FALSE;
    if (CWnd* window = m_business.ActiveWindow())
        (void)plat::PostMessageWithRecord(window->GetSafeHwnd(), WM_CHANGEWND_ITEMDATA, 0,
                                          std::make_shared<const SChangeWndItemData>(item));
    return TRUE;
}

// The text is taken by its byte count, so it needs no terminating zero. The result is FALSE in
// every case, also for a command that was carried out.
BOOL CTradeView::OnCopyData(HWND, const COPYDATASTRUCT* data)
{
    if (data == nullptr || data->cbData == 0 || data->lpData == nullptr)
        return FALSE;
    const std::string text = CopyDataText(std::string_view(static_cast<const char*>(data->lpData), data->cbData));
    const SCopyDataCommand command = ClassifyCopyData(text);
    switch (command.kind) {
    case CopyDataKind::LinkEndpoint:
        // The worker refuses an address that is not on this machine.
        if (m_worker != nullptr)
            (void)m_worker->SetAddress(command.address.host, command.address.port);
        break;
    case CopyDataKind::FlashCommand: OnOrderCommand(text, false); break;
    case CopyDataKind::CancelCommand: OnOrderCommand(text, true); break;
    case CopyDataKind::WindowSelection: OnWindowSelection(command.menuPath); break;
    case CopyDataKind::Ignored: break;
    }
    return FALSE;
}

// The window comes to the front even when the screen is locked, but the command is then dropped
// and not stored, so unlocking does not run it. An accepted text stays in m_pendingCommand for the
// sell-back message.
void CTradeView::OnOrderCommand(const std::string& text, bool cancel)
{
    BringToTop();
    if (m_locked != 0)
        return;
    m_pendingCommand = text;
    // The sender waits for this handler to return, so the dialogs open afterwards. Each step
    // carries its own text: a second command arriving before the first step runs must not
    // change what that step does.
    if (cancel) {
        CallLater([this, text] {
            // A text that yields no item data opens nothing; the cancel window is selected only
            // for a command that could be read.
            if (const std::optional<int> itemData = CancelItemData(text))
                (void)OpenBusinessFunction("\\股票\\撤单", *itemData);
        });
        return;
    }
    CallLater([this, text] {
        if (IFlashOrerDlg* flash = m_session.windows.FlashOrderDlg())
            flash->ExecuteFlashCommand(text.c_str());
    });
}

// Without a login there is no business window to select, so only the program's windows are brought
// forward. On a locked screen or behind a modal dialog the view is raised, but the selection is
// dropped.
void CTradeView::OnWindowSelection(const std::string& menuPath)
{
    if (!m_session.accounts.IsCurrentAccountLoggedIn()) {
        plat::BringProcessWindowsToFront();
        return;
    }
    BringToTop();
    if (m_locked != 0 || plat::IsModalDialogShowing())
        return;
    (void)OpenBusinessFunction(menuPath.c_str(), 0);
}
