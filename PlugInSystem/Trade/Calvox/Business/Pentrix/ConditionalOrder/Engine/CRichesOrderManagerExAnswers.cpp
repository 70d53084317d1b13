// The answer side of the conditional-order server client: which request an answer, error
// answer or time-out belongs to, the gathering of paged answers and the data kept from them.
// Every count, length and offset of an answer is outside input: nothing is read before the
// bytes it needs are known to be there.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/Presenter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kGroupListRecordSize = 300;
constexpr std::size_t kGroupStatusRecordSize = 175;
// 125 + 175 = 300, so a group status laid over a list record fills it exactly to its end. The copy
// in OnGroupListPage stays inside the record only while these three sizes agree.
constexpr std::size_t kGroupStatusPart = 125;  // where the group status lies in a list record
constexpr std::size_t kStatusElementSize = 198;
constexpr std::size_t kExecGateOrderSize = 136;
constexpr std::size_t kGroupEntryTail = 4 + 8;  // policy count and reserved bytes

// Reads forward through an answer and refuses to step past its end.
class CAnswerReader {
public:
    // The start may lie past the end of a short answer: Take and Fits then fail, so a handler can
    // build its reader before it has checked the head's size.
    explicit CAnswerReader(std::span<const BYTE> bytes, std::size_t at = 0) : m_bytes(bytes), m_at(at) {}
    [[nodiscard]] bool Take(std::size_t size, std::span<const BYTE>& out)
    {
        // The position is tested first because the subtraction is unsigned and would wrap to a
        // huge remainder. A refusal leaves both the position and out as they were.
        if (m_at > m_bytes.size() || size > m_bytes.size() - m_at)
            return false;
        out = m_bytes.subspan(m_at, size);
        m_at += size;
        return true;
    }
    // count x size bytes, the product taken in 64 bits.
    [[nodiscard]] bool Fits(std::uint64_t count, std::size_t size) const
    {
        // Callers pass a 32-bit count and a small size, so the 64-bit product cannot wrap. Once
        // this holds, that many calls of Take with the same size must succeed, which is why the
        // loops behind it ignore Take's result.
        return m_at <= m_bytes.size() && count * size <= m_bytes.size() - m_at;
    }
    [[nodiscard]] std::span<const BYTE> Rest() const
    {
        return m_at <= m_bytes.size() ? m_bytes.subspan(m_at) : std::span<const BYTE>{};
    }
    // Moves without a check of its own; a position past the end shows up as a failure of the next
    // Take.
    void Skip(std::size_t size) { m_at += size; }
    [[nodiscard]] std::size_t Used() const { return m_at; }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_at;
};

// Has no bounds check: the caller must already know that at + 4 bytes are there.
DWORD U32(std::span<const BYTE> bytes, std::size_t at)
{
    return le::Get32(bytes.data() + at);
}

// A zero-terminated text that may also run to the end of the answer without terminator.
std::string TextFrom(std::span<const BYTE> body, std::size_t at)
{
    return at < body.size() ? GetRecordText(body.subspan(at)) : std::string();
}

// Reads N bytes whatever the span's size, so the span must hold at least N.
template <std::size_t N> std::array<BYTE, N> Copy(std::span<const BYTE> bytes)
{
    std::array<BYTE, N> out{};
    std::copy_n(bytes.begin(), N, out.begin());
    return out;
}

}  // namespace

// The reply hooks do nothing here. Each one called below runs after its request's id was released,
// and those without the body find their data already in the maps. A span passed to a hook is a
// view of the answer's bytes, not a copy.
void CRichesOrderManagerEx::OnPolicyInfoReply(DWORD) {}
void CRichesOrderManagerEx::OnPolicyGroupListReply(DWORD) {}
void CRichesOrderManagerEx::OnHistoryPoliciesReply(DWORD) {}
void CRichesOrderManagerEx::OnReservedReply() {}
void CRichesOrderManagerEx::OnAddPolicyGroupReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnStopPolicyGroupReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnPolicyGroupStatusReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnPolicyStatusListReply(DWORD) {}
void CRichesOrderManagerEx::OnAddPoliciesReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnCancelPolicyReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnExecGateOrdersReply() {}
void CRichesOrderManagerEx::OnHolidayListReply() {}
void CRichesOrderManagerEx::OnPolicyGroupInfoReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnRestartPolicyGroupReply(std::span<const BYTE>) {}
void CRichesOrderManagerEx::OnServerMessage(const std::string&) {}

