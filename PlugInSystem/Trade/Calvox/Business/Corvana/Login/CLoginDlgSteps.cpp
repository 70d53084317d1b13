// The login dialog's steps: connecting, the verification picture (over the channel or from the
// verification-code server), the channel's answers and events, the shareholder list, and the
// end of a login (finished, failed, or an update offered meanwhile).
#include "Business/Corvana/Login/CLoginDlg.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Login/CVerifyPicture.h"
#include "Business/Corvana/Login/ILoginDlgBackend.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"

#include <cstring>

void CLoginDlg::Connect()
{
    if (RefuseWithoutServerSettings())
        return;
    SetStatusText("正在连接服务器......");
    if (m_picture != nullptr)
        m_picture->SetPicture(QImage());
    EnableControls(false);

    const HWND self = GetSafeHwnd();
    const int result = m_backend.ConnectChannel();
    // The connect lets messages flow while it waits; the window may have gone meanwhile.
    if (!plat::IsWindow(self))
        return;
    if ((result & kKyvernConnected) == 0) {
        SetStatusText("连接服务器失败！");
        EnableControls(true);
        return;
    }
    if ((result & kKyvernConnectedVerify) == kKyvernConnectedVerify) {
        SetStatusText("正在获取验证码......");
        m_verifyRequestId = 0;
        IKyvernHelper* channel = m_backend.PendingChannel();
        if (channel != nullptr) {
            const auto body =
                VerifyCodeChannelRequest(kVerifyPictureWidth * m_dpi / 96, kVerifyPictureHeight * m_dpi / 96);
            channel->SendRequest(&m_verifyRequestId, kVerifyPictureFunction, body.data(),
                                 static_cast<unsigned>(body.size()), self, kVerifyPictureTimeoutSeconds);
        }
        // Without a request nothing would ever give the controls back.
        if (m_verifyRequestId == 0)
            EnableControls(true);
        return;
    }
    SetStatusText("连接服务器成功！");
    EnableControls(true);
    StartWorkerFetch();
}

bool CLoginDlg::RefuseWithoutServerSettings()
{
    CSettings& settings = m_backend.Settings();
    const std::optional<SSettingsFileFault>& fault = settings.ServerSettingsFault();
    if (!fault)
        return false;
    // Without the settings there is no address: nothing to connect to, to fetch a picture
    // from or to log in at. Only Cancel is left.
    SetStatusText("无法读取服务器设置！");
    EnableControls(false);
    if (settings.TakeServerSettingsFaultNotice()) {
        const std::string text = "服务器设置不可用：\n" + SettingsFileFaultText(*fault) +
                                 "。\n\n没有交易服务器的地址，不能登录。请重新安装本程序，或与券商联系。";
        (void)plat::MessageBox(GetSafeHwnd(), text, "登录", MB_OK | MB_ICONERROR);
    }
    return true;
}

void CLoginDlg::StartWorkerFetch()
{
    if (m_worker.IsRunning())
        return;
    // A picture from the server stays valid for the interval its record gives.
    const std::optional<SVerifyCodeRecord> record = m_backend.VerificationRecord();
    const DWORD now = plat::GetTickCount();
    if (record && m_lastFetchTick != 0 && now - m_lastFetchTick < record->RefetchMs()) {
        // The connect step cleared the picture; the one still valid comes back.
        ShowPicture();
        return;
    }
    CSettings& settings = m_backend.Settings();
    const std::string host = settings.GetVerifyCodeServer();
    const int port = settings.VerifyCodePort();
    const std::uint32_t width = kVerifyPictureWidth * static_cast<std::uint32_t>(m_dpi) / 96;
    const std::uint32_t height = kVerifyPictureHeight * static_cast<std::uint32_t>(m_dpi) / 96;
    ILoginDlgBackend& backend = m_backend;
    m_fetchStartTick = now != 0 ? now : 1;
    (void)SetTimer(kFetchWatchdogTimer, kFetchWatchdogMs);
    // Armed here, not by the worker: a close right after the start must still stop the fetch.
    m_backend.ArmVerificationFetch();
    const bool started = m_worker.Start(
        [&backend, host, port, width, height](std::string& message) {
            return backend.FetchVerificationCode(host, port, width, height, message) != FALSE;
        },
        GetSafeHwnd(), kFetchDoneMessage);
    if (!started) {
        m_fetchStartTick = 0;
        KillTimer(kFetchWatchdogTimer);
    }
}

void CLoginDlg::OnTimer(UINT_PTR id)
{
    if (id != kFetchWatchdogTimer) {
        CDialog::OnTimer(id);
        return;
    }
    if (m_fetchStartTick != 0 && plat::GetTickCount() - m_fetchStartTick >= kFetchLimitMs) {
        m_backend.AbortVerificationFetch();
        m_fetchStartTick = 0;
        KillTimer(kFetchWatchdogTimer);
    }
}

void CLoginDlg::OnWorkerFetchDone(WPARAM fetch)
{
    // The end of a fetch can come after a click has started the next one. That one reports for
    // itself: taking this message for it would stop its watchdog, show its outcome early and
    // join its thread, holding the UI thread until its fetch ends.
    if (fetch != m_worker.Generation())
        return;
    KillTimer(kFetchWatchdogTimer);
    m_fetchStartTick = 0;
    m_worker.Join();
    if (m_worker.Succeeded() && m_backend.VerificationRecord()) {
        m_lastFetchTick = plat::GetTickCount();
        ShowPicture();
        return;
    }
    if (const std::string message = m_worker.Message(); !message.empty())
        (void)plat::MessageBox(GetSafeHwnd(), message, "错误", MB_OK | MB_ICONERROR);
}

