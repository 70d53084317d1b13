/*
 * Sends the conditional-order requests of one window to the server and keeps track of those still
 * unanswered. Bodies are fixed little-endian layouts that go out through Send, which leaves the
 * request id in a slot; 0 in a slot means nothing is out. Stops, restarts and new groups can
 * overlap, so they are kept in maps by id instead. A new group is checked, turned into a head with
 * its policy records, sent, and then noted in the group store. Init or AttachWindow must come
 * first, as nothing is sent without a manager and a window.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kDateText = "请确认交易日期 TradeDate:%d";
constexpr const char* kGroupKeyText = "请确认交易日期、组ID，TradeDate:%d，GroupID:%d";
constexpr const char* kSendFailedText = "条件单请求发送失败";
constexpr const char* kWaitTimeoutText = "请求条件单信息超时";
constexpr const char* kNoAccountText = "TradeBusiWndManager：取不到账户信息";
constexpr const char* kNoShareholderText = "TradeBusiWndManager：取不到股东信息";
constexpr const char* kWithdrawSecuid = "00000000000000000000";
constexpr std::uint32_t kAnswerWaitMs = 30'000;
constexpr std::uint32_t kCancelWaitMs = 5'000;
constexpr int kHistoryTimeoutSeconds = 60;
constexpr DWORD kImportBodyVersion = 20200327;
// Place of the withdrawal flag inside a finished group body, used to patch an imported body that
// is not built here.
constexpr std::size_t kWithdrawFlagOffset = 129;

template <class... Args> std::string Format(const char* format, Args... args)
{
    // Text beyond 255 bytes is cut, as snprintf never writes past the buffer and always ends it
    // with a zero.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string CountText(std::size_t count)
{
    return Format("请检查条件单数量，一组最多%d个条件单，当前%d个", static_cast<int>(kMaxPoliciesPerRequest),
                  static_cast<int>(count));
}

// Writes four bytes without a range check, so the caller's body must reach at least to at + 4.
void PutU32(std::span<BYTE> body, std::size_t at, DWORD value)
{
    le::Put32(body.data() + at, value);
}

}  // namespace

// Cancelling also reports unanswered groups to the store, so the store must outlive this object or
// have been detached from it before.
CRichesOrderManagerEx::~CRichesOrderManagerEx()
{
    CancelOutstanding();
}

void CRichesOrderManagerEx::Init(CWnd* owner, ITradeBusiWndManager* manager)
{
    m_owner = owner;
    m_manager = manager;
}

void CRichesOrderManagerEx::AttachWindow(CWnd& window, ITradeBusiWndManager* manager, const CTradeCalendar* calendar,
                                         CPolicyGroupManager* store)
{
    Init(&window, manager);
    SetDataManager(calendar);
    SetGroupStore(store);
    // The handler holds this object's address, so the object must live as long as the window can
    // still deliver the event.
    window.OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return OnTradeEvent(w, l); });
}

HWND CRichesOrderManagerEx::GetOwnerHwnd() const
{
    return m_owner != nullptr ? m_owner->GetSafeHwnd() : kNullHwnd;
}

// Needs both the manager that sends and a living window handle that gets the answer. Send itself
// checks neither, so each path to it asks here first.
bool CRichesOrderManagerEx::Ready() const
{
    return m_manager != nullptr && GetOwnerHwnd() != kNullHwnd;
}

// Withdraws what is still out in three steps: the single-request slots, the group submissions
// without an answer, then the requests kept by id. Without a manager nothing is touched.
void CRichesOrderManagerEx::CancelOutstanding()
{
    if (m_manager == nullptr)
        return;
    for (unsigned* slot :
         {&m_policyInfoId, &m_groupListId, &m_statusListId, &m_historyId, &m_historyCancelId, &m_groupStatusId,
          &m_addPoliciesId, &m_cancelPolicyId, &m_execGateOrdersId, &m_holidaysId, &m_groupInfoId}) {
        // A slot is zeroed whether or not it was in use, which also ends a WaitForSlot that is
        // still watching it.
        if (*slot != 0)
            m_manager->CancelRequest(slot);
        *slot = 0;
    }
    // A group sent and never answered may or may not run on the server: its lists say so.
    while (!m_groupAdds.empty())
        NoteGroupAdd(m_groupAdds.begin()->first, false, kUnansweredSubmissionText);
    // Runs after the loop above, which needs only m_groupAdds; a sent group has an entry there and
    // in m_submissions under the same id.
    for (auto* requests : {&m_submissions, &m_stops}) {
        for (auto& [id, group] : *requests) {
            // The key of a map entry is const, while CancelRequest takes a pointer to a changeable
            // id, so it gets a copy.
            unsigned request = id;
            m_manager->CancelRequest(&request);
        }
        requests->clear();
    }
}

// Settles one group submission by its request id and passes the outcome to the store. Ids without
// an entry, such as those of restarts, are ignored, so a submission is reported at most once.
void CRichesOrderManagerEx::NoteGroupAdd(unsigned requestId, bool accepted, const std::string& text)
{
    const auto add = m_groupAdds.find(requestId);
    if (add == m_groupAdds.end())
        return;
    // Copied because erasing ends the life of the entry. The erase comes before the store is told,
    // so a call back into this object finds the submission already settled.
    const SGroupAdd group = add->second;
    m_groupAdds.erase(add);
    if (m_store != nullptr)
        m_store->NoteSubmission(group.groupId, group.tradeDate, accepted, text);
}

void CRichesOrderManagerEx::ResetData()
{
    CancelOutstanding();
    // A CancelPolicyAndWait still pumping messages takes its missing entry as settled and returns
    // false.
    m_cancelWaits.clear();
    ForgetServerData();
}

// Drops only what the server has answered; requests still out, group submissions and cancel waits
// stay as they are.
void CRichesOrderManagerEx::ForgetServerData()
{
    m_groupList.clear();
    m_policies.clear();
    m_statuses.clear();
    m_orders.clear();
    m_holidays.clear();
    m_history.clear();
}

bool CRichesOrderManagerEx::IsTradingDay(DWORD date) const
{
    return m_calendar != nullptr && m_calendar->IsTradingDay(date);
}

DWORD CRichesOrderManagerEx::GetNextTradingDay(DWORD date) const
{
    // 0 stands for no date without a calendar, and the requests below refuse a date of 0.
    return m_calendar != nullptr ? m_calendar->GetNextTradingDay(date) : 0;
}

DWORD CRichesOrderManagerEx::GetSubmitTradeDate() const
{
    return m_calendar != nullptr ? m_calendar->GetSubmitTradeDate(EGroupKind::Any) : 0;
}

bool CRichesOrderManagerEx::GetStockName(std::string_view code, std::string_view market, std::string& name) const
{
    // Cleared first, so a refused market or a failed lookup never leaves the name of an earlier
    // stock.
    name.clear();
    if (market != "0" && market != "1")
        return false;
    return m_nameLookup && m_nameLookup(code, name);
}

DWORD CRichesOrderManagerEx::CurrentTradeDate() const
{
    return m_calendar != nullptr ? m_calendar->TradeDate() : 0;
}

void CRichesOrderManagerEx::ShowBox(const std::string& text, const char* caption, UINT type) const
{
    (void)plat::MessageBox(GetOwnerHwnd(), text, caption, type);
}

// The manager must not be null; callers make sure of it through Ready. A timeout of 0 or less
// takes the manager's default. The text is written only on failure, so on success it keeps what
// the caller had in it.
bool CRichesOrderManagerEx::Send(unsigned& slot, WORD kind, std::span<const BYTE> body, std::string& text,
                                 int timeoutSeconds)
{
    const BOOL sent = timeoutSeconds > 0
                          ? m_manager->SendRequest(&slot, kind, body.data(), static_cast<unsigned>(body.size()),
                                                   GetOwnerHwnd(), timeoutSeconds)
                          : m_manager->SendRequestDefault(&slot, kind, body.data(), static_cast<unsigned>(body.size()),
                                                          GetOwnerHwnd());
    if (sent == FALSE) {
        text = kSendFailedText;
        return false;
    }
    return true;
}

bool CRichesOrderManagerEx::RequestPolicyInfo(DWORD tradeDate, std::string& text)
{
    if (tradeDate == 0) {
        text = Format(kDateText, static_cast<int>(tradeDate));
        return false;
    }
    // A date after the current trade date is asked for only when it is the next one orders can be
    // submitted for: on a Friday with Monday as submit date, Monday passes and Tuesday does not.
    // True without a request means there is no error to show, not that an answer will come.
    if (!Ready() || m_calendar == nullptr || (tradeDate > CurrentTradeDate() && tradeDate != GetSubmitTradeDate()))
        return true;
    std::array<BYTE, 20> body{};
    PutU32(body, 0, tradeDate);
    return Send(m_policyInfoId, policy_request::kPolicyInfo, body, text);
}

// Shared by the group list and the status list, which differ only in slot, kind and kept copy. The
// body starts with date, cursor, page size and page number, four bytes each.
bool CRichesOrderManagerEx::SendListRequest(unsigned& slot, std::array<BYTE, kPolicyListRequestSize>& copy, WORD kind,
                                            DWORD tradeDate, DWORD cursor, DWORD pageSize, DWORD pageNo,
                                            std::string& text)
{
    if (tradeDate == 0) {
        text = Format(kDateText, static_cast<int>(tradeDate));
        return false;
    }
    if (!Ready() || m_calendar == nullptr || (tradeDate > CurrentTradeDate() && tradeDate != GetSubmitTradeDate()))
        return true;
    std::array<BYTE, kPolicyListRequestSize> body{};
    PutU32(body, 0, tradeDate);
    PutU32(body, 4, cursor);
    PutU32(body, 8, pageSize);
    PutU32(body, 12, pageNo);
    // Kept before sending, so the copy is already in place when the answer arrives. The early
    // returns above leave the copy of the previous request.
    copy = body;
    return Send(slot, kind, body, text);
}

bool CRichesOrderManagerEx::RequestPolicyGroupList(DWORD tradeDate, DWORD cursor, DWORD pageSize, DWORD pageNo,
                                                   std::string& text)
{
    return SendListRequest(m_groupListId, m_groupListRequest, policy_request::kGroupList, tradeDate, cursor, pageSize,
                           pageNo, text);
}

bool CRichesOrderManagerEx::RequestPolicyStatusList(DWORD tradeDate, DWORD cursor, DWORD pageSize, DWORD pageNo,
                                                    std::string& text)
{
    return SendListRequest(m_statusListId, m_statusListRequest, policy_request::kStatusList, tradeDate, cursor,
                           pageSize, pageNo, text);
}

// Returns when the slot goes back to 0, which is left to the code that handles the answer. Other
// window messages run meanwhile, so members may have changed when this returns.
bool CRichesOrderManagerEx::WaitForSlot(const unsigned& slot, std::string& text)
{
    const plat::WaitOutcome outcome = plat::PumpUntil([&slot] { return slot == 0; }, kAnswerWaitMs, GetOwnerHwnd());
    if (outcome == plat::WaitOutcome::Done)
        return true;
    // The view is gone or the server is silent: the caller keeps its timer and pending date.
    text = kWaitTimeoutText;
    return false;
}

bool CRichesOrderManagerEx::RequestHistoryPolicies(DWORD tradeDate, std::string& text, DWORD start)
{
    if (tradeDate == 0) {
        text = Format(kDateText, static_cast<int>(tradeDate));
        return false;
    }
    // History exists only for days before the current trade date; for that day or a later one
    // nothing is sent and no error is told.
    if (!Ready() || m_calendar == nullptr || tradeDate >= CurrentTradeDate())
        return true;
    // A start of 0 begins a new download and drops the rows held so far; any other start continues
    // and keeps them.
    if (start == 0)
        m_history.clear();
    std::array<BYTE, 24> body{};
    PutU32(body, 0, tradeDate);
    PutU32(body, 4, start);
    if (!Send(m_historyId, policy_request::kHistory, body, text, kHistoryTimeoutSeconds))
        return false;
    // The wait ends after 30 seconds while the request itself has 60, so an answer can still come
    // after this has returned false.
    return WaitForSlot(m_historyId, text);
}

// The cancel is sent and not waited for: it is asked for while a view closes or a download is
// given up, and nothing may wait on the network then. Its answer or error comes as any other.
bool CRichesOrderManagerEx::CancelHistoryTransfer(DWORD tradeDate, std::string& text)
{
    if (tradeDate == 0) {
        text = Format(kDateText, static_cast<int>(tradeDate));
        return false;
    }
    if (!Ready() || m_calendar == nullptr || tradeDate >= CurrentTradeDate())
        return true;
    std::array<BYTE, 20> body{};
    PutU32(body, 0, tradeDate);
    return Send(m_historyCancelId, policy_request::kHistoryCancel, body, text);
}

// Common body of the requests that name one group: date at 0, group id at 4, zeros after that.
// When the window or manager is missing it returns false and leaves the text as it was.
bool CRichesOrderManagerEx::SendGroupRequest(unsigned& slot, WORD kind, DWORD tradeDate, std::int32_t groupId,
                                             std::string& text, std::size_t size, BYTE tail)
{
    if (tradeDate == 0 || groupId == 0) {
        text = Format(kGroupKeyText, static_cast<int>(tradeDate), groupId);
        return false;
    }
    if (!Ready())
        return false;
    std::vector<BYTE> body(size, 0);
    PutU32(body, 0, tradeDate);
    PutU32(body, 4, static_cast<DWORD>(groupId));
    // The tail is sent only by bodies longer than 24 bytes. A stop uses 25, so its remove flag is
    // the last byte.
    if (size > 24)
        body[24] = tail;
    return Send(slot, kind, body, text);
}

bool CRichesOrderManagerEx::RequestPolicyGroupInfo(DWORD tradeDate, std::int32_t groupId, std::string& text)
{
    return SendGroupRequest(m_groupInfoId, policy_request::kGroupInfo, tradeDate, groupId, text);
}

bool CRichesOrderManagerEx::RequestPolicyGroupStatus(DWORD tradeDate, std::int32_t groupId, std::string& text)
{
    return SendGroupRequest(m_groupStatusId, policy_request::kGroupStatus, tradeDate, groupId, text);
}

bool CRichesOrderManagerEx::StopPolicyGroup(DWORD tradeDate, std::int32_t groupId, std::string& text, bool remove)
{
    // Several stops may be out at once (a stop and a delete of two groups): each is kept by its id.
    unsigned id = 0;
    if (!SendGroupRequest(id, policy_request::kStopGroup, tradeDate, groupId, text, 25, remove ? 1 : 0))
        return false;
    // Noted only after a successful send, as the id is 0 until then.
    m_stops[id] = groupId;
    return true;
}

bool CRichesOrderManagerEx::RestartPolicyGroup(DWORD tradeDate, std::int32_t groupId, std::string& text)
{
    unsigned id = 0;
    if (!SendGroupRequest(id, policy_request::kRestartGroup, tradeDate, groupId, text))
        return false;
    // Kept with the submissions but not in m_groupAdds, so cancelling a restart withdraws the
    // request without telling the store of an unanswered new group.
    m_submissions[id] = groupId;
    return true;
}

bool CRichesOrderManagerEx::SendCancelPolicy(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text,
                                             DWORD value, unsigned& slot)
{
    if (tradeDate == 0 || groupId == 0 || policyId == 0) {
        text = Format("请确认交易日期、GroupID、PolicyID，TradeDate:%d，GroupID:%d，PolicyID:%d",
                      static_cast<int>(tradeDate), groupId, static_cast<int>(policyId));
        return false;
    }
    if (!Ready())
        return false;
    std::array<BYTE, 30> body{};
    PutU32(body, 0, tradeDate);
    PutU32(body, 4, static_cast<DWORD>(groupId));
    // The policy id takes two bytes, so the value follows directly at 10, not on a four-byte
    // boundary.
    le::Put16(body.data() + 8, policyId);
    PutU32(body, 10, value);
    return Send(slot, policy_request::kCancelPolicy, body, text);
}

bool CRichesOrderManagerEx::CancelPolicy(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text,
                                         DWORD value)
{
    return SendCancelPolicy(tradeDate, groupId, policyId, text, value, m_cancelPolicyId);
}

// Sends one cancellation and pumps messages for up to 5 seconds until it is answered, fails or is
// reset. True only when the server has answered; on a refusal the text is the failure noted for
// the request.
bool CRichesOrderManagerEx::CancelPolicyAndWait(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text,
                                                DWORD value)
{
    // Sent as the window's current cancellation, so that its answer, in time or late, also
    // reaches the window's answer operation.
    if (!SendCancelPolicy(tradeDate, groupId, policyId, text, value, m_cancelPolicyId))
        return false;
    // Copied, because the slot may be cleared or taken by another cancellation while messages are
    // pumped.
    const unsigned id = m_cancelPolicyId;
    // Entered before the pumping starts, so that the answer finds an entry to mark.
    m_cancelWaits[id] = {};
    const auto settled = [this, id] {
        const auto it = m_cancelWaits.find(id);
        return it == m_cancelWaits.end() || it->second.answered || !it->second.failure.empty();
    };
    const plat::WaitOutcome outcome = plat::PumpUntil(settled, kCancelWaitMs, GetOwnerHwnd());
    if (outcome == plat::WaitOutcome::WindowGone)
        return false;  // the window may have taken this object along
    // Looked up afresh, as messages handled during the wait may have removed the entry.
    const auto it = m_cancelWaits.find(id);
    const SCancelWait wait = it != m_cancelWaits.end() ? it->second : SCancelWait{};
    // Removed on a timeout too, so a late answer no longer finds a waiting caller.
    if (it != m_cancelWaits.end())
        m_cancelWaits.erase(it);
    if (outcome == plat::WaitOutcome::TimedOut) {
        text = "取消条件单请求超时";
        return false;
    }
    if (wait.answered)
        return true;
    // Empty when the entry was dropped by ResetData during the wait, since no failure was noted
    // then.
    text = wait.failure;
    return false;
}

bool CRichesOrderManagerEx::RequestExecGateOrders(bool fromStart)
{
    if (!Ready())
        return false;
    std::array<BYTE, 20> body{};
    // 0 asks for the records from the start; otherwise the last serial held tells the server where
    // to go on.
    PutU32(body, 0, fromStart ? 0 : LastSerial());
    std::string text;
    return Send(m_execGateOrdersId, policy_request::kExecGateOrders, body, text);
}

bool CRichesOrderManagerEx::RequestHolidayList()
{
    if (!Ready())
        return false;
    // Only one holiday request may be out: the slot is about to be overwritten, and the older
    // request could then no longer be cancelled.
    if (m_holidaysId != 0) {
        m_manager->CancelRequest(&m_holidaysId);
        m_holidaysId = 0;
    }
    std::array<BYTE, 16> body{};
    std::string text;
    return Send(m_holidaysId, policy_request::kHolidays, body, text);
}

// Refuses a group at the first rule it breaks and puts the reason into the text. Group-wide rules
// come first, then each item by direction. The group is not const because a withdrawal without a
// shareholder account has one filled in.
bool CRichesOrderManagerEx::CheckPolicyGroup(SPolicyGroup& group, std::string& text) const
{
    using namespace policy_group_field;
    if (group.Get(kGroupId) == 0) {
        text = "GroupId==0";
        return false;
    }
    const std::size_t count = group.ItemCount();
    // The count comes from the group's own data, so it is held against the real size of the item
    // array before first(count) cuts the span.
    if (count == 0 || count > kMaxPoliciesPerRequest || count > group.Items().size()) {
        text = CountText(count);
        return false;
    }
    if (m_calendar == nullptr) {
        text = "RichesDataManager：接口为NULL";
        return false;
    }
    const auto kind = static_cast<EGroupKind>(group.Get(kGroupKind));
    const DWORD submitDate = m_calendar->GetSubmitTradeDate(kind);
    // The date must equal the day orders of this kind can be submitted for; an earlier or a later
    // one is refused.
    if (group.Get(kTradeDate) != submitDate) {
        text = "交易日期错误，与当前可提交交易日不符";
        return false;
    }
    if (group.Get(kTimeBegin) >= group.Get(kTimeEnd)) {
        text = "TimeBegin>=TimeEnd";
        return false;
    }
    if (group.Get(kSignalType) > 3) {
        text = Format("错误的周期类型 wSignalType=%d", static_cast<int>(group.Get(kSignalType)));
        return false;
    }
    const bool withdraw = group.Get(kWithdrawRequest) != 0;
    const std::span<STradeSignalItem> items = group.Items().first(count);
    namespace f = signal_item_field;
    // The checks both sides share, from the order's kind to its security.
    const auto checkItem = [&](STradeSignalItem& item, const std::string& side, bool buy, bool checkDate) {
        // The first broken rule in this chain gives the message. The caller's side text goes in
        // front, so buy and sell share the same wording.
        std::string failure;
        if (item.IsBuy() != buy)
            failure = "-条件单类型冲突";
        else if (checkDate && item.Get(f::kTradeDate) != submitDate)
            failure = "-交易日期错误，与当前可提交交易日不符";
        else if (item.Get(f::kTimeBegin) >= item.Get(f::kTimeEnd))
            failure = "-TimeBegin≥TimeEnd";
        else if (item.Get(f::kHoldType) > 3)
            failure = Format("-错误的周期类型 wTavroHoldType=%d", static_cast<int>(item.Get(f::kHoldType)));
        else if (item.Text(f::kSecuid).empty() && !withdraw)
            failure = "-请提供股东账户";
        else if (item.Text(f::kMarket).empty())
            failure = "-请提市场代码";
        else if (item.Text(f::kStockCode).empty())
            failure = "-请提股票代码";
        if (!failure.empty()) {
            text = side + failure;
            return false;
        }
        // Only a withdrawal gets here without a secuid, as the chain above refuses all other
        // items. The change is made in the caller's group.
        if (item.Text(f::kSecuid).empty())
            item.SetText(f::kSecuid, kWithdrawSecuid);
        return true;
    };
    if (group.IsBuy()) {
        if (!(group.Get(kOccupiedFunds) > 0)) {
            text = "买入资金为0";
            return false;
        }
        // Items are compared with the first item, not with the id of the group itself.
        const std::int32_t firstGroupId = items[0].Get(f::kGroupId);
        for (STradeSignalItem& item : items) {
            using namespace buy_field;
            const BYTE position = item.Get(f::kPositionType);
            if (item.Get(f::kGroupId) != firstGroupId) {
                text = "一组买入条件单内，GroupID不一致";
                return false;
            }
            if (!checkItem(item, "买入条件单", true, true))
                return false;
            const char* failure = nullptr;
            // RiseAdd items are priced by a range and may have an order price of 0; all other
            // positions need an order price. A RiseAdd item with low 10 and high 0 is refused for
            // its range.
            const bool riseAdd = position == static_cast<BYTE>(EPositionType::RiseAdd);
            if (!riseAdd && item.Get(kOrderPrice) <= 0)
                failure = "买入条件单-委托价格为0";
            else if (riseAdd && (item.Get(kRangeLowPrice) <= 0 || item.Get(kRangeHighPrice) <= 0)) {
                text = "买入条件单-" + std::string(GetBuyPositionTypeName(position)) + "价格区间错误";
                return false;
            } else if (item.Get(kOrderQty) <= 0)
                failure = "买入条件单-委托数量为0";
            if (failure != nullptr) {
                text = failure;
                return false;
            }
        }
        return true;
    }
    const bool stock = kind == EGroupKind::Stock;
    // BuildGroupBody makes a stock sell group from its first item alone, so a second one must not
    // get through.
    if (stock && count > 1) {
        text = "卖出条件单包含了多只股票";
        return false;
    }
    for (STradeSignalItem& item : items) {
        using namespace stock_sell_field;
        if (item.Get(kSellQty) <= 0) {
            text = "卖出数量为0";
            return false;
        }
        // The item's trade date is compared only in stock groups; other sell groups rely on the
        // date of the group.
        if (!checkItem(item, "卖出条件单", false, stock))
            return false;
        const char* failure = nullptr;
        // The quantity was refused above already; the order of the checks stays the server's.
        if (item.Get(kSellQty) <= 0)
            failure = "卖出条件单-委托数量为0";
        else if (stock && item.Get(kBuyCostPrice) <= 0)
            failure = "卖出条件单-买入成本价0";
        else if (stock && item.Get(kBuyDate) == 0)
            failure = "卖出条件单-买入日期为0";
        else if (stock && item.Get(kBuyTime) == 0)
            failure = "卖出条件单-买入时间为0";
        else if (stock) {
            bool any = false;
            // Looks for at least one condition among the numbered kinds. Each number from 1 to
            // kSellConditionKinds must map to a condition, as the result is dereferenced
            // unchecked. The loop variable hides the group kind, which is no longer needed here.
            for (int kind = 1; kind <= kSellConditionKinds; ++kind)
                any = any || item.CondCount(*SellConditionFromNumber(kind)) > 0;
            if (!any)
                failure = "卖出条件单-请至少选择一个卖出条件单！";
        }
        if (failure != nullptr) {
            text = failure;
            return false;
        }
        // A withdrawal only asks the server to drop the group it holds.
        if (stock && !withdraw) {
            if (const std::string refusal = SellEntryRefusal(item, false); !refusal.empty()) {
                text = "卖出条件单-" + refusal;
                return false;
            }
        }
    }
    return true;
}

// The manager must not be null. A result other than null has at least one login record, which
// BuildGroupBody relies on when it reads record 0.
SAccountInfo* CRichesOrderManagerEx::SubmittingAccount(std::string& text) const
{
    SAccountInfo* account = m_manager->GetCurrentAccount();
    if (account == nullptr) {
        text = kNoAccountText;
        return nullptr;
    }
    // The login records carry the shareholder accounts.
    if (account->RecordCount() <= 0) {
        text = kNoShareholderText;
        return nullptr;
    }
    return account;
}

// Builds the policy records first, since the head needs their number and the signal group id
// inside the first one. The store must not be null, because the restriction and the resubmit count
// come from its settings.
bool CRichesOrderManagerEx::BuildGroupBody(SPolicyGroup& group, std::vector<BYTE>& body, std::string& text) const
{
    using namespace policy_group_field;
    const std::size_t count = group.ItemCount();
    const std::span<STradeSignalItem> items = group.Items().first(count);
    SAccountInfo* account = SubmittingAccount(text);
    if (account == nullptr)
        return false;
    Records records;
    std::string error;
    const auto kind = static_cast<EGroupKind>(group.Get(kGroupKind));
    STavroPolicyGroupItem head;
    if (group.IsBuy()) {
        BYTE on = 0;
        float percent = 0;
        m_store->Settings().GetSubmitRestriction(on, percent);
        // A usable result is longer than one bare record head; anything shorter holds no policy.
        if (BuildBuyPolicies(items, records, error, on != 0, percent, false) < kTavroPolicyItemHeadSize + 1 ||
            records.empty()) {
            text = "组织买入条件单错误";
            return false;
        }
        head.completionPercent = 95.0f;
    } else if (kind == EGroupKind::Stock && count == 1) {
        if (BuildSellPolicies(items[0], records, error) == 0 || records.empty()) {
            text = "组织卖出条件单错误";
            return false;
        }
        using namespace stock_sell_field;
        const STradeSignalItem& first = items[0];
        head.market = static_cast<BYTE>(first.MarketByte());
        head.stockCode = first.Text(signal_item_field::kStockCode);
        head.sellQty = first.Get(kSellQty);
        head.buyCostPrice = first.Get(kBuyCostPrice);
        head.buyDate = first.Get(kBuyDate);
        head.baseRangeHighPrice = first.Get(kBaseRangeHighPrice);
    } else if (kind == EGroupKind::Repo) {
        if (BuildRepoSellPolicies(items, records, error, false) == 0 || records.empty()) {
            text = "组织卖出条件单错误";
            return false;
        }
        // A repo group has no single stock, so market, code, cost price and buy date keep the
        // head's initial values.
        head.isRepo = 1;
        // The head carries the largest quantity of the repo items, not their sum: 10, 30 and 20
        // give 30.
        for (const STradeSignalItem& item : items)
            if (item.Get(signal_item_field::kItemKind) == 1)
                head.sellQty = std::max(head.sellQty, item.Get(repo_field::kSellQty));
    } else {
        text = "组织卖出条件单错误";
        return false;
    }
    // Taken from bytes 8 to 15 of the first record, so head and records carry the same id. Each
    // branch above has refused an empty record list.
    head.signalGroupId = static_cast<std::int64_t>(le::Get64(records[0].data() + 8));
    head.tradeDate = group.Get(kTradeDate);
    head.groupId = group.Get(kGroupId);
    head.fundAccount = account->FundAccount(0);
    head.branch = account->LoginRecord(0).branchCode;
    head.signalType = static_cast<BYTE>(group.Get(kSignalType));
    head.isBuy = group.IsBuy() ? 1 : 0;
    head.timeBegin = group.Get(kTimeBegin);
    head.timeEnd = group.Get(kTimeEnd);
    head.funds = static_cast<std::int64_t>(group.Get(kOccupiedFunds));
    head.maxOrderFailedCount = m_store->Settings().GetResubmitCount();
    head.recordCount = static_cast<DWORD>(records.size());
    head.withdraw = group.Get(kWithdrawRequest) != 0 ? 1 : 0;
    // Sized and zeroed first, because the head is written in place through a fixed-size span; the
    // records are then appended behind it.
    body.assign(kTavroPolicyGroupItemSize, 0);
    WriteTavroPolicyGroupItem(head, std::span<BYTE, kTavroPolicyGroupItemSize>(body.data(), kTavroPolicyGroupItemSize));
    for (const auto& record : records)
        body.insert(body.end(), record.begin(), record.end());
    return true;
}

// Submits a group: validity and rules first, then the body, then the send. Nothing is noted in the
// maps or the store unless the send worked. The answer settles the entry later, or
// CancelOutstanding reports it as unanswered.
bool CRichesOrderManagerEx::AddPolicyGroup(SPolicyGroup& group, std::string& text)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(&group)) {
        text = "无效的条件单组";
        return false;
    }
    if (!CheckPolicyGroup(group, text))
        return false;
    // Checked before the body is built, as BuildGroupBody and the notes after the send use the
    // store without asking.
    if (m_store == nullptr) {
        text = "CPolicyGroupManager::GetInstance() = NULL";
        return false;
    }
    if (!Ready())
        return false;
    std::vector<BYTE> body;
    // An imported group that may not be modified goes out with the body it came with instead of
    // one built from its items.
    if (group.Get(kDenyModify) != 0 && group.Get(kImportVersion) >= kImportBodyVersion) {
        const SPolicyGroupImportRecord* imported =
            m_store->FindImportRecord(group.Get(kGroupId), group.Get(kTradeDate));
        // The body must be longer than the head, so that at least some policy data follows it.
        if (imported == nullptr || imported->body.size() <= kTavroPolicyGroupItemSize)
            return false;
        body = imported->body;
        // Works on a copy: only the withdrawal flag is set to the group's present state, and the
        // import record stays as it was.
        PutU32(body, kWithdrawFlagOffset, group.Get(kWithdrawRequest));
    } else if (!BuildGroupBody(group, body, text)) {
        return false;
    }
    unsigned id = 0;
    if (!Send(id, policy_request::kAddGroup, body, text))
        return false;
    m_submissions[id] = group.Get(kGroupId);
    // The trade date is kept beside the group id because the store finds a submission by both.
    m_groupAdds[id] = {group.Get(kGroupId), group.Get(kTradeDate)};
    const WORD direction = group.Get(kDirection);
    // Records the count in force at this moment, so a later change of the setting does not alter
    // what is noted for this group.
    m_store->SetGroupResubmitCount(group.Get(kGroupId), group.Get(kTradeDate), direction,
                                   m_store->Settings().GetResubmitCount());
    if (group.IsBuy()) {
        BYTE on = 0;
        float percent = 0;
        m_store->Settings().GetSubmitRestriction(on, percent);
        // The restriction is stored with the group because BuildAddedPolicies takes the limit for
        // added buy orders from the stored group, not from the settings.
        m_store->SetGroupDrawDown(group.Get(kGroupId), group.Get(kTradeDate), direction, on, percent);
    }
    return true;
}

bool CRichesOrderManagerEx::BuildAddedPolicies(DWORD tradeDate, std::int32_t groupId, std::span<STradeSignalItem> items,
                                               bool asBuy, Records& records, std::string& text) const
{
    std::string error;
    if (asBuy) {
        // The last argument is the direction: 0 finds a buy group, 1 below a sell group. Policies
        // can be added only to a group the store still holds as active.
        const SPolicyGroup* group = m_store != nullptr ? m_store->FindActiveGroup(groupId, tradeDate, 0) : nullptr;
        if (group == nullptr ||
            BuildBuyPolicies(items, records, error, group->Get(policy_group_field::kCheckDrawDown) != 0,
                             group->Get(policy_group_field::kDrawDownPercent), true) == 0) {
            text = "组织买入条件单错误";
            return false;
        }
        return true;
    }
    // Item kind 1 marks reverse-repo items. The first item decides for the whole span, so kinds
    // must not be mixed in one call.
    if (items[0].Get(signal_item_field::kItemKind) == 1) {
        const SPolicyGroup* group = m_store != nullptr ? m_store->FindActiveGroup(groupId, tradeDate, 1) : nullptr;
        if (group == nullptr || BuildRepoSellPolicies(items, records, error, true) == 0) {
            text = "组织买入条件单错误";
            return false;
        }
        return true;
    }
    // One stock sell item: the pending second segments of its extended fall-back entries,
    // carrying the previous close as the item holds it; never two that the server would take
    // for one entry.
    if (std::string refusal = SellEntryRefusal(items[0], true); !refusal.empty()) {
        text = "卖出条件单-" + refusal;
        return false;
    }
    if (BuildSecondSegmentPolicies(items[0], records, error) < kTavroPolicyItemHeadSize + 1) {
        // The builder's own reason is preferred; the general text is used only when it gave none.
        text = error.empty() ? "组织卖出条件单错误" : error;
        return false;
    }
    // Written into the finished records at bytes 69 to 76, the same value in each, because all of
    // them come from one item.
    for (auto& record : records)
        le::Put64(record.data() + 69, static_cast<std::uint64_t>(items[0].Get(stock_sell_field::kPreClose)));
    return true;
}

// The head is 28 bytes: date, group id and record count, four bytes each, then zeros. The records
// follow without gaps.
bool CRichesOrderManagerEx::SendAddedPolicies(DWORD tradeDate, std::int32_t groupId, const Records& records,
                                              std::string& text)
{
    std::vector<BYTE> body(28, 0);
    PutU32(body, 0, tradeDate);
    PutU32(body, 4, static_cast<DWORD>(groupId));
    PutU32(body, 8, static_cast<DWORD>(records.size()));
    for (const auto& record : records)
        body.insert(body.end(), record.begin(), record.end());
    return Send(m_addPoliciesId, policy_request::kAddPolicies, body, text);
}

bool CRichesOrderManagerEx::AddPolicies(DWORD tradeDate, std::int32_t groupId, std::span<STradeSignalItem> items,
                                        std::string& text, bool asBuy)
{
    if (tradeDate == 0 || groupId == 0) {
        text = Format(kGroupKeyText, static_cast<int>(tradeDate), groupId);
        return false;
    }
    // Also guards the reads of items[0] below, which need at least one item.
    if (items.empty() || items.size() > kMaxPoliciesPerRequest) {
        text = CountText(items.size());
        return false;
    }
    if (m_manager == nullptr) {
        text = "TradeBusiWndManager：接口为NULL";
        return false;
    }
    SAccountInfo* account = SubmittingAccount(text);
    if (account == nullptr)
        return false;
    if (!Ready())
        return false;
    // Done before any record is built, so that the records carry the filled account. The caller's
    // items are changed by it.
    if (m_store != nullptr)
        for (STradeSignalItem& item : items)
            m_store->FillSignalSecuid(item);
    // Every stock sell item goes as its own request; buy and reverse-repo items go together.
    const bool perItem = !asBuy && items[0].Get(signal_item_field::kItemKind) == 0;
    const std::size_t requests = perItem ? items.size() : 1;
    // Three stock sell items give three requests of one item each, while three buy items give one
    // request with all three.
    for (std::size_t i = 0; i < requests; ++i) {
        Records records;
        const std::span<STradeSignalItem> part = perItem ? items.subspan(i, 1) : items;
        // Stops at the first failure. Requests sent in earlier rounds are not taken back, so false
        // can mean that part of the items is already with the server.
        if (!BuildAddedPolicies(tradeDate, groupId, part, asBuy, records, text) ||
            !SendAddedPolicies(tradeDate, groupId, records, text))
            return false;
    }
    return true;
}
