#include "Business/Corvana/Downloads/CPostLoginDownloads.h"

#include "Business/Corvana/Accounts/CAccountList.h"
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Business/Corvana/Lookups/CManagerLookups.h"
#include "Business/Corvana/Requests/CRequestSender.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kFlagNamesItem = "Emmlb";
constexpr const char* kCodeNamesItem = "Fzzfs";
// The dictionaries of the common login (type 0) and of the reduced login (type 1), after the
// two name lists.
constexpr std::array<const char*, 12> kCommonDictionaries = {
    "Njjzt", "Ntzqx", "Ntzpz", "Bsdxyqsy", "Bkhxb", "Nkhlx", "Nzhzt", "Bkhfxjb", "Bzjlx", "Ewtzt", "Ezqlb", "Bcpfxdj",
};
constexpr std::array<const char*, 3> kReducedDictionaries = {"Ewtzt", "Arzjylx", "Cjlx"};

const char* CellOrEmpty(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

// The answer's table when it parses, carries function and has a data row.
bool ParseDataAnswer(const void* body, const char* function, CTextTable& table)
{
    std::string fun;
    return body != nullptr && ParseAnswerBody(body, &fun, &table, FALSE) && fun == function && table.GetRowCount() >= 2;
}

void ShowStatus(IDownloadProgress* dialog, const std::string& text)
{
    if (dialog != nullptr && dialog->ProgressWindow() != kNullHwnd)
        dialog->SetStatusText(text);
}

}  // namespace

CPostLoginDownloads::CPostLoginDownloads(CRequestSender& sender, CAccountList& accounts, CManagerLookups& lookups,
                                         std::function<HWND()> replyWindow)
    : m_sender(sender), m_accounts(accounts), m_lookups(lookups), m_replyWindow(std::move(replyWindow))
{
}

unsigned CPostLoginDownloads::SendText(const std::string& text)
{
    const HWND window = m_replyWindow();
    unsigned id = 0;
    if (window != kNullHwnd)
        (void)m_sender.SendText(&id, window, text);
    return id;
}

void CPostLoginDownloads::SendDictionaryRequest(const char* item)
{
    if (item == nullptr || m_accounts.Current() == nullptr || m_replyWindow() == kNullHwnd)
        return;
    const unsigned id = SendText(CRequestSender::OneRowText("410220", {{"dictitem", item}, {"subitem", ""}}));
    if (id != 0)
        m_pendingDownloads[id] = item;
    m_list.Add(id, std::string("字典[") + item + "]信息");
}

void CPostLoginDownloads::RequestShareholderRights(const char* market, const char* secuid)
{
    if (market == nullptr || secuid == nullptr || m_replyWindow() == kNullHwnd)
        return;
    const unsigned id = SendText(CRequestSender::OneRowText("410332", {{"secuid", secuid}, {"market", market}}));
    if (id != 0)
        m_pendingRights[id] = secuid;
    m_list.Add(id, "股东权限");
}

void CPostLoginDownloads::SendSystemStatusRequest(unsigned* requestIdOut, HWND replyWnd)
{
    if (requestIdOut == nullptr || m_replyWindow() == kNullHwnd)
        return;
    // The slot is this request's: an id left from an earlier one must not stand for it.
    *requestIdOut = 0;
    (void)m_sender.SendText(requestIdOut, replyWnd, CRequestTable("410232").BuildRequestText());
    m_list.Add(*requestIdOut, "系统状态");
}

void CPostLoginDownloads::SendCodeTableRequests()
{
    const HWND window = m_replyWindow();
    if (m_accounts.Current() == nullptr || window == kNullHwnd)
        return;
    for (CCodeTable::SRequestItem& item : m_codeTable.Items()) {
        const auto body = WriteCodeTableRequest(item.market, item.kind, item.values);
        item.requestId = 0;
        (void)m_sender.Send(&item.requestId, kCodeTableFunctionCode, body.data(), static_cast<unsigned>(body.size()),
                            window, CRequestSender::kDefaultTimeoutSeconds);
        m_list.Add(item.requestId, "HQStcFile");
    }
}

