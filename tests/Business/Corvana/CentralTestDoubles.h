#pragma once

// Stand-ins for what the central object talks to: a channel that records what it is asked, a
// trading view, a login dialog's progress, a host, and login answer records as the channel
// hands them over.
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/CWnd.h"
#include "Services/Settings/CSettings.h"
#include "support/StubMainApp.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CCorvanaObject;
class ICommandItem;

namespace peers::trading {
class CTradingServerPeer;
}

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

// A business-window prototype that counts how often it was closed.
class CCountingBusinessWnd final : public ITradeBusiWnd {
public:
    void* QueryInterface(int) override { return nullptr; }
    BOOL Create(IView*) override { return FALSE; }
    void Close() override { ++closes; }
    HWND GetHwnd() override { return window; }
    void Refresh() override {}
    ITradeBusiWnd* NewInstance() override { return nullptr; }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}
    int closes = 0;
    HWND window{};  // none unless a test gives it one
};

// A trading view with a window of its own, which counts the notices that its account selector
// is out of date. With a central object attached, its window offers the channel's events to the
// object first as the trading view does; the records it does not take are kept.
class CStandInTradeView final : public ITradeViewLink {
public:
    CStandInTradeView();
    ~CStandInTradeView();

    int accountsChanged = 0;
    std::vector<std::pair<DWORD, DWORD>> fundIds;
    int raised = 0;
    int lockState = 0;
    std::array<ICommandItem*, 3> menus{};
    std::vector<std::string> opened;             // menu paths
    std::vector<std::vector<BYTE>> zeltPackets;  // each packet's bytes (its total size at 4)
    CCorvanaObject* central = nullptr;
    std::vector<WORD> relayed;  // function codes of the records not taken

    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void BringToTop() override { ++raised; }
    void SetZeltClientFundId(DWORD low, DWORD high) override { fundIds.emplace_back(low, high); }
    BOOL OpenBusinessFunction(const char* menuPath, int) override
    {
        opened.emplace_back(menuPath);
        return TRUE;
    }
    int GetLockState() override { return lockState; }
    ICommandItem* GetMenuCommandItem(int menu) override { return menus[static_cast<std::size_t>(menu)]; }
    BOOL SendToZeltClient(void* packet) override;

private:
    CWnd m_window;
};

// The login dialog as the downloads see it: a window, the status texts it was shown, and a
// cancel flag.
class CStandInProgress final : public IDownloadProgress {
public:
    CStandInProgress();
    ~CStandInProgress();

    std::vector<std::string> texts;
    bool cancel = false;
    // Called with each text once it is kept.
    std::function<void(const std::string&)> onText;

    HWND ProgressWindow() override { return m_window.GetSafeHwnd(); }
    void SetStatusText(const std::string& text) override;
    bool CancelRequested() override { return cancel; }
    void CloseWindow() { m_window.DestroyWindow(); }

private:
    CWnd m_window;
};

// The host as the central plug-in sees it while it initialises.
class CFakeHost final : public StubMainApp {
public:
    std::string appDir;
    std::string settingsDir;  // GetPath kind 2; empty: no such folder
    int dpi = 96;
    void* stockBridge = nullptr;  // what interface 5637 answers
    HWND mainWindow{};

    void GetAppDir(char* buf, int max) override;
    BOOL FindPluginInterface(int id, void** out) override;
    BOOL GetPath(int kind, char* buf, int size) override;
    HWND GetMainHwnd() override { return mainWindow; }
    int GetDpi() override { return dpi; }
    // Keeps the views it is given; creating them is left to the test.
    std::vector<IView*> views;
    IMainFrame* AddView(IView* view, int) override
    {
        views.push_back(view);
        return nullptr;
    }
};

// A login answer record of a fund account: market, shareholder account, fund account,
// customer id, branch and certificate as given, names "测试客户".
[[nodiscard]] SKyvernAccountRecord AnswerRecord(const std::string& market, const std::string& secuid,
                                                std::int64_t fundAccount, std::int64_t customerId = 880001,
                                                const std::string& branch = "0001",
                                                const std::string& cert = "CERT-0001");
// The records as the channel's login hands them over: count × 414 bytes.
[[nodiscard]] std::vector<char> AnswerBytes(const std::vector<SKyvernAccountRecord>& records);