// wParam carries the address of the event record. An event for another window is left alone, and
// the result is 0 in every case.
LRESULT CRichesOrderManagerEx::OnTradeEvent(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
    if (record == nullptr || !Ready() || record->window != GetOwnerHwnd())
        return 0;
    if (record->event == KyvernEventAnswer)
        DispatchAnswer(*record);
    else if (record->event == KyvernEventTimeout)
        OnRequestTimeout(record->requestId);
    return 0;
}

// Answers are matched by request id as well as by function code. A single-instance kind has one
// slot with its current id, while submissions and stops may be several at once and are kept in
// containers. An answer to a request that a newer one has replaced in its slot matches nothing and
// is dropped, so it cannot end the newer request.
void CRichesOrderManagerEx::DispatchAnswer(const TradeEventRecord& record)
{
    using namespace policy_request;
    const unsigned id = record.requestId;
    // Zero marks a free slot and so cannot name a request.
    if (id == 0)
        return;
    const WORD code = record.functionCode;
    // A group info answer without data is reported instead of dropped, so this test has to come
    // before the general one for missing data. The id is released by hand because take is not
    // reached.
    if (code == kGroupInfo && id == m_groupInfoId && record.data == nullptr) {
        m_groupInfoId = 0;
        ShowBox("pPolicyListGetA is NULL！", "错误", MB_ICONERROR);
        return;
    }
    // The length is signed: a negative one would become an enormous size in the cast below.
    if (record.data == nullptr || record.dataLength <= 0)
        return;
    const std::span<const BYTE> body(record.data, static_cast<std::size_t>(record.dataLength));
    // Clears the id of a single-instance kind when the answer is its current request's.
    const auto take = [id](unsigned& slot) {
        if (slot == 0 || slot != id)
            return false;
        slot = 0;
        return true;
    };
    // erase tells whether the id was there, so a second answer with the same id is ignored.
    const auto takeSubmission = [this, id] { return m_submissions.erase(id) != 0; };
    switch (code) {
    // Error answers and rejections do not tell the kind of their request by their code; both
    // handlers search all the kinds for the id.
    case kErrorAnswer: OnErrorAnswer(id, body); break;
    case kRejected: OnRejectAnswer(id, body); break;
    case kPolicyInfo:
        if (take(m_policyInfoId))
            OnPolicyInfo(body);
        break;
    case kGroupList:
        if (take(m_groupListId))
            OnGroupListPage(body, false);
        break;
    case kStatusList:
        if (take(m_statusListId))
            OnGroupListPage(body, true);
        break;
    case kHistory:
        if (take(m_historyId))
            OnHistoryPage(body);
        break;
    case kHistoryCancel:
        // The id is released only when the first word of the answer is non-zero. After a zero it
        // stays in the slot, where a later error or time-out can still find it.
        if (id == m_historyCancelId && body.size() >= 4 && U32(body, 0) != 0)
            m_historyCancelId = 0;
        break;
    case kGroupInfo:
        if (take(m_groupInfoId))
            OnGroupInfo(body);
        break;
    case kAddGroup:
        if (takeSubmission()) {
            // The window's reply may store its own copy of the group: the note goes on that.
            OnAddPolicyGroupReply(body);
            NoteGroupAdd(id, true, {});
        }
        break;
    case kRestartGroup:
        if (takeSubmission())
            OnRestartPolicyGroupReply(body);
        break;
    case kStopGroup:
        if (m_stops.erase(id) != 0)
            OnStopPolicyGroupReply(body);
        break;
    case kGroupStatus:
        if (take(m_groupStatusId))
            OnPolicyGroupStatusReply(body);
        break;
    case kAddPolicies:
        if (take(m_addPoliciesId))
            OnAddPoliciesReply(body);
        break;
    case kCancelPolicy:
        // The wait is looked up apart from the slot: it is marked even if the slot already holds a
        // later cancel. The entry is marked and not erased, and this happens before the hook runs.
        if (const auto wait = m_cancelWaits.find(id); wait != m_cancelWaits.end())
            wait->second.answered = true;
        if (take(m_cancelPolicyId))
            OnCancelPolicyReply(body);
        break;
    case kExecGateOrders:
        if (take(m_execGateOrdersId))
            OnExecGateOrders(body);
        break;
    case kHolidays:
        if (take(m_holidaysId))
            OnHolidays(body);
        break;
    default: break;
    }
}