BOOL CPostLoginDownloads::Run(IDownloadProgress* dialog, int loginTypeIndex)
{
    const HWND window = m_replyWindow();
    // Every answer comes back to the session's reply window, which exists while a trading view
    // is linked: without it each request would be answered into nothing, and the login would
    // hang for the first item's whole limit before it failed. A second run from a message
    // handled while the first one waits would empty the first one's list under it.
    if (window == kNullHwnd || m_running)
        return FALSE;
    m_running = true;
    m_dialogWindow = dialog != nullptr ? dialog->ProgressWindow() : kNullHwnd;
    ClearDownloadList();
    ShowStatus(dialog, "正在下载数据...");

    // The dictionaries are fetched once per process; later logins keep them.
    if (m_lookups.DictionaryTables().empty()) {
        SendDictionaryRequest(kFlagNamesItem);
        SendDictionaryRequest(kCodeNamesItem);
        if (loginTypeIndex == 0)
            for (const char* item : kCommonDictionaries)
                SendDictionaryRequest(item);
        else if (loginTypeIndex == 1)
            for (const char* item : kReducedDictionaries)
                SendDictionaryRequest(item);
    }

    m_pendingRights.clear();
    if (const SAccountInfo* account = m_accounts.Current()) {
        for (int i = 0; i < account->RecordCount(); ++i) {
            const SKyvernAccountRecord record = account->LoginRecord(i);
            if (record.marketCode == "1" || record.marketCode == "0")
                RequestShareholderRights(record.marketCode.c_str(), record.shareholderAccount.c_str());
        }
    }
    if (loginTypeIndex == 0)
        SendSystemStatusRequest(&m_statusRequest, window);
    SendCodeTableRequests();

    const BOOL done = WaitForList(dialog);
    m_running = false;
    return done;
}

