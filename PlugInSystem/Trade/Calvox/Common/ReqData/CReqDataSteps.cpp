// CReqData: the four synchronous steps of the risk-disclosure signing, which an order window
// runs one after the other before it places certain orders and whose results it needs at once.
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/CReqData.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/Check.h"
#include "Platform/Wait.h"

namespace {

// The channel gives every request 30 s; a step waits no longer for its answer.
constexpr std::uint32_t kStepTimeoutMs = 30'000;
constexpr const char* kStepTimeoutText = "签署风险揭示书流水超时。";
constexpr const char* kStepTimeoutBoxText = "签署风险提示书流水超时。";
constexpr const char* kMissingInputText = "指针为空！";
// A request the manager did not send has no answer to wait for.
constexpr const char* kStepSendFailedText = "请求发送失败！";

const char* StepTextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

bool CReqData::StepRunning(StepKind kind) const
{
    // The wait runs the thread's messages; a handler inside it may chain another step, but not
    // start this one again (it would reset what the waiting step is about to read).
    CALVOX_CHECK_X(!m_steps[static_cast<std::size_t>(kind)].waiting, lcWindows,
                   "a synchronous step started again inside its own wait", return true);
    return false;
}

void CReqData::NoteStepError(unsigned requestId, const std::string& text)
{
    for (SStepWait& step : m_steps) {
        if (step.waiting && step.requestId == requestId)
            step.error = text;
    }
}

BOOL CReqData::RunStep(StepKind kind, const CRequestTable& table, unsigned& slot, std::string* error)
{
    // A request of this kind left behind by an earlier step's time-out must not end this wait.
    CancelSlot(slot);
    const HWND owner = GetOwnerHwnd();
    if (owner == kNullHwnd || SendTextTableRequest(*m_manager, table, &slot, owner) == FALSE || slot == 0) {
        if (error != nullptr)
            *error = kStepSendFailedText;
        return FALSE;
    }
    SStepWait& step = m_steps[static_cast<std::size_t>(kind)];
    step = SStepWait{true, slot, {}};
    const plat::WaitOutcome outcome = plat::PumpUntil([&slot] { return slot == 0; }, kStepTimeoutMs, owner);
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;  // the window went during the wait and may have taken this object along
    step.waiting = false;

    if (outcome == plat::WaitOutcome::TimedOut) {
        // The slot stays set: a late answer or the channel's own time-out is still handled.
        if (error != nullptr)
            *error = kStepTimeoutText;
        if (kind != StepKind::SignRisk)
            ShowBox(kStepTimeoutBoxText, "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    if (step.error.empty())
        return TRUE;
    if (error != nullptr)
        *error = step.error;
    if (kind == StepKind::FirstTradeCheck || kind == StepKind::FirstTradeRecord)
        m_lastError.clear();
    return FALSE;
}

BOOL CReqData::SignRiskDisclosure(const char* signtype, const char* version, const char* market, const char* stkcode,
                                  const char* bsflag, std::string* error)
{
    if (StepRunning(StepKind::SignRisk))
        return FALSE;
    if (m_manager == nullptr || m_owner == nullptr || signtype == nullptr || stkcode == nullptr || bsflag == nullptr ||
        CurrentAccount() == nullptr) {
        if (error != nullptr)
            *error = kMissingInputText;
        return FALSE;
    }
    m_lastError.clear();
    m_riskSignSerial = 0;
    CRequestTable table("411017");
    table.BeginRow();
    table.AddField("signtype", signtype);
    table.AddField("version", StepTextOrEmpty(version));
    table.AddField("market", StepTextOrEmpty(market));
    table.AddField("stkcode", stkcode);
    table.AddField("bsflag", bsflag);
    table.AddField("confirmflag", "1");
    table.EndRow();
    return RunStep(StepKind::SignRisk, table, m_riskSignId, error);
}

bool CReqData::CanRunSecurityStep(StepKind kind) const
{
    return !StepRunning(kind) && m_manager != nullptr && CurrentAccount() != nullptr && HasSixCharacterCode();
}

BOOL CReqData::CheckFirstTrade(const char* bsflag, std::string* error)
{
    if (!CanRunSecurityStep(StepKind::FirstTradeCheck))
        return FALSE;
    m_lastError.clear();
    m_firstTradeResult = -1;
    CRequestTable table("411022");
    BeginSecurityRow(table);
    table.AddField("bsflag", StepTextOrEmpty(bsflag));
    table.EndRow();
    return RunStep(StepKind::FirstTradeCheck, table, m_firstTradeCheckId, error);
}

BOOL CReqData::RecordRiskSignSerial(const char* risksignsno, const char* version, const char* bsflag,
                                    std::string* error)
{
    if (!CanRunSecurityStep(StepKind::FirstTradeRecord))
        return FALSE;
    m_lastError.clear();
    CRequestTable table("411023");
    BeginSecurityRow(table);
    table.AddField("bsflag", StepTextOrEmpty(bsflag));
    table.AddField("version", StepTextOrEmpty(version));
    table.AddField("risksignsno", StepTextOrEmpty(risksignsno));
    table.EndRow();
    return RunStep(StepKind::FirstTradeRecord, table, m_firstTradeRecordId, error);
}

BOOL CReqData::QueryCustomerProperty(std::string* error)
{
    if (StepRunning(StepKind::CustomerProperty))
        return FALSE;
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr)
        return FALSE;
    m_lastError.clear();
    CRequestTable table("410453");
    table.BeginRow();
    table.AddField("fundid", std::to_string(account->FundAccount(0)));
    table.EndRow();
    return RunStep(StepKind::CustomerProperty, table, m_customerPropertyId, error);
}
