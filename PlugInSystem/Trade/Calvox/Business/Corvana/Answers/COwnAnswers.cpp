/*
 * Sorts incoming records by request id, event and function code and passes those of the session's
 * own requests to the clock, the public-file download or the code-table handler. The return value
 * tells the caller whether to stop, which is separate from whether a handler used the record: time
 * and file answers are used here and still reported as not consumed.
 */
#include "Business/Corvana/Answers/COwnAnswers.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"
#include "Business/Corvana/Downloads/CPublicFileDownload.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "Business/Corvana/Session/CServerClock.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"

#include <cstring>
#include <span>
#include <utility>

namespace {

}  // namespace

// The three parts are held by reference and must outlive this object. The host is asked for anew
// at each event, so it may appear after construction.
COwnAnswers::COwnAnswers(CServerClock& clock, CPublicFileDownload& publicFile, CPostLoginDownloads& downloads,
                         std::function<IMainApp*()> host)
    : m_clock(clock), m_publicFile(publicFile), m_downloads(downloads), m_host(std::move(host))
{
}

BOOL COwnAnswers::IsOwnRequest(unsigned requestId) const
{
    return m_clock.IsRequest(requestId) || m_publicFile.IsRequest(requestId) ? TRUE : FALSE;
}

BOOL COwnAnswers::OnKyvernEvent(const TradeEventRecord* record)
{
    IMainApp* host = m_host();
    if (record == nullptr || !IsOwnRequest(record->requestId) || host == nullptr)
        return FALSE;
    const unsigned id = record->requestId;
    if (record->event == KyvernEventDropped) {
        // A dropped public-file request is an own request too, but it is left to the caller.
        if (!m_clock.IsRequest(id))
            return FALSE;
        m_clock.OnFailed();
        return TRUE;
    }
    if (record->event != KyvernEventAnswer)
        return FALSE;
    switch (record->functionCode) {
    case kCodeTableFunctionCode: m_downloads.OnCodeTableAnswer(record); return TRUE;
    case CServerClock::kServerTimeFunctionCode:
        if (m_clock.IsRequest(id)) {
            // Null data or a length of 0 becomes an empty span, so the clock still gets its answer
            // call.
            const std::size_t length = record->data != nullptr && record->dataLength > 0 ? record->dataLength : 0;
            m_clock.OnAnswer(std::span<const BYTE>(record->data, length));
        }
        return FALSE;
    case RequestKindErrorText:
        if (record->data == nullptr)
            return FALSE;
        // The wait for the request ends with the server's answer: no time or file will come.
        if (m_clock.IsRequest(id))
            m_clock.OnFailed();
        // Both waits are ended before the message box is shown.
        if (m_publicFile.IsRequest(id))
            m_publicFile.OnFailed();
        (void)plat::MessageBox(host->GetMainHwnd(), ErrorAnswerText(*record), "错误", MB_OK);
        return TRUE;
    case CPublicFileDownload::kPublicFileFunctionCode:
        if (m_publicFile.IsRequest(id))
            m_publicFile.OnAnswer(*record);
        return FALSE;
    default: return FALSE;
    }
}
