// The conditional-order view's side of the server: the list refreshes by date, the history
// download, the answers it takes over from its client base, the previous-close check, and what
// it tells the group store and the other windows about the server's lists.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ViewTimerGates.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CInfoWnd.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr DWORD kListCursor = 0;
constexpr DWORD kListPageSize = 100;
constexpr std::uint32_t kHistoryWatchMs = 100;
// A previous close that differs by a cent or more has been adjusted for a dividend or split.
constexpr double kPreCloseTolerance = 0.009;
// Signal items hold prices as whole ten-thousandths, so 123400 stands for 12.34.
constexpr double kPriceScale = 0.0001;
constexpr std::size_t kPreCloseTextLimit = 1024;
constexpr const char* kUnsupportedText =
    " 本系统仅支持沪深A股及国债逆回购（买入不支持ST股、退市风险股、新股首日、国债逆回购）！\r\n";
constexpr const char* kStopNotice = "由于除权原因或为系统不支持品种，以上条件单将会被停止\r\n";
constexpr const char* kStatusText = "正在更新条件单状态...";
constexpr int kStatusRequests = 3;
constexpr std::uint64_t kStatusSpacingMs = 3'000;
constexpr std::uint64_t kStatusLimitMs = 15'000;

// Offsets in a server group-list record.
constexpr std::size_t kListTradeDate = 8;
constexpr std::size_t kListState = 133;
constexpr std::size_t kListStateValue = 134;
constexpr std::size_t kListDeleted = 287;
// The status part starts right after the 125-byte head that OnPolicyGroupListReply copies into
// m_matchingHeads.
constexpr std::size_t kListStatusPart = 125;
constexpr BYTE kStateEnded = 30;
// In a stop answer: the group id and whether it was stopped.
constexpr std::size_t kStopGroupId = 4;
constexpr std::size_t kStopDone = 8;
constexpr std::size_t kStatusPolicyId = 8;
constexpr BYTE kKindReverseRepo = 1;

// Without a dialog window GetListFilter writes nothing, so the preset 1 makes today mode the
// default.
bool IsTodayMode(const CViewWealthManageEx& view)
{
    int today = 1;
    view.GetListFilter(&today, nullptr, nullptr);
    return today != 0;
}

// Adds a line whole or leaves it out, so the text is never cut inside a multi-byte character and
// stays below 1024 bytes. With 1000 bytes held, a line of 23 bytes still fits and one of 24 is
// dropped; a shorter line after a dropped one can still get in.
void AppendLimited(std::string& buffer, const std::string& text)
{
    if (buffer.size() + text.size() < kPreCloseTextLimit)
        buffer += text;
}

}  // namespace

int CViewWealthManageEx::ReloadPolicyLists()
{
    if (m_dialog.GetSafeHwnd() == kNullHwnd)
        return 0;
    m_dialog.ReloadAllLists();
    return 1;
}

// Clears the lists and does not fill them again; showing the store's rows takes ReloadPolicyLists.
void CViewWealthManageEx::RefreshPolicyLists()
{
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.ClearAllLists(true);
}

// Leaves the outputs untouched while the dialog has no window, so callers must preset them.
// Callers here pass null for the values they do not want.
void CViewWealthManageEx::GetListFilter(int* today, DWORD* historyDate, BYTE* period) const
{
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.GetListFilter(today, historyDate, period);
}

void CViewWealthManageEx::SelectPeriodFilter(BYTE period)
{
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.SelectPeriodFilter(period);
}

void CViewWealthManageEx::SetTodayMode(int today)
{
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.SetTodayMode(today);
}

int CViewWealthManageEx::IsAbnormalOnly() const
{
    return m_dialog.GetSafeHwnd() != kNullHwnd && m_dialog.IsAbnormalOnly() ? 1 : 0;
}

int CViewWealthManageEx::HasSubmittedGroups() const
{
    return m_dialog.GetSafeHwnd() != kNullHwnd ? m_dialog.HasSubmittedRows() : 0;
}

