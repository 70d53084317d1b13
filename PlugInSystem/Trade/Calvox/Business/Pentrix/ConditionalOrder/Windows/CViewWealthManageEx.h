#pragma once

// The conditional-order business view ("\股票\条件下单", form 3042): while it is open the
// conditional-order machinery of the account lives. It makes the process-wide data manager,
// checks the user's right and runs the full download, hosts the manager dialog over its whole
// client area, keeps the group store in step with the server on its timers, and answers the
// other conditional-order windows. The market-data client's requests and the server-side group
// rebuild plug in through seams (request queue, worker). UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyViewWorker.h"
#include "Business/Pentrix/Shared/IConditionalOrderView.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDlgPolicyGroupStatus;
class CRichesDataManagerEx;
class CInfoWnd;
class CViewClientRequests;
class CViewPolicyHost;
class IBuyItemLookups;
class IView;
class SPolicyGroup;
class SQORBRequestItem;
struct SStoreLoad;

class CViewWealthManageEx final : public CWidgetWnd,
                                  public ITradeBusiWnd,
                                  public CRichesOrderManagerEx,
                                  public IPolicyServerLists,
                                  public IConditionalOrderView {
public:
    static constexpr int kFormId = 3042;
    static constexpr const char* kRightCaption = "提示";
    static constexpr const char* kPreCloseCaption = "请确认昨收价";

    // The work of the view that later parts fill: the market-data client's request queue
    // (timer 10900), the worker that rebuilds groups from server data, and the safe-message
    // queue it reports through (timer 11000).
    struct SSeams {
        // Any thread (the market-data link's): takes a packet into the request queue. Set
        // before Create and not changed while the view lives.
        std::function<void(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet)> queueClientPacket;
        std::function<void()> workRequestQueue;
        std::function<void()> dropRequestQueue;
        std::function<void()> dispatchSafeMessages;
        std::function<bool()> workerBusy;
        std::function<void()> stopWorker;
        std::function<void(int job)> startWorker;  // 1 rebuild groups, 2 parse a history download
        // Whether the user looks at the view; the host's main window active and the view shown
        // when empty.
        std::function<bool()> foreground;
        // The modal conditional-order dialogs "WM_CLOSEMODELDLG" concerns; those that keep their
        // open instance known when empty.
        std::function<std::vector<HWND>()> openModalDialogs;
        // The market-data client's orders (8040) and groups (8150) to import; ignored when empty.
        std::function<void(const SQORBRequestItem&)> importSignals;
        std::function<void(const SQORBRequestItem&)> importGroups;
    };

    CViewWealthManageEx();
    ~CViewWealthManageEx() override;

    // ITradeBusiWnd, in its slot order.
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // IConditionalOrderView
    HWND ConditionalOrderHwnd() const override { return GetSafeHwnd(); }
    void PostZeltClientPacket(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet) override;
    void CancelPendingRequests() override;

    // IPolicyServerLists
    std::optional<STavroPolicyGroupGetListAItem> ServerGroup(std::int32_t groupId) const override;
    std::vector<STavroPolicyStatusItem> PolicyStatuses(std::int32_t groupId) const override;

    void SetSeams(SSeams seams) { m_seams = std::move(seams); }
    [[nodiscard]] COrderManagerDlg& ManagerDialog() { return m_dialog; }

    // For the other conditional-order windows.
    int ReloadPolicyLists();
    void RefreshPolicyLists();
    void GetListFilter(int* today, DWORD* historyDate, BYTE* period) const;
    void SelectPeriodFilter(BYTE period);
    void SetTodayMode(int today);
    [[nodiscard]] int IsAbnormalOnly() const;
    [[nodiscard]] int HasSubmittedGroups() const;
    [[nodiscard]] int HasPreparedGroups() const;
    // Every list of the manager dialog enables its one-key buttons by the rows shown now.
    void UpdateOneKeyButtons();
    int RefreshGroupData(int statusOnly);
    void OnTradeDateChanged();
    // The status part of the server's group-list record of the group; nothing without one.
    [[nodiscard]] std::optional<STavroGroupStatusItem> FindGroupStatus(std::int32_t groupId) const;
    [[nodiscard]] int IsServerGroupFlagged(const SPolicyGroup* group) const;
    [[nodiscard]] int IsServerGroupUnflagged(std::int32_t groupId) const;
    // 1 when the server group list holds the group marked deleted on the server (byte 287).
    [[nodiscard]] int IsServerGroupDeleted(std::int32_t groupId) const;
    // The market-data client's requests; null before Create.
    [[nodiscard]] CViewClientRequests* ClientRequests() const { return m_clientRequests.get(); }
    [[nodiscard]] DWORD GetMaxPolicyId(const SPolicyGroup* group) const;
    int RequestHistoryDownload(DWORD date);
    void CancelHistoryDownload();
    void ResetConditionalOrderState();
    // 1 when every examined group's previous close matches; text gets the lines of those that
    // do not, and with stop the groups marked for it are stopped on the server.
    int CheckPreClosePrices(bool stop, std::string& text);
    int CheckPolicyRight(bool showDialog);
    // What the worker's "refresh the lists" notice asks for, once the safe-message queue hands
    // it to the UI thread: the store takes the server's lists, the lists show the store.
    void OnWorkerRefresh();
    // A status refresh: three group-status requests 3 s apart, with the info pop-up.
    void RefreshGroupStatuses(DWORD tradeDate, std::int32_t groupId);
    // Shows the group in the view's one status dialog, made on first use; 0 for a null group or
    // when the dialog cannot be made.
    int ShowGroupStatus(const SPolicyGroup* group);
    [[nodiscard]] CDlgPolicyGroupStatus* GroupStatusDialog() const { return m_groupStatus.get(); }

    // What the imports of the market-data client's orders and the worker jobs take from the
    // view (CViewWealthManageExImport.cpp).
    [[nodiscard]] CPolicyImporter::SDependencies ImportDependencies();
    // The view's own worker behind the worker seams; the seams already set stay.
    void InstallOwnWorker();
    // The importer of the market-data client's orders and groups, made on first use; its
    // messages go through the client requests' question dialog.
    CPolicyImporter& Importer();

    [[nodiscard]] DWORD HistoryPendingDate() const { return m_historyDate; }
    [[nodiscard]] bool GroupListPending() const { return m_groupListPending; }
    [[nodiscard]] bool StatusListPending() const { return m_statusListPending; }
    [[nodiscard]] DWORD CurrentTradeDate() const { return m_tradeDate; }
    [[nodiscard]] std::size_t MatchingHeadCount() const { return m_matchingHeads.size(); }
    [[nodiscard]] const std::map<std::int32_t, SPolicyGroup*>& PreCloseStops() const { return m_preCloseStops; }

protected:
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnDestroy() override;

    void OnPolicyGroupListReply(DWORD tradeDate) override;
    void OnHistoryPoliciesReply(DWORD tradeDate) override;
    void OnStopPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnPolicyGroupStatusReply(std::span<const BYTE> answer) override;
    void OnPolicyStatusListReply(DWORD tradeDate) override;

private:
    void BindMessages();
    void FailCreate(bool enableParent);
    // The prepared buy list in its slot and the client's requests started, once the managers exist.
    void MakePreparedBuyPane();
    void MakeSubmittedBuyPaneSlot();
    // The sell tab's two lists with the view's dialogs and server records behind their seams
    // (CViewWealthManageExSell.cpp).
    void MakeSellPaneSlots();
    void StartClientRequests();
    void EnableParent(bool enable);
    bool MakeManagers();
    void DeleteOwnedManagers();
    [[nodiscard]] bool WorkerBusy() const;
    void StopWorker();
    [[nodiscard]] bool IsForeground() const;
    [[nodiscard]] CRichesDataManagerEx* Data() const;
    // Sends the list request of a refresh for date; false (box shown, flag cleared) when refused.
    bool SendListRequest(bool statusOnly, DWORD date);
    void OnAccountSwitched();
    void OnAccountDisconnected(WPARAM fundLow);
    LRESULT OnCloseModalDialogs(LPARAM lParam);
    LRESULT OnItemData(LPARAM lParam);
    [[nodiscard]] DWORD ServerDate() const;
    [[nodiscard]] DWORD ServerTime() const;
    void ShowBox(const std::string& text, const char* caption) const;
    // Tells the user of the files the store's load kept aside.
    void ReportStoreLoad(const SStoreLoad& load) const;

    IView* m_host = nullptr;
    COrderManagerDlg m_dialog;
    SSeams m_seams;
    bool m_groupListPending = false;
    bool m_statusListPending = false;
    std::vector<std::array<BYTE, 125>> m_matchingHeads;
    std::map<std::int32_t, SPolicyGroup*> m_preCloseStops;
    DWORD m_historyDate = 0;
    std::uint64_t m_historyStartTick = 0;
    DWORD m_tradeDate = 0;
    std::uint64_t m_lastDateCheck = 0;
    DWORD m_displayedDate = 0;
    std::unique_ptr<CInfoWnd> m_statusInfo;
    std::int64_t m_fundAccount = 0;
    bool m_groupListLoaded = false;
    // The process-wide managers this view made (the first view to be created makes them).
    std::unique_ptr<CRichesDataManagerEx> m_ownedData;
    std::shared_ptr<void> m_ownedTransfer;
    // Shared so that the view's other files need not know the dialog's type to destroy it.
    std::shared_ptr<CDlgPolicyGroupStatus> m_groupStatus;
    std::unique_ptr<CPolicyViewWorker> m_worker;
    std::unique_ptr<CPolicyImporter> m_importer;
    std::unique_ptr<CViewPolicyHost> m_policyHost;
    // What the submitted buy list looks securities up through, made with the list.
    std::unique_ptr<IBuyItemLookups> m_submittedLookups;
    // What the sell lists look securities up through, made with the first of them.
    std::unique_ptr<IBuyItemLookups> m_sellLookups;
    // Last: goes first, so no request is worked off against a view that is half gone.
    std::unique_ptr<CViewClientRequests> m_clientRequests;
};
