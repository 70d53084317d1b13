// The answer side of the conditional-order data manager: which request an answer, error answer
// or time-out belongs to, the paging of the trading counter's tables and what the server's
// binary answers carry. Every count and length of an answer is checked against its bytes
// before a record is read; a short answer fails its step with a text.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/Presenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr WORD kErrorAnswer = 2009;
constexpr WORD kRejected = 6100;
// The record count is a 32-bit value at byte 175, so the records begin right behind it at 179.
constexpr std::size_t kStatusCountAt = 175;
constexpr std::size_t kStatusRecordsAt = 179;
constexpr std::size_t kStatusRecordSize = 198;
// The execution answer starts with its 32-bit record count, and byte 4 tells whether it is the
// last batch. The records follow from byte 21.
constexpr std::size_t kExecRecordsAt = 21;
constexpr std::size_t kExecRecordSize = 136;
constexpr std::size_t kExecOrderIdAt = 91, kExecOrderIdWidth = 13;
constexpr std::size_t kHolidayCountAt = 16;
constexpr std::size_t kHolidaysAt = 20;
constexpr std::size_t kStaticFailureTextAt = 20;
constexpr std::size_t kRejectTextAt = 20;

// A body that ends at or before the offset gives an empty text, so callers can pass a short or
// empty answer unchecked.
std::string TextFrom(std::span<const BYTE> body, std::size_t at)
{
    return at < body.size() ? GetRecordText(body.subspan(at)) : std::string();
}

// Claims an answer for a request slot. Zero means that nothing is outstanding, so an idle slot
// matches no id. Clearing the slot on a match makes a second answer or a late time-out under the
// same id fall through.
bool Take(unsigned& slot, unsigned id)
{
    if (slot == 0 || slot != id)
        return false;
    slot = 0;
    return true;
}

// The "poststr" of the table's last data row.
std::string LastCursor(const CTextTable& table)
{
    // Row 0 is the heading, so a table has a data row only from a row count of 2. A missing column
    // gives an empty cursor instead of a null string.
    const char* cursor = table.GetRowCount() > 1 ? table.GetValue(table.GetRowCount() - 1, "poststr") : nullptr;
    return cursor != nullptr ? cursor : "";
}

}  // namespace

LRESULT CRichesDataManagerEx::OnTradeEvent(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
    // The reply window is null before the first download. Testing that first keeps a record whose
    // own window is null from passing as ours.
    if (record == nullptr || ReplyWindow() == kNullHwnd || record->window != ReplyWindow())
        return 0;
    if (record->event == KyvernEventAnswer)
        DispatchAnswer(*record);
    else if (record->event == KyvernEventTimeout)
        OnTimeout(record->requestId);
    // Set after the handler has run, so the waiting poll sees the new state when it looks again.
    m_wake = true;
    return 0;
}

SRequestItem* CRichesDataManagerEx::StartEntry(unsigned id)
{
    const auto found = std::ranges::find(m_startList, id, &SRequestItem::requestId);
    // Settled entries carry id 0, so a search for 0 could find one of them. The test on the id
    // rules that out.
    return id != 0 && found != m_startList.end() ? &*found : nullptr;
}

SRequestItem* CRichesDataManagerEx::StatusEntry(unsigned id)
{
    const auto found = std::ranges::find(m_statusList, id, &SRequestItem::requestId);
    return id != 0 && found != m_statusList.end() ? &*found : nullptr;
}