void CLoginDlg::ShowPicture()
{
    if (m_picture == nullptr)
        return;
    const std::optional<SVerifyCodeRecord> record = m_backend.VerificationRecord();
    if (!record) {
        m_picture->SetPicture(QImage());
        return;
    }
    const std::span<const BYTE> image = record->Image();
    m_picture->SetPicture(DecodeVerifyPicture(image.data(), image.size()));
}

LRESULT CLoginDlg::OnKyvernEvent(const TradeEventRecord* record)
{
    if (record == nullptr || record->event < KyvernEventChannelLost || record->event > KyvernEventDropped)
        return 0;
    const unsigned id = record->requestId;
    // Id 0 names no request of ours (pushed packets and the loss of the channel carry it).
    const bool verify = id != 0 && id == m_verifyRequestId;
    const bool shareholders = id != 0 && id == m_shareholderRequestId;
    switch (record->event) {
    case KyvernEventChannelLost:
        m_verifyRequestId = 0;
        m_shareholderRequestId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), "连接断开！", "错误", MB_OK);
        break;
    case KyvernEventAnswer: OnAnswer(*record); break;
    case KyvernEventTimeout:
        if (verify) {
            m_verifyRequestId = 0;
            (void)plat::MessageBox(GetSafeHwnd(), "请求验证码超时！", "信息", MB_OK | MB_ICONINFORMATION);
            EnableControls(true);
        } else if (shareholders) {
            m_shareholderRequestId = 0;
            (void)plat::MessageBox(GetSafeHwnd(), "请求股东列表超时！", "信息", MB_OK | MB_ICONINFORMATION);
        }
        break;
    case KyvernEventDropped:
        m_verifyRequestId = 0;
        m_shareholderRequestId = 0;
        break;
    default: break;
    }
    return 0;
}

void CLoginDlg::OnAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    const bool verify = id != 0 && id == m_verifyRequestId;
    const bool shareholders = id != 0 && id == m_shareholderRequestId;
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        if (verify) {
            m_verifyRequestId = 0;
            EnableControls(true);
        } else if (shareholders) {
            m_shareholderRequestId = 0;
        }
        // Shown also for a request this dialog does not know: the server has something to say.
        (void)plat::MessageBox(GetSafeHwnd(), ErrorReasonText(record), "错误", MB_OK | MB_ICONERROR);
        return;
    }
    if (verify) {
        m_verifyRequestId = 0;
        if (m_backend.StoreVerificationCode(record.data, record.dataLength) != FALSE) {
            ShowPicture();
            SetStatusText("获取验证码成功！");
        }
        EnableControls(true);
        return;
    }
    if (shareholders) {
        m_shareholderRequestId = 0;
        std::string function;
        if (record.data != nullptr && m_backend.ParseAnswer(record.data, &function, &m_shareholderList) != FALSE &&
            plat::EqualsNoCase(function, kShareholderListFunction)) {
            m_backend.MergeShareholderList(&m_shareholderList);
            m_shareholderListReceived = 1;
        }
    }
}

BOOL CLoginDlg::FetchShareholderList()
{
    m_shareholderListReceived = 0;
    m_shareholderList.RemoveAll();
    m_shareholderRequestId = 0;
    const HWND self = GetSafeHwnd();
    if (m_backend.RequestShareholderList(self, &m_shareholderRequestId) == FALSE)
        return FALSE;
    const plat::WaitOutcome outcome = plat::PumpUntil(
        [this] { return m_shareholderListReceived != 0 || m_shareholderRequestId == 0 || m_cancelled != 0; },
        kShareholderListLimitMs, self);
    if (outcome == plat::WaitOutcome::WindowGone)
        return FALSE;
    // A list that comes after the wait gave up belongs to no login any more.
    if (m_shareholderListReceived == 0)
        m_shareholderRequestId = 0;
    return m_shareholderListReceived != 0 ? TRUE : FALSE;
}

void CLoginDlg::OnLoginFinished()
{
    m_loggingIn = false;
    if (m_tradeKindIndex == 0 || m_tradeKindIndex == 1) {
        const HWND self = GetSafeHwnd();
        const BOOL done = m_backend.PostLoginDownloads(this);
        if (!plat::IsWindow(self))
            return;
        if (done == FALSE) {
            EnableControls(true);
            // The login did not complete: as after a refused one, the next try gets a channel and
            // a picture of its own (the code typed has been used).
            if (m_cancelled == 0) {
                m_lastFetchTick = 0;
                CallLater([this] { Connect(); });
            }
            return;
        }
    }
    SaveChoices();
    EnableControls(true);
    EndDialog(IDOK);
}

void CLoginDlg::OnLoginFailure(WPARAM kind, const char* text)
{
    if (kind != kCommErrorLogin && kind != kCommErrorOther)
        return;
    m_loggingIn = false;
    // A login the investor gave up ends without a word.
    if (m_cancelled != 0)
        return;
    (void)plat::MessageBox(GetSafeHwnd(), text != nullptr ? text : "", "错误", MB_OK);
    EnableControls(true);
    // The next picture is fetched at once, whatever interval the last one gave.
    m_lastFetchTick = 0;
    CallLater([this] { Connect(); });
}

void CLoginDlg::OnUpdateDownloaded()
{
    const int answer =
        plat::MessageBox(GetSafeHwnd(), "发现更新的软件版本，是否升级到最新版本？", "更新", MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES)
        (void)plat::PostMessage(m_backend.MainWindow(), WM_CALVOX_SETUP_RESTART, 0, 0);
    else
        m_backend.SetExitUpdateFlag();
}