int CViewWealthManageEx::HasPreparedGroups() const
{
    return m_dialog.GetSafeHwnd() != kNullHwnd ? m_dialog.HasPreparedRows() : 0;
}

void CViewWealthManageEx::UpdateOneKeyButtons()
{
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.UpdateOneKeyButtons();
}

// The pending flag goes up before the request is made, so a refresh entered during the call is
// refused by RefreshGroupData. It stays up only if the request was accepted and the client base
// holds a request id for it.
bool CViewWealthManageEx::SendListRequest(bool statusOnly, DWORD date)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const auto pageNo = static_cast<DWORD>(std::rand());
    std::string text;
    bool& pending = statusOnly ? m_statusListPending : m_groupListPending;
    pending = true;
    const bool sent = statusOnly ? RequestPolicyStatusList(date, kListCursor, kListPageSize, pageNo, text)
                                 : RequestPolicyGroupList(date, kListCursor, kListPageSize, pageNo, text);
    // A request the client passes over without sending (a date it does not serve) leaves nothing
    // to wait for: the flag would otherwise refuse every later refresh.
    pending = sent && (statusOnly ? m_statusListId : m_groupListId) != 0;
    if (!sent)
        ShowBox(text, "提示");
    return sent;
}

// Returns 0 without sending anything while the worker is busy, a list answer is awaited or there
// is no data manager. In today mode it asks for the submit date's list, either the groups or only
// their statuses; in history mode statusOnly has no effect and the chosen date is downloaded.
int CViewWealthManageEx::RefreshGroupData(int statusOnly)
{
    CRichesDataManagerEx* data = Data();
    if (WorkerBusy() || data == nullptr || m_groupListPending || m_statusListPending)
        return 0;
    // RequestHistoryDownload refuses while a date is pending, so the old download has to be
    // dropped before a new one can start.
    CancelHistoryDownload();
    int today = 1;
    DWORD historyDate = 0;
    GetListFilter(&today, &historyDate, nullptr);
    if (today != 0) {
        const DWORD date = data->Calendar().GetSubmitTradeDate(EGroupKind::Any);
        // A group-list reply starts the rebuild job on the worker, so the worker is stopped before
        // the list is requested; a status refresh starts no job.
        if (statusOnly == 0)
            StopWorker();
        return SendListRequest(statusOnly != 0, date) ? 1 : 0;
    }
    StopWorker();
    return RequestHistoryDownload(historyDate);
}

// A nonzero m_historyDate marks a running download, and a second request is refused until it is
// cleared. Returns 1 only when the request went out.
int CViewWealthManageEx::RequestHistoryDownload(DWORD date)
{
    if (m_historyDate != 0)
        return 0;
    // Timer, start tick and date are set before the request, so that a reply handled during the
    // call clears them; set afterwards, they would mark a finished download as still running.
    SetTimer(view_timer::kHistoryWatch, kHistoryWatchMs);
    m_historyStartTick = plat::GetTickCount64();
    m_historyDate = date;
    const HWND self = GetSafeHwnd();
    std::string text;
    const bool ok = RequestHistoryPolicies(date, text, 0);
    // The view can be destroyed while the request runs. The handle was copied beforehand so that
    // this test touches no member, and nothing of the view may be used once it fails.
    if (!plat::IsWindow(self))
        return 0;
    if (!ok) {
        // Nothing more will come for this download: forget it now, so the next one is not
        // refused for five minutes, and drop the request so its late time-out says nothing.
        KillTimer(view_timer::kHistoryWatch);
        if (m_historyId != 0)
            if (ITradeBusiWndManager* manager = PentrixManager())
                manager->CancelRequest(&m_historyId);
        m_historyId = 0;
        m_historyDate = 0;
        ShowBox(text, "提示");
        return 0;
    }
    return 1;
}

