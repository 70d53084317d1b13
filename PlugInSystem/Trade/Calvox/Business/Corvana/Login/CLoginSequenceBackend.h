#pragma once

// The login dialog's view of the session: the login sequence for connecting, logging in, the
// verification record and the shareholder list; the session for settings, host, answers and
// downloads. UI thread, as the dialog (the fetch and its abort as ILoginDlgBackend says).
#include "Business/Corvana/Login/ILoginDlgBackend.h"
#include "Business/Corvana/Login/SLoginSession.h"

class CLoginSequence;

class CLoginSequenceBackend final : public ILoginDlgBackend {
public:
    CLoginSequenceBackend(CLoginSequence& sequence, SLoginSession session) : m_sequence(sequence), m_session(session) {}

    CSettings& Settings() override;
    int Dpi() override;
    std::string AppDir() override;
    HWND MainWindow() override;
    int ConnectChannel() override;
    IKyvernHelper* PendingChannel() override;
    void UserLogin(const SLoginParam& param, HWND dialogWnd) override;
    void CancelChannelWait() override;
    void SetLoginTypeIndex(int index) override;
    BOOL StoreVerificationCode(const void* data, int length) override;
    std::optional<SVerifyCodeRecord> VerificationRecord() override;
    BOOL FetchVerificationCode(const std::string& host, int port, std::uint32_t width, std::uint32_t height,
                               std::string& message) override;
    void ArmVerificationFetch() override;
    void AbortVerificationFetch() override;
    BOOL RequestShareholderList(HWND replyWnd, unsigned* requestIdOut) override;
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table) override;
    void MergeShareholderList(const CTextTable* table) override;
    BOOL PostLoginDownloads(IDownloadProgress* dialog) override;
    void SetExitUpdateFlag() override;

private:
    CLoginSequence& m_sequence;
    SLoginSession m_session;
};
