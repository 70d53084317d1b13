// CFundDataReq: the two synchronous operations, one fund's record and the signing of the fund
// risk disclosure, whose results the purchase and suitability steps need at once.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/Wait.h"

namespace {

// The channel gives every request 30 s; an operation waits no longer for its answer.
constexpr std::uint32_t kWaitLimitMs = 30'000;
constexpr const char* kNoOwnerText = "接收消息窗口指针为空！";
constexpr const char* kMissingInputText = "指针为空！";
// A request the manager did not send has no answer to wait for.
constexpr const char* kStepSendFailedText = "请求发送失败！";
constexpr const char* kOtcFundInfoWaitText = "请求场外基金信息超时！";
constexpr const char* kSigningWaitText = "签署风险揭示书流水超时。";

const char* StepTextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

std::string CFundDataReq::RiskSignSerialText() const
{
    return std::to_string(m_riskSignSerial);
}

BOOL CFundDataReq::WaitFor(SSyncWait& wait, BOOL sent, const char* timeoutText, std::string* error)
{
    if (!sent) {
        wait.id = 0;
        if (error != nullptr)
            *error = kStepSendFailedText;
        return FALSE;
    }
    const plat::WaitOutcome outcome = plat::PumpUntil([&wait] { return wait.id == 0; }, kWaitLimitMs, GetOwnerHwnd());
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;  // the window went during the wait and may have taken this object along
    if (outcome == plat::WaitOutcome::TimedOut) {
        // Forgotten, so the channel's own time-out for it later adds no second text.
        wait.id = 0;
        wait.failed = true;
        wait.error = timeoutText;
    }
    if (!wait.failed)
        return TRUE;
    if (error != nullptr)
        *error = wait.error;
    return FALSE;
}

BOOL CFundDataReq::QueryOtcFundInfo(const char* tacode, const char* ofcode, std::string* error)
{
    // An earlier request still out is forgotten, not cancelled: its answer matches nothing now.
    m_otcFundInfo = SSyncWait{};
    if (m_owner == nullptr || m_manager == nullptr) {
        if (error != nullptr)
            *error = kNoOwnerText;
        return FALSE;
    }
    m_otcFundInfoTable = std::make_unique<CTextTable>();
    CRequestTable table("410810");
    table.BeginRow();
    table.AddField("tacode", tacode != nullptr ? tacode : "0");
    table.AddField("ofcode", StepTextOrEmpty(ofcode));
    for (const char* empty : {"protype", "risklevel", "investmentperiod", "investmenttype", "exincometype"})
        table.AddField(empty, "");
    table.AddField("qryflag", "1");
    table.AddField("count", "10000");
    table.AddField("poststr", "");
    table.EndRow();
    const BOOL sent = SendTableRequest(&table, &m_otcFundInfo.id, CurrentAccount(), GetOwnerHwnd());
    return WaitFor(m_otcFundInfo, sent, kOtcFundInfoWaitText, error);
}

BOOL CFundDataReq::SignFundRiskDisclosure(const char* signtype, const char* version, const char* tacode,
                                          const char* ofcode, std::string* error)
{
    m_riskSignSerial = 0;
    m_signing = SSyncWait{};
    if (m_owner == nullptr || m_manager == nullptr || signtype == nullptr || tacode == nullptr || ofcode == nullptr) {
        if (error != nullptr)
            *error = kMissingInputText;
        return FALSE;
    }
    CRequestTable table("411018");
    table.BeginRow();
    table.AddField("signtype", signtype);
    table.AddField("version", StepTextOrEmpty(version));
    table.AddField("tacode", tacode);
    table.AddField("ofcode", ofcode);
    table.AddField("confirmflag", "1");
    table.EndRow();
    const BOOL sent = SendTableRequest(&table, &m_signing.id, CurrentAccount(), GetOwnerHwnd());
    return WaitFor(m_signing, sent, kSigningWaitText, error);
}
