#pragma once

// A public file of the trading server (channel code 2016, public function "PUB0001"): the
// request names the file, the answer carries its content. Of the files that come, the risk
// tips ("RiskTipInfo.ini") are kept in the program's Settings folder, once they arrived whole.
// The login asks for it and waits while the thread's messages keep flowing. UI thread only.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <string>

class CRequestSender;
class IDownloadProgress;
class IMainApp;
struct TradeEventRecord;

class CPublicFileDownload {
public:
    static constexpr WORD kPublicFileFunctionCode = 2016;
    static constexpr const char* kPublicFunction = "PUB0001";
    static constexpr const char* kRiskTipFileName = "RiskTipInfo.ini";
    // IMainApp::GetPath kind of the program's Settings folder.
    static constexpr int kSettingsPathKind = 2;
    static constexpr std::uint32_t kWaitLimitMs = 30'000;

    // replyWindow: the session's reply window, null while there is no trading view.
    CPublicFileDownload(CRequestSender& sender, std::function<HWND()> replyWindow, std::function<IMainApp*()> host);

    // Asks for the file (replacing an outstanding request) and waits until it answered, the
    // dialog's cancel flag is set, its window went away, or kWaitLimitMs passed. Nothing
    // without the reply window, a host or a dialog. Always 0.
    int Download(const std::string* fileName, IDownloadProgress* dialog);

    [[nodiscard]] bool IsRequest(unsigned requestId) const { return requestId != 0 && requestId == m_requestId; }
    [[nodiscard]] unsigned RequestId() const { return m_requestId; }

    // The 2016 answer to the request: forgotten, and the risk tips written when they came
    // whole (position equal to a total size above 0).
    void OnAnswer(const TradeEventRecord& record);
    // The server answered the request with an error: forgotten, its wait ends now.
    void OnFailed() { m_requestId = 0; }

private:
    CRequestSender& m_sender;
    std::function<HWND()> m_replyWindow;
    std::function<IMainApp*()> m_host;
    unsigned m_requestId = 0;
};