// The body of a code-table answer (channel code 503) as the trading-server peer writes it, for
// the market word of request (the first four characters) with the given codes ("<code>",
// value, both suffix flags), version and count as the values to send back.
struct SCodeRow {
    std::string code;
    std::int32_t value = 99'999'999;
    bool suffix = false;
};
[[nodiscard]] std::vector<BYTE> CodeTableAnswerBody(const std::string& market, const std::vector<SCodeRow>& rows,
                                                    std::uint32_t version = 1);

// The built library of the build's bin/ folder (tests run from <build>/tests), or empty.
[[nodiscard]] std::string BuiltFile(const std::string& nameInBin);

// Sends window a "WM_KYVERN_EVENT" record as the channel does (handled before this returns).
void DeliverEvent(HWND window, int event, unsigned requestId, WORD functionCode, const std::vector<BYTE>& data);
// The same sent to receiver for a request that named another window (named) as reply window.
void DeliverEventTo(HWND receiver, HWND named, int event, unsigned requestId, WORD functionCode,
                    const std::vector<BYTE>& data);
// A body of two 32-bit integers (the server-time answer).
[[nodiscard]] std::vector<BYTE> TwoIntegers(std::int32_t first, std::int32_t second);
// A text answer body (function code 2015) of a UTF-8 text, as the peer writes it.
[[nodiscard]] std::vector<BYTE> TextAnswerBody(const std::string& utf8);
// An error answer body (function code 2009): number at 4, the text from 8.
[[nodiscard]] std::vector<BYTE> ErrorAnswerBody(std::uint32_t number, const std::string& utf8);

// Runs action once the object's downloads wait for the item called name, looking from the event
// loop every millisecond; after about ten seconds without it the test fails and the dialog's
// cancel flag ends the downloads.
void WhenDownloadsWaitFor(CCorvanaObject& central, CStandInProgress& progress, const std::string& name,
                          std::function<void()> action, int triesLeft = 10'000);

// The trading-server peer with the deployment of programFolder's Settings and the demo
// fixtures, started on loopback and waking waiters after everything it does; null (with a
// failure of the test) when it cannot start.
// rawBodies: what the peer answers to requests of other channel codes; morePolicies: lines the
// conditional-order book takes after the fixtures' own; day: the peer clock's fixed date and
// time (yyyymmdd, hhmmss), by default none: the machine's clock, as the demo runs. A test whose
// program runs on the fake clock (FakeClockScope) asks for kFakeClockDay, so that both sides
// of the channel keep one day. fundSerialFile, orderSerialFile: where the peer keeps its last
// fund order number and its last stock order number (none by default).
inline constexpr std::pair<std::int32_t, std::int32_t> kFakeClockDay{20260302, 93000};
[[nodiscard]] std::unique_ptr<peers::trading::CTradingServerPeer>
StartDemoPeer(const std::string& programFolder, const std::map<std::uint16_t, std::vector<BYTE>>& rawBodies = {},
              const std::string& morePolicies = {},
              std::optional<std::pair<std::int32_t, std::int32_t>> day = std::nullopt,
              const std::string& fundSerialFile = {}, const std::string& orderSerialFile = {});
// Logs a demo account (password "123456") in on a new channel to the peer at port as the login
// step does, with eventWindow as the channel's event window, and takes the channel into the
// session; null when any step fails.
[[nodiscard]] IKyvernHelper* LogInToPeer(CCorvanaObject& central, std::uint16_t port, HWND eventWindow,
                                         const std::string& account = "100200300");

// A central object initialised as the host does it: a program folder with the built channel
// library and a Settings folder, the user's folders redirected, a host (GetPath kind 2 is the
// Settings folder) and a trading view that routes the channel's events to the object. The object
// is uninitialised at the end.
class CentralWithHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::string Program() const { return temp.File("program/"); }
    // Takes channel into the session as the channel of a login with these records.
    void AdoptLogin(IKyvernHelper& channel, const std::vector<SKyvernAccountRecord>& records);

    TempFolder temp;
    CFakeHost host;
    CSettings settings;
    CStandInTradeView view;
    // Outlives the object, which releases it at the end.
    CRecordingChannel channel;
    CCorvanaObject* object = nullptr;

private:
    int m_bridgeStandIn = 0;
};

}  // namespace central_test