// Finds the request among the slots, then the submissions, then the stops, releases it and returns
// the text for its kind. An empty result means that no request has this id. Because the first call
// releases the id, a second one for the same request returns nothing, so callers keep the result.
std::string CRichesOrderManagerEx::TakeRequestText(unsigned requestId, bool timeout)
{
    struct SKindText {
        unsigned* slot;
        const char* prefix;
        const char* timeout;
    };
    const char* const info = "已生效条件单信息请求已提交，证券系统返回的原因：\r\n";
    const char* const infoTimeout = "已生效条件单信息请求超时！";
    const char* const status = "条件单状态请求已提交，证券系统返回的原因：\r\n";
    const char* const statusTimeout = "条件单状态请求超时！";
    // The table holds the addresses of this object's slots, so clearing through the pointer frees
    // the member itself.
    const SKindText kinds[] = {
        {&m_policyInfoId, info, infoTimeout},
        {&m_groupListId, info, infoTimeout},
        {&m_groupInfoId, info, infoTimeout},
        {&m_historyId, "已生效条件单（历史）信息请求已提交，证券系统返回的原因：\r\n",
         "已生效条件单（历史）信息请求超时！"},
        {&m_historyCancelId, "取消已生效条件单（历史）信息请求已提交，证券系统返回的原因：\r\n",
         "取消已生效条件单（历史）信息请求超时！"},
        {&m_groupStatusId, status, statusTimeout},
        {&m_statusListId, status, statusTimeout},
        {&m_addPoliciesId, "添加条件单请求已提交，证券系统返回的原因：\r\n", "添加条件单请求超时！"},
        {&m_cancelPolicyId, "撤销条件单请求已提交，证券系统返回的原因：\r\n", "撤销条件单请求超时！"},
        {&m_execGateOrdersId, "条件单执行情况请求已提交，证券系统返回的原因：\r\n", "条件单执行情况请求超时！"},
        {&m_holidaysId, "请求假日列表出错，证券系统返回的原因：\r\n", "请求假日列表超时！"},
    };
    for (const SKindText& kind : kinds)
        if (*kind.slot != 0 && *kind.slot == requestId) {
            *kind.slot = 0;
            return timeout ? kind.timeout : kind.prefix;
        }
    // Adding and restarting a group share this container, so both get the same texts.
    if (m_submissions.erase(requestId) != 0)
        return timeout ? "条件单请求超时！" : "添加一组条件单请求已提交，证券系统返回的原因：";
    if (m_stops.erase(requestId) != 0)
        return timeout ? "撤销一组条件单请求超时！" : "撤销一组条件单请求已提交，证券系统返回的原因：\r\n";
    return {};
}

