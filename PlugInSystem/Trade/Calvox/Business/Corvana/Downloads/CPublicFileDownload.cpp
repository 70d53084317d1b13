/*
 * Sends a request for one public file and writes the risk tips to disk when they come back.
 * Download stores the request id in m_requestId and pumps the thread's messages; OnAnswer runs
 * from inside that pumping and clears the id, which ends the wait. The id is thus both the mark of
 * an outstanding request and the signal between the two methods, so it needs no lock as long as
 * both stay on one thread.
 */
#include "Business/Corvana/Downloads/CPublicFileDownload.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Base/CentralLog.h"
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Business/Corvana/Requests/CRequestSender.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/Wait.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Room for any folder the host names.
constexpr int kPathBytes = 4096;

// Row 1 must exist, so callers check the row count first. A missing column becomes empty text,
// because atoll and std::string must not be given null; a missing number then reads as 0.
const char* FirstCellOrEmpty(const CTextTable& table, const char* column)
{
    const char* value = table.GetValue(1, column);
    return value != nullptr ? value : "";
}

}  // namespace

CPublicFileDownload::CPublicFileDownload(CRequestSender& sender, std::function<HWND()> replyWindow,
                                         std::function<IMainApp*()> host)
    : m_sender(sender), m_replyWindow(std::move(replyWindow)), m_host(std::move(host))
{
}

int CPublicFileDownload::Download(const std::string* fileName, IDownloadProgress* dialog)
{
    const HWND window = m_replyWindow();
    // These checks come before the cancel below, so a call that cannot proceed leaves an
    // outstanding request alone.
    if (window == kNullHwnd || m_host() == nullptr || dialog == nullptr)
        return 0;
    // One id is remembered at a time. After a timeout or a cancelled wait it is still set, so the
    // older request is withdrawn here before its id is overwritten.
    if (m_requestId != 0) {
        m_sender.Cancel(&m_requestId);
        m_requestId = 0;
    }
    CRequestTable table(kPublicFunction);
    table.BeginRow();
    table.AddField("filename", fileName != nullptr ? *fileName : std::string());
    table.AddField("md5", "");
    table.AddField("position", "0");
    table.EndRow();
    // The public request travels like a text request: the head (left empty: the public
    // functions ask nobody's identity) and the text after it.
    (void)m_sender.SendText(&m_requestId, window, table.BuildPublicRequestText(), kPublicFileFunctionCode);
    // An id still 0 means nothing went out; waiting would have no answer to wait for.
    if (m_requestId == 0)
        return 0;
    // The dialog is looked at only while its window lives.
    (void)plat::PumpUntil([&] { return m_requestId == 0 || dialog->CancelRequested(); }, kWaitLimitMs,
                          dialog->ProgressWindow());
    return 0;
}

void CPublicFileDownload::OnAnswer(const TradeEventRecord& record)
{
    // Cleared before any check, so that an answer rejected below still ends the wait in Download.
    m_requestId = 0;
    IMainApp* host = m_host();
    std::string function;
    CTextTable table;
    if (host == nullptr || !ParseAnswerBody(record.data, &function, &table, FALSE) ||
        !plat::EqualsNoCase(function, kPublicFunction) || table.GetRowCount() < 2)
        return;
    const long long position = std::atoll(FirstCellOrEmpty(table, "position"));
    const long long total = std::atoll(FirstCellOrEmpty(table, "totalsize"));
    // With position 500 and totalsize 2000 nothing is written; 2000 and 2000 passes. Missing
    // numbers read as 0 and fail the test for a total above 0.
    if (!plat::EqualsNoCase(FirstCellOrEmpty(table, "filename"), kRiskTipFileName) || total <= 0 || position != total)
        return;
    char folder[kPathBytes] = {};
    if (!host->GetPath(kSettingsPathKind, folder, kPathBytes))
        return;
    // The file is kept in the code page it came in, as the settings files are.
    const std::string path = std::string(folder, ::strnlen(folder, sizeof folder)) + kRiskTipFileName;
    // A failed write is logged and goes no further: Download's result does not show it.
    std::string error;
    if (!plat::WriteFileAtomic(path, plat::Utf8ToGbk(FirstCellOrEmpty(table, "filecontent")), &error))
        qCWarning(lcCentral) << "the risk tips were not kept:" << error.c_str();
}