void CRichesDataManagerEx::DispatchAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    if (id == 0)
        return;
    // Missing data or a length of zero or less becomes an empty span, so the handlers below need
    // only compare sizes.
    const std::span<const BYTE> body =
        record.data != nullptr && record.dataLength > 0
            ? std::span<const BYTE>(record.data, static_cast<std::size_t>(record.dataLength))
            : std::span<const BYTE>{};
    switch (record.functionCode) {
    case RequestKindTextTable:
        OnTextAnswer(record);
        // A text answer can also belong to a status request. Its entry is settled here by id
        // alone, whatever OnTextAnswer did with the table.
        if (SRequestItem* entry = StatusEntry(id)) {
            entry->requestId = 0;
            entry->done = true;
            entry->text.clear();
        }
        return;
    case kErrorAnswer: OnRequestFailure(id, TextFrom(body, kErrorAnswerTextOffset)); return;
    case kRejected: {
        const std::string text = TextFrom(body, kRejectTextAt);
        // The error number is in the first four bytes of the body. A shorter body shows 0.
        const DWORD code = body.size() >= 4 ? le::Get32(body.data()) : 0;
        // The request is settled before the message box opens, so its step is already marked as
        // failed while the user reads the text.
        OnRequestFailure(id, text);
        char box[640];
        std::snprintf(box, sizeof box, "%s 错误号：%d", text.c_str(), static_cast<int>(code));
        (void)plat::MessageBox(ReplyWindow(), box, "错误", MB_ICONERROR);
        return;
    }
    case data_request::kUserInfo: OnUserInfoAnswer(id, body); return;
    case data_request::kSystemTime: OnSystemTimeAnswer(id, body); return;
    case 6151: OnHolidaysAnswer(id, body); return;
    case 6120: OnGroupStatusAnswer(id, body); return;
    case 6131: OnExecRecordsAnswer(id, body); return;
    case kPolicyRightRequestKind:
        if (Take(m_rightId, id))
            OnRightAnswer(body);
        return;
    case data_request::kStaticData: {
        std::string text;
        // The flag and the progress count change only when the static data accepts the answer. A
        // text it supplies takes the place of the standard one.
        if (m_static.OnStaticAnswer(id, body, text)) {
            m_staticDataFlag = true;
            Count();
            SetProgressText(text.empty() ? "静态文件下载完成。" : text);
        }
        return;
    }
    case data_request::kStaticFailure: {
        // The failure names no item in its body: the item waiting under the id takes the text,
        // so the start check does not wait for an answer that will not come.
        const std::string text = TextFrom(body, kStaticFailureTextAt);
        for (SStaticRequestItem& item : m_static.Items())
            if (Take(item.requestId, id)) {
                item.done = true;
                item.text = text.empty() ? "静态文件下载失败。" : text;
            }
        SetProgressText(text);
        return;
    }
    default: return;
    }
}

bool CRichesDataManagerEx::ParseInto(const TradeEventRecord& record, CTextTable& table, bool append,
                                     std::string& function)
{
    // Cleared first so that a name left from an earlier answer cannot match. A true result only
    // says that a table was read; callers compare the function number to learn whether it is
    // theirs.
    function.clear();
    return record.data != nullptr && m_manager != nullptr &&
           m_manager->ParseAnswer(record.data, &function, &table, append ? TRUE : FALSE) != FALSE;
}

void CRichesDataManagerEx::OnTextAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    std::string function;
    // DispatchAnswer has already dropped id 0, so an idle slot cannot match in this chain. Funds
    // that cannot be parsed or carry another function number leave the slot taken, and the request
    // keeps waiting for its answer or time-out.
    if (id == m_fundsId) {
        if (!ParseInto(record, m_funds, false, function) || function != "410502")
            return;
        m_fundsId = 0;
        SettleStartEntry(id, {});
        Count();
        SetProgressText("资金数据下载完成。");
        m_state = EDownloadState::FundsDone;
    } else if (id == m_holdingsId) {
        OnHoldingsAnswer(record);
    } else if (id == m_todayTradesId) {
        OnTodayTradesAnswer(record);
    } else if (id == m_history.requestId) {
        OnDatedAnswer(m_history, record);
    } else if (id == m_delivery.requestId) {
        OnDatedAnswer(m_delivery, record);
    }
}

