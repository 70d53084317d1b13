#pragma once

// The central object's side of the login: the two dialog entry points, connecting a channel,
// logging one fund account in through it, asking for its shareholder accounts, and holding the
// verification record. The dialog (CLoginDlg) drives it: it connects when it opens, fetches a
// picture (over the channel, or from the verification-code server on a worker thread), and on
// OK hands over the login record. The sequence reports to the dialog's window by posted
// messages (WM_LOGIN_FINISHED, or "WM_COMMERROR_MESSAGE" 102 with the error text).
// UI thread, but for FetchVerificationCode (worker thread) and AbortVerificationFetch (any).
#include "Business/Corvana/Login/SLoginSession.h"
#include "Business/Corvana/Login/SVerifyCodeRecord.h"
#include "Platform/Win32Types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class IKyvernHelper;
class SLoginParam;

class CLoginSequence {
public:
    // How long a fetch from the verification-code server may take.
    static constexpr std::uint32_t kVerifyFetchLimitMs = 5000;
    // The fetch looks at its socket, its time-out and its abort flag this often.
    static constexpr int kVerifyPollMs = 10;
    // Texts the sequence reports.
    static constexpr const char* kShareholderListFailed = "请求股东列表失败！";
    static constexpr const char* kNoAccountInLogin = "登录应答中没有账户信息，登录失败！";
    static constexpr const char* kNoServer = "连接服务器失败！";

    explicit CLoginSequence(SLoginSession session) : m_session(session) {}
    CLoginSequence(const CLoginSequence&) = delete;
    CLoginSequence& operator=(const CLoginSequence&) = delete;

    // The dialog over the host's main window; TRUE after a completed login, which the trading
    // view hears of. FALSE at once without a host or its main window.
    BOOL ShowLoginDialog();
    // The dialog without parent, its account field preset to the lost account (nothing for 0 or
    // a negative number); TRUE after a completed login.
    BOOL ShowReloginDialog(DWORD accountLow, DWORD accountHigh);

    // Connects a new pending channel to the current server: 0 failed, 1 connected, 3 connected
    // and the server wants its verification picture over the channel.
    int ConnectChannel();
    // Logs the account of param in (on the pending channel, or a new one), asks the dialog of
    // dialogWnd for the shareholder list, and posts the outcome to that window.
    void UserLogin(const SLoginParam& param, HWND dialogWnd);
    [[nodiscard]] const std::string& LastErrorText() const { return m_lastError; }
    // The dialog's cancel: a connect or login that waits for the server is closed, so that its
    // wait ends at once as failed whatever the server does. Nothing when none waits.
    void CancelChannelWait();

    // The shareholder-list query (410501), answered to replyWnd.
    BOOL RequestShareholderList(HWND replyWnd, unsigned* requestIdOut, const char* poststr);
    // A text request (2015) on the current account's channel; FALSE for an empty text.
    BOOL SendTextRequest(const std::string& text, unsigned* requestIdOut, HWND replyWnd);

    // The verification record: taken from the channel's answer to 112 (only when its length is
    // its image length + 34), or fetched from the verification-code server.
    BOOL StoreVerificationCode(const void* data, int length);
    // worker thread: fetches a record for a picture of width × height from host:port within
    // kVerifyFetchLimitMs. FALSE with the text to show in message, or with an empty message when
    // it was aborted (nothing is to be shown then).
    BOOL FetchVerificationCode(const std::string& host, int port, std::uint32_t width, std::uint32_t height,
                               std::string& message);
    // UI thread, before the worker that fetches starts: clears the abort flag, so that an abort
    // that comes between the start and the fetch is kept.
    void ArmVerificationFetch();
    // any thread: a running fetch stops within one poll, an armed one that has not begun yet
    // at once, both without a message.
    void AbortVerificationFetch();
    [[nodiscard]] bool IsVerificationFetchAborted() const;
    // A copy of the held record, if any.
    [[nodiscard]] std::optional<SVerifyCodeRecord> VerificationRecord() const;
    [[nodiscard]] bool HasVerificationRecord() const;
    void ClearVerificationRecord();

    // The user's list-layout file for an account: "<program folder>InfoCustom/<account>/
    // DataListCfgUserSet.dat", the account text taken as one path component (its separators
    // and a "." or ".." become '_'), so no account text can name another folder.
    [[nodiscard]] static std::string UserLayoutPath(const std::string& appDir, const std::string& accountText);

private:
    void ReportFailure(HWND dialogWnd, IKyvernHelper* channel, char* records, bool pending);
    void Post(HWND dialogWnd, UINT message, WPARAM wParam, LPARAM lParam);

    SLoginSession m_session;
    std::string m_lastError;
    bool m_connecting = false;
    // The channel whose connect or login waits now, for CancelChannelWait; null otherwise.
    IKyvernHelper* m_waitingChannel = nullptr;
    mutable std::mutex m_recordLock;
    std::optional<SVerifyCodeRecord> m_record;  // guarded by m_recordLock
    std::atomic<bool> m_abortFetch{false};
};