BOOL CPostLoginDownloads::WaitForList(IDownloadProgress* dialog)
{
    // The dialog may close while messages are pumped; once its window (m_dialogWindow, kept by
    // Run) is gone the dialog object is not touched again.
    std::uint64_t since = plat::Clock().TickMs();
    while (!m_list.Empty()) {
        if (dialog != nullptr && dialog->CancelRequested())
            return FALSE;  // the list stays: late answers find their entries
        const std::uint64_t elapsed = plat::Clock().TickMs() - since;
        if (!m_list.Head().done && m_list.Head().requestId != 0 && elapsed <= kItemLimitMs) {
            const auto outcome =
                plat::PumpUntil([&] { return m_list.Head().done || (dialog != nullptr && dialog->CancelRequested()); },
                                static_cast<std::uint32_t>(kItemLimitMs - elapsed + 1), m_dialogWindow);
            if (outcome == plat::WaitOutcome::WindowGone) {
                ClearDownloadList();
                return FALSE;
            }
            continue;
        }
        if (!m_list.Head().done) {
            // An item whose send failed has no id and never answers: the login ends without a
            // text of its own, the sender has said what went wrong.
            if (m_list.Head().requestId == 0) {
                ClearDownloadList();
                return FALSE;
            }
            ShowStatus(dialog, m_list.Head().name + "下载超时。");
            // The investor is told once what did not come, over the dialog, which is usable
            // again afterwards: the login may be tried again or given up.
            std::vector<std::string> missing;
            for (const SReqInfo& item : m_list.Entries())
                if (!item.done)
                    missing.push_back(item.name);
            ClearDownloadList();
            if (const HWND owner = DialogWindow(); owner != kNullHwnd)
                (void)plat::MessageBox(owner, MissingItemsText(missing), "登录", MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        // The status character of the system-status item is not shown: the trading view shows
        // the clearing state itself, and the login goes on in every state.
        ShowStatus(dialog, m_list.Head().name + "下载完成。");
        since = plat::Clock().TickMs();
        m_list.PopHead();
    }
    ShowStatus(dialog, "下载数据完成。");
    return TRUE;
}

void CPostLoginDownloads::HandleDictionaryAnswer(unsigned requestId, const void* body)
{
    MarkDownloadDone(requestId);
    const auto pending = m_pendingDownloads.find(requestId);
    if (pending == m_pendingDownloads.end())
        return;
    m_pendingDownloads.erase(pending);
    auto table = std::make_unique<CTextTable>(10);
    if (!ParseDataAnswer(body, "410220", *table))
        return;
    const std::string item = CellOrEmpty(*table, 1, "dictitem");
    CManagerLookups::TextMap* names = nullptr;
    if (plat::EqualsNoCase(item, kFlagNamesItem))
        names = &m_lookups.FlagNames();
    else if (plat::EqualsNoCase(item, kCodeNamesItem))
        names = &m_lookups.CodeNames();
    if (names == nullptr) {
        m_lookups.DictionaryTables()[item] = std::move(table);
        return;
    }
    for (int row = 1; row < table->GetRowCount(); ++row)
        (*names)[CellOrEmpty(*table, row, "subitem")] = CellOrEmpty(*table, row, "subitemname");
}

void CPostLoginDownloads::HandleShareholderRights(unsigned requestId, const void* body)
{
    MarkDownloadDone(requestId);
    const auto pending = m_pendingRights.find(requestId);
    if (pending == m_pendingRights.end())
        return;
    m_pendingRights.erase(pending);
    CTextTable table;
    if (ParseDataAnswer(body, "410332", table))
        m_rights[CellOrEmpty(table, 1, "secuid")] = CellOrEmpty(table, 1, "securight");
}

void CPostLoginDownloads::OnSystemStatusAnswer(unsigned requestId, const CTextTable* table)
{
    MarkDownloadDone(requestId);
    if (IsStatusRequest(requestId))
        m_statusRequest = 0;
    if (table == nullptr || table->GetRowCount() < 2)
        return;
    m_status = SSystemStatusInfo{};
    if (const char* value = table->GetValue(1, "orderdate"))
        m_status.orderDate = std::atoi(value);
    if (const char* value = table->GetValue(1, "sysdate"))
        m_status.systemDate = std::atoi(value);
    if (const char* value = table->GetValue(1, "systime"))
        m_status.systemTime = std::atoi(value);
    if (const char* value = table->GetValue(1, "status"))
        m_status.status = value[0];
    if (const char* value = table->GetValue(1, "nightremark"))
        m_status.SetNightRemark(value);
}

void CPostLoginDownloads::OnCodeTableAnswer(const TradeEventRecord* record)
{
    if (record == nullptr)
        return;
    MarkDownloadDone(record->requestId);
    const std::size_t length = record->data != nullptr && record->dataLength > 0 ? record->dataLength : 0;
    (void)m_codeTable.TakeAnswer(record->requestId, std::span<const BYTE>(record->data, length));
}

void CPostLoginDownloads::OnErrorAnswer(unsigned requestId)
{
    MarkDownloadDone(requestId);
    m_pendingDownloads.erase(requestId);
    m_pendingRights.erase(requestId);
    if (IsStatusRequest(requestId))
        m_statusRequest = 0;
}

HWND CPostLoginDownloads::DialogWindow() const
{
    return m_dialogWindow != kNullHwnd && plat::IsWindow(m_dialogWindow) ? m_dialogWindow : kNullHwnd;
}

std::string CPostLoginDownloads::MissingItemsText(const std::vector<std::string>& names)
{
    std::vector<std::string> once;
    for (const std::string& name : names)
        if (std::find(once.begin(), once.end(), name) == once.end())
            once.push_back(name);
    std::string list;
    for (const std::string& name : once)
        list += (list.empty() ? "" : "、") + name;
    return "没有收到服务器的应答：" + list + "。\n登录没有完成，请重新登录。";
}

BOOL CPostLoginDownloads::IsPendingDownloadRequest(unsigned requestId) const
{
    return m_pendingDownloads.contains(requestId) ? TRUE : FALSE;
}

BOOL CPostLoginDownloads::IsPendingRightsRequest(unsigned requestId) const
{
    return m_pendingRights.contains(requestId) ? TRUE : FALSE;
}

bool CPostLoginDownloads::IsCodeTableRequest(unsigned requestId) const
{
    const auto& items = m_codeTable.Items();
    return requestId != 0 && std::any_of(items.begin(), items.end(), [&](const CCodeTable::SRequestItem& item) {
               return item.requestId == requestId;
           });
}

BOOL CPostLoginDownloads::HasAccountRight(const char* secuid, const char* right) const
{
    if (secuid == nullptr || right == nullptr)
        return FALSE;
    const auto rights = m_rights.find(secuid);
    return rights != m_rights.end() && rights->second.find(right) != std::string::npos ? TRUE : FALSE;
}