void CRichesOrderManagerEx::OnErrorAnswer(unsigned requestId, std::span<const BYTE> body)
{
    // An answer too short to hold a text gives an empty one, and the request is still released
    // below.
    const std::string error = TextFrom(body, kErrorAnswerTextOffset);
    // The iterator stays good across TakeRequestText, which does not touch the cancel waits.
    const auto wait = m_cancelWaits.find(requestId);
    if (wait != m_cancelWaits.end())
        wait->second.failure = "撤销条件单-" + error + "！";
    const std::string prefix = TakeRequestText(requestId, false);
    // A waited-for cancel that is no longer in the slot has no prefix but still belongs here; its
    // message is then the server's text alone.
    if (prefix.empty() && wait == m_cancelWaits.end())
        return;  // not one of this window's requests
    const std::string text = prefix + error;
    NoteGroupAdd(requestId, false, "提交失败：" + error);
    OnServerMessage(text);
    ShowBox(text, "提示", MB_ICONWARNING);
}

// The error number is the signed word at the start and the reason begins at byte 20. With a reason
// of "x" and four leading FF bytes the text becomes "x 错误号：-1". An answer shorter than four bytes
// counts as number 0.
void CRichesOrderManagerEx::OnRejectAnswer(unsigned requestId, std::span<const BYTE> body)
{
    const std::string reason = TextFrom(body, 20);
    const auto wait = m_cancelWaits.find(requestId);
    if (wait != m_cancelWaits.end())
        wait->second.failure = "撤销条件单-" + reason + "！";
    // A rejection answers its request: a wait for it ends as well.
    const bool ours = !TakeRequestText(requestId, false).empty();
    if (!ours && wait == m_cancelWaits.end())
        return;
    const int number = body.size() >= 4 ? static_cast<std::int32_t>(U32(body, 0)) : 0;
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char numberText[16];
    std::snprintf(numberText, sizeof numberText, "%d", number);
    const std::string text = reason + " 错误号：" + numberText;
    NoteGroupAdd(requestId, false, "服务器拒绝：" + text);
    OnServerMessage(text);
    // Only the box swaps the reason for the advice to upgrade; the group's note and
    // OnServerMessage keep the server's own words.
    const bool outdated = reason.find("btNewestIsLineType") != std::string::npos;
    ShowBox(outdated ? "条件单被服务器拒绝，建议升级相关软件!" : text, "错误", MB_ICONWARNING);
}

void CRichesOrderManagerEx::OnRequestTimeout(unsigned requestId)
{
    if (requestId == 0)
        return;
    const auto wait = m_cancelWaits.find(requestId);
    if (wait != m_cancelWaits.end())
        wait->second.failure = "撤销条件单请求超时！";
    // Unlike an error answer, a time-out of a cancel that has left its slot only marks the wait:
    // the text is empty, so neither message nor box follows.
    const std::string text = TakeRequestText(requestId, true);
    if (text.empty())
        return;
    NoteGroupAdd(requestId, false, kUnansweredSubmissionText);
    OnServerMessage(text);
    ShowBox(text, "信息", MB_ICONINFORMATION);
}

// Reads one policy at the given position and files it under group and policy id, replacing an
// earlier one with the same key. The position moves on only on success, by the bytes the policy
// took, which vary from one policy to the next.
bool CRichesOrderManagerEx::StorePolicy(std::span<const BYTE> body, std::size_t& at)
{
    STavroPolicyItem policy;
    std::size_t consumed = 0;
    // The position is tested first because subspan must not be given an offset past the end.
    if (at > body.size() || !ReadTavroPolicyItem(body.subspan(at), policy, consumed))
        return false;
    at += consumed;
    // The key is taken before the policy is moved from.
    const PolicyKey key{policy.groupId, policy.policyId};
    m_policies[key] = std::move(policy);
    return true;
}

