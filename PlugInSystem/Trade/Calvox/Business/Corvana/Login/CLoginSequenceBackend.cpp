#include "Business/Corvana/Login/CLoginSequenceBackend.h"

#include "Business/Corvana/Channel/CChannelBinding.h"
#include "Business/Corvana/Login/CLoginSequence.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"

CSettings& CLoginSequenceBackend::Settings()
{
    return m_session.settings.Settings();
}

int CLoginSequenceBackend::Dpi()
{
    IMainApp* host = m_session.settings.Host();
    return host != nullptr ? host->GetDpi() : 96;
}

std::string CLoginSequenceBackend::AppDir()
{
    return m_session.settings.AppDir();
}

HWND CLoginSequenceBackend::MainWindow()
{
    IMainApp* host = m_session.settings.Host();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

int CLoginSequenceBackend::ConnectChannel()
{
    return m_sequence.ConnectChannel();
}

IKyvernHelper* CLoginSequenceBackend::PendingChannel()
{
    return m_session.channels.Channels().Pending();
}

void CLoginSequenceBackend::UserLogin(const SLoginParam& param, HWND dialogWnd)
{
    m_sequence.UserLogin(param, dialogWnd);
}

void CLoginSequenceBackend::CancelChannelWait()
{
    m_sequence.CancelChannelWait();
}

void CLoginSequenceBackend::SetLoginTypeIndex(int index)
{
    m_session.login.SetLoginTypeIndex(index);
}

BOOL CLoginSequenceBackend::StoreVerificationCode(const void* data, int length)
{
    return m_sequence.StoreVerificationCode(data, length);
}

std::optional<SVerifyCodeRecord> CLoginSequenceBackend::VerificationRecord()
{
    return m_sequence.VerificationRecord();
}

BOOL CLoginSequenceBackend::FetchVerificationCode(const std::string& host, int port, std::uint32_t width,
                                                  std::uint32_t height, std::string& message)
{
    return m_sequence.FetchVerificationCode(host, port, width, height, message);
}

void CLoginSequenceBackend::ArmVerificationFetch()
{
    m_sequence.ArmVerificationFetch();
}

void CLoginSequenceBackend::AbortVerificationFetch()
{
    m_sequence.AbortVerificationFetch();
}

BOOL CLoginSequenceBackend::RequestShareholderList(HWND replyWnd, unsigned* requestIdOut)
{
    return m_sequence.RequestShareholderList(replyWnd, requestIdOut, nullptr);
}

BOOL CLoginSequenceBackend::ParseAnswer(const void* body, std::string* function, CTextTable* table)
{
    return m_session.sending.Manager()->ParseAnswer(body, function, table, FALSE);
}

void CLoginSequenceBackend::MergeShareholderList(const CTextTable* table)
{
    m_session.login.MergeShareholderList(table);
}

BOOL CLoginSequenceBackend::PostLoginDownloads(IDownloadProgress* dialog)
{
    if (m_session.login.PostLoginDownloads(dialog) == FALSE)
        return FALSE;
    // The risk tips the buy windows need come from the server with every login, so a fresh
    // installation can buy at once and a changed one is taken up.
    const std::string riskTips = "RiskTipInfo.ini";
    (void)m_session.login.DownloadPublicFile(&riskTips, dialog);
    return TRUE;
}

void CLoginSequenceBackend::SetExitUpdateFlag()
{
    // The host installs the update when the program ends. The exit dialog decides that flag
    // again from what it offers, so the update stays ready too: the dialog then offers it
    // (checked) instead of clearing the flag.
    m_session.login.SetExitWithUpdate(true);
    m_session.login.SetUpdateReady(true);
}
