/*
 * Takes a client's packets and routes them by kind to opening a run, serving a request or closing
 * the run. A request is first offered to the builders that answer from local data; other kinds are
 * checked against the allow-list, sent on and waited for in a nested event loop. m_requestId ties
 * the two sides together: non-zero means busy, and setting it to zero, whether by an answer, a
 * time-out or a cancel, ends the wait. The outcome is left in m_answer, m_answerKind and m_error
 * for the waiting code to send back.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/ZeltPacketHead.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"

#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* kNullPacketText = "CTransDataManager::RequestDataFromCalvox  pPacket==NULL";
constexpr const char* kBusyText = "数据请求中...";
constexpr const char* kUnsupportedText = "不支持的包类型";
constexpr const char* kNotAllowedText = "数据请求未经用户授权";
constexpr const char* kSendFailedText = "数据请求发送失败！";
constexpr const char* kChannelTimeoutText = "数据请求超时";
constexpr const char* kRunTimeoutText = "数据请求超时！";
constexpr const char* kUserCancelText = "用户点击取消！";
constexpr const char* kDownloadingPrefix = "正在下载数据-";
constexpr const char* kLocalTimeoutSuffix = "-数据下载超时！";

// A client's run is given five minutes of server time.
constexpr std::int64_t kRunLimitSeconds = 300;
// A request's own time-out byte counts only between these; otherwise a minute.
constexpr int kMinTimeoutSeconds = 1;
constexpr int kMaxTimeoutSeconds = 179;
constexpr int kDefaultTimeoutSeconds = 60;

// Kinds from here to kLastFunctionNumber are text queries: they travel under kTextRequestKind, and
// the answer names its function number in its text.
constexpr DWORD kFirstFunctionNumber = 410001;
constexpr DWORD kLastFunctionNumber = 411998;
constexpr int kTextRequestKind = 2015;
constexpr WORD kErrorAnswer = 2009;
constexpr WORD kRejectionAnswer = 6100;
constexpr std::size_t kRejectionTextAt = 20;
constexpr DWORD kRunStartCountAt = 8;
// Day zero for ServerSeconds. Its choice does not matter to the time-out, which uses only the
// difference of two such values.
constexpr DWORD kEpochDate = 20000101;

// Read-only queries: balances, holdings, orders, trades, delivery slips, fund flows, and the
// conditional-order lists and states. Nothing that places, changes or cancels anything.
constexpr DWORD kAllowedKinds[] = {5400,   5401,   6110,   6160,   6111,   6120,   6161,   6131,   410502, 410503,
                                   410504, 410510, 410512, 410516, 410523, 411511, 411513, 411520, 411525};

struct SRequestName {
    DWORD kind;
    const char* name;
};
// A name here permits nothing: 410608 has one but is not in kAllowedKinds, so Forward refuses it.
constexpr SRequestName kRequestNames[] = {
    {5400, "历史条件单组列表"}, {5401, "历史条件单组列表"}, {6110, "条件单组列表"}, {6160, "条件单组列表"},
    {6111, "条件单列表"},       {6120, "条件单状态"},       {6161, "条件单状态"},   {6131, "条件单执行情况"},
    {410502, "资金"},           {410503, "持仓明细"},       {410504, "股份汇总"},   {410510, "当日委托"},
    {411511, "历史委托"},       {410512, "当日成交明细"},   {411513, "历史成交"},   {411525, "资金流水"},
    {410516, "当日成交汇总"},   {410523, "当日资金流水"},   {411520, "交割单"},     {410608, "银证转账"},
};

bool IsFunctionNumber(DWORD kind)
{
    return kind >= kFirstFunctionNumber && kind <= kLastFunctionNumber;
}

HWND HostMainWindow()
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

// A text query must be exactly what it says it is: the head, the text "FUN=<kind>..." with
// its terminator, and the text length (with the terminator) at byte 707 naming that size.
bool IsWellFormedTextRequest(std::span<const BYTE> body, DWORD kind)
{
    if (body.size() < kBizRequestOverhead)
        return false;
    const DWORD declared = le::Get32(body.data() + biz_head_field::kTextLength);
    // The zero test must come before declared - 1 below, which would wrap. For the text
    // "FUN=410502", ten characters, declared must be 11.
    if (declared == 0 || kBizRequestHeadSize + declared != body.size() || body.back() != 0)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(body.data() + kBizRequestTextOffset), declared - 1);
    // A zero inside the text would hide what follows it from a reader that stops at the first
    // terminator.
    if (text.find('\0') != std::string_view::npos)
        return false;
    const std::string prefix = "FUN=" + std::to_string(kind);
    // The character after the number matters: without this test "FUN=4105021" would pass as
    // 410502.
    return text.starts_with(prefix) && (text.size() == prefix.size() || text[prefix.size()] == '&');
}

std::string AnswerText(std::span<const BYTE> data, std::size_t at)
{
    return data.size() > at ? GetRecordText(data.subspan(at)) : std::string();
}

}  // namespace

// The progress window is made at once, still hidden, because answers are addressed to its handle.
// A failure here is not final: GetProgressWnd tries again while there is no window object.
CTransDataManager::CTransDataManager(ITradeBusiWndManager* manager, const CPolicyClock* clock, SLocalData local)
    : m_manager(manager), m_clock(clock), m_local(std::move(local))
{
    (void)GetProgressWnd();
}

CTransDataManager::~CTransDataManager()
{
    *m_alive = false;
    // Goes through m_manager when a request is outstanding, so the manager must outlive this
    // object.
    GiveUpRequest();
    if (m_progress != nullptr)
        m_progress->DestroyWindow();
}

bool CTransDataManager::IsAllowedRequest(DWORD kind)
{
    return std::ranges::find(kAllowedKinds, kind) != std::end(kAllowedKinds);
}

// An unknown kind gives an empty string, not null, so callers can join the result to a
// std::string.
const char* CTransDataManager::GetRequestName(DWORD kind)
{
    const auto found = std::ranges::find(kRequestNames, kind, &SRequestName::kind);
    return found != std::end(kRequestNames) ? found->name : "";
}

HWND CTransDataManager::GetProgressWnd()
{
    if (m_progress == nullptr)
        m_progress =
            CDlgDownloadProgress::CreateHidden(CDlgDownloadProgress::kOwnerDataService, this, &EnableMainWindow);
    return m_progress != nullptr ? m_progress->GetSafeHwnd() : kNullHwnd;
}

int CTransDataManager::RequestDataFromCalvox(std::span<const BYTE> packet, std::int64_t fundAccount, std::string* error)
{
    std::string text;
    int result = 0;
    // The order of the tests matters: the head is read only once the pointer is known to be set
    // and the packet long enough to hold a head.
    if (packet.data() == nullptr) {
        text = kNullPacketText;
    } else if (packet.size() < kZeltPacketHeadSize || ReadZeltPacketHead(packet.data()).size != packet.size()) {
        result = 1;  // a packet that does not frame itself is dropped whole
    } else {
        switch (ReadZeltPacketHead(packet.data()).kind) {
        case transfer_kind::kRunStart: result = StartRun(packet, fundAccount); break;
        case transfer_kind::kRequest: result = ServeRequest(packet, fundAccount, text); break;
        case transfer_kind::kRunEnd: result = EndRun(fundAccount, text); break;
        default: break;
        }
    }
    // From here on only locals and the caller's error are touched, because the service may have
    // been destroyed while ServeRequest waited. error is overwritten on success too, with an empty
    // text.
    if (error != nullptr)
        *error = text;
    return result;
}

int CTransDataManager::StartRun(std::span<const BYTE> packet, std::int64_t fundAccount)
{
    if (packet.size() < kRunStartMinSize)
        return 1;
    const DWORD count = le::Get32(packet.data() + kRunStartCountAt);
    // SetPos is later given request numbers, so the announced count is the end of the scale. It is
    // capped before the cast: 70,000 becomes 65,535.
    if (GetProgressWnd() != kNullHwnd)
        m_progress->SetRange(0, static_cast<int>(std::min<DWORD>(count, 0xFFFF)));
    (void)SendClientPacket(m_manager, BuildTransferAck(transfer_kind::kRunStart));
    m_state = EState::RunStarted;
    m_runActive = true;
    m_runAccount = fundAccount;
    if (m_clock != nullptr)
        m_runStart = ServerSeconds();
    QWidget* main = CWidgetWnd::WidgetOf(CWnd::FromHandle(HostMainWindow()));
    // The run is already open and acknowledged here; 0 tells the caller that no progress window
    // was shown, not that the run was refused.
    if (m_progress == nullptr || main == nullptr)
        return 0;
    CentreDialog(CWidgetWnd::WidgetOf(m_progress.get()), main);
    m_progress->ShowDownloading();
    // Above the program's windows without taking the keyboard, which it would leave nowhere once
    // hidden.
    plat::ShowUnasked(CWidgetWnd::WidgetOf(m_progress.get()));
    return 1;
}

int CTransDataManager::EndRun(std::int64_t fundAccount, std::string& error)
{
    // An empty m_runAccount equals no account, so an end packet without a run is refused as well.
    // After a failure the account is still set, so the client can close a failed run.
    if (m_runAccount != fundAccount) {
        error = kNotAllowedText;  // only the account whose run was allowed closes it
        return 1;
    }
    // Zeroing the request id also ends a wait that is still running further up the stack; it then
    // finds neither answer nor error text and sends nothing more.
    EndRequest();
    (void)SendClientPacket(m_manager, BuildTransferAck(transfer_kind::kRunEnd));
    m_state = EState::RunEnded;
    m_runActive = false;
    m_runAccount.reset();
    return 1;
}

int CTransDataManager::ServeRequest(std::span<const BYTE> packet, std::int64_t fundAccount, std::string& error)
{
    const std::optional<STransferRequest> request = ReadTransferRequest(packet);
    if (!request)
        return 1;
    // Both tests are needed: SendFailure clears m_runActive but keeps m_runAccount, so after a
    // failure requests are refused until a new run starts.
    if (!m_runActive || m_runAccount != fundAccount) {
        error = kNotAllowedText;
        return 1;
    }
    // Reached when a packet arrives while Forward is waiting in the event loop. Locally served
    // kinds are turned away too, and the run stays open.
    if (m_requestId != 0) {
        error = kBusyText;
        return 1;
    }
    if (!ServeLocal(*request))
        Forward(*request, error);
    return 1;
}

// Returns false only for a kind it does not build, which sends the request on to Forward. A
// malformed body of a known kind still returns true, so it is not forwarded. A callback that was
// not supplied counts as an empty id list or default settings.
bool CTransDataManager::ServeLocal(const STransferRequest& request)
{
    std::optional<std::vector<BYTE>> data;
    switch (request.kind) {
    case transfer_kind::kImportedGroups: {
        const std::vector<std::int32_t> ids = m_local.importedGroupIds
                                                  ? m_local.importedGroupIds(ImportedGroupsDate(request.body))
                                                  : std::vector<std::int32_t>{};
        data = BuildImportedGroupsData(request.body, ids);
        break;
    }
    case transfer_kind::kShareholders:
        data = BuildShareholdersData(request.body, m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr);
        break;
    case transfer_kind::kGroupSettings:
        data = BuildGroupSettingsData(request.body,
                                      m_local.groupSettings ? m_local.groupSettings() : SGroupSettingsValues{});
        break;
    default: return false;
    }
    // A body too short for what it must hold is dropped like any malformed packet.
    if (data)
        (void)SendClientPacket(m_manager, BuildTransferSuccess(request.number, request.kind, *data));
    if (m_progress != nullptr)
        m_progress->SetPos(request.number);
    return true;
}

void CTransDataManager::Forward(const STransferRequest& request, std::string& error)
{
    const bool textQuery = IsFunctionNumber(request.kind);
    // A text query has to pass both tests, since its text could name another function than its
    // kind. A refusal goes through SendFailure and so ends the run.
    if (!IsAllowedRequest(request.kind) || (textQuery && !IsWellFormedTextRequest(request.body, request.kind))) {
        SendFailure(request.number, kUnsupportedText);
        error = kUnsupportedText;
        return;
    }
    // Cleared before sending, so that a wait ended by a cancel cannot pass off the previous
    // request's answer or error as its own.
    m_answer.clear();
    m_answerKind.reset();
    m_error.clear();
    m_state = EState::Requesting;
    // SendForwarded dereferences m_progress, so it must not be reached without a window.
    if (GetProgressWnd() == kNullHwnd)
        return;
    // 179 is kept, while 0 and 180 both become 60.
    const int timeout = request.timeoutSeconds >= kMinTimeoutSeconds && request.timeoutSeconds <= kMaxTimeoutSeconds
                            ? request.timeoutSeconds
                            : kDefaultTimeoutSeconds;
    // For kind 410510 the window reads "正在下载数据-当日委托".
    SetText(std::string(kDownloadingPrefix) + GetRequestName(request.kind));
    if (!SendForwarded(request, timeout)) {
        SendFailure(request.number, kSendFailedText);
        return;
    }
    // A copy on the stack: the flag has to stay readable after the object that holds the member is
    // gone.
    const std::shared_ptr<bool> alive = m_alive;
    const bool answered = WaitForAnswer(request, timeout, error);
    if (!*alive)
        return;  // the service went while it waited
    // answered says only that the request is no longer outstanding, so m_answerKind decides
    // whether there is data. After a user cancel or a run time-out both m_error and error are
    // empty, and SendFailure sends no second failure.
    if (answered && m_answerKind && m_state != EState::Failed && m_state != EState::TimedOut)
        (void)SendClientPacket(m_manager, BuildTransferSuccess(request.number, *m_answerKind, m_answer));
    else
        SendFailure(request.number, !m_error.empty() ? m_error : error);
    if (m_progress != nullptr)
        m_progress->SetPos(request.number);
}

bool CTransDataManager::SendForwarded(const STransferRequest& request, int timeoutSeconds)
{
    if (m_manager == nullptr)
        return false;
    std::vector<BYTE> body(request.body.begin(), request.body.end());
    // The channel's kind is 16 bits wide. The allowed kinds outside the function range fit, 6161
    // being the largest; a function number such as 410502 does not and is replaced below by
    // kTextRequestKind.
    int kind = static_cast<WORD>(request.kind);
    if (IsFunctionNumber(request.kind)) {
        // The head says who asks; it is ours to fill, never the client's.
        std::fill_n(body.begin(), kBizHeadFieldsSize, BYTE{0});
        // Without a login record the head stays zeroed, so nothing the client wrote there is sent.
        SAccountInfo* account = m_manager->GetCurrentAccount();
        if (account != nullptr && account->RecordCount() > 0)
            m_manager->FillRequestHeader(reinterpret_cast<char*>(body.data()), account->LoginRecordBytes(0).data());
        kind = kTextRequestKind;
    }
    // The progress window's handle goes along because OnTradeEvent matches answers by it. An id of
    // zero counts as a failure: zero means nothing outstanding, and the wait would end at once.
    return m_manager->SendRequest(&m_requestId, kind, body.data(), static_cast<unsigned>(body.size()),
                                  m_progress->GetSafeHwnd(), timeoutSeconds) != FALSE &&
           m_requestId != 0;
}

bool CTransDataManager::WaitForAnswer(const STransferRequest& request, int timeoutSeconds, std::string& error)
{
    const std::shared_ptr<bool> alive = m_alive;
    // The flag is tested first, as m_requestId may be read only while the object lives. The limit
    // is in milliseconds: 60 seconds give 60,000.
    const plat::WaitOutcome outcome =
        plat::PumpUntil([this, &alive] { return !*alive || m_requestId == 0 || PentrixHost() == nullptr; },
                        static_cast<std::uint32_t>(timeoutSeconds) * 1000u, HostMainWindow());
    if (!*alive || outcome == plat::WaitOutcome::WindowGone || PentrixHost() == nullptr)
        return false;  // the program is going: nobody waits for the answer any more
    if (outcome == plat::WaitOutcome::TimedOut) {
        // A request given up here must not keep the service busy for every later one.
        GiveUpRequest();
        // For kind 410510 the text is "当日委托-数据下载超时！"; Forward sends it to the client when m_error
        // is empty.
        error = std::string(GetRequestName(request.kind)) + kLocalTimeoutSuffix;
        SetText(error);
        return false;
    }
    return true;
}

void CTransDataManager::SendFailure(BYTE number, const std::string& text)
{
    // An empty text means there is nothing to report: no packet goes out, and the state and the
    // run stay as they are.
    if (text.empty())
        return;
    (void)SendClientPacket(m_manager, BuildTransferFailure(number, text));
    SetText(text);
    m_state = EState::Failed;
    // Ends the run for further requests; m_runAccount is left alone so that EndRun still accepts
    // the closing packet.
    m_runActive = false;
}

void CTransDataManager::EndRequest()
{
    if (m_progress != nullptr && m_progress->IsShowing())
        m_progress->HideProgress();
    GiveUpRequest();
}

// Can be called with nothing outstanding. The id is zeroed even without a manager, because that is
// what releases WaitForAnswer and the busy test in ServeRequest.
void CTransDataManager::GiveUpRequest()
{
    // Cancelled at the channel too, so a late answer never reaches the next request.
    if (m_requestId != 0 && m_manager != nullptr)
        m_manager->CancelRequest(&m_requestId);
    m_requestId = 0;
}

void CTransDataManager::SetText(const std::string& text)
{
    if (m_progress != nullptr)
        m_progress->SetText(text.c_str());
}

// Seconds since kEpochDate, date included, so a run may cross midnight: from 23:58:00 to 00:03:01
// is 301 seconds. Callers check m_clock for null first.
std::int64_t CTransDataManager::ServerSeconds() const
{
    const SServerTime now = m_clock->Now();
    const auto seconds = SecondsOfTime(now.time);
    return static_cast<std::int64_t>(DaysBetween(kEpochDate, now.date)) * 86'400 + (seconds ? seconds->count() : 0);
}

void CTransDataManager::CheckTimeout()
{
    // In RunStarted, before a request has been forwarded, the limit is not applied, although the
    // seconds count from the start packet.
    if (!m_runActive || m_clock == nullptr || m_state == EState::RunStarted)
        return;
    // Exactly 300 seconds still pass; 301 end the run.
    if (ServerSeconds() - m_runStart <= kRunLimitSeconds)
        return;
    // Given up before the failure is reported; the waiting Forward then resumes with no answer.
    // SendFailure clears m_runActive, so the next check returns early.
    GiveUpRequest();
    SendFailure(kRunFailureNumber, kRunTimeoutText);
}

// Reported under the run's failure number rather than a request's, because the cancel ends the
// whole run.
void CTransDataManager::OnUserCancel()
{
    GiveUpRequest();
    SendFailure(kRunFailureNumber, kUserCancelText);
}

LRESULT CTransDataManager::OnTradeEvent(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
    if (record == nullptr || m_progress == nullptr || record->window != m_progress->GetSafeHwnd())
        return 0;
    // Only the outstanding request's answer counts: a late answer of an earlier one is not this
    // request's data.
    if (m_requestId == 0 || record->requestId != m_requestId)
        return 0;
    // The channel's own time-out. The text goes into m_error, which Forward prefers to the local
    // time-out text.
    if (record->event == KyvernEventTimeout) {
        m_error = kChannelTimeoutText;
        m_requestId = 0;
        m_state = EState::TimedOut;
    } else if (record->event == KyvernEventAnswer) {
        OnAnswer(*record);
    }
    return 0;
}

void CTransDataManager::OnAnswer(const TradeEventRecord& record)
{
    // A null pointer or a negative length gives an empty span, so the size checks below cover
    // those cases too.
    const std::span<const BYTE> data(record.data, record.data != nullptr ? std::max(record.dataLength, 0) : 0);
    switch (record.functionCode) {
    case kErrorAnswer:
    case kRejectionAnswer:
        m_requestId = 0;
        // The two failure answers hold their text at different offsets; an answer that ends before
        // its offset gives an empty text.
        m_error = AnswerText(data, record.functionCode == kErrorAnswer ? kErrorAnswerTextOffset : kRejectionTextAt);
        SetText(m_error);
        m_state = EState::Failed;
        return;
    case kTextRequestKind: {
        // Cleared before the checks, so an answer that fails one still ends the wait, with
        // m_answerKind left empty.
        m_requestId = 0;
        // The parse reads up to the text's terminator: there must be one inside the answer.
        if (m_manager == nullptr || data.size() <= kTextAnswerTextOffset ||
            std::find(data.begin() + kTextAnswerTextOffset, data.end(), BYTE{0}) == data.end())
            return;
        std::string function;
        CTextTable table;
        // The parse serves as a check and yields the function number; the table is not used
        // further, and the client gets the raw bytes.
        if (m_manager->ParseAnswer(data.data(), &function, &table, FALSE) == FALSE)
            return;
        DWORD number = 0;
        const auto [end, ec] = std::from_chars(function.data(), function.data() + function.size(), number);
        // The whole string has to be a number: "410502x" stops the conversion early and is not
        // taken.
        if (ec == std::errc() && end == function.data() + function.size() && IsFunctionNumber(number) &&
            IsAllowedRequest(number)) {
            m_answerKind = number;
            // Copied, because Forward sends the data only after this event has returned.
            m_answer.assign(data.begin(), data.end());
        }
        return;
    }
    default:
        // Another code leaves m_requestId set, so the wait goes on for the real answer or the
        // time-out.
        if (IsAllowedRequest(record.functionCode) && !IsFunctionNumber(record.functionCode)) {
            m_requestId = 0;
            m_answerKind = record.functionCode;
            m_answer.assign(data.begin(), data.end());
        }
        return;
    }
}
