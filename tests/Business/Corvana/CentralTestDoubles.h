#pragma once

// Stand-ins for what the central object talks to: a channel that records what it is asked, a
// trading view, a host, and login answer records as the channel hands them over.
#include "Business/Corvana/Session/ITradeViewLink.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/CWnd.h"
#include "support/StubMainApp.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace central_test {

struct SSentRequest {
    unsigned id = 0;
    int functionCode = 0;
    std::vector<BYTE> body;
    HWND replyWnd{};
    int timeoutSeconds = 0;
};

// A channel that answers nothing: it keeps what was sent and cancelled, counts its ids from 1
// as every channel does, and is released only in name (the test owns it).
class CRecordingChannel final : public IKyvernHelper {
public:
    std::vector<SSentRequest> sent;
    std::vector<unsigned> cancelled;
    int releases = 0;
    int inits = 0;
    BOOL loggedIn = TRUE;
    HWND pushWindow{};
    std::array<BYTE, kKyvernTerminalInfoBytes> terminalInfo{};

    int Init() override { return ++inits; }
    void Release() override { ++releases; }
    void SetServer(const char*, int, const void*) override {}
    void SetLoginInfo(const char*, const char*, const char*, const char*, int, const char*, const char*, const void*,
                      HWND) override
    {
    }
    int Connect() override { return kKyvernConnected; }
    int Login(char**, int*) override { return 0; }
    std::string& GetLastErrorText(std::string& text) override { return text; }
    void Disconnect() override {}
    void FreeBuffer(void*) override {}
    BOOL IsLoggedIn() override { return loggedIn; }
    int GetHelloFlag() override { return 0; }
    void SendRequest(unsigned* requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                     int timeoutSeconds) override
    {
        SSentRequest r;
        r.id = ++m_counter;
        r.functionCode = functionCode;
        r.body.assign(static_cast<const BYTE*>(body), static_cast<const BYTE*>(body) + length);
        r.replyWnd = replyWnd;
        r.timeoutSeconds = timeoutSeconds;
        sent.push_back(std::move(r));
        *requestId = m_counter;
    }
    void CancelRequest(unsigned requestId) override { cancelled.push_back(requestId); }
    const BYTE* GetTerminalInfo() override { return terminalInfo.data(); }
    void GetServerPair(int* first, int* second) override { *first = *second = 0; }
    void SetPushWindow(HWND wnd) override { pushWindow = wnd; }
    void ClearPushWindow() override { pushWindow = kNullHwnd; }

private:
    unsigned m_counter = 0;
};

// A trading view with a window of its own, which counts the notices that its account selector
// is out of date.
class CStandInTradeView final : public ITradeViewLink {
public:
    CStandInTradeView();
    ~CStandInTradeView();

    int accountsChanged = 0;
    std::vector<std::pair<DWORD, DWORD>> fundIds;
    int raised = 0;
    unsigned statusSlot = 0;

    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void BringToTop() override { ++raised; }
    void SetZeltClientFundId(DWORD low, DWORD high) override { fundIds.emplace_back(low, high); }
    BOOL OpenBusinessFunction(const char*, int) override { return TRUE; }
    int GetLockState() override { return 0; }
    ICommandItem* GetMenuCommandItem(int) override { return nullptr; }
    BOOL SendToZeltClient(void*) override { return TRUE; }
    unsigned* StatusRequestSlot() override { return &statusSlot; }

private:
    CWnd m_window;
};

// The host as the central plug-in sees it while it initialises.
class CFakeHost final : public StubMainApp {
public:
    std::string appDir;
    int dpi = 96;
    void* stockBridge = nullptr;  // what interface 5637 answers

    void GetAppDir(char* buf, int max) override;
    BOOL FindPluginInterface(int id, void** out) override;
    int GetDpi() override { return dpi; }
};

// A login answer record of a fund account: market, shareholder account, fund account,
// customer id, branch and certificate as given, names "测试客户".
[[nodiscard]] SKyvernAccountRecord AnswerRecord(const std::string& market, const std::string& secuid,
                                                std::int64_t fundAccount, std::int64_t customerId = 880001,
                                                const std::string& branch = "0001",
                                                const std::string& cert = "CERT-0001");
// The records as the channel's login hands them over: count × 414 bytes.
[[nodiscard]] std::vector<char> AnswerBytes(const std::vector<SKyvernAccountRecord>& records);

// The built library of the build's bin/ folder (tests run from <build>/tests), or empty.
[[nodiscard]] std::string BuiltFile(const std::string& nameInBin);

}  // namespace central_test