// Handles one page of either list. A group list entry is a 300-byte record and the tail, then for
// each policy the policy followed by its status; a status list entry is a 175-byte record and the
// tail, then statuses alone. Entries are stored as they are read, so those ahead of a broken one
// stay in the maps.
void CRichesOrderManagerEx::OnGroupListPage(std::span<const BYTE> body, bool statusList)
{
    const std::array<BYTE, kPolicyListRequestSize>& request = statusList ? m_statusListRequest : m_groupListRequest;
    // The size test has to come first, as the others read the head. The answer must repeat the
    // request's date, page number and cursor.
    if (body.size() < kPolicyPageHeadSize || U32(body, 0) != U32(request, 0) || U32(body, 9) != U32(request, 12) ||
        U32(body, 13) != U32(request, 4))
        return;  // not the page asked for
    const DWORD tradeDate = U32(body, 0);
    const DWORD groups = U32(body, 4);
    CAnswerReader reader(body, kPolicyPageHeadSize);
    bool whole = true;
    // The group count needs no check of its own: each entry takes at least 312 bytes, or 187 in a
    // status list, so a false count ends the loop at the end of the body.
    for (DWORD g = 0; whole && g < groups; ++g) {
        std::span<const BYTE> head;
        std::span<const BYTE> tail;
        const std::size_t headSize = statusList ? kGroupStatusRecordSize : kGroupListRecordSize;
        if (!reader.Take(headSize, head) || !reader.Take(kGroupEntryTail, tail)) {
            whole = false;
            break;
        }
        const DWORD count = U32(tail, 0);
        if (statusList) {
            // A status for a group that is not in the list has nowhere to go and is passed over,
            // yet its policies' statuses are still stored below.
            const auto held = m_groupList.find(static_cast<std::int32_t>(U32(head, 4)));
            if (held != m_groupList.end())
                std::copy(head.begin(), head.end(), held->second.begin() + kGroupStatusPart);
        } else {
            m_groupList[static_cast<std::int32_t>(U32(head, 12))] = Copy<kGroupListRecordSize>(head);
        }
        // Status elements have a fixed size, so the whole run can be checked at once. Policies
        // vary in length and are checked one at a time.
        if (statusList && !reader.Fits(count, kStatusElementSize)) {
            whole = false;
            break;
        }
        for (DWORD p = 0; p < count; ++p) {
            std::size_t at = reader.Used();
            if (!statusList) {
                if (!StorePolicy(body, at)) {
                    // The break leaves only the inner loop; this flag is what ends the outer one.
                    whole = false;
                    break;
                }
                // StorePolicy advanced its own position; this brings the reader level with it, as
                // the policy's status follows directly.
                reader.Skip(at - reader.Used());
            }
            std::span<const BYTE> element;
            if (!reader.Take(kStatusElementSize, element)) {
                whole = false;
                break;
            }
            const PolicyKey key{static_cast<std::int32_t>(U32(element, 4)), le::Get16(element.data() + 8)};
            m_statuses[key] = Copy<kStatusElementSize>(element);
        }
    }
    // A page that is not the last and moves on to nothing would have the pages asked for forever.
    const bool stuck = body[8] != 1 && (groups == 0 || U32(body, 17) == U32(body, 13));
    // Bytes left over after the last group count as a parsing error too.
    if (!whole || reader.Used() != body.size() || stuck) {
        ShowBox(statusList ? "包解析错误-DealTradeStatusBatchGet" : "包解析错误-DealTradePolicyGroupBatchGet", "提示",
                MB_ICONINFORMATION);
        return;
    }
    if (body[8] == 1) {
        if (statusList)
            OnPolicyStatusListReply(tradeDate);
        else
            OnPolicyGroupListReply(tradeDate);
        return;
    }
    std::string text;
    // An answer with page 2 at byte 9 and 60 at byte 17 leads to a request for page 3 from cursor
    // 60.
    const DWORD nextCursor = U32(body, 17);
    const DWORD nextPage = U32(body, 9) + 1;
    const bool sent = statusList ? RequestPolicyStatusList(tradeDate, nextCursor, kGroupListPageSize, nextPage, text)
                                 : RequestPolicyGroupList(tradeDate, nextCursor, kGroupListPageSize, nextPage, text);
    if (!sent)
        ShowBox(text, "提示", MB_ICONINFORMATION);
}