void CRichesDataManagerEx::OnHoldingsAnswer(const TradeEventRecord& record)
{
    // Freed before parsing, unlike the other table downloads, because here an unreadable answer
    // also ends the step.
    m_holdingsId = 0;
    if (m_holdings == nullptr)
        m_holdings = std::make_unique<CTextTable>();
    // Row counts include the heading. A first page of 100 holdings gives 101 rows, and 100 % 100
    // == 0 asks for another page. If that brings 30, the count is 131 and the remainder 30 ends
    // the step. If it brings none, the count equals the one before, which stops the same page from
    // being requested forever.
    const int before = m_holdings->GetRowCount();
    std::string function;
    const bool parsed = ParseInto(record, *m_holdings, true, function) && function == "410503";
    const int rows = m_holdings->GetRowCount();
    // A full page asks for the next one; anything else, a foreign answer included, ends it.
    if (parsed && rows != before && rows > 1 && (rows - 1) % kPageRows == 0) {
        const std::string cursor = LastCursor(*m_holdings);
        RequestHoldingsPage(cursor.c_str());
        return;
    }
    m_holdingsDone = true;
    Count();
    SetProgressText("持仓数据下载完成。");
    m_state = EDownloadState::HoldingsDone;
}

void CRichesDataManagerEx::OnTodayTradesAnswer(const TradeEventRecord& record)
{
    // An empty cursor marks the first page, which replaces the table; later pages are appended.
    const bool append = !m_todayCursor.empty();
    const int before = append ? m_todayTrades.GetRowCount() : 1;
    std::string function;
    if (!ParseInto(record, m_todayTrades, append, function) || function != "410512")
        return;
    m_todayTradesId = 0;
    // Counts only the data rows this answer added, with the heading taken off. A first page with
    // 101 rows brought 100, so another is requested; growth from 101 to 131 brought 30 and ends
    // the step.
    const int brought = std::max(0, m_todayTrades.GetRowCount() - std::max(before, 1));
    // Moved on only when rows arrived, so an empty page keeps the last valid cursor.
    if (brought > 0)
        m_todayCursor = LastCursor(m_todayTrades);
    Count();
    if (brought >= kPageRows) {
        RequestTodayTrades();
        return;
    }
    SetProgressText("当日成交数据下载完成。");
    m_state = EDownloadState::TodayTradesDone;
}

void CRichesDataManagerEx::OnDatedAnswer(SDatedDownload& download, const TradeEventRecord& record)
{
    const int before = download.table.GetRowCount();
    std::string function;
    if (!ParseInto(record, download.table, true, function) || function != download.function)
        return;
    download.requestId = 0;
    const int rows = download.table.GetRowCount();
    // Any page that adds rows asks for the next one, full or not. A date window is therefore
    // finished only by an answer that adds nothing.
    if (rows >= 2 && rows != before) {
        const std::string cursor = LastCursor(download.table);
        RequestDatedPage(download, cursor.c_str());
        return;
    }
    // Reached when the current window is exhausted. The start moves back window by window but
    // never past the earliest date, which is what ends the download.
    if (download.earliest < download.start) {
        // The counter's dates are inclusive: the next window ends the day before this one
        // began, so that the trades of that day are not taken twice.
        download.end = AddDays(download.start, -1);
        // Must come after the end date is set, since that still needs the old start. With a start
        // at day 300 and the earliest at day 150, the next windows are days 200 to 299 and 150 to
        // 199, and then the download is done.
        download.start = std::max(AddDays(download.start, -kHistoryWindowDays), download.earliest);
        Count();
        // No row of the new window is known yet, so its first page is requested without a cursor.
        RequestDatedPage(download, nullptr);
        return;
    }
    download.done = true;
    SetProgressText(std::string(download.name) + "数据下载完成。");
    m_state = download.complete;
}

void CRichesDataManagerEx::OnUserInfoAnswer(unsigned id, std::span<const BYTE> body)
{
    if (!Take(m_userInfoId, id))
        return;
    if (body.size() >= 8) {
        char version[32];
        std::snprintf(version, sizeof version, "%d.%d.%d.%d", le::Get16(body.data()), le::Get16(body.data() + 2),
                      le::Get16(body.data() + 4), le::Get16(body.data() + 6));
        m_serverVersion = version;
    }
    SettleStartEntry(id, {});
    Count();
    SetProgressText("更新用户信息完成。");
}

void CRichesDataManagerEx::OnSystemTimeAnswer(unsigned id, std::span<const BYTE> body)
{
    if (!Take(m_sysTimeId, id))
        return;
    // The size test comes first so that both 32-bit values can be read. A time the clock refuses
    // fails the start entry just as a short body does, and is not counted as progress.
    if (body.size() < 8 || !m_clock.SetServerTime(le::Get32(body.data()), le::Get32(body.data() + 4))) {
        SettleStartEntry(id, "系统时间数据无效。");
        return;
    }
    SettleStartEntry(id, {});
    Count();
    SetProgressText("获取系统时间完成。");
}

