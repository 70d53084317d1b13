/*
 * Runs the conditional-order view: it brings up the account, managers, store, manager dialog and
 * timers, keeps the group lists current, and takes everything down again. Create does the setup in
 * a fixed order and FailCreate undoes its registrations when a step fails. From then on timers and
 * window messages drive the refreshes, the date change, the account switch and the jump to the
 * sell side. The data manager, group store and settings are shared by the process and hold
 * callbacks into this view, so these must be cleared before it goes.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDataManagerLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyPolicyWnd.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPGRightDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparedBuyPane.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewClientRequests.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewPolicyHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyDialogRunner.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ViewTimerGates.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CInfoWnd.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr const char* kBuyPath = "\\股票\\买入";
// For this and the next three intervals a tick only offers the work; OnTimer asks ViewTimerWorkDue
// whether this tick does it.
constexpr UINT kStatusRefreshMs = 15'000;
constexpr UINT kStaticDataMs = 180'000;
constexpr UINT kHoldingsMs = 120'000;
constexpr UINT kPreCloseMs = 30'000;
constexpr UINT kFastMs = 100;
constexpr UINT kDateCheckMs = 10'000;
// The server ends a history transfer nobody finishes; we give up on ours after five minutes.
constexpr std::uint64_t kHistoryLimitMs = 300'000;
// The one-key dialog's mode for the groups the market-data client may take over.
constexpr int kOneKeyHandOverMode = 3;
// How long a sell request from the lists waits for the first group list to arrive.
constexpr std::uint32_t kGroupListWaitMs = 59'999;

// The plug-in object still knows this view as its open one.
bool StillOpen(const CViewWealthManageEx* view)
{
    const IPentrixServices* object = PentrixObject();
    return object != nullptr && object->ConditionalOrderView() == view;
}

// The conditional-order dialogs that keep the process's one open instance known. The buy-group
// and sell-condition dialogs join them once they do.
std::vector<HWND> OpenModalDialogs()
{
    std::vector<HWND> open;
    if (const CDlgQORBRequestMsg* message = CDlgQORBRequestMsg::Open())
        open.push_back(message->GetSafeHwnd());
    if (const CDlgSignalImport* import = CDlgSignalImport::Open())
        open.push_back(import->GetSafeHwnd());
    return open;
}

// What the data service answers from the store and the settings itself.
CTransDataManager::SLocalData TransferLocalData()
{
    // Both callbacks capture nothing and read the process-wide store and settings when called, so
    // they follow an account switch and do not depend on the view's life.
    CTransDataManager::SLocalData local;
    local.importedGroupIds = [](DWORD tradeDate) {
        return CPolicyGroupManager::GetInstance().GetImportedGroupIds(tradeDate);
    };
    local.groupSettings = [] {
        const CRichesManagerSetting& settings = CRichesManagerSetting::Process();
        SGroupSettingsValues values;
        values.resubmitCount = settings.GetResubmitCount();
        settings.GetSubmitRestriction(values.restrictionOn, values.restrictionPercent);
        return values;
    };
    return local;
}

}  // namespace

CViewWealthManageEx::CViewWealthManageEx() = default;

// The window goes first, then the worker and the request queue, and the managers last, because the
// request handler was given the data and transfer managers when it started.
CViewWealthManageEx::~CViewWealthManageEx()
{
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    StopWorker();
    if (m_seams.dropRequestQueue)
        m_seams.dropRequestQueue();
    m_clientRequests.reset();
    DeleteOwnedManagers();
}

void* CViewWealthManageEx::QueryInterface(int id)
{
    // The casts matter: the result is a void pointer, and with several base classes each base may
    // sit at a different address. The caller must cast back to exactly the type its id stands for.
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

ITradeBusiWnd* CViewWealthManageEx::NewInstance()
{
    // Gives null rather than throwing when memory runs out. The view has to live on the heap
    // because Close ends by deleting it.
    return new (std::nothrow) CViewWealthManageEx;
}

CRichesDataManagerEx* CViewWealthManageEx::Data() const
{
    return PolicyDataManager();
}

// Gives 0 while there is no data manager, so 0 must not be taken for a real date.
DWORD CViewWealthManageEx::ServerDate() const
{
    return Data() != nullptr ? Data()->Clock().Now().date : 0;
}

DWORD CViewWealthManageEx::ServerTime() const
{
    return Data() != nullptr ? Data()->Clock().Now().time : 0;
}

void CViewWealthManageEx::ShowBox(const std::string& text, const char* caption) const
{
    (void)plat::MessageBox(GetSafeHwnd(), text, caption, MB_ICONINFORMATION);
}

void CViewWealthManageEx::ReportStoreLoad(const SStoreLoad& load) const
{
    // Each damaged file comes in one load's report only, so the user hears of it once.
    if (!load.keptAside.empty())
        (void)plat::MessageBox(GetSafeHwnd(), load.Message(), "提示", MB_ICONWARNING);
}

void CViewWealthManageEx::EnableParent(bool enable)
{
    if (m_host == nullptr)
        return;
    if (CWnd* parent = CWnd::FromHandle(m_host->GetHwnd()))
        parent->EnableWindow(enable);
}

// Managers already registered for the process are used as they are. Only those made here go into
// m_ownedData and m_ownedTransfer, and DeleteOwnedManagers frees no others.
bool CViewWealthManageEx::MakeManagers()
{
    if (PolicyDataManager() == nullptr) {
        CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
        m_ownedData.reset(new (std::nothrow)
                              CRichesDataManagerEx(PentrixManager(), CPolicyClock::Process(), ProcessTradeCalendar(),
                                                   CRichesManagerSetting::Process(), &store));
        if (m_ownedData == nullptr)
            return false;
        SetPolicyDataManager(m_ownedData.get());
        store.SetDataManager(&ProcessTradeCalendar(), &CPolicyClock::Process());
        CRichesManagerSetting::Process().SetServerClock(&CPolicyClock::Process());
    }
    if (m_ownedTransfer == nullptr && PolicyTransferManager() == nullptr) {
        if (GetTransferManagerMaker()) {
            m_ownedTransfer = GetTransferManagerMaker()();
        } else {
            auto service = std::shared_ptr<CTransDataManager>(
                new (std::nothrow) CTransDataManager(PentrixManager(), &CPolicyClock::Process(), TransferLocalData()));
            // The registration is a raw pointer and keeps nothing alive; m_ownedTransfer does
            // that, so the registration must be withdrawn before the owner is reset.
            SetPolicyTransferManager(service.get());
            m_ownedTransfer = std::move(service);
        }
        if (m_ownedTransfer == nullptr) {
            // Without a transfer manager the data manager made above is withdrawn too, so a failed
            // call leaves no half-built pair registered.
            DeleteOwnedManagers();
            return false;
        }
    }
    return true;
}

// Each registration is cleared before its object is freed, and only if it still points at ours.
// Repeated calls do no harm, which matters because Create's failure path and the destructor may
// both come through here.
void CViewWealthManageEx::DeleteOwnedManagers()
{
    if (m_ownedTransfer != nullptr && PolicyTransferManager() == m_ownedTransfer.get())
        SetPolicyTransferManager(nullptr);
    m_ownedTransfer.reset();
    if (m_ownedData != nullptr) {
        if (PolicyDataManager() == m_ownedData.get())
            SetPolicyDataManager(nullptr);
        m_ownedData.reset();
    }
}

// enableParent is true only for failures that happen while Create holds the parent disabled. The
// window is destroyed but the object stays, along with any managers still owned; those are left to
// the destructor.
void CViewWealthManageEx::FailCreate(bool enableParent)
{
    if (enableParent)
        EnableParent(true);
    if (IPentrixServices* object = PentrixObject(); object != nullptr && object->ConditionalOrderView() == this)
        object->SetConditionalOrderView(nullptr);
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    store.SetServerLists(nullptr);
    store.SetView({});
    store.SetSaveFailureNotice({});
    CRichesManagerSetting::Process().SetSaveFailureNotice({});
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
}

BOOL CViewWealthManageEx::Create(IView* host)
{
    ITradeBusiWndManager* manager = PentrixManager();
    if (host == nullptr || manager == nullptr)
        return FALSE;
    SAccountInfo* account = manager->GetCurrentAccount();
    // At least one record is required because the fund account is read from the first one.
    if (account == nullptr || account->RecordCount() <= 0)
        return FALSE;
    m_fundAccount = account->FundAccount(0);
    if (!CreateWidgetWindow(new QWidget, CWnd::FromHandle(host->GetHwnd())))
        return FALSE;
    m_host = host;
    // Before the bridge can see the view: from then on the link's thread may queue.
    m_clientRequests = std::make_unique<CViewClientRequests>(this);
    if (IPentrixServices* object = PentrixObject())
        object->SetConditionalOrderView(this);
    Init(this, manager);
    BindMessages();
    CRichesManagerSetting::Process().LoadForAccount(m_fundAccount);
    if (!MakeManagers()) {
        FailCreate(false);
        return FALSE;
    }
    SetDataManager(&Data()->Calendar());
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    SetGroupStore(&store);
    // The data manager is looked up on each call instead of being captured, since
    // DeleteOwnedManagers may have removed it meanwhile. The name is then empty and the lookup
    // reports false.
    SetNameLookup([](std::string_view code, std::string& name) {
        CRichesDataManagerEx* data = PolicyDataManager();
        name = data != nullptr ? data->StaticData().GetStockName(code) : std::string();
        return !name.empty();
    });

    // The parent stays disabled through the right check and the data request. Each way out of this
    // stretch has to enable it again: the two failures do so through FailCreate(true), success
    // through the call below.
    EnableParent(false);
    if (CheckPolicyRight(true) == 0) {
        DeleteOwnedManagers();
        FailCreate(true);
        return FALSE;
    }
    if (Data()->RequestAllDataNeeded() == 0) {
        FailCreate(true);
        return FALSE;
    }
    EnableParent(true);

    // The one-key hook reads m_policyHost when it runs, so it can be set here although the pane
    // slots below are what create the host.
    m_dialog.SetHooks({[this] { OnTradeDateChanged(); }, [this](int statusOnly) { (void)RefreshGroupData(statusOnly); },
                       [this](int mode, CWnd* parent) { return RunOneKeyDialog(mode, parent, m_policyHost.get()); },
                       [] { RecheckOpenOneKeyDialog(); }, [] { ClearOpenOneKeyDialog(); }});
    MakePreparedBuyPane();
    MakeSubmittedBuyPaneSlot();
    MakeSellPaneSlots();
    if (!m_dialog.Create(this)) {
        FailCreate(false);
        return FALSE;
    }
    m_dialog.ShowWindow(SW_SHOW);
    // From here the store can call into this view. OnDestroy and FailCreate clear the server
    // lists, the view filter and both failure notices; a registration added here needs clearing
    // there as well.
    store.SetServerLists(this);
    store.SetView([this]() -> std::optional<SManagerFilter> {
        int today = 1;
        DWORD date = 0;
        BYTE period = 4;
        GetListFilter(&today, &date, &period);
        return SManagerFilter{today == 0, date, period};
    });
    // Told once the store's operation is over, never from inside it.
    const auto tell = [this](const std::string& text) {
        // The text is captured by value because the box appears later, when the caller's string
        // may be gone.
        CallLater([this, text] { (void)plat::MessageBox(GetSafeHwnd(), text, "错误", MB_OK | MB_ICONERROR); });
    };
    store.SetSaveFailureNotice(tell);
    CRichesManagerSetting::Process().SetSaveFailureNotice(tell);
    ReportStoreLoad(store.LoadForAccount(m_fundAccount));
    // Before the first group list can answer: its rebuild runs on the view's worker.
    InstallOwnWorker();
    // Both dates start at the server's date, so the first date check does not take it for a change
    // and reload everything a second time.
    m_tradeDate = ServerDate();
    m_displayedDate = m_tradeDate;
    (void)RefreshGroupData(0);

    SetTimer(view_timer::kStatusRefresh, kStatusRefreshMs);
    SetTimer(view_timer::kStaticData, kStaticDataMs);
    SetTimer(view_timer::kHoldings, kHoldingsMs);
    SetTimer(view_timer::kPreClose, kPreCloseMs);
    SetTimer(view_timer::kDateCheck, kDateCheckMs);
    SetTimer(view_timer::kRequestQueue, kFastMs);
    SetTimer(view_timer::kSafeMessages, kFastMs);
    // Packets may have been queued since m_clientRequests was made. They wait until this point
    // because handling one can need the dialog, the store and the managers set up above.
    StartClientRequests();
    return TRUE;
}

void CViewWealthManageEx::MakePreparedBuyPane()
{
    // A maker that is already in the slot is kept, and the policy host is then not created here.
    if (m_dialog.HasPaneMaker(EOrderManagerPane::PreparedBuy))
        return;
    m_policyHost = std::make_unique<CViewPolicyHost>(*this);
    m_dialog.SetPaneMaker(EOrderManagerPane::PreparedBuy, [this](CWnd* parent) -> std::unique_ptr<IOrderManagerPane> {
        // Read when the pane is made, not when the slot is filled. Without a data manager the
        // maker gives no pane.
        const CRichesDataManagerEx* data = Data();
        if (data == nullptr)
            return nullptr;
        return CPreparedBuyPane::Make(parent, *data, data->Calendar(),
                                      {&CPolicyGroupManager::GetInstance(), nullptr, &data->Calendar(),
                                       &CRichesManagerSetting::Process(), m_policyHost.get(), PentrixManager()});
    });
}

void CViewWealthManageEx::MakeSubmittedBuyPaneSlot()
{
    if (m_dialog.HasPaneMaker(EOrderManagerPane::SubmittedBuy))
        return;
    // Normally the prepared pane's slot has already created the host. It is missing only when that
    // slot had a maker of its own.
    if (m_policyHost == nullptr)
        m_policyHost = std::make_unique<CViewPolicyHost>(*this);
    m_dialog.SetPaneMaker(EOrderManagerPane::SubmittedBuy, [this](CWnd* parent) -> std::unique_ptr<IOrderManagerPane> {
        const CRichesDataManagerEx* data = Data();
        if (data == nullptr)
            return nullptr;
        // The parts carry only a raw pointer to the lookups, so the view owns them and must keep
        // them for as long as the pane uses them. Making the pane again replaces them.
        m_submittedLookups = std::make_unique<CDataManagerLookups>(*data, data->Calendar());
        SSubmittedListParts parts;
        parts.store = &CPolicyGroupManager::GetInstance();
        parts.lookups = m_submittedLookups.get();
        parts.calendar = &data->Calendar();
        parts.settings = &CRichesManagerSetting::Process();
        parts.host = m_policyHost.get();
        parts.serverLists = this;
        parts.manager = PentrixManager();
        parts.view = GetSafeHwnd();
        parts.hasSubmittedRows = [this] { return m_dialog.HasSubmittedRows() != 0; };
        parts.showGroupStatus = [this](const SPolicyGroup& group) { (void)ShowGroupStatus(&group); };
        return MakeSubmittedBuyPane(parts, parent);
    });
}

void CViewWealthManageEx::StartClientRequests()
{
    CViewClientRequests::SViewParts parts;
    // Reads the member at each call, so after an account switch the handler gets the new fund
    // account without a restart.
    parts.fundAccount = [this] { return m_fundAccount; };
    parts.runOneKeyDialog = [this]() -> std::optional<int> {
        // An empty result compares unequal to IDOK, so the lists are reloaded only when the dialog
        // ran and was confirmed.
        const std::optional<int> result = m_dialog.RunOneKeyOver(kOneKeyHandOverMode);
        if (result == IDOK)
            (void)ReloadPolicyLists();
        return result;
    };
    parts.importSignals = [this](const SQORBRequestItem& item) {
        if (m_seams.importSignals)
            m_seams.importSignals(item);
        else
            Importer().ImportTradeSignals(item.Packet());
    };
    parts.importGroups = [this](const SQORBRequestItem& item) {
        if (m_seams.importGroups)
            m_seams.importGroups(item);
        else
            Importer().ImportPolicyGroups(item.Packet());
    };
    m_clientRequests->Start(std::move(parts));
}

int CViewWealthManageEx::CheckPolicyRight(bool showDialog)
{
    CRichesDataManagerEx* data = Data();
    if (data == nullptr)
        return 0;
    std::string text;
    // Only an answer of 1 counts as having the right. A text from the query is shown even when
    // showDialog is false; the application dialog appears only when there is no text and
    // showDialog is true. Confirming that dialog opens the page but still returns 0, so the caller
    // goes on as without the right.
    if (data->QueryPolicyRight(&text) == 1)
        return 1;
    if (!text.empty()) {
        ShowBox(text, kRightCaption);
    } else if (showDialog) {
        CPGRightDlg dialog(this);
        if (dialog.DoModal() == IDOK)
            (void)CPGRightDlg::OpenApplicationPage(CPGRightDlg::ApplicationAddress());
    }
    return 0;
}

void CViewWealthManageEx::Refresh()
{
    CRichesDataManagerEx* data = Data();
    if (data == nullptr)
        return;
    if (CheckPolicyRight(true) == 0) {
        // The buy window opens in our place once this call has returned to the trading screen.
        PostMessage(WM_WEALTHVIEW_OPEN_BUY);
        return;
    }
    // The parent is disabled only for the length of the data request. Its result is not used: the
    // group lists are refreshed either way.
    EnableParent(false);
    (void)data->RequestAllDataNeeded();
    EnableParent(true);
    (void)RefreshGroupData(0);
}

void CViewWealthManageEx::Close()
{
    // The worker and the queues stop before the shared state is reset, so no queued request runs
    // against emptied data. The destructor calls StopWorker and dropRequestQueue again, so both
    // must tolerate a second call.
    StopWorker();
    if (m_seams.dropRequestQueue)
        m_seams.dropRequestQueue();
    if (m_clientRequests != nullptr)
        m_clientRequests->Shut();
    ResetConditionalOrderState();
    if (IPentrixServices* object = PentrixObject(); object != nullptr && object->ConditionalOrderView() == this)
        object->SetConditionalOrderView(nullptr);
    // Nothing may touch a member after this, and the caller's pointer is dead once Close returns.
    delete this;
}

void CViewWealthManageEx::OnDestroy()
{
    if (m_clientRequests != nullptr)
        m_clientRequests->Shut();
    // The store and the settings live as long as the process, so callbacks that captured this view
    // are withdrawn here, before the dialog is destroyed.
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    store.SetServerLists(nullptr);
    store.SetView({});
    store.SetSaveFailureNotice({});
    CRichesManagerSetting::Process().SetSaveFailureNotice({});
    m_statusInfo.reset();
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.DestroyWindow();
}

BOOL CViewWealthManageEx::PreTranslateMessage(MSG* msg)
{
    // Tab moves the focus along Qt's focus chain only when the focused widget belongs to this
    // view; focus elsewhere is left alone.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && GetWidget() != nullptr && GetWidget()->isAncestorOf(focus))
            focus->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
    return TRUE;
}

void CViewWealthManageEx::PostZeltClientPacket(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet)
{
    if (m_seams.queueClientPacket)
        m_seams.queueClientPacket(idLow, idHigh, packet);
    else if (m_clientRequests != nullptr)
        m_clientRequests->Post(idLow, idHigh, packet);
}

void CViewWealthManageEx::CancelPendingRequests()
{
    if (m_seams.dropRequestQueue)
        m_seams.dropRequestQueue();
    else if (m_clientRequests != nullptr)
        m_clientRequests->CancelPendingRequests();
}

// With no workerBusy seam the view counts as idle, and OnItemData then waits only for the first
// group list.
bool CViewWealthManageEx::WorkerBusy() const
{
    return m_seams.workerBusy && m_seams.workerBusy();
}

void CViewWealthManageEx::StopWorker()
{
    if (m_seams.stopWorker)
        m_seams.stopWorker();
}

bool CViewWealthManageEx::IsForeground() const
{
    if (m_seams.foreground)
        return m_seams.foreground();
    IMainApp* host = PentrixHost();
    // Foreground means that the main window is Qt's active window and this view is visible. While
    // a separate top-level dialog is active the answer is therefore false, even if the view can be
    // seen behind it.
    QWidget* main = host != nullptr ? CWidgetWnd::WidgetOf(CWnd::FromHandle(host->GetMainHwnd())) : nullptr;
    return main != nullptr && QApplication::activeWindow() == main->window() && GetWidget() != nullptr &&
           GetWidget()->isVisible();
}

void CViewWealthManageEx::BindMessages()
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return OnTradeEvent(w, l); });
    OnMessage(::WM_CLOSEMODELDLG, [this](WPARAM, LPARAM l) { return OnCloseModalDialogs(l); });
    OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) { return OnItemData(l); });
    OnMessage(::WM_RELOGIN_MESSAGE, [this](WPARAM, LPARAM) {
        if (CRichesDataManagerEx* data = Data())
            data->UpdateUserInfo();
        return LRESULT{0};
    });
    // The first parameter carries the trade date and the second the group id; a message with zero
    // in either is dropped.
    OnMessage(::WM_MultiRefresh_GroupStatus, [this](WPARAM w, LPARAM l) {
        if (w != 0 && l != 0)
            RefreshGroupStatuses(static_cast<DWORD>(w), static_cast<std::int32_t>(l));
        return LRESULT{0};
    });
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        OnAccountSwitched();
        return LRESULT{0};
    });
    OnMessage(WM_WEALTHVIEW_OPEN_BUY, [](WPARAM, LPARAM) {
        if (ITradeBusiWndManager* manager = PentrixManager())
            (void)manager->OpenBusinessFunction(kBuyPath, 0);
        return LRESULT{0};
    });
    OnMessage(WM_ACCOUNT_DISCONNECTED, [this](WPARAM w, LPARAM) {
        OnAccountDisconnected(w);
        return LRESULT{0};
    });
}

void CViewWealthManageEx::OnAccountSwitched()
{
    ITradeBusiWndManager* manager = PentrixManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    // Without a current account nothing is changed: the old account's number, settings and lists
    // stay as they are.
    if (account == nullptr || account->RecordCount() <= 0)
        return;
    m_fundAccount = account->FundAccount(0);
    CancelPendingRequests();
    ResetConditionalOrderState();
    // The settings still hold the old account's values here, so they are saved before the load
    // below replaces them.
    CRichesManagerSetting& settings = CRichesManagerSetting::Process();
    (void)settings.Save();
    settings.LoadForAccount(m_fundAccount);
    ReportStoreLoad(CPolicyGroupManager::GetInstance().LoadForAccount(m_fundAccount));
    // False keeps the application dialog from opening on a switch. A result of 1 also proves that
    // a data manager exists, which is why Data() is used unchecked inside.
    if (CheckPolicyRight(false) == 1) {
        Data()->UpdateUserInfo();
        // The new account's store and server lists are empty whatever the date: forget the date
        // shown, so the reload below fetches its groups instead of finding nothing changed.
        m_displayedDate = 0;
        OnTradeDateChanged();
    }
}

void CViewWealthManageEx::OnAccountDisconnected(WPARAM fundLow)
{
    ITradeBusiWndManager* manager = PentrixManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() <= 0)
        return;
    const auto fund = static_cast<std::uint64_t>(account->FundAccount(0));
    // The message is matched on the low 32 bits, and the current account must fit in them. Account
    // 123456 matches a parameter of 123456; account 4295090752 has the same low half but a high
    // half of 1, so it is passed over.
    if ((fund & 0xFFFFFFFFu) != (static_cast<std::uint64_t>(fundLow) & 0xFFFFFFFFu) || (fund >> 32) != 0)
        return;
    CancelPendingRequests();
    ResetConditionalOrderState();
}

LRESULT CViewWealthManageEx::OnCloseModalDialogs(LPARAM lParam)
{
    // With a pointer the message is a question: the int becomes 0 if a dialog is open, and none is
    // closed. The int is untouched when none is open, so the sender must set it beforehand and
    // keep it valid during the call. With a null pointer each open dialog is posted WM_CLOSE.
    auto* answer = reinterpret_cast<int*>(lParam);
    const std::vector<HWND> dialogs = m_seams.openModalDialogs ? m_seams.openModalDialogs() : OpenModalDialogs();
    for (HWND dialog : dialogs) {
        if (!plat::IsWindow(dialog))
            continue;
        if (answer != nullptr)
            *answer = 0;
        else
            (void)plat::PostMessage(dialog, WM_CLOSE, 0, 0);
    }
    return 0;
}

LRESULT CViewWealthManageEx::OnItemData(LPARAM lParam)
{
    const auto* item = reinterpret_cast<const SChangeWndItemData*>(lParam);
    CRichesDataManagerEx* data = Data();
    if (item == nullptr || data == nullptr || !data->StaticData().IsCodeAllowed(item->code, false))
        return -1;
    // Copied because the wait below handles other messages, and the sender's record may not last
    // that long.
    const std::string code = item->code;
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.SelectSideTab(false);
    if (!m_groupListLoaded || WorkerBusy()) {
        // The handle is kept in a local because the view may be closed and deleted while messages
        // are pumped. After the wait no member may be read until the window and the registration
        // are confirmed; StillOpen only compares the pointer. Running out of time is not an error:
        // if the view still stands, the sell side opens with whatever has arrived.
        const HWND self = GetSafeHwnd();
        (void)plat::PumpUntil([this] { return m_groupListLoaded && !WorkerBusy(); }, kGroupListWaitMs, self);
        if (!plat::IsWindow(self) || !StillOpen(this))
            return -1;
    }
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.OpenSellSideForCode(code);
    return 0;
}

void CViewWealthManageEx::OnSize(UINT, int cx, int cy)
{
    // The view can be sized before the dialog has a widget; the null test covers that.
    if (QWidget* dialog = CWidgetWnd::WidgetOf(&m_dialog))
        dialog->setGeometry(0, 0, cx, cy);
}

void CViewWealthManageEx::OnShowWindow(BOOL show, UINT)
{
    // Being hidden needs no refresh, and before the dialog exists there is no list to bring up to
    // date.
    if (show != FALSE && m_dialog.GetSafeHwnd() != kNullHwnd)
        (void)RefreshGroupData(1);
}

void CViewWealthManageEx::OnTimer(UINT_PTR id)
{
    CRichesDataManagerEx* data = Data();
    switch (id) {
    case view_timer::kStatusRefresh:
    case view_timer::kStaticData:
    case view_timer::kHoldings:
    case view_timer::kPreClose: {
        if (PentrixHost() == nullptr || data == nullptr)
            return;
        int today = 1;
        GetListFilter(&today, nullptr, nullptr);
        const CTradeCalendar& calendar = data->Calendar();
        // The state is filled by position, so these values must keep the order of the fields in
        // SViewTimerState.
        const SViewTimerState state{calendar.CanSubmitNow(EGroupKind::Any),
                                    calendar.IsTradingDay(ServerDate()),
                                    IsForeground(),
                                    today != 0,
                                    data->StaticDataFlag(),
                                    ServerTime()};
        if (!ViewTimerWorkDue(id, state))
            return;
        if (id == view_timer::kStatusRefresh) {
            (void)RefreshGroupData(1);
        } else if (id == view_timer::kStaticData) {
            data->RequestMarketStaticData();
        } else if (id == view_timer::kHoldings) {
            data->RequestSharesHold();
        } else {
            std::string text;
            // A box appears only when the check returns 0 and has supplied a text. The status
            // refresh follows whatever the outcome.
            if (CheckPreClosePrices(true, text) == 0 && !text.empty())
                ShowBox(text, kPreCloseCaption);
            (void)RefreshGroupData(1);
        }
        return;
    }
    case view_timer::kHistoryWatch:
        // Create does not start this timer. At 299,999 ms of elapsed time the download goes on; at
        // 300,000 it is cancelled.
        if (plat::GetTickCount64() - m_historyStartTick >= kHistoryLimitMs)
            CancelHistoryDownload();
        return;
    case view_timer::kDateCheck: {
        int today = 1;
        GetListFilter(&today, nullptr, nullptr);
        const std::uint64_t now = plat::GetTickCount64();
        // Skipped while a past date is shown. The limit is 10,000 - 100 = 9,900 ms, so a tick that
        // comes slightly early still counts: 9,900 ms since the last check is refused, 9,901
        // passes.
        if (today == 0 || data == nullptr || now - m_lastDateCheck <= kDateCheckMs - kFastMs)
            return;
        m_lastDateCheck = now;
        if (const DWORD date = ServerDate(); date != m_tradeDate) {
            // Stored before the reload starts, so another tick arriving during it does not see the
            // same change again.
            m_tradeDate = date;
            OnTradeDateChanged();
        }
        return;
    }
    // Without a workRequestQueue seam this tick does nothing; the requests held by
    // m_clientRequests are worked off by their own processor.
    case view_timer::kRequestQueue:
        if (m_seams.workRequestQueue)
            m_seams.workRequestQueue();
        return;
    case view_timer::kSafeMessages:
        if (m_seams.dispatchSafeMessages)
            m_seams.dispatchSafeMessages();
        return;
    default: return;
    }
}
