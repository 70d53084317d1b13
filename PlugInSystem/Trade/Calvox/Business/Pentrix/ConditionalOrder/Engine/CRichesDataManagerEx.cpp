/*
 * Downloads the account and market data that conditional orders work with and answers lookups in
 * the holdings. RequestAllDataNeeded sends its requests together and waits for all of them, while
 * RequestPolicyData goes through m_state one step at a time. Both run inside Poll, which keeps the
 * program's messages flowing, and both share the progress window, m_counter and the flag for the
 * holdings. Replies are addressed to that window, so it has to exist before anything is sent.
 * QueryPolicyRight waits by itself for a single answer.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SPolicyUserInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/SecureWipe.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr const char* kCompleteText = "数据下载完成！";
constexpr const char* kTimeoutText = "数据下载超时！";
constexpr const char* kRetryText = "所需数据未全部下载完成，请重试--";
// Upper limits for one sleep of the poll, for the full download and the refresh; an answer that
// raises m_wake ends the sleep sooner.
constexpr std::uint32_t kFullPollMs = 100;
constexpr std::uint32_t kRefreshPollMs = 101;
constexpr std::size_t kStatusBodySize = 24;
constexpr std::size_t kExecBodySize = 20;
constexpr std::size_t kSystemBodySize = 16;

HWND HostMainWindow()
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

// The plug-in is on its way out when the host was let go or its object was released while a
// wait ran (the library unloads next): nothing may go on waiting inside it then. A program
// that made no plug-in object (a test) is judged by the host alone.
class PluginPresence {
public:
    // Remembers the state at the start of a wait, so an instance has to be made before the wait it
    // guards.
    PluginPresence() : m_hadObject(PentrixObject() != nullptr) {}
    [[nodiscard]] bool Gone() const { return PentrixHost() == nullptr || (m_hadObject && PentrixObject() == nullptr); }

private:
    bool m_hadObject;
};

}  // namespace

CRichesDataManagerEx::CRichesDataManagerEx(ITradeBusiWndManager* manager, CPolicyClock& clock, CTradeCalendar& calendar,
                                           CRichesManagerSetting& settings, CPolicyGroupManager* store)
    : m_manager(manager), m_clock(clock), m_calendar(calendar), m_settings(settings), m_store(store)
{
}

// Requests were sent with the address of their slot in this object, so whatever is still out is
// cancelled before the members go. Without a manager nothing can have been sent through it.
CRichesDataManagerEx::~CRichesDataManagerEx()
{
    if (m_manager != nullptr) {
        for (unsigned* slot : {&m_fundsId, &m_holdingsId, &m_todayTradesId, &m_userInfoId, &m_sysTimeId, &m_holidaysId,
                               &m_rightId, &m_execId, &m_history.requestId, &m_delivery.requestId}) {
            if (*slot != 0)
                m_manager->CancelRequest(slot);
            *slot = 0;
        }
        // The entries of m_startList repeat ids from the slots above; those of m_statusList are
        // kept nowhere else.
        for (auto* list : {&m_startList, &m_statusList})
            for (SRequestItem& entry : *list)
                if (entry.requestId != 0)
                    m_manager->CancelRequest(&entry.requestId);
        for (SStaticRequestItem& item : m_static.Items())
            if (item.requestId != 0)
                m_manager->CancelRequest(&item.requestId);
    }
    // Comes after the cancellations, since the requests name this window as the receiver of their
    // replies.
    if (m_progress != nullptr)
        m_progress->DestroyWindow();
}

// Null until EnsureProgressWindow has made the window; the functions that send requests do nothing
// in that case.
HWND CRichesDataManagerEx::ReplyWindow() const
{
    return m_progress != nullptr ? m_progress->GetSafeHwnd() : kNullHwnd;
}

// The window is made once, hidden, and serves all later downloads. False also covers a dialog
// object whose window could not be created.
bool CRichesDataManagerEx::EnsureProgressWindow()
{
    if (m_progress == nullptr)
        m_progress =
            CDlgDownloadProgress::CreateHidden(CDlgDownloadProgress::kOwnerDataManager, this, &EnableMainWindow);
    return m_progress != nullptr && IsWindowCreated(m_progress.get());
}

void CRichesDataManagerEx::ShowProgress(bool foreground)
{
    // Goes back to zero on each showing, so a caller that needs a maximum sets it after this call.
    m_maximum = 0;
    QWidget* own = CWidgetWnd::WidgetOf(m_progress.get());
    const QWidget* main = CWidgetWnd::WidgetOf(CWnd::FromHandle(HostMainWindow()));
    // Centred over the main window: with the main window at left 100 and 1000 wide, a 300 wide
    // window goes to 100 + 350 = 450. If either widget is missing it stays where it is.
    if (own != nullptr && main != nullptr) {
        const QRect area = main->frameGeometry();
        own->move(area.left() + (area.width() - own->width()) / 2, area.top() + (area.height() - own->height()) / 2);
    }
    m_progress->ShowDownloading();
    // Above the program's windows, without the keyboard: a refresh may come by itself (a trade
    // notice refreshes the view) while the investor types into a dialog, and a window that took
    // the keyboard would leave it nowhere once hidden (without a window manager, to the screen's
    // root). The view opened by the investor's own choice has the keyboard in the program already.
    if (foreground)
        plat::ShowUnasked(own);
    else if (own != nullptr)
        own->raise();
}

void CRichesDataManagerEx::SetProgressText(const std::string& text)
{
    if (m_progress != nullptr)
        m_progress->SetText(text.c_str());
}

// Moves the progress on by one and ends the current sleep of the poll, so the step looks at the
// new state at once.
void CRichesDataManagerEx::Count()
{
    ++m_counter;
    m_wake = true;
}

// Runs the step first and only then sleeps, repeating until the step returns true, the time limit
// passes or the host goes away. The limit covers the whole wait, not a single request.
CRichesDataManagerEx::EPoll CRichesDataManagerEx::Poll(const std::function<bool()>& step, std::uint32_t intervalMs)
{
    const std::uint64_t start = plat::GetTickCount64();
    const HWND main = HostMainWindow();
    const PluginPresence plugin;
    for (;;) {
        // Cleared before the step, not after it: a wake raised by the step itself, as by Count in
        // StartDated, must still be standing when the sleep begins and end it at once.
        m_wake = false;
        if (step())
            return EPoll::Stopped;
        // The sleep is cut to the time that remains: with 40 ms left, an interval of 100 ms sleeps
        // 40.
        const std::uint64_t elapsed = plat::GetTickCount64() - start;
        if (elapsed >= kDownloadLimitMs)
            return EPoll::TimedOut;
        // Answers wake the poll at once; otherwise it looks again after the interval.
        const auto wait = static_cast<std::uint32_t>(std::min<std::uint64_t>(intervalMs, kDownloadLimitMs - elapsed));
        // Hiding the progress window ends the sleep as well, so a step that tests IsShowing
        // notices it without delay.
        const auto woken = [this, &plugin] {
            return m_wake || plugin.Gone() || (m_progress != nullptr && !m_progress->IsShowing());
        };
        // Messages handled during the sleep can take down the host, the plug-in or the window.
        // This is tested before the step runs again, because the steps use m_progress without a
        // check.
        if (plat::PumpUntil(woken, wait, main) == plat::WaitOutcome::WindowGone || plugin.Gone() ||
            CWnd::FromHandle(main) == nullptr || m_progress == nullptr)
            return EPoll::HostGone;
        // Tested again after the sleep, so no further step runs once the limit has passed.
        if (plat::GetTickCount64() - start >= kDownloadLimitMs)
            return EPoll::TimedOut;
    }
}

int CRichesDataManagerEx::EndWithoutHost()
{
    // The program is going: nothing waits for the data any more, and no window stays behind.
    if (m_progress != nullptr)
        m_progress->HideProgress();
    return 0;
}

// Returns 1 only when the steps, the holdings and the static items are all done. The text is built
// anew on each call, but incomplete is only ever raised here, so the caller lowers it first.
int CRichesDataManagerEx::StartCheck(std::string& text, bool& incomplete)
{
    int result = 1;
    std::string stepTexts;
    for (const SRequestItem& entry : m_startList) {
        if (!entry.text.empty())
            stepTexts += entry.text + "\r\n";
        // A step that never went out is not done either: the download must not pass as complete.
        if (!entry.done || !entry.text.empty()) {
            incomplete = true;
            result = 0;
        }
        // Steps listed behind one that still waits for its answer are not judged yet.
        if (entry.requestId != 0)
            break;
    }
    // Holdings have no entry in the start list; this flag stands for them.
    if (!m_holdingsDone)
        result = 0;
    std::string itemTexts;
    for (const SStaticRequestItem& item : m_static.Items()) {
        if (item.requestId != 0 || !item.done)
            result = 0;
        if (!item.text.empty())
            itemTexts += item.text + "\r\n";
    }
    // An error in a static item marks the download as incomplete even if all the steps succeeded.
    if (!itemTexts.empty()) {
        incomplete = true;
        text = stepTexts + " " + itemTexts;
    } else {
        text = stepTexts;
    }
    return result;
}

// Returns 1 when everything arrived. On an error or a timeout it returns 0 and leaves the window
// up with the reason; when the window was hidden or the host went away it returns 0 without a
// message.
int CRichesDataManagerEx::RequestAllDataNeeded()
{
    if (!EnsureProgressWindow() || CWnd::FromHandle(HostMainWindow()) == nullptr)
        return 0;
    ShowProgress(true);
    m_startList.clear();
    // The items are only reset here; RequestStaticData sends them. Until they are done again
    // StartCheck cannot return 1.
    for (SStaticRequestItem& item : m_static.Items()) {
        item.done = false;
        item.text.clear();
    }
    UpdateUserInfo();
    // The entry copies the slot's id right after sending, so each request has to come before its
    // own entry.
    m_startList.push_back({m_userInfoId, false, {}});
    RequestSysTime();
    m_startList.push_back({m_sysTimeId, false, {}});
    RequestFunds();
    m_startList.push_back({m_fundsId, false, {}});
    // Adds no entry to the list, as its progress is followed through m_holdingsDone.
    RequestSharesHold();
    RequestHolidays();
    m_startList.push_back({m_holidaysId, false, {}});
    // Four steps and, say, three static items give a range of 0 to 7.
    m_progress->SetRange(0, static_cast<int>(m_startList.size() + m_static.Items().size()));

    int result = 0;
    bool incomplete = false;
    std::string text;
    const EPoll end = Poll(
        [&] {
            m_progress->SetPos(m_counter);
            // StartCheck raises this even for a step that is merely waiting, so it starts afresh
            // on each look.
            incomplete = false;
            result = StartCheck(text, incomplete);
            // A hidden window ends the wait like a finished download, but the result then stays 0.
            if (result == 1 || !m_progress->IsShowing()) {
                m_startList.clear();
                m_counter = 0;
                SetProgressText(kCompleteText);
                return true;
            }
            // The first error text stops the wait, even if other requests are still out.
            return !text.empty();
        },
        kFullPollMs);
    if (end == EPoll::HostGone)
        return EndWithoutHost();
    if (end == EPoll::TimedOut) {
        text = kTimeoutText;
        incomplete = true;
        result = 0;
    }
    // A flag without a text is no error to show: it can remain from steps still waiting when the
    // window was hidden.
    if (!incomplete || text.empty()) {
        m_progress->HideProgress();
        return result;
    }
    m_progress->ShowDownloading();
    SetProgressText(kRetryText + text);
    return 0;
}

// Texts are appended, so the caller empties its string first. With no status entries the result
// rests on the four flags; funds and today's trades are not tested here, which is why
// RequestPolicyData also requires the Complete state.
int CRichesDataManagerEx::CheckDownloadComplete(std::string* text)
{
    int result = 1;
    for (const SRequestItem& entry : m_statusList) {
        if (!entry.done || !entry.text.empty())
            result = 0;
        if (text != nullptr && !entry.text.empty())
            *text += entry.text + "\r\n";
    }
    if (!m_holdingsDone || !m_history.done || !m_delivery.done || !m_execDone)
        result = 0;
    return result;
}

int CRichesDataManagerEx::RequestPolicyData(std::string* error)
{
    if (error != nullptr)
        error->clear();
    if (!EnsureProgressWindow() || CWnd::FromHandle(HostMainWindow()) == nullptr)
        return 0;
    ShowProgress(false);
    m_statusList.clear();
    m_state = EDownloadState::Started;
    // Set after ShowProgress, which zeroes it; StartDated adds the steps for its date range later.
    m_maximum = 5;
    m_progress->SetRange(0, m_maximum);

    int result = 0;
    std::string text;
    const EPoll end = Poll(
        [&] {
            m_progress->SetPos(m_counter);
            text.clear();
            result = CheckDownloadComplete(&text);
            // The flags alone may still be set from an earlier run, so they count only once the
            // state has gone all the way through.
            if ((result == 1 || !m_progress->IsShowing()) && m_state == EDownloadState::Complete) {
                m_statusList.clear();
                m_counter = 0;
                SetProgressText(kCompleteText);
                return true;
            }
            const EDownloadState before = m_state;
            // Zero comes from the timed-out and failed states, which also supply the text shown
            // below.
            if (RunNextStep(text) == 0)
                return true;
            // A step that moved on without a request looks again at once.
            if (m_state != before)
                m_wake = true;
            return !text.empty();
        },
        kRefreshPollMs);
    if (end == EPoll::HostGone)
        return EndWithoutHost();
    if (end == EPoll::TimedOut)
        text = kTimeoutText;
    if (text.empty()) {
        m_progress->HideProgress();
        return result;
    }
    m_progress->ShowDownloading();
    SetProgressText(kRetryText + text);
    if (error != nullptr)
        *error = text;
    return 0;
}

// A state that ends a step sends the next request and moves on. While a request is out the state
// matches no case, so calling this on every poll sends nothing twice. If funds cannot be requested
// the state stays put, and the next poll tries again.
int CRichesDataManagerEx::RunNextStep(std::string& text)
{
    switch (m_state) {
    case EDownloadState::Initial:
    case EDownloadState::Started: RequestFunds(); break;
    case EDownloadState::FundsDone: RequestSharesHold(); break;
    case EDownloadState::HoldingsDone:
        // Rows and cursor are emptied here and not in RequestTodayTrades, which sends whatever
        // cursor is held and so can also ask for a following page.
        m_todayTrades.RemoveAll();
        m_todayCursor.clear();
        RequestTodayTrades();
        break;
    case EDownloadState::TodayTradesDone: StartDated(m_history); break;
    case EDownloadState::HistoryDone: StartDated(m_delivery); break;
    case EDownloadState::DeliveryDone: RequestGroupStatus(); break;
    case EDownloadState::StatusDone:
        // With no records left RequestExecRecords starts from key 0, so the refresh reads them all
        // again.
        m_execRecords.clear();
        m_execDone = false;
        RequestExecRecords();
        break;
    case EDownloadState::ExecDone: m_state = EDownloadState::Complete; break;
    case EDownloadState::TimedOut: text = "数据下载超时。"; return 0;
    case EDownloadState::Failed: text = "数据下载错误。"; return 0;
    default: break;
    }
    return 1;
}

// False when there is no manager or no window for the reply, or when the manager refuses to send.
// In the first two cases the slot keeps its value.
bool CRichesDataManagerEx::SendDefault(unsigned& slot, WORD kind, std::span<const BYTE> body)
{
    return m_manager != nullptr && ReplyWindow() != kNullHwnd &&
           m_manager->SendRequestDefault(&slot, kind, body.data(), static_cast<unsigned>(body.size()), ReplyWindow()) !=
               FALSE;
}

void CRichesDataManagerEx::UpdateUserInfo()
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    PolicyUserInfo info;
    // The record holds the trading password in clear.
    if (BuildAccountPolicyUserInfo(*m_manager, *account, info))
        (void)SendDefault(m_userInfoId, data_request::kUserInfo, info);
    // Runs whether or not the record was built or sent.
    SecureWipe(info.data(), info.size());
}

void CRichesDataManagerEx::RequestSysTime()
{
    const std::array<BYTE, kSystemBodySize> body{};
    (void)SendDefault(m_sysTimeId, data_request::kSystemTime, body);
}

void CRichesDataManagerEx::RequestHolidays()
{
    // An earlier request still out is withdrawn first, so its answer cannot arrive beside the new
    // one.
    if (m_holidaysId != 0 && m_manager != nullptr)
        m_manager->CancelRequest(&m_holidaysId);
    m_holidaysId = 0;
    const std::array<BYTE, kSystemBodySize> body{};
    (void)SendDefault(m_holidaysId, 6151, body);
}

void CRichesDataManagerEx::RequestFunds()
{
    // Leaves m_state unchanged when nothing can be sent.
    if (m_manager == nullptr || ReplyWindow() == kNullHwnd)
        return;
    m_manager->SendFundQuery(&m_fundsId, ReplyWindow());
    SetProgressText("正在下载资金数据...");
    m_state = EDownloadState::FundsRequested;
}

void CRichesDataManagerEx::RequestSharesHold()
{
    // Lowered before sending, so that a flag from an earlier download cannot make this one look
    // finished.
    m_holdingsDone = false;
    SetProgressText("正在下载持仓数据...");
    RequestHoldingsPage(nullptr);
    m_state = EDownloadState::HoldingsRequested;
}

// A null cursor asks for the first page and drops the rows held; any other cursor continues, and
// the table keeps its rows.
void CRichesDataManagerEx::RequestHoldingsPage(const char* cursor)
{
    if (m_manager == nullptr || ReplyWindow() == kNullHwnd)
        return;
    if (m_holdingsId != 0)
        m_manager->CancelRequest(&m_holdingsId);
    m_holdingsId = 0;
    if (cursor == nullptr)
        m_holdings.reset();
    if (m_holdings == nullptr)
        m_holdings = std::make_unique<CTextTable>();
    m_manager->SendPositionQuery(&m_holdingsId, ReplyWindow(), cursor);
}

void CRichesDataManagerEx::RequestTodayTrades()
{
    if (m_manager == nullptr || ReplyWindow() == kNullHwnd)
        return;
    if (m_todayTradesId != 0)
        m_manager->CancelRequest(&m_todayTradesId);
    m_todayTradesId = 0;
    CRequestTable table("410512");
    table.BeginRow();
    for (const char* field : {"fundid", "market", "secuid", "stkcode", "ordersno", "bankcode"})
        table.AddField(field, "");
    table.AddField("qryflag", "1");
    table.AddField("count", std::to_string(kPageRows));
    table.AddField("poststr", m_todayCursor);
    table.AddField("qryoperway", "");
    table.EndRow();
    (void)SendTextTableRequest(*m_manager, table, &m_todayTradesId, ReplyWindow());
    SetProgressText("正在下载当日成交数据...");
    m_state = EDownloadState::TodayTradesRequested;
}

// Starts a download by date range for either history or delivery. A transfer date of 0 means there
// is no range to ask for: the step counts as done and the state goes straight on without a
// request.
void CRichesDataManagerEx::StartDated(SDatedDownload& download)
{
    DWORD transfer = 0, time = 0;
    m_settings.GetTransferInfo(transfer, time);
    if (transfer == 0) {
        download.done = true;
        m_state = download.complete;
        return;
    }
    // The transfer date stays in earliest, while start may be moved forward so that one request
    // covers no more than the window.
    download.earliest = download.start = transfer;
    download.end = m_clock.Date();
    if (DaysBetween(download.start, download.end) > kHistoryWindowDays)
        download.start = AddDays(download.end, -kHistoryWindowDays);
    // One progress step for each full window plus one. If the window were 30 days, a transfer 65
    // days back would add 65 / 30 + 1 = 3. A transfer date after today counts as 0 days and adds
    // 1.
    m_maximum += std::max(0, DaysBetween(transfer, download.end)) / kHistoryWindowDays + 1;
    if (m_progress != nullptr)
        m_progress->SetRange(0, m_maximum);
    Count();
    download.table.RemoveAll();
    RequestDatedPage(download, nullptr);
    download.done = false;
    m_state = download.requested;
}

void CRichesDataManagerEx::RequestDatedPage(SDatedDownload& download, const char* cursor)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || ReplyWindow() == kNullHwnd)
        return;
    // The two downloads are told apart by address, so the argument must be a member of this object
    // and not a copy.
    const bool history = &download == &m_history;
    CRequestTable table(download.function);
    table.BeginRow();
    table.AddField("strdate", std::to_string(download.start));
    table.AddField("enddate", std::to_string(download.end));
    table.AddField("fundid", std::to_string(account->FundAccount(0)));
    if (history) {
        for (const char* field : {"market", "secuid", "stkcode", "bankcode"})
            table.AddField(field, "");
    } else {
        table.AddField("printflag", "0");
    }
    table.AddField("qryflag", "0");
    table.AddField("count", std::to_string(kPageRows));
    table.AddField("poststr", cursor != nullptr ? cursor : "");
    table.EndRow();
    if (download.requestId != 0)
        m_manager->CancelRequest(&download.requestId);
    download.requestId = 0;
    (void)SendTextTableRequest(*m_manager, table, &download.requestId, ReplyWindow());
    SetProgressText(history ? "正在下载历史成交数据..." : "正在下载交割单数据...");
}

void CRichesDataManagerEx::RequestGroupStatus()
{
    if (m_manager == nullptr) {
        m_state = EDownloadState::Failed;
        return;
    }
    DWORD date = m_calendar.TradeDate();
    const DWORD today = m_clock.Date();
    // Today replaces the calendar's trade date only when today is itself a trading day.
    if (today != date && m_calendar.IsTradingDay(today))
        date = today;
    std::vector<std::int32_t> ids;
    if (m_store != nullptr) {
        for (const SPolicyGroup* group : m_store->Groups()) {
            if (group->Get(policy_group_field::kTradeDate) != date)
                continue;
            for (const STradeSignalItem& item : group->Items()) {
                // Only groups with an item marked as on the server are asked about. One marked
                // item is enough, hence the break, and groups sharing an id are asked about once.
                if (!item.IsServerMarked())
                    continue;
                const auto id = item.Get(signal_item_field::kGroupId);
                if (std::ranges::find(ids, id) == ids.end())
                    ids.push_back(id);
                break;
            }
        }
    }
    // With nothing to ask, the state moves on here, and the poll goes to the next step at once.
    if (ids.empty()) {
        SetProgressText("条件单状态数据下载完成。");
        m_state = EDownloadState::StatusDone;
        return;
    }
    SetProgressText("正在下载条件单状态数据...");
    m_state = EDownloadState::StatusRequested;
    for (const std::int32_t id : ids) {
        std::array<BYTE, kStatusBodySize> body{};
        // The date fills bytes 0 to 3 and the group id bytes 4 to 7, both little-endian; the rest
        // of the body stays zero.
        le::Put32(body.data(), date);
        le::Put32(body.data() + 4, static_cast<DWORD>(id));
        SRequestItem entry;
        (void)SendDefault(entry.requestId, 6120, body);
        m_statusList.push_back(entry);
        // Statuses held for this id are dropped whatever the other part of their key, so an old
        // one cannot pass for the new answer.
        std::erase_if(m_statuses, [id](const auto& pair) { return pair.first.second == id; });
    }
}

void CRichesDataManagerEx::RequestExecRecords()
{
    // Continues from the highest number found at byte 4 of the records held: with 7 and 12 it
    // sends 12, with none 0. The map is ordered by another key, so all records are looked at.
    DWORD startKey = 0;
    for (const auto& [orderId, record] : m_execRecords)
        startKey = std::max(startKey, le::Get32(record.data() + 4));
    std::array<BYTE, kExecBodySize> body{};
    le::Put32(body.data(), startKey);
    (void)SendDefault(m_execId, 6131, body);
    m_state = EDownloadState::ExecRequested;
}

// Old texts are cleared along with the done marks, because StartCheck takes any text left on an
// item as a failure.
void CRichesDataManagerEx::RequestStaticData()
{
    for (SStaticRequestItem& item : m_static.Items()) {
        const auto body = CMarketStaticData::RequestBody(item);
        item.done = false;
        item.text.clear();
        (void)SendDefault(item.requestId, data_request::kStaticData, body);
    }
}

// Returns only when the answer is in, the limit has passed or the host is gone, handling messages
// meanwhile. It gives 1 if the right was granted and 0 otherwise; the error text is empty when the
// request could not be made.
int CRichesDataManagerEx::QueryPolicyRight(std::string* error)
{
    if (error != nullptr)
        error->clear();
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1 || !EnsureProgressWindow())
        return 0;
    if (m_rightId != 0)
        m_manager->CancelRequest(&m_rightId);
    m_rightId = 0;
    // Both parts of the previous answer are emptied, so the decision below rests on the new one
    // alone.
    m_right.RemoveAll();
    m_rightAnswer = {};
    const std::vector<BYTE> request = BuildPolicyRightRequest(account->LoginRecord(0).customerId);
    if (!SendDefault(m_rightId, kPolicyRightRequestKind, request))
        return 0;
    const PluginPresence plugin;
    // The slot going back to 0 is the sign that the request has ended.
    const plat::WaitOutcome outcome = plat::PumpUntil([this, &plugin] { return m_rightId == 0 || plugin.Gone(); },
                                                      kRightQueryLimitMs, HostMainWindow());
    // Comes first after the wait, before any member is used again.
    if (outcome == plat::WaitOutcome::WindowGone || plugin.Gone())
        return 0;
    if (outcome == plat::WaitOutcome::TimedOut) {
        // Cancelled so that a late answer does not reach the next query.
        m_manager->CancelRequest(&m_rightId);
        m_rightId = 0;
        if (error != nullptr)
            *error = "查询用户条件单权限超时！";
        return 0;
    }
    std::string text;
    const bool granted = PolicyRightGranted(m_rightAnswer, m_right, text);
    // The text is handed over in either case, granted or not.
    if (error != nullptr)
        *error = text;
    return granted ? 1 : 0;
}

// Searches from row 1, as row 0 holds no position, and takes the first row with this code. Null
// means no table, an empty code or no such row. Do not keep the pointer across a new holdings
// request, which replaces the table.
const char* CRichesDataManagerEx::HoldingCell(std::string_view code, const char* column) const
{
    if (m_holdings == nullptr || code.empty())
        return nullptr;
    for (int row = 1; row < m_holdings->GetRowCount(); ++row) {
        const char* stkcode = m_holdings->GetValue(row, "stkcode");
        if (stkcode != nullptr && code == stkcode)
            return m_holdings->GetValue(row, column);
    }
    return nullptr;
}

// A stock that is not held gives 0, the same as a cell that does not start with a number.
float CRichesDataManagerEx::GetHoldingLastPrice(std::string_view code) const
{
    const char* price = HoldingCell(code, "lastprice");
    return price != nullptr ? std::strtof(price, nullptr) : 0.0f;
}

// Reads whole units only: "1200.00" gives 1200, since the conversion stops at the point.
int CRichesDataManagerEx::GetHoldingAvailable(std::string_view code) const
{
    const char* available = HoldingCell(code, "stkavl");
    return available != nullptr ? std::atoi(available) : 0;
}

// Passes the holdings lookup along as a function, so the static data can ask for a held stock's
// last price without knowing the holdings table.
float CRichesDataManagerEx::GetPreClosePrice(std::string_view code, DWORD date) const
{
    return m_static.GetPreClosePrice(code, date, m_calendar,
                                     [this](std::string_view held) { return GetHoldingLastPrice(held); });
}