void CViewWealthManageEx::CancelHistoryDownload()
{
    KillTimer(view_timer::kHistoryWatch);
    const DWORD date = m_historyDate;
    // Cleared before the transfer is cancelled, so the download counts as over even if the cancel
    // fails; its result is ignored.
    m_historyDate = 0;
    if (date != 0) {
        std::string text;
        (void)CancelHistoryTransfer(date, text);
    }
}

void CViewWealthManageEx::ResetConditionalOrderState()
{
    // The worker goes first because it works on the server records and the store that are emptied
    // below.
    StopWorker();
    m_groupListPending = false;
    m_statusListPending = false;
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.ClearAllLists(true);
    m_matchingHeads.clear();
    CancelHistoryDownload();
    ResetData();
    CPolicyGroupManager::GetInstance().Clear();
}

// Acts only when the date on display changes. In today mode that is m_tradeDate, in history mode
// the date picked in the dialog, so a new trade date leaves an open history view as it is, apart
// from the stopped worker.
void CViewWealthManageEx::OnTradeDateChanged()
{
    StopWorker();
    int today = 1;
    DWORD historyDate = 0;
    GetListFilter(&today, &historyDate, nullptr);
    const DWORD shown = today != 0 ? m_tradeDate : historyDate;
    if (shown == m_displayedDate)
        return;
    m_displayedDate = shown;
    if (m_dialog.GetSafeHwnd() != kNullHwnd)
        m_dialog.ClearAllLists(true);
    // Besides emptying the store, this clears the pending flags and the history date; left set,
    // they would make the requests at the end of this method be refused. The reload has to follow
    // it, or the loaded groups would be cleared again.
    ResetConditionalOrderState();
    ReportStoreLoad(CPolicyGroupManager::GetInstance().Reload());
    (void)ReloadPolicyLists();
    if (today != 0)
        (void)RefreshGroupData(0);
    else
        (void)RequestHistoryDownload(historyDate);
}

// Takes the server's group list into the view and the store: it collects the heads of the records
// that matter now, merges the server's status into held groups and marks groups the server no
// longer lists. It then either asks for a second date or starts the rebuild.
void CViewWealthManageEx::OnPolicyGroupListReply(DWORD tradeDate)
{
    CRichesDataManagerEx* data = Data();
    ITradeBusiWndManager* manager = PentrixManager();
    if (manager == nullptr || data == nullptr)
        return;
    m_groupListPending = false;
    const CTradeCalendar& calendar = data->Calendar();
    const DWORD submitDate = calendar.GetSubmitTradeDate(EGroupKind::Any);
    const DWORD today = ServerDate();
    const SSystemStatusInfo* status = manager->GetSystemStatus();
    // A record counts as current when its trade date equals the submit date, the static data date,
    // the server's date or the order date of the system status.
    const DWORD dates[] = {submitDate, data->StaticDataDate(), today,
                           status != nullptr ? static_cast<DWORD>(status->orderDate) : 0};
    m_matchingHeads.clear();
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    const std::vector<const SPolicyGroup*> groups = store.Groups();
    for (const auto& [groupId, record] : GroupList()) {
        const DWORD recordDate = le::Get32(record.data() + kListTradeDate);
        // All three conditions are needed. A deleted record in state 30 whose 64-bit state value
        // is not zero is still kept among the matching heads.
        const bool ended = record[kListDeleted] != 0 && record[kListState] == kStateEnded &&
                           le::Get64(record.data() + kListStateValue) == 0;
        if (std::ranges::find(dates, recordDate) != std::end(dates) && !ended) {
            std::array<BYTE, 125> head{};
            std::copy_n(record.begin(), head.size(), head.begin());
            m_matchingHeads.push_back(head);
        }
        // Statuses are merged for every readable record, including those left out of the heads
        // above. An unreadable status part skips only the merge; the head already taken stays.
        STavroGroupStatusItem statusPart;
        if (!ReadTavroGroupStatusItem(std::span<const BYTE>(record).subspan(kListStatusPart), statusPart))
            continue;
        // The store hands out const pointers, but the merge is meant to change the held group
        // itself. Trade date and id must both match, and the group must have an item restored from
        // the server.
        for (const SPolicyGroup* group : groups)
            if (group->Get(policy_group_field::kTradeDate) == recordDate &&
                group->Get(policy_group_field::kGroupId) == groupId &&
                CPolicyGroupManager::HasServerRestoredItem(*group))
                MergeGroupStatus(const_cast<SPolicyGroup*>(group), statusPart);
    }
    // An id alone does not make a group listed: its record must carry the date this reply answers.
    // A record with the same id from another date does not keep the group from being marked.
    store.MarkUnlistedGroups(tradeDate, [&](std::int32_t groupId) {
        const auto listed = GroupList().find(groupId);
        return listed != GroupList().end() && le::Get32(listed->second.data() + kListTradeDate) == tradeDate;
    });
    // When the submit date is not today but today is a trading day, today's list is needed too.
    // The last condition ends the chain: the reply for today does not ask for today again. The
    // rebuild waits for that second reply, so it runs once, on the later list.
    if (today != submitDate && calendar.IsTradingDay(today) && tradeDate != today) {
        (void)SendListRequest(false, today);
    } else if (!m_matchingHeads.empty()) {
        // Job 1 rebuilds the groups from the server's records. With no matching head, neither the
        // job nor the gate request is started.
        if (m_seams.startWorker)
            m_seams.startWorker(1);
        if (!RequestExecGateOrders(true))
            (void)plat::MessageBox(GetSafeHwnd(), "条件单请求发送失败", "错误", MB_ICONINFORMATION);
    }
    (void)ReloadPolicyLists();
    m_groupListLoaded = true;
}

