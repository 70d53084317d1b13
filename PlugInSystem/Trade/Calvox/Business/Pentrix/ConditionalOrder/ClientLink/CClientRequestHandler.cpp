/*
 * Takes one client request from its first check to the answer packets or the notice to the user.
 * HandleClientRequest checks the request and picks a handler by its kind. An account-data query is
 * tested for its date, put to the user, and then passed to SendAccountData, which refreshes the
 * data, checks that it is complete and sends the batch. The work goes through the callbacks and
 * pointers in m_deps, many of which may be unset; the step concerned is then skipped or counts as
 * failed.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestHandler.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Common/Utility/LittleEndian.h"

namespace {

constexpr const char* kUnknownClient = "未知第三方";
constexpr const char* kQuestionTitle = "查询信息";
constexpr const char* kUserCancelled = "用户点击取消";
constexpr const char* kIncomplete = "交易端数据未全部下载完成";
constexpr std::size_t kQueryDateAt = 8;

}  // namespace

// The callbacks hold references to the data manager, the settings and the clock, so all three must
// outlive the returned access and its copies.
SAccountDataAccess AccountDataAccessOf(CRichesDataManagerEx& data, CRichesManagerSetting& settings,
                                       const CPolicyClock& clock)
{
    SAccountDataAccess access;
    access.serverDate = [&clock] { return clock.Date(); };
    access.setTransferInfo = [&settings](DWORD date, DWORD time) { settings.SetTransferInfo(date, time); };
    access.refresh = [&data](std::string& text) {
        // The user must not change groups while the data they describe are downloaded.
        (void)EnableMainWindow(false);
        const int result = data.RequestPolicyData(&text);
        (void)EnableMainWindow(true);
        return result;
    };
    access.checkComplete = [&data](std::string& text) { return data.CheckDownloadComplete(&text); };
    access.lists = [&data] {
        SAccountDataLists lists;
        data.GetFundsItems(&lists.funds);
        data.GetHoldItems(&lists.holdings);
        data.GetDealItems(&lists.todayTrades);
        data.GetDealHisItems(&lists.historyTrades);
        data.GetDeliveryItems(&lists.deliverySlips);
        return lists;
    };
    return access;
}

CClientRequestHandler::CClientRequestHandler(SDependencies dependencies) : m_deps(std::move(dependencies)) {}

std::string CClientRequestHandler::PermissionQuestion(const std::string& programName, bool transferRun)
{
    // The two questions differ by one space before their second line, as users have always seen them.
    return "  是否授权 " + (programName.empty() ? std::string(kUnknownClient) : programName) + " 查询您的信息\r\n\r\n" +
           (transferRun ? "      " : "     ") + "查询内容包括：成交、持仓等信息\r\n";
}

void CClientRequestHandler::Notify(const std::string& text)
{
    // Callers may pass an empty text on failure; nothing is shown then.
    if (!text.empty() && m_deps.ui != nullptr)
        m_deps.ui->NotifyClientText(text);
}

bool CClientRequestHandler::AskPermission(bool transferRun)
{
    // Uses ui without a test, relying on HandleClientRequest having returned early when it is
    // null. Any result but IDOK counts as a refusal.
    const SClientIdentity client = m_deps.client ? m_deps.client() : SClientIdentity{};
    return m_deps.ui->ShowRequestMessage(2, PermissionQuestion(client.programName, transferRun), kQuestionTitle) ==
           IDOK;
}

void CClientRequestHandler::HandleClientRequest(const SQORBRequestItem& item)
{
    // Both are needed further on: the check below calls fundAccount and dereferences ui, and the
    // handlers use ui without testing it again.
    if (m_deps.ui == nullptr || !m_deps.fundAccount)
        return;
    const SClientIdentity client = m_deps.client ? m_deps.client() : SClientIdentity{};
    if (!CheckClientRequest(item, m_deps.fundAccount(), client, *m_deps.ui))
        return;
    switch (item.Kind()) {
    case zelt_kind::kClientPacket:
        if (m_deps.importSignals)
            m_deps.importSignals(item);
        break;
    case account_data_kind::kQuery: HandleAccountDataQuery(item); break;
    case account_data_kind::kGroupListRequest: HandleGroupListRequest(); break;
    case zelt_kind::kClientPacket2:
        if (m_deps.importGroups)
            m_deps.importGroups(item);
        break;
    // Only the start of a run asks the user; the packets for its requests and its end go straight
    // to the data service. After a refusal the service is not told of the run.
    case transfer_kind::kRunStart:
        if (!AskPermission(true)) {
            Notify(kUserCancelled);
            break;
        }
        HandleTransfer(item);
        break;
    case transfer_kind::kRequest:
    case transfer_kind::kRunEnd: HandleTransfer(item); break;
    default: break;
    }
}

void CClientRequestHandler::CancelPendingRequests(CClientRequestQueue& queue)
{
    if (m_deps.ui != nullptr)
        m_deps.ui->CloseRequestMessage();
    // The queue is cleared whether or not there is a ui or a data service.
    queue.Clear();
    if (m_deps.transfer != nullptr)
        m_deps.transfer->EndRequest();
}

void CClientRequestHandler::HandleTransfer(const SQORBRequestItem& item)
{
    if (m_deps.transfer == nullptr)
        return;
    std::string text;
    // A text is shown even when the call succeeded, since the service may have something to report
    // in that case too.
    if (m_deps.transfer->RequestDataFromCalvox(item.Packet(), item.FundAccount(), &text) == 0 || !text.empty())
        Notify(text);
}

void CClientRequestHandler::HandleAccountDataQuery(const SQORBRequestItem& item)
{
    if (item.Packet().size() < kAccountQueryMinSize)
        return;  // no date to read: dropped
    // The date takes bytes 8 to 11, which the minimum size of 12 guarantees.
    const DWORD date = le::Get32(item.Packet().data() + kQueryDateAt);
    const DWORD today = m_deps.data.serverDate ? m_deps.data.serverDate() : 0;
    // The date is tested before the user is asked, so a query for a future day never reaches the
    // permission question. Without a serverDate callback today is 0, and any date other than 0 is
    // refused.
    if (date > today) {
        (void)m_deps.ui->ShowRequestMessage(1, "请确认查询日期，不能大于当前日期-" + std::to_string(date), "错误");
        return;
    }
    if (!AskPermission(false)) {
        Notify(kUserCancelled);
        return;
    }
    std::string text;
    if (SendAccountData(date, text) == 0 || !text.empty())
        Notify(text);
}

int CClientRequestHandler::SendAccountData(DWORD queryDate, std::string& text)
{
    text.clear();
    const SAccountDataAccess& data = m_deps.data;
    // The query date is stored with time 0 before the download. The system's date and time replace
    // it only after a non-empty batch has gone through the send loop, so a failed download or an
    // empty batch leaves the query date in place.
    if (data.setTransferInfo)
        data.setTransferInfo(queryDate, 0);
    const int refreshed = data.refresh ? data.refresh(text) : 0;
    // Both steps must return 1 and leave the text empty, and a missing callback counts as failure.
    // The order of the tests keeps checkComplete from running after a failed refresh.
    if (refreshed == 1 && text.empty() && data.checkComplete && data.checkComplete(text) == 1 && text.empty()) {
        const std::int64_t account = m_deps.fundAccount ? m_deps.fundAccount() : 0;
        const SSystemStatusInfo* status = m_deps.manager != nullptr ? m_deps.manager->GetSystemStatus() : nullptr;
        // Without a system status, date and time are 0, both in the batch head and in the transfer
        // info stored afterwards.
        const DWORD sysDate = status != nullptr ? static_cast<DWORD>(status->systemDate) : 0;
        const DWORD sysTime = status != nullptr ? static_cast<DWORD>(status->systemTime) : 0;
        // The 64-bit account is split into two halves: 4294967301, which is 2^32 + 5, gives low 5
        // and high 1.
        const auto batch =
            BuildAccountDataBatch(data.lists ? data.lists() : SAccountDataLists{}, static_cast<DWORD>(account),
                                  static_cast<DWORD>(static_cast<std::uint64_t>(account) >> 32), sysDate, sysTime);
        if (!batch.empty() && m_deps.manager != nullptr) {
            for (const CPacketBytes& packet : batch)
                (void)SendClientPacket(m_deps.manager, packet);
            if (data.setTransferInfo)
                data.setTransferInfo(sysDate, sysTime);
        }
        return 1;
    }
    // The general message comes first, and the detail follows after a colon only if a step
    // supplied one.
    text = text.empty() ? std::string(kIncomplete) : std::string(kIncomplete) + "：" + text;
    return 0;
}

void CClientRequestHandler::HandleGroupListRequest()
{
    if (m_deps.store == nullptr)
        return;
    // Stays false both when no group can be submitted and when the dialog had no window. The user
    // then gets the notice below, and the answer packet is still sent.
    bool dialogShown = false;
    for (const SPolicyGroup* group : m_deps.store->Groups()) {
        if (!m_deps.store->IsBuyGroupSubmittable(*group))
            continue;
        const std::optional<int> result = m_deps.runOneKeyDialog ? m_deps.runOneKeyDialog() : std::nullopt;
        if (result) {
            // Closing the dialog any other way ends the request here, and the client gets no
            // packet.
            if (*result != IDOK) {
                Notify("用户点击关闭！\r\n");
                return;
            }
            dialogShown = true;
        }
        // The first submittable group is enough: the dialog runs at most once, and the group list
        // is not walked further after a dialog that may have changed it.
        break;
    }
    if (!dialogShown)
        (void)m_deps.ui->ShowRequestMessage(1, "交易端无可申请的条件单或所申请的条件单不能删除。", "提示");
    // The orders are collected after the dialog, so the packet shows the store as the dialog left
    // it. With no active orders it still goes out, with count 0.
    if (m_deps.manager != nullptr)
        (void)SendClientPacket(m_deps.manager, BuildActiveBuySignalsPacket(CollectActiveBuySignals(*m_deps.store)));
}
