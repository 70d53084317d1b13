#pragma once

// One secure channel to the trading server, as the central plug-in sees it: made by the
// channel library's only export CreateKyvernHelper, one per logged-in fund account. Callers
// in other deliverables call it by position, so the eighteen entries keep this order:
//   0 Init, 1 Release, 2 SetServer, 3 SetLoginInfo, 4 Connect, 5 Login, 6 GetLastErrorText,
//   7 Disconnect, 8 FreeBuffer, 9 IsLoggedIn, 10 GetHelloFlag, 11 SendRequest,
//   12 CancelRequest, 13 GetTerminalInfo, 14 GetServerPair, 15 SetPushWindow,
//   16 ClearPushWindow, 17 the deleting destructor.
// There is no query operation. Everything runs on the thread that called Init (the UI
// thread); answers, time-outs and channel loss arrive there as "WM_KYVERN_EVENT" messages
// carrying a TradeEventRecord (Common/Interfaces/TradeEventRecord.h).
#include "Platform/Win32Types.h"

#include <cstddef>
#include <string>

// The terminal-information record GetTerminalInfo points to: 302 bytes of fixed fields (the
// same record for every helper of the library).
inline constexpr std::size_t kKyvernTerminalInfoBytes = 302;
// The proxy block SetServer copies (the 204-byte proxy settings record).
inline constexpr std::size_t kKyvernProxyBlockBytes = 204;
// One login record of Login's array.
inline constexpr std::size_t kKyvernAccountRecordBytes = 414;

// Connect's results: bit 0 connected, bit 1 the server wants a verification code.
inline constexpr int kKyvernConnectFailed = 0;
inline constexpr int kKyvernConnected = 1;
inline constexpr int kKyvernConnectedVerify = 3;

class IKyvernHelper {
public:
    // 0: makes the hidden notification window on the calling thread and starts the worker.
    virtual int Init() = 0;
    // 1: destroys the helper; queued events are discarded, nothing is delivered any more.
    virtual void Release() = 0;
    // 2: host (at most 255 characters), port and the 204-byte proxy block (null keeps the last).
    virtual void SetServer(const char* host, int port, const void* proxyBlock) = 0;
    // 3: the fields of the login packet and the window that hears of a lost channel.
    virtual void SetLoginInfo(const char* loginKind, const char* loginMarket, const char* account, const char* password,
                              int reserved, const char* verificationCode, const char* verificationId,
                              const void* block16, HWND eventWnd) = 0;
    // 4: kKyvernConnectFailed, kKyvernConnected or kKyvernConnectedVerify; waits while
    // dispatching the thread's messages.
    virtual int Connect() = 0;
    // 5: 1 logged in, with *count records of 414 bytes in *records (only when *count > 0;
    // free with FreeBuffer); 0 failed. Waits like Connect.
    virtual int Login(char** records, int* count) = 0;
    // 6: copies the last error text (UTF-8) into text and returns it.
    virtual std::string& GetLastErrorText(std::string& text) = 0;
    // 7: closes the channel and waits (without dispatching messages) until it is idle.
    virtual void Disconnect() = 0;
    // 8: frees a buffer of Login; null is allowed.
    virtual void FreeBuffer(void* p) = 0;
    // 9
    virtual BOOL IsLoggedIn() = 0;
    // 10: the byte the server sent with its key.
    virtual int GetHelloFlag() = 0;
    // 11: nothing (not even *requestId) when body is null or length 0. Otherwise *requestId
    // gets a new non-zero id and the request's fate arrives later on replyWnd: answer (110),
    // time-out (120) or dropped (130), exactly one of them.
    virtual void SendRequest(unsigned* requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                             int timeoutSeconds) = 0;
    // 12: nothing arrives for the id afterwards.
    virtual void CancelRequest(unsigned requestId) = 0;
    // 13: kKyvernTerminalInfoBytes bytes, valid until the next call on this thread.
    virtual const BYTE* GetTerminalInfo() = 0;
    // 14: the two values of the server's last packet 110.
    virtual void GetServerPair(int* first, int* second) = 0;
    // 15, 16: the window that receives unsolicited server packets (153, 154).
    virtual void SetPushWindow(HWND wnd) = 0;
    virtual void ClearPushWindow() = 0;
    // 17: only Release deletes a helper.
    virtual ~IKyvernHelper() = default;
};

// The channel library's export, looked up by name after loading the library.
extern "C" {
using CreateKyvernHelperFunction = IKyvernHelper* (*)();
}
inline constexpr const char* kCreateKyvernHelperName = "CreateKyvernHelper";
