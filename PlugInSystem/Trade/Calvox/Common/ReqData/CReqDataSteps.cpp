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
constexpr const char* kSendFailedText = "请求发送失败！";

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

bool CReqData::StepRunning() const
{
    // The wait runs the thread's messages; a handler inside it must not start a step again (it
    // would reset what the waiting step is about to read).
    CALVOX_CHECK_X(!m_stepWaiting, lcWindows, "a synchronous step started inside the wait of another", return true);
    return false;
}

BOOL CReqData::RunStep(StepKind kind, const CRequestTable& table, unsigned& slot, std::string* error)
{
    // A request of this kind left behind by an earlier step's time-out must not end this wait.
    CancelSlot(slot);
    const HWND owner = GetOwnerHwnd();
    if (owner == kNullHwnd || SendTextTableRequest(*m_manager, table, &slot, owner) == FALSE || slot == 0) {
        if (error != nullptr)
            *error = kSendFailedText;
        return FALSE;
    }
    m_stepWaiting = true;
    const plat::WaitOutcome outcome = plat::PumpUntil([&slot] { return slot == 0; }, kStepTimeoutMs, owner);
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;  // the window went during the wait and may have taken this object along
    m_stepWaiting = false;

    if (outcome == plat::WaitOutcome::TimedOut) {
        // The slot stays set: a late answer or the channel's own time-out is still handled.
        if (error != nullptr)
            *error = kStepTimeoutText;
        if (kind != StepKind::SignRisk)
            ShowBox(kStepTimeoutBoxText, "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    if (m_lastError.empty())
        return TRUE;
    if (error != nullptr)
        *error = m_lastError;
    if (kind == StepKind::FirstTradeCheck || kind == StepKind::FirstTradeRecord)
        m_lastError.clear();
    return FALSE;
}

BOOL CReqData::SignRiskDisclosure(const char* signtype, const char* version, const char* market, const char* stkcode,
                                  const char* bsflag, std::string* error)
{
    if (StepRunning())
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
    table.AddField("version", OrEmpty(version));
    table.AddField("market", OrEmpty(market));
    table.AddField("stkcode", stkcode);
    table.AddField("bsflag", bsflag);
    table.AddField("confirmflag", "1");
    table.EndRow();
    return RunStep(StepKind::SignRisk, table, m_riskSignId, error);
}

bool CReqData::CanRunSecurityStep() const
{
    return !StepRunning() && m_manager != nullptr && CurrentAccount() != nullptr && HasSixCharacterCode();
}

BOOL CReqData::CheckFirstTrade(const char* bsflag, std::string* error)
{
    if (!CanRunSecurityStep())
        return FALSE;
    m_lastError.clear();
    m_firstTradeResult = -1;
    CRequestTable table("411022");
    BeginSecurityRow(table);
    table.AddField("bsflag", OrEmpty(bsflag));
    table.EndRow();
    return RunStep(StepKind::FirstTradeCheck, table, m_firstTradeCheckId, error);
}

BOOL CReqData::RecordRiskSignSerial(const char* risksignsno, const char* version, const char* bsflag,
                                    std::string* error)
{
    if (!CanRunSecurityStep())
        return FALSE;
    m_lastError.clear();
    CRequestTable table("411023");
    BeginSecurityRow(table);
    table.AddField("bsflag", OrEmpty(bsflag));
    table.AddField("version", OrEmpty(version));
    table.AddField("risksignsno", OrEmpty(risksignsno));
    table.EndRow();
    return RunStep(StepKind::FirstTradeRecord, table, m_firstTradeRecordId, error);
}

BOOL CReqData::QueryCustomerProperty(std::string* error)
{
    if (StepRunning())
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