// Collects the history as one run of bytes, each page starting where the held bytes end. With 400
// of 1000 bytes held, a page at offset 400 with 400 bytes leads to a request from 800, and a page
// of 200 there completes it.
void CRichesOrderManagerEx::OnHistoryPage(std::span<const BYTE> body)
{
    if (body.size() < kHistoryPageHeadSize)
        return;
    const DWORD tradeDate = U32(body, 0);
    // The values are widened to 64 bits so that offset + length cannot wrap past the comparison
    // with the total.
    const std::uint64_t total = U32(body, 4);
    const std::uint64_t offset = U32(body, 8);
    const std::uint64_t length = U32(body, 12);
    std::string text;
    // A page that is not there whole, does not follow the bytes held, or a total above the cap
    // gives the transfer up, as a page past the total does.
    if (length > body.size() - kHistoryPageHeadSize || offset != m_history.size() || total > kMaxHistoryBytes ||
        offset + length > total) {
        // With nothing held, a new transfer can start again at offset 0.
        m_history.clear();
        if (!CancelHistoryTransfer(tradeDate, text))
            OnServerMessage(text);
        return;
    }
    const auto page = body.subspan(kHistoryPageHeadSize, static_cast<std::size_t>(length));
    m_history.insert(m_history.end(), page.begin(), page.end());
    if (offset + length == total) {
        // A total of 0 ends the transfer without calling the hook.
        if (total != 0 && m_history.size() == total)
            OnHistoryPoliciesReply(tradeDate);
        return;
    }
    // The cast loses nothing: the sum is below the total, which came from 32 bits.
    if (!RequestHistoryPolicies(tradeDate, text, static_cast<DWORD>(offset + length)))
        OnServerMessage(text);
}

// Files each record under the group id at its byte 12, replacing what was held for that group. An
// answer shorter than its count demands is dropped without a message.
void CRichesOrderManagerEx::OnPolicyInfo(std::span<const BYTE> body)
{
    CAnswerReader reader(body, 24);
    if (body.size() < 24 || !reader.Fits(U32(body, 4), kGroupListRecordSize))
        return;
    for (DWORD i = 0, count = U32(body, 4); i < count; ++i) {
        std::span<const BYTE> record;
        (void)reader.Take(kGroupListRecordSize, record);
        m_groupList[static_cast<std::int32_t>(U32(record, 12))] = Copy<kGroupListRecordSize>(record);
    }
    OnPolicyInfoReply(U32(body, 0));
}

// After the 28-byte head come all the statuses and then all the policies, the same number of each.
// The statuses are checked as a whole and stored first, so they remain even if a policy behind
// them cannot be read.
void CRichesOrderManagerEx::OnGroupInfo(std::span<const BYTE> body)
{
    CAnswerReader reader(body, 28);
    if (body.size() < 28 || !reader.Fits(U32(body, 8), kStatusElementSize)) {
        ShowBox("包解析错误-DealPolicyGroupInfo", "提示", MB_ICONINFORMATION);
        return;
    }
    const DWORD count = U32(body, 8);
    for (DWORD i = 0; i < count; ++i) {
        std::span<const BYTE> element;
        (void)reader.Take(kStatusElementSize, element);
        m_statuses[{static_cast<std::int32_t>(U32(element, 4)), le::Get16(element.data() + 8)}] =
            Copy<kStatusElementSize>(element);
    }
    std::size_t at = reader.Used();
    for (DWORD i = 0; i < count; ++i)
        if (!StorePolicy(body, at)) {
            ShowBox("包解析错误-DealPolicyGroupInfo", "提示", MB_ICONINFORMATION);
            return;
        }
    OnPolicyGroupInfoReply(body);
}

