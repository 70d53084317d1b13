#pragma once

// The login dialog. As soon as it shows it connects to the trading server and fetches a
// verification picture (over the channel, or from the verification-code server on its one
// worker thread); the user picks an account type and types account, password and code; OK
// builds the login record and hands it to the login sequence, which logs in and then asks this
// dialog for the shareholder list. The downloads after the login write their progress into the
// status line; when they succeed the user's choices are saved and the dialog ends with IDOK.
// It also starts the updater silently each time it opens and offers a restart when the updater
// reports a newer version. UI thread (the worker only fetches and posts back).
#include "Business/Corvana/Downloads/IDownloadProgress.h"
#include "Business/Corvana/Login/CVerifyFetchWorker.h"
#include "Business/Corvana/Login/ILoginDialogSteps.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CLoginDlgView;
class CPasswordEdit;
class CPwdCombobox;
class CVerifyPicture;
class QCheckBox;
class QComboBox;
class QFont;
class QLineEdit;
class ILoginDlgBackend;
struct SLoginDlgLayout;
struct TradeEventRecord;

// Set while a login dialog exists; the trading view looks at it.
extern int g_bLoginDialogOpen;

class CLoginDlg final : public CDialog, public ILoginDialogSteps, public IDownloadProgress {
public:
    static constexpr int kAccountTypeId = 7001;
    static constexpr int kTradeKindId = 7002;
    static constexpr int kProtectId = 7003;
    static constexpr int kAccountId = 7004;
    static constexpr int kRememberId = 7005;
    static constexpr int kPasswordHolderId = 7006;
    static constexpr int kSafetyModeId = 7007;
    static constexpr int kCodeId = 7008;
    static constexpr int kHelpId = 7009;
    static constexpr int kCommSettingsId = 7010;
    static constexpr int kPictureId = 7011;
    static constexpr int kPasswordId = 40000;
    // The watchdog of a fetch from the verification-code server.
    static constexpr UINT_PTR kFetchWatchdogTimer = 10001;
    static constexpr UINT kFetchWatchdogMs = 100;
    // A fetch that has run this long is told to stop.
    static constexpr DWORD kFetchLimitMs = 5000;
    // How long the shareholder list may take.
    static constexpr std::uint32_t kShareholderListLimitMs = 30000;
    // Request 112 (the picture over the channel) and its time-out.
    static constexpr int kVerifyPictureFunction = 112;
    static constexpr int kVerifyPictureTimeoutSeconds = 5;

    CLoginDlg(ILoginDlgBackend& backend, CWnd* parent);
    ~CLoginDlg() override;

    // Before DoModal: proposes an account (nothing for 0 or a negative number).
    void SetAccountText(std::int64_t fundAccount);
    [[nodiscard]] const std::string& AccountText() const { return m_accountText; }
    // The status line; nothing for a null text.
    void SetStatusText(const char* text);
    [[nodiscard]] std::string StatusText() const;
    [[nodiscard]] bool IsCancelled() const { return m_cancelled != 0; }
    [[nodiscard]] unsigned VerifyRequestId() const { return m_verifyRequestId; }
    [[nodiscard]] unsigned ShareholderRequestId() const { return m_shareholderRequestId; }
    [[nodiscard]] bool IsFetchRunning() const { return m_worker.IsRunning(); }
    // Whether the controls the user fills in are enabled (OK among them).
    [[nodiscard]] bool AreControlsEnabled() const;
    [[nodiscard]] CPasswordEdit* PasswordEdit() const { return m_password; }
    [[nodiscard]] CLoginDlgView* View() const { return m_view; }

    // ILoginDialogSteps
    [[nodiscard]] BOOL FetchShareholderList() override;
    // IDownloadProgress
    [[nodiscard]] HWND ProgressWindow() override { return GetSafeHwnd(); }
    void SetStatusText(const std::string& text) override { SetStatusText(text.c_str()); }
    [[nodiscard]] bool CancelRequested() override { return m_cancelled != 0; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    class KeyWalk;
    // The worker's fetch has ended (posted by the worker).
    static constexpr UINT kFetchDoneMessage = WM_USER + 150;

    // Opening
    void BuildControls(const SLoginDlgLayout& layout);
    void LoadChoices();
    void StartUpdater();
    // Steps and answers (CLoginDlgSteps.cpp)
    void Connect();
    // True, with the controls disabled, when the settings give no server to connect to; the
    // investor is told which file and why, once.
    bool RefuseWithoutServerSettings();
    void StartWorkerFetch();
    void OnWorkerFetchDone(WPARAM fetch);
    void ShowPicture();
    LRESULT OnKyvernEvent(const TradeEventRecord* record);
    void OnAnswer(const TradeEventRecord& record);
    void OnLoginFinished();
    void OnLoginFailure(WPARAM kind, const char* text);
    void OnUpdateDownloaded();
    // Smaller behaviours
    void EnableControls(bool enable);
    void ApplyProtect();
    void ShowHelpMenu();
    void OpenCommunicationSettings();
    void SaveChoices();
    [[nodiscard]] int AccountSelection() const;

    ILoginDlgBackend& m_backend;
    int m_dpi;
    std::unique_ptr<QFont> m_normalFont;
    std::unique_ptr<QFont> m_headingFont;
    // The controls, made once by BuildControls and registered under their ids; null once the
    // window has gone.
    CLoginDlgView* m_view = nullptr;
    QComboBox* m_accountType = nullptr;
    QComboBox* m_tradeKind = nullptr;
    CPwdCombobox* m_account = nullptr;
    QCheckBox* m_protect = nullptr;
    QCheckBox* m_remember = nullptr;
    CPasswordEdit* m_password = nullptr;
    QComboBox* m_safetyMode = nullptr;
    QLineEdit* m_code = nullptr;
    CVerifyPicture* m_picture = nullptr;
    std::unique_ptr<KeyWalk> m_keyWalk;
    std::string m_accountText;
    DWORD m_lastFetchTick = 0;   // the last successful fetch from the server; 0: none
    DWORD m_fetchStartTick = 0;  // the running fetch's start; 0: none
    CVerifyFetchWorker m_worker;
    int m_cancelled = 0;
    unsigned m_verifyRequestId = 0;
    unsigned m_shareholderRequestId = 0;
    int m_tradeKindIndex = 0;
    int m_shareholderListReceived = 0;
    CTextTable m_shareholderList;
    bool m_loggingIn = false;
};