void CRichesDataManagerEx::OnHolidaysAnswer(unsigned id, std::span<const BYTE> body)
{
    if (!Take(m_holidaysId, id))
        return;
    // The count is widened to 64 bits so that count * 4 cannot wrap: 0x40000000 dates would come
    // to 0 in 32 bits and pass the check. Three dates need 20 + 12 = 32 bytes.
    const std::uint64_t count = body.size() >= kHolidaysAt ? le::Get32(body.data() + kHolidayCountAt) : 0;
    if (body.size() < kHolidaysAt || count * 4 > body.size() - kHolidaysAt) {
        SettleStartEntry(id, "假日表数据不完整。");
    } else {
        std::vector<DWORD> dates;
        for (std::size_t i = 0; i < count; ++i)
            dates.push_back(le::Get32(body.data() + kHolidaysAt + 4 * i));
        m_calendar.AddHolidays(dates);
        SettleStartEntry(id, {});
        Count();
        SetProgressText("假日表数据下载完成。");
    }
    // Runs after an incomplete holiday table too, so static data is still requested. The trade
    // date is updated last, when any new holidays are already in the calendar.
    RequestStaticData();
    m_calendar.UpdateTradeDate();
}

void CRichesDataManagerEx::OnGroupStatusAnswer(unsigned id, std::span<const BYTE> body)
{
    SRequestItem* entry = StatusEntry(id);
    if (entry == nullptr)
        return;
    // Freed before the length check, so a short answer also ends the wait. Its entry then stays
    // not done, which keeps the all-done test below from succeeding.
    entry->requestId = 0;
    const std::uint64_t count = body.size() >= kStatusRecordsAt ? le::Get32(body.data() + kStatusCountAt) : 0;
    if (body.size() < kStatusRecordsAt || count * kStatusRecordSize > body.size() - kStatusRecordsAt) {
        entry->text = "条件单状态数据不完整。";
        SetProgressText(entry->text);
        m_state = EDownloadState::Failed;
        return;
    }
    entry->done = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::span<const BYTE> record = body.subspan(kStatusRecordsAt + i * kStatusRecordSize, kStatusRecordSize);
        // The policy id is the 16-bit value at byte 8 of the record, the group id the 32-bit value
        // at byte 4. A later record with the same pair overwrites the earlier one.
        const StatusKey key{le::Get16(record.data() + 8), static_cast<std::int32_t>(le::Get32(record.data() + 4))};
        std::ranges::copy(record, m_statuses[key].begin());
    }
    // The store receives the whole answer, header included, and only after its length has been
    // checked.
    if (m_store != nullptr)
        (void)m_store->UpdateGroupStatus(body);
    Count();
    // Several status requests can be outstanding, and their answers may come in any order. The
    // step completes only with the answer that settles the last entry.
    if (std::ranges::all_of(m_statusList, &SRequestItem::done)) {
        SetProgressText("条件单状态数据下载完成。");
        m_state = EDownloadState::StatusDone;
    }
}

void CRichesDataManagerEx::OnExecRecordsAnswer(unsigned id, std::span<const BYTE> body)
{
    if (!Take(m_execId, id))
        return;
    // Two records need 21 + 2 * 136 = 293 bytes. The 64-bit product keeps a huge count from
    // wrapping past the check.
    const std::uint64_t count = body.size() >= kExecRecordsAt ? le::Get32(body.data()) : 0;
    if (body.size() < kExecRecordsAt || count * kExecRecordSize > body.size() - kExecRecordsAt) {
        SetProgressText("条件单执行情况数据不完整。");
        m_state = EDownloadState::Failed;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::span<const BYTE> record = body.subspan(kExecRecordsAt + i * kExecRecordSize, kExecRecordSize);
        // Keyed by the order id text inside the record, so a record sent again in a later batch
        // replaces the one held.
        std::ranges::copy(record,
                          m_execRecords[GetRecordText(record.subspan(kExecOrderIdAt, kExecOrderIdWidth))].begin());
    }
    Count();
    // Readable because the length check above guarantees 21 bytes. A nonzero value marks the last
    // batch; zero asks for the next one, and the records taken so far stay in the map.
    if (body[4] != 0) {
        m_execDone = true;
        SetProgressText("条件单执行情况数据下载完成。");
        m_state = EDownloadState::ExecDone;
        return;
    }
    RequestExecRecords();
}