void CViewWealthManageEx::OnPolicyStatusListReply(DWORD tradeDate)
{
    CRichesDataManagerEx* data = Data();
    if (PentrixManager() == nullptr || data == nullptr)
        return;
    m_statusListPending = false;
    const DWORD submitDate = data->Calendar().GetSubmitTradeDate(EGroupKind::Any);
    const DWORD today = ServerDate();
    // Follows the same rule as the group list: a second request for today when the submit date
    // differs, which the reply for today does not repeat. The store is synchronised after each
    // reply, without waiting for the second one.
    if (submitDate != today && data->Calendar().IsTradingDay(today) && tradeDate != today)
        (void)SendListRequest(true, today);
    CPolicyGroupManager::GetInstance().SyncServerGroups(false, 0, 0);
    (void)ReloadPolicyLists();
}

void CViewWealthManageEx::OnHistoryPoliciesReply(DWORD)
{
    // Job 2 parses the downloaded data; an empty download starts no job.
    if (!HistoryData().empty() && m_seams.startWorker)
        m_seams.startWorker(2);
    if (m_dialog.GetSafeHwnd() != kNullHwnd) {
        m_dialog.ReloadAllLists();
        KillTimer(view_timer::kHistoryWatch);
        m_historyDate = 0;
    }
}

void CViewWealthManageEx::OnStopPolicyGroupReply(std::span<const BYTE> answer)
{
    // The answer must reach byte 12: the group id lies at 4 to 7 and the stopped mark at 8 to 11.
    // Shorter answers change no group.
    if (answer.size() >= kStopDone + 4) {
        const auto groupId = static_cast<std::int32_t>(le::Get32(answer.data() + kStopGroupId));
        const auto held = m_preCloseStops.find(groupId);
        // Only groups that CheckPreClosePrices put up for stopping are touched, and only when the
        // server confirms the stop. Clearing the item flags takes away the bit that check looks
        // at, so the same group is not stopped a second time.
        if (held != m_preCloseStops.end() && held->second->Get(policy_group_field::kGroupId) == groupId &&
            le::Get32(answer.data() + kStopDone) != 0)
            for (STradeSignalItem& item : held->second->Items())
                item.Set(signal_item_field::kItemFlags, WORD{0});
    }
    if (m_preCloseStops.empty())
        if (CRichesDataManagerEx* data = Data())
            data->ClearStaticDataFlag();
}

