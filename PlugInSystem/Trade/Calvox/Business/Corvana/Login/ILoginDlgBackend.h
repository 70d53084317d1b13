#pragma once

// What the login dialog asks of the session: the settings it shows and saves, the host's
// screen and folders, the connect and login steps of the login sequence, the verification
// record, the shareholder list and the downloads after the login. The session implements it
// (CLoginSequenceBackend); tests give a stand-in, so the dialog's own behaviour is tested
// without a channel. UI thread, but for FetchVerificationCode (the dialog's worker thread)
// and AbortVerificationFetch (any thread).
#include "Business/Corvana/Login/SVerifyCodeRecord.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <optional>
#include <string>

class CSettings;
class CTextTable;
class IDownloadProgress;
class IKyvernHelper;
class SLoginParam;

class ILoginDlgBackend {
public:
    [[nodiscard]] virtual CSettings& Settings() = 0;
    // The host's screen dpi (96 without a host), program folder (ending with '/') and main
    // window (null without one).
    [[nodiscard]] virtual int Dpi() = 0;
    [[nodiscard]] virtual std::string AppDir() = 0;
    [[nodiscard]] virtual HWND MainWindow() = 0;

    // 0 failed, bit 0 connected, bit 1 the server sends the picture over the channel.
    [[nodiscard]] virtual int ConnectChannel() = 0;
    // The connected channel that waits for its login, or null.
    [[nodiscard]] virtual IKyvernHelper* PendingChannel() = 0;
    // Ends by posting WM_LOGIN_FINISHED or "WM_COMMERROR_MESSAGE" to dialogWnd.
    virtual void UserLogin(const SLoginParam& param, HWND dialogWnd) = 0;
    // The dialog's cancel: the connect or login that waits for the server ends at once, as
    // failed. Nothing when none waits.
    virtual void CancelChannelWait() = 0;
    // The trade kind of the login under way (the downloads and the trading view read it).
    virtual void SetLoginTypeIndex(int index) = 0;

    // The verification record: the channel's answer to 112 (only when its length is its
    // image length + 34), or one fetched from the verification-code server.
    virtual BOOL StoreVerificationCode(const void* data, int length) = 0;
    [[nodiscard]] virtual std::optional<SVerifyCodeRecord> VerificationRecord() = 0;
    // worker thread: FALSE with the text to show, or an empty text when aborted.
    virtual BOOL FetchVerificationCode(const std::string& host, int port, std::uint32_t width, std::uint32_t height,
                                       std::string& message) = 0;
    // UI thread, before the worker starts: an abort from then on is kept.
    virtual void ArmVerificationFetch() = 0;
    // any thread
    virtual void AbortVerificationFetch() = 0;

    // The shareholder list (410501) answered to replyWnd; the answer's text, parsed; the
    // merge of a parsed list into the current account.
    virtual BOOL RequestShareholderList(HWND replyWnd, unsigned* requestIdOut) = 0;
    virtual BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table) = 0;
    virtual void MergeShareholderList(const CTextTable* table) = 0;
    // The downloads after a login, with the dialog's status line and cancel flag.
    virtual BOOL PostLoginDownloads(IDownloadProgress* dialog) = 0;

    // The user postponed a downloaded update to the end of the session.
    virtual void SetExitUpdateFlag() = 0;

protected:
    ~ILoginDlgBackend() = default;
};
