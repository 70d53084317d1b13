/*
 * Decides for each trade event record whether the session takes it, by window, event, function
 * code and request id. Route separates records for the session's own window from those of other
 * windows; RouteOwn then picks the clock, the public file, the code table or the downloads, and
 * RouteTextAnswer sorts the text tables by the request that is pending. The return value tells the
 * caller whether the record is used up, so some answers are processed and still reported as FALSE.
 */
#include "Business/Corvana/Session/CCentralAnswerRouter.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"
#include "Business/Corvana/Downloads/CPublicFileDownload.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "Business/Corvana/Session/CServerClock.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/Presenter.h"

#include <span>
#include <utility>

namespace {

std::span<const BYTE> BodyOf(const TradeEventRecord& record)
{
    // Null data or a length not above zero gives an empty span, so the readers of the body need no
    // check of their own.
    const std::size_t length = record.data != nullptr && record.dataLength > 0 ? record.dataLength : 0;
    return {record.data, length};
}

}  // namespace

CCentralAnswerRouter::CCentralAnswerRouter(CServerClock& clock, CPublicFileDownload& publicFile,
                                           CPostLoginDownloads& downloads, std::function<IMainApp*()> host,
                                           std::function<HWND()> ownWindow)
    : m_clock(clock), m_publicFile(publicFile), m_downloads(downloads), m_host(std::move(host)),
      m_ownWindow(std::move(ownWindow))
{
}

BOOL CCentralAnswerRouter::IsOwnRequest(unsigned requestId) const
{
    return m_clock.IsRequest(requestId) || m_publicFile.IsRequest(requestId) ? TRUE : FALSE;
}

bool CCentralAnswerRouter::IsKnown(unsigned requestId) const
{
    if (requestId == 0)
        return false;
    // The clock and public-file requests count as known only while there is a host; the download
    // requests below do not depend on one.
    if (IsOwnRequest(requestId))
        return m_host() != nullptr;
    return m_downloads.IsPendingDownloadRequest(requestId) || m_downloads.IsPendingRightsRequest(requestId) ||
           m_downloads.IsStatusRequest(requestId) || m_downloads.IsCodeTableRequest(requestId);
}

BOOL CCentralAnswerRouter::Route(const TradeEventRecord* record)
{
    if (record == nullptr)
        return FALSE;
    const HWND own = m_ownWindow();
    // Without the null check, a record that names no window would pass for the session's own while
    // the reply window does not exist.
    if (own != kNullHwnd && record->window == own)
        return RouteOwn(*record);
    // A business window's code table through the trading view: read, and left to the view.
    if (record->event == KyvernEventAnswer && record->functionCode == kCodeTableFunctionCode)
        (void)m_downloads.CodeTable().TakeAnswer(0, BodyOf(*record));
    return FALSE;
}

BOOL CCentralAnswerRouter::RouteOwn(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    // Only a dropped server-time request is acted on. A drop of any other request is returned
    // unconsumed and leaves its wait as it was.
    if (record.event == KyvernEventDropped) {
        if (!m_clock.IsRequest(id) || m_host() == nullptr)
            return FALSE;
        m_clock.OnFailed();
        return TRUE;
    }
    if (record.event != KyvernEventAnswer)
        return FALSE;
    switch (record.functionCode) {
    case kCodeTableFunctionCode:
        if (!IsKnown(id)) {
            // Not ours to take: read as any other window's code table would be.
            (void)m_downloads.CodeTable().TakeAnswer(0, BodyOf(record));
            return FALSE;
        }
        m_downloads.OnCodeTableAnswer(&record);
        return TRUE;
    case CServerClock::kServerTimeFunctionCode:
        // The id is compared as well as the function code, so a server-time answer to somebody
        // else's request does not set the session's clock.
        if (m_clock.IsRequest(id) && m_host() != nullptr)
            m_clock.OnAnswer(BodyOf(record));
        return FALSE;
    case CPublicFileDownload::kPublicFileFunctionCode:
        if (m_publicFile.IsRequest(id) && m_host() != nullptr)
            m_publicFile.OnAnswer(record);
        return FALSE;
    case RequestKindErrorText: {
        // An answer without text, or to a request the session does not know, shows no box and
        // stays unconsumed. For a known one the waits are ended before the box opens, because a
        // message box runs its own message loop and further records may be routed while it is up.
        if (record.data == nullptr || !IsKnown(id))
            return FALSE;
        // The wait for the request ends with the server's answer: no time or file will come.
        if (m_clock.IsRequest(id))
            m_clock.OnFailed();
        if (m_publicFile.IsRequest(id))
            m_publicFile.OnFailed();
        // A download's item is settled by the server's word; the box names it.
        m_downloads.OnErrorAnswer(id);
        // During the login the box stands over its dialog (the main window is not shown yet).
        HWND owner = m_downloads.DialogWindow();
        if (owner == kNullHwnd) {
            IMainApp* host = m_host();
            owner = host != nullptr ? host->GetMainHwnd() : kNullHwnd;
        }
        (void)plat::MessageBox(owner, ErrorReasonText(record), "错误", MB_OK);
        return TRUE;
    }
    case RequestKindTextTable: return RouteTextAnswer(record);
    default: return FALSE;
    }
}

BOOL CCentralAnswerRouter::RouteTextAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    if (record.data == nullptr)
        return FALSE;
    // The ids are asked in a fixed order and the first match takes the answer. A text table for
    // none of the three requests is left to the caller.
    if (m_downloads.IsPendingDownloadRequest(id)) {
        m_downloads.HandleDictionaryAnswer(id, record.data);
        return TRUE;
    }
    if (m_downloads.IsPendingRightsRequest(id)) {
        m_downloads.HandleShareholderRights(id, record.data);
        return TRUE;
    }
    if (m_downloads.IsStatusRequest(id)) {
        CTextTable table;
        std::string function;
        (void)ParseAnswerBody(record.data, &function, &table, FALSE);
        m_downloads.OnSystemStatusAnswer(id, &table);
        return TRUE;
    }
    return FALSE;
}