void CViewWealthManageEx::OnPolicyGroupStatusReply(std::span<const BYTE> answer)
{
    (void)CPolicyGroupManager::GetInstance().UpdateGroupStatus(answer);
    (void)ReloadPolicyLists();
}

// Compares the previous close stored in each item with the one the data manager knows now. Returns
// 1 without checking anything when there is no data manager or its static data is not for the
// submit date, as the prices would belong to different days. Each full run rebuilds
// m_preCloseStops from nothing, also with stop false.
int CViewWealthManageEx::CheckPreClosePrices(bool stop, std::string& text)
{
    text.clear();
    CRichesDataManagerEx* data = Data();
    if (data == nullptr)
        return 1;
    const DWORD submitDate = data->Calendar().GetSubmitTradeDate(EGroupKind::Any);
    if (data->StaticDataDate() != submitDate)
        return 1;
    m_preCloseStops.clear();
    std::string buffer;
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    for (const SPolicyGroup* constGroup : store.Groups()) {
        auto* group = const_cast<SPolicyGroup*>(constGroup);
        // Examined are groups for the submit date with an item restored from the server, deleted
        // neither locally nor on the server, and not reverse repos.
        if (group->Get(policy_group_field::kTradeDate) != submitDate ||
            !CPolicyGroupManager::HasServerRestoredItem(*group) ||
            group->Get(policy_group_field::kServerDeleted) != 0 || group->Get(policy_group_field::kDeleted) != 0 ||
            group->Get(policy_group_field::kGroupKind) == kKindReverseRepo)
            continue;
        const char* prefix = group->IsBuy() ? "买入：" : "卖出：";
        const std::optional<int> number = group->GroupNo();
        bool marked = false;
        for (const STradeSignalItem& item : group->Items()) {
            const std::string code = GetTextField(item.Bytes(), signal_item_field::kStockCode);
            const std::string name = GetTextField(item.Bytes(), signal_item_field::kStockName);
            // A security the system does not support is reported without a price comparison and
            // does not mark the group for stopping.
            if (!data->StaticData().IsCodeAllowed(code, item.IsBuy())) {
                AppendLimited(buffer, std::string(prefix) + "   品种：" + code + " " + name + kUnsupportedText);
                continue;
            }
            // Buy and sell items keep the previous close in different fields, so the direction has
            // to be known before reading.
            const std::int64_t reference =
                item.IsBuy() ? item.Get(buy_field::kPreClose) : item.Get(stock_sell_field::kPreClose);
            const double preClose = data->GetPreClosePrice(code, group->Get(policy_group_field::kTradeDate));
            // A price of zero or less counts as unknown and is not compared. With 123400 stored,
            // which is 12.34, a close of 12.33 differs by 0.01 and is reported. The limit lies
            // just under a cent because a one-cent difference in floating point can come out
            // slightly below 0.01.
            if (preClose > 0 &&
                std::fabs(static_cast<double>(reference) * kPriceScale - preClose) >= kPreCloseTolerance) {
                AppendLimited(buffer, std::string(prefix) + "   组号：" +
                                          (number.has_value() ? std::to_string(*number) : std::string("无")) +
                                          "   品种：" + code + " " + name + "\r\n");
                // Every differing item is reported, but only one with the lowest flag bit set puts
                // its group up for stopping.
                if ((item.Get(signal_item_field::kItemFlags) & 1) != 0)
                    marked = true;
            }
        }
        // The group is noted even when the stop request is refused, after a box has given the
        // reason. The map holds plain pointers into the store, so an entry is usable only while
        // the store keeps that group.
        if (stop && marked && group->ItemCount() > 0) {
            std::string refused;
            if (!StopPolicyGroup(group->Get(policy_group_field::kTradeDate), group->Get(policy_group_field::kGroupId),
                                 refused, false))
                ShowBox(refused, "提示");
            m_preCloseStops[group->Get(policy_group_field::kGroupId)] = group;
        } else {
            data->ClearStaticDataFlag();
        }
    }
    text = buffer;
    // Added after the limited buffer is complete, so a full text cannot push the notice out.
    if (!buffer.empty() && stop)
        text += kStopNotice;
    return buffer.empty() ? 1 : 0;
}