void CRichesDataManagerEx::OnRightAnswer(std::span<const BYTE> body)
{
    // The table parser is passed in as a callback that reports failure when there is no manager.
    // It parses with FALSE for append, so rows of an earlier right query are not kept.
    m_rightAnswer = ReadPolicyRightAnswer(
        body,
        [this](std::span<const BYTE> buffer, std::string& function, CTextTable& table) {
            return m_manager != nullptr && m_manager->ParseAnswer(buffer.data(), &function, &table, FALSE) != FALSE;
        },
        m_right);
}

void CRichesDataManagerEx::OnTimeout(unsigned id)
{
    if (id == 0)
        return;
    struct STimeout {
        unsigned* slot;
        const char* text;
    };
    // Holds the addresses of the slots, so that Take can clear the one that matches. A time-out of
    // one of these steps ends the refresh download with TimedOut.
    const STimeout steps[] = {{&m_fundsId, "请求资金超时"},
                              {&m_holdingsId, "请求持仓明细超时！"},
                              {&m_delivery.requestId, "请求交割单信息超时！"},
                              {&m_todayTradesId, "请求当日成交信息超时！"},
                              {&m_history.requestId, "请求历史成交信息超时！"}};
    for (const STimeout& step : steps)
        if (Take(*step.slot, id)) {
            SetProgressText(step.text);
            m_state = EDownloadState::TimedOut;
        }
    if (Take(m_rightId, id))
        m_rightAnswer = {false, "请求条件下单使用权限超时！"};
    // These slots are only freed here. A start-list entry under the same id gets its text further
    // down.
    for (unsigned* slot : {&m_userInfoId, &m_sysTimeId, &m_holidaysId, &m_execId})
        (void)Take(*slot, id);
    for (SStaticRequestItem& item : m_static.Items())
        if (Take(item.requestId, id)) {
            // Marked done although nothing arrived, so that the item is no longer waited for; the
            // text records the failure.
            item.done = true;
            item.text = "请求静态文件超时！";
        }
    const char* timeoutText = "请求数据超时！";
    if (StartEntry(id) != nullptr)
        SettleStartEntry(id, timeoutText);
    if (SRequestItem* entry = StatusEntry(id)) {
        *entry = {0, false, timeoutText};
        SetProgressText(timeoutText);
        m_state = EDownloadState::TimedOut;
    }
}

void CRichesDataManagerEx::OnRequestFailure(unsigned id, const std::string& text)
{
    // A step of the refresh whose request failed ends it: the counter sends no further answer.
    for (unsigned* slot :
         {&m_fundsId, &m_holdingsId, &m_todayTradesId, &m_history.requestId, &m_delivery.requestId, &m_execId})
        if (Take(*slot, id))
            m_state = EDownloadState::Failed;
    // Gives a waiting right query its result, with the server's text as the reason.
    if (Take(m_rightId, id))
        m_rightAnswer = {false, text};
    for (unsigned* slot : {&m_userInfoId, &m_sysTimeId, &m_holidaysId})
        (void)Take(*slot, id);
    SettleStartEntry(id, text);
    if (SRequestItem* entry = StatusEntry(id)) {
        *entry = {0, false, text};
        m_state = EDownloadState::Failed;
    }
    SetProgressText(text);
}

void CRichesDataManagerEx::SettleStartEntry(unsigned id, const std::string& failure)
{
    // The failure text also decides the outcome: empty marks the entry done, anything else leaves
    // it not done with the text as reason. The id becomes 0, so a later event under it finds no
    // entry.
    if (SRequestItem* entry = StartEntry(id))
        *entry = {0, failure.empty(), failure};
    // Shown even when the id has no start-list entry.
    if (!failure.empty())
        SetProgressText(failure);
}
