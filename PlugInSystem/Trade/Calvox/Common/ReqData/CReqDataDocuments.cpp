// CReqData: the fund documents the on-exchange fund views show before an order, asked of the
// brokerage's document service and waited for as the steps are.
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/ReqData/CReqData.h"
#include "Common/ReqData/DocumentQuery.h"

namespace {

constexpr const char* kSendFailedText = "请求发送失败！";
// The channel's time-out of a waiting query, as its box reads.
constexpr const char* kSummaryTimeoutText = "基金概要信息超时!";
constexpr const char* kAttachmentTimeoutText = "基金产品附件信息超时!";

}  // namespace

BOOL CReqData::QueryFundSummaryDoc(const char* fundCode, std::string* out)
{
    return QueryDocument(kDocumentSummary, m_fundSummaryId, m_fundSummaryTable, fundCode, out);
}

BOOL CReqData::QueryRiskBookDoc(const char* fundCode, std::string* out)
{
    return QueryDocument(kDocumentRiskBook, m_fundAttachmentId, m_fundAttachmentTable, fundCode, out);
}

std::string CReqData::GetRiskBookVersion() const
{
    return LastRowValue(m_fundAttachmentTable, "VERSION");
}

BOOL CReqData::QueryDocument(int kind, unsigned& slot, CTextTable& table, const char* fundCode, std::string* out)
{
    const SDocumentKind& info = *FindDocumentKind(kind);
    const std::vector<BYTE> request = MakeDocumentQuery(info, m_manager != nullptr, fundCode, out);
    if (request.empty())
        return FALSE;
    CancelSlot(slot);
    m_lastError.clear();
    m_documentTimedOut = false;
    const HWND owner = GetOwnerHwnd();
    if (owner == kNullHwnd ||
        m_manager->SendRequestDefault(&slot, RequestKindBinaryDocument, request.data(),
                                      static_cast<unsigned>(request.size()), owner) == FALSE ||
        slot == 0)
        return FailDocumentQuery(out, kSendFailedText);
    // A query of the other kind started from inside this wait takes over the marker; this one
    // still ends on its own slot.
    const unsigned outer = m_documentWaitId;
    m_documentWaitId = slot;
    const plat::WaitOutcome outcome = WaitForDocumentAnswer([&slot] { return slot == 0; }, owner);
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;  // the window went during the wait and may have taken this object along
    m_documentWaitId = outer;
    if (outcome == plat::WaitOutcome::TimedOut) {
        CancelSlot(slot);
        return FailDocumentQuery(out, info.timeoutText);
    }
    if (m_documentTimedOut) {
        m_documentTimedOut = false;
        return FailDocumentQuery(out, kind == kDocumentSummary ? kSummaryTimeoutText : kAttachmentTimeoutText);
    }
    return DocumentQueryResult(info, m_lastError.empty(), m_lastError, table, out);
}