// Id 0 is turned away before the lookup. A record that cannot be read gives the same empty result
// as a missing one.
std::optional<STavroPolicyGroupGetListAItem> CViewWealthManageEx::ServerGroup(std::int32_t groupId) const
{
    GroupListRecord record{};
    STavroPolicyGroupGetListAItem item;
    if (groupId == 0 || !GetPolicyGroupListItem(groupId, record) || !ReadTavroPolicyGroupGetListAItem(record, item))
        return std::nullopt;
    return item;
}

// Entries that cannot be read are left out, so the result may be shorter than the server's list.
// An empty result does not tell a missing list from one without readable entries.
std::vector<STavroPolicyStatusItem> CViewWealthManageEx::PolicyStatuses(std::int32_t groupId) const
{
    std::vector<StatusElement> elements;
    std::vector<STavroPolicyStatusItem> out;
    if (!GetPolicyStatusList(groupId, elements))
        return out;
    for (const StatusElement& element : elements) {
        STavroPolicyStatusItem item;
        if (ReadTavroPolicyStatusItem(element, item))
            out.push_back(item);
    }
    return out;
}

std::optional<STavroGroupStatusItem> CViewWealthManageEx::FindGroupStatus(std::int32_t groupId) const
{
    GroupListRecord record{};
    STavroGroupStatusItem status;
    if (!GetPolicyGroupListItem(groupId, record) ||
        !ReadTavroGroupStatusItem(std::span<const BYTE>(record).subspan(kListStatusPart), status))
        return std::nullopt;
    return status;
}

void CViewWealthManageEx::OnWorkerRefresh()
{
    CPolicyGroupManager::GetInstance().SyncServerGroups(false, 0, 0);
    (void)ReloadPolicyLists();
}

// Needs three things together: the local group denies modification, the server's record has the
// same trade date, and that record is marked deleted. IsServerGroupDeleted goes by the id alone.
int CViewWealthManageEx::IsServerGroupFlagged(const SPolicyGroup* group) const
{
    if (group == nullptr || group->Get(policy_group_field::kDenyModify) == 0)
        return 0;
    GroupListRecord record{};
    if (!GetPolicyGroupListItem(group->Get(policy_group_field::kGroupId), record))
        return 0;
    return le::Get32(record.data() + kListTradeDate) == group->Get(policy_group_field::kTradeDate) &&
                   record[kListDeleted] != 0
               ? 1
               : 0;
}

// Not the opposite of IsServerGroupDeleted: for a group the server does not list, both return 0.
int CViewWealthManageEx::IsServerGroupUnflagged(std::int32_t groupId) const
{
    GroupListRecord record{};
    return GetPolicyGroupListItem(groupId, record) && record[kListDeleted] == 0 ? 1 : 0;
}

int CViewWealthManageEx::IsServerGroupDeleted(std::int32_t groupId) const
{
    GroupListRecord record{};
    return GetPolicyGroupListItem(groupId, record) && record[kListDeleted] != 0 ? 1 : 0;
}

