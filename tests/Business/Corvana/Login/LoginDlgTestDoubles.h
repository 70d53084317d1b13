#pragma once

// What the login dialog's tests give it: a session stand-in that records the steps the dialog
// asks for and answers them as the test says, settings in a folder of their own, a picture
// record, and channel events as the channel delivers them.
#include "Business/Corvana/Accounts/SLoginParam.h"
#include "Business/Corvana/Login/ILoginDlgBackend.h"
#include "Services/Settings/CSettings.h"
#include "support/TempFolder.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IKyvernHelper;

namespace login_test {

// A program folder with a Settings folder (the demo deployment's Deployment.ini and
// Connect.ini), the user's folders inside it; undone at the end.
class CLoginTestFolder {
public:
    CLoginTestFolder();
    ~CLoginTestFolder();
    [[nodiscard]] std::string Program() const { return m_temp.Path(); }
    [[nodiscard]] std::string LoginDat() const { return m_temp.Path() + "Settings/Login.dat"; }
    [[nodiscard]] std::string SettingsFile(const std::string& name) const { return m_temp.Path() + "Settings/" + name; }

private:
    TempFolder m_temp;
};

class CFakeLoginBackend final : public ILoginDlgBackend {
public:
    explicit CFakeLoginBackend(const std::string& programFolder);
    ~CFakeLoginBackend();

    CSettings settings;
    std::string appDir;
    int dpi = 96;
    HWND mainWindow{};
    int connectResult = 1;
    int connects = 0;
    IKyvernHelper* pending = nullptr;
    std::optional<SVerifyCodeRecord> record;
    std::vector<SLoginParam> logins;
    std::vector<int> loginTypes;
    // Runs inside UserLogin (default: posts WM_LOGIN_FINISHED, as a login that went through).
    std::function<void(HWND dialogWnd)> onUserLogin;
    unsigned shareholderId = 7;
    BOOL shareholderSent = TRUE;
    BOOL downloadsResult = TRUE;
    int downloads = 0;
    int merges = 0;
    int exitUpdateFlags = 0;
    int channelWaitCancels = 0;
    std::atomic<int> aborts{0};
    std::atomic<bool> aborted{false};
    std::atomic<int> fetches{0};
    std::atomic<bool> fetchSucceeds{false};
    std::atomic<bool> blockFetch{false};

    CSettings& Settings() override { return settings; }
    int Dpi() override { return dpi; }
    std::string AppDir() override { return appDir; }
    HWND MainWindow() override { return mainWindow; }
    int ConnectChannel() override
    {
        ++connects;
        return connectResult;
    }
    IKyvernHelper* PendingChannel() override { return pending; }
    void UserLogin(const SLoginParam& param, HWND dialogWnd) override;
    void CancelChannelWait() override { ++channelWaitCancels; }
    void SetLoginTypeIndex(int index) override { loginTypes.push_back(index); }
    BOOL StoreVerificationCode(const void* data, int length) override;
    std::optional<SVerifyCodeRecord> VerificationRecord() override { return record; }
    // worker thread: FALSE without a message, or TRUE when fetchSucceeds (the record is the one
    // the test set); with blockFetch it runs until aborted.
    BOOL FetchVerificationCode(const std::string& host, int port, std::uint32_t width, std::uint32_t height,
                               std::string& message) override;
    void ArmVerificationFetch() override { aborted = false; }
    void AbortVerificationFetch() override
    {
        ++aborts;
        aborted = true;
    }
    BOOL RequestShareholderList(HWND, unsigned* requestIdOut) override
    {
        *requestIdOut = shareholderSent ? shareholderId : 0;
        return shareholderSent;
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table) override;
    void MergeShareholderList(const CTextTable*) override { ++merges; }
    BOOL PostLoginDownloads(IDownloadProgress*) override
    {
        ++downloads;
        return downloadsResult;
    }
    void SetExitUpdateFlag() override { ++exitUpdateFlags; }
};

// A verification record as the channel answers request 112: head, id, interval, a tiny bitmap.
[[nodiscard]] std::vector<BYTE> ChannelRecordBytes(const std::string& id, std::uint32_t refetchMs = 60000);
[[nodiscard]] SVerifyCodeRecord ChannelRecord(const std::string& id);

}  // namespace login_test