void CRichesOrderManagerEx::OnExecGateOrders(std::span<const BYTE> body)
{
    CAnswerReader reader(body, 21);
    if (body.size() < 21 || !reader.Fits(U32(body, 0), kExecGateOrderSize)) {
        ShowBox("包解析错误-DealExecGateOrders", "提示", MB_ICONINFORMATION);
        return;
    }
    // Has to be read before the loop stores this page's orders, or the progress test below would
    // compare the new value with itself.
    const DWORD before = LastSerial();
    for (DWORD i = 0, count = U32(body, 0); i < count; ++i) {
        std::span<const BYTE> order;
        (void)reader.Take(kExecGateOrderSize, order);
        // An order with the same pair of ids as a held one replaces it.
        m_orders[{static_cast<std::int32_t>(U32(order, 8)), le::Get16(order.data() + 12)}] =
            Copy<kExecGateOrderSize>(order);
    }
    // The last page is accepted before the serial numbers are compared, so it may bring no new
    // ones.
    if (body[4] == 1) {
        OnExecGateOrdersReply();
        return;
    }
    // The next page continues after the last serial number: one that brought none later would
    // be asked for again and again.
    if (LastSerial() <= before) {
        // If 50 was the highest serial before, a page reaching 60 goes on, while one that repeats
        // 41 to 50 stops here.
        ShowBox("包解析错误-DealExecGateOrders", "提示", MB_ICONINFORMATION);
        return;
    }
    (void)RequestExecGateOrders(false);
}

// Three days need 20 + 3 x 4 = 32 bytes and are read at 20, 24 and 28. They are added to the days
// already held.
void CRichesOrderManagerEx::OnHolidays(std::span<const BYTE> body)
{
    CAnswerReader reader(body, 20);
    if (body.size() < 20 || !reader.Fits(U32(body, 16), 4))
        return;
    for (DWORD i = 0, count = U32(body, 16); i < count; ++i)
        m_holidays.insert(U32(body, 20 + 4 * static_cast<std::size_t>(i)));
    OnHolidayListReply();
}

// The map is ordered by group and policy, not by serial number, so every order has to be looked
// at. Without orders the result is 0.
DWORD CRichesOrderManagerEx::LastSerial() const
{
    DWORD last = 0;
    for (const auto& [key, order] : m_orders)
        last = std::max(last, le::Get32(order.data() + 4));
    return last;
}

// Hands out a copy; on false the caller's record is left unchanged.
bool CRichesOrderManagerEx::GetPolicyGroupListItem(std::int32_t groupId, GroupListRecord& record) const
{
    const auto it = m_groupList.find(groupId);
    if (groupId == 0 || it == m_groupList.end())
        return false;
    record = it->second;
    return true;
}

// False is returned only for group id 0; a group without policies gives true and an empty list.
// The pointers lead into m_policies, so they last no longer than its entries, and a later answer
// for the same policy changes what they show.
bool CRichesOrderManagerEx::GetServerPolicyItems(std::int32_t groupId, std::vector<const STavroPolicyItem*>& list) const
{
    list.clear();
    if (groupId == 0)
        return false;
    // The map is ordered by group first, and 0 is the lowest policy id, so the search lands on the
    // group's first entry and the loop ends at the next group.
    for (auto it = m_policies.lower_bound({groupId, 0}); it != m_policies.end() && it->first.first == groupId; ++it)
        list.push_back(&it->second);
    return true;
}

// Works as GetServerPolicyItems does but hands out copies, which later answers do not change.
bool CRichesOrderManagerEx::GetPolicyStatusList(std::int32_t groupId, std::vector<StatusElement>& list) const
{
    list.clear();
    if (groupId == 0)
        return false;
    for (auto it = m_statuses.lower_bound({groupId, 0}); it != m_statuses.end() && it->first.first == groupId; ++it)
        list.push_back(it->second);
    return true;
}

// The orders are copies as well, in ascending order of the second half of their key.
bool CRichesOrderManagerEx::GetExecGateOrderList(std::int32_t groupId, std::vector<ExecGateOrder>& list) const
{
    list.clear();
    if (groupId == 0)
        return false;
    for (auto it = m_orders.lower_bound({groupId, 0}); it != m_orders.end() && it->first.first == groupId; ++it)
        list.push_back(it->second);
    return true;
}