// Finds the highest policy id in use for the group, first among its own items and then among the
// server's statuses. With 3 as the highest local id and 5 in the status list, the result is 5. An
// invalid group or an unsupported mix of direction and kind gives 0.
DWORD CViewWealthManageEx::GetMaxPolicyId(const SPolicyGroup* group) const
{
    if (!IsPolicyGroupValid(group))
        return 0;
    DWORD largest = 0;
    const WORD direction = group->Get(policy_group_field::kDirection);
    const BYTE kind = group->Get(policy_group_field::kGroupKind);
    // For these groups each item counts as one policy, numbered by its item number.
    if (direction == 0 || (direction == 1 && kind == kKindReverseRepo)) {
        for (const STradeSignalItem& item : group->Items())
            largest = std::max(largest, item.Get(signal_item_field::kItemNo));
    } else if (direction == 1 && kind == 0 && group->ItemCount() > 0) {
        // Here the policies are the enabled condition entries of the first item, up to five for
        // each condition. The loop relies on the enumerators from StopLoss to FallBack3 being
        // consecutive.
        const STradeSignalItem& item = group->Items().front();
        for (int condition = static_cast<int>(ESellCondition::StopLoss);
             condition <= static_cast<int>(ESellCondition::FallBack3); ++condition)
            for (int index = 0; index < 5; ++index) {
                const CConstSellConditionEntry entry = item.Entry(static_cast<ESellCondition>(condition), index);
                if (entry.Enabled())
                    largest = std::max<DWORD>(largest, entry.PolicyId());
            }
    } else {
        return 0;
    }
    CRichesDataManagerEx* data = Data();
    const DWORD date = group->Get(policy_group_field::kTradeDate);
    // The server's statuses count only in today mode and for a group of the current trade date or
    // submit date; otherwise the local ids stand alone.
    if (IsTodayMode(*this) && data != nullptr &&
        (date == m_tradeDate || date == data->Calendar().GetSubmitTradeDate(EGroupKind::Any))) {
        std::vector<StatusElement> elements;
        if (GetPolicyStatusList(group->Get(policy_group_field::kGroupId), elements))
            for (const StatusElement& element : elements)
                largest = std::max<DWORD>(largest, le::Get16(element.data() + kStatusPolicyId));
    }
    return largest;
}

// Returns only when the requests are done, but handles window messages while it waits, so other
// view code can run in between. With quick requests they go out at 0, 3 and 6 seconds and the
// method ends right after the third; the 15-second limit matters only when the calls or the
// message handling take long.
void CViewWealthManageEx::RefreshGroupStatuses(DWORD tradeDate, std::int32_t groupId)
{
    // A call entered while another one waits shares its pop-up, and whichever ends first takes it
    // down; the later reset of an empty pointer does nothing.
    if (m_statusInfo == nullptr) {
        m_statusInfo = std::make_unique<CInfoWnd>();
        (void)m_statusInfo->CreatePopup(GetWidget());
        m_statusInfo->SetInfoText(QString::fromUtf8(kStatusText));
    }
    const HWND self = GetSafeHwnd();
    const std::uint64_t begin = plat::GetTickCount64();
    std::uint64_t last = 0;
    bool first = true;
    int left = kStatusRequests;
    for (;;) {
        const std::uint64_t now = plat::GetTickCount64();
        // The first request must not depend on the tick count, which can still be below 3000
        // shortly after the system starts.
        if (first || now - last >= kStatusSpacingMs) {
            std::string text;
            // A refused request ends the whole refresh quietly; its text is not shown.
            if (!RequestPolicyGroupStatus(tradeDate, groupId, text))
                break;
            first = false;
            last = now;
            if (--left == 0)
                break;
        }
        if (now - begin >= kStatusLimitMs)
            break;
        const std::uint64_t due = last + kStatusSpacingMs;
        // Waits for the next request or the overall limit, whichever is nearer. If the last
        // request went out 13 seconds after the start, the next would be due at 16, so the wait is
        // 2 seconds, up to 15. Both times lie after now because of the checks above, so the
        // unsigned subtraction cannot wrap.
        const auto wait = static_cast<std::uint32_t>(std::min(due, begin + kStatusLimitMs) - now);
        // The predicate never holds, so the wait ends by time or by the window going away. While
        // messages are handled the view can be destroyed or another can take its place; the method
        // then returns without touching its members, not even the pop-up.
        if (plat::PumpUntil([] { return false; }, wait, self) == plat::WaitOutcome::WindowGone ||
            !plat::IsWindow(self) || PentrixObject() == nullptr || PentrixObject()->ConditionalOrderView() != this)
            return;
    }
    m_statusInfo.reset();
}
