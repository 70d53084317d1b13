// CFundDataReq: the fund documents the purchase steps need before an OTC order (the summary,
// the first-trade risk-disclosure flag and the risk-disclosure book), asked of the brokerage's
// document service through the trading server and waited for.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/ReqData/DocumentQuery.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <cstring>

namespace {

constexpr const char* kSendFailedText = "请求发送失败！";

// The text sits in a fixed buffer that may be filled to the end without a terminator, so strnlen
// stops at the buffer's size. The bytes are GBK and are returned as UTF-8.
std::string ItemText(const SRequestItem& item)
{
    return plat::GbkToUtf8(std::string_view(item.text.data(), ::strnlen(item.text.data(), item.text.size())));
}

}  // namespace

BOOL CFundDataReq::QueryFundSummaryDoc(const char* fundCode, std::string* out)
{
    return QueryDocument(kDocumentSummary, fundCode, out);
}

BOOL CFundDataReq::QueryFirstTradeRiskFlag(const char* fundCode, std::string* out)
{
    return QueryDocument(kDocumentFirstTradeFlag, fundCode, out);
}

BOOL CFundDataReq::QueryRiskBookDoc(const char* fundCode, std::string* out)
{
    return QueryDocument(kDocumentRiskBook, fundCode, out);
}

// Reads the table that QueryRiskBookDoc fills, so that query has to come first; each new one
// empties the table before asking.
std::string CFundDataReq::GetRiskBookVersion() const
{
    return LastRowValue(DocumentTable(kDocumentRiskBook), "VERSION");
}

// Kinds 1 to 3 map to indexes 0 to 2, so kind 3 reads table 2. A kind outside that range, such as
// 7, falls back to table 0 instead of reading past the array.
const CTextTable& CFundDataReq::DocumentTable(int kind) const
{
    const int index = kind >= 1 && kind <= 3 ? kind - 1 : 0;
    return *m_documentTables[static_cast<std::size_t>(index)];
}

SRequestItem* CFundDataReq::FindRequestItem(int kind)
{
    for (SRequestItem& item : m_requestItems)
        if (item.kind == kind)
            return &item;
    return nullptr;
}

// Sends the query, then waits until DispatchDocumentAnswer has dealt with the answer and the
// item's requestId is 0. The kind must be one of the three known ones, since its entry is
// dereferenced and kind - 1 is used as an index.
BOOL CFundDataReq::QueryDocument(int kind, const char* fundCode, std::string* out)
{
    const SDocumentKind& info = *FindDocumentKind(kind);
    // Emptied before any check, so a query that fails early leaves no rows of an earlier fund.
    m_documentTables[static_cast<std::size_t>(kind - 1)]->RemoveAll();
    SRequestItem* item = FindRequestItem(kind);
    if (item == nullptr)
        return FALSE;
    const std::vector<BYTE> request = MakeDocumentQuery(info, m_manager != nullptr, fundCode, out);
    if (request.empty())
        return FALSE;
    // A request still out is cancelled before its item is reused, as each kind has one item to
    // wait on.
    if (item->requestId != 0)
        m_manager->CancelRequest(&item->requestId);
    item->Clear();
    const HWND owner = GetOwnerHwnd();
    unsigned id = 0;
    // An id of 0 counts as a failure too: the wait below takes 0 as the sign that the answer has
    // come and would end at once.
    if (owner == kNullHwnd ||
        m_manager->SendRequestDefault(&id, RequestKindBinaryDocument, request.data(),
                                      static_cast<unsigned>(request.size()), owner) == FALSE ||
        id == 0)
        return FailDocumentQuery(out, kSendFailedText);
    item->requestId = id;
    // The record stays where it is: the items are made once, with the object.
    const plat::WaitOutcome outcome = WaitForDocumentAnswer([item] { return item->requestId == 0; }, owner);
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;  // the window went during the wait and may have taken this object along
    if (outcome == plat::WaitOutcome::TimedOut) {
        // Forgotten, so the channel's later time-out adds no second text.
        m_manager->CancelRequest(&item->requestId);
        item->Clear();
        return FailDocumentQuery(out, info.timeoutText);
    }
    return DocumentQueryResult(info, item->answered != FALSE, ItemText(*item),
                               *m_documentTables[static_cast<std::size_t>(kind - 1)], out);
}

// Matches the answer to an item by request id; one that matches no item is dropped.
void CFundDataReq::DispatchDocumentAnswer(const TradeEventRecord& record)
{
    SRequestItem* item = nullptr;
    for (SRequestItem& candidate : m_requestItems)
        if (candidate.requestId == record.requestId)
            item = &candidate;
    if (item == nullptr)
        return;
    const int kind = item->kind;
    // Clearing comes before parsing, so the error text or answered flag set below survives for the
    // waiting QueryDocument.
    item->Clear();
    if (record.data == nullptr || record.dataLength <= 0)
        return;
    const SDocumentAnswer answer = ReadDocumentAnswer({record.data, static_cast<std::size_t>(record.dataLength)});
    if (!answer.complete) {
        item->SetText(kIncompleteDocumentAnswerText);
        return;
    }
    if (answer.errorCode != 0) {
        item->SetText(DocumentErrorText(answer.errorCode, answer.text));
        return;
    }
    if (kind < 1 || kind > 3)
        return;
    const std::vector<BYTE> text = WrapDocumentText(answer.text);
    std::string function;
    CTextTable& table = *m_documentTables[static_cast<std::size_t>(kind - 1)];
    // Parsing alone is not enough: the function named in the answer must also be this kind's
    // service, compared without regard to case.
    if (m_manager->ParseAnswer(text.data(), &function, &table, FALSE) &&
        plat::EqualsNoCase(function, GetDocumentServiceId(kind)))
        item->answered = TRUE;
}
