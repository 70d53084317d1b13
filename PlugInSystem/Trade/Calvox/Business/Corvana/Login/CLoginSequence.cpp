/*
 * Takes a login from a connected channel to a loaded shareholder list, and obtains the record for
 * the verification picture. ConnectChannel leaves its channel pending; UserLogin takes that one or
 * creates its own, logs in, has the session adopt it and lets the dialog fetch the list before it
 * posts success. m_waitingChannel is set only around the two waiting calls, which is what lets
 * CancelChannelWait end them. The fetch runs its own socket loop on a worker thread and meets the
 * UI thread at the locked record and the atomic abort flag, which must be armed before the worker
 * starts.
 */
#include "Business/Corvana/Login/CLoginSequence.h"

#include "Business/Corvana/Accounts/SLoginParam.h"
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Channel/CChannelBinding.h"
#include "Business/Corvana/Login/CVerifyCodeSocket.h"
#include "Business/Corvana/Login/ILoginDialogSteps.h"
#include "Business/Corvana/Login/LoginMessages.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/RecordText.h"
#include "Platform/CWnd.h"
#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/CSettings.h"
#include "Services/Transport/CTSSocketMap.h"
#include "Services/Utility/SystemVersion.h"

#include <poll.h>

#include <array>
#include <vector>

namespace {

// The fetch's pass over its socket writes poll entries into a buffer of this size.
constexpr int kVerifyPollBufferBytes = 4096;

std::string Field(std::span<const BYTE> field)
{
    return GetRecordText(field);
}

std::array<BYTE, kProxySettingsSize> ProxyBlock(const CSettings& settings)
{
    std::array<BYTE, kProxySettingsSize> block{};
    WriteProxySettings(settings.ProxySettings(), block);
    return block;
}

}  // namespace

int CLoginSequence::ConnectChannel()
{
    // The connect waits while messages flow; a second connect from inside that wait would
    // release the channel the first one waits on.
    if (m_connecting)
        return kKyvernConnectFailed;
    // The earlier pending channel goes first, so after any failure below none is left and
    // UserLogin creates its own.
    m_session.channels.Channels().SetPending(nullptr);
    const SServerInfo* server = m_session.settings.Settings().GetCurrentServer();
    IKyvernHelper* channel = m_session.channels.CreateChannel();
    if (channel == nullptr)
        return kKyvernConnectFailed;
    // The new channel belongs to this method until SetPending takes it over, so each failure exit
    // from here on has to release it.
    if (server == nullptr || m_session.login.TradeView() == nullptr) {
        channel->Release();
        return kKyvernConnectFailed;
    }
    const auto proxy = ProxyBlock(m_session.settings.Settings());
    channel->SetServer(server->szAddress.c_str(), server->nPort, proxy.data());
    m_connecting = true;
    m_waitingChannel = channel;
    const int result = channel->Connect();
    // Cleared before the channel can be released below, so that CancelChannelWait never reaches a
    // released channel.
    m_waitingChannel = nullptr;
    m_connecting = false;
    // Tested as a bit because results 1 and 3 both mean connected; the whole value is returned so
    // that the caller can tell them apart.
    if ((result & kKyvernConnected) == 0) {
        channel->Release();
        return result;
    }
    m_session.channels.Channels().SetPending(channel);
    return result;
}

void CLoginSequence::Post(HWND dialogWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)plat::PostMessage(dialogWnd, message, wParam, lParam);
}

void CLoginSequence::ReportFailure(HWND dialogWnd, IKyvernHelper* channel, char* records, bool pending)
{
    if (channel != nullptr) {
        // GetLastErrorText writes into m_lastError, so the sequence's own text is set aside and
        // put back when the channel has none to offer.
        const std::string own = m_lastError;
        m_lastError.clear();
        (void)channel->GetLastErrorText(m_lastError);
        if (m_lastError.empty())
            m_lastError = own;
        // The records go back through the channel that supplied them, so this must come before the
        // channel is released.
        channel->FreeBuffer(records);
        if (pending)
            m_session.channels.Channels().SetPending(nullptr);  // releases it
        else
            channel->Release();
    }
    // The message carries a pointer into m_lastError, not a copy, so the string has to stay
    // unchanged until the dialog has handled the message.
    Post(dialogWnd, WM_COMMERROR_MESSAGE, kCommErrorLogin, reinterpret_cast<LPARAM>(m_lastError.c_str()));
}

void CLoginSequence::UserLogin(const SLoginParam& param, HWND dialogWnd)
{
    m_session.login.LoginParam() = param;
    m_lastError.clear();
    const SServerInfo* server = m_session.settings.Settings().GetCurrentServer();
    IKyvernHelper* channel = m_session.channels.Channels().Pending();
    // Remembers who holds the channel: on failure a pending one is let go through SetPending, one
    // created here by a direct Release.
    const bool pending = channel != nullptr;
    if (!pending)
        channel = m_session.channels.CreateChannel();
    // Without a channel, a server or the trading view there is nothing to log in with; the
    // dialog hears of it so that it does not wait with its controls disabled.
    if (channel == nullptr || server == nullptr || m_session.login.TradeView() == nullptr) {
        m_lastError = kNoServer;
        ReportFailure(dialogWnd, channel, nullptr, pending);
        return;
    }
    const auto proxy = ProxyBlock(m_session.settings.Settings());
    channel->SetServer(server->szAddress.c_str(), server->nPort, proxy.data());
    const Md5Digest& digest = m_session.settings.Settings().ClientFilesDigest();
    // The strings made by Field live until the end of this statement, so their pointers are good
    // only during the call.
    channel->SetLoginInfo(Field(param.LoginKind()).c_str(), Field(param.LoginMarket()).c_str(),
                          Field(param.Account()).c_str(), Field(param.Password()).c_str(), 0,
                          Field(param.VerificationCode()).c_str(), Field(param.VerificationId()).c_str(), digest.data(),
                          m_session.login.TradeViewWindow());
    (void)channel->GetLastErrorText(m_lastError);
    // An error text present after SetLoginInfo counts as a failure, and the login ends before the
    // server is asked.
    if (!m_lastError.empty()) {
        ReportFailure(dialogWnd, channel, nullptr, pending);
        return;
    }
    char* records = nullptr;
    int count = 0;
    m_waitingChannel = channel;
    const int loggedIn = channel->Login(&records, &count);
    m_waitingChannel = nullptr;
    if (loggedIn == 0) {
        ReportFailure(dialogWnd, channel, records, pending);
        return;
    }
    // A success without any account record names no account to log in: a failure.
    if (count < 1 || records == nullptr) {
        m_lastError = kNoAccountInLogin;
        ReportFailure(dialogWnd, channel, records, pending);
        return;
    }
    const std::optional<SAdoptedLogin> adopted = m_session.login.AdoptLoggedInChannel(channel, records, count);
    channel->FreeBuffer(records);
    // The records were freed just above, so ReportFailure gets null for them; passing them again
    // would free them twice.
    if (!adopted) {
        m_lastError = kNoAccountInLogin;
        ReportFailure(dialogWnd, channel, nullptr, pending);
        return;
    }

    // A window that is gone or does not implement ILoginDialogSteps gives null here, which counts
    // as a failed list and undoes the login.
    auto* dialog = dynamic_cast<ILoginDialogSteps*>(CWnd::FromHandle(dialogWnd));
    const BOOL listed = dialog != nullptr ? dialog->FetchShareholderList() : FALSE;
    m_session.login.EndAdoptedLogin();
    if (listed == FALSE) {
        // The session has adopted the channel by now, so the way back is UndoAdoptedLogin;
        // ReportFailure would release the channel itself.
        m_session.login.UndoAdoptedLogin(*adopted);
        m_lastError = kShareholderListFailed;
        Post(dialogWnd, WM_COMMERROR_MESSAGE, kCommErrorLogin, reinterpret_cast<LPARAM>(m_lastError.c_str()));
        return;
    }
    Post(dialogWnd, WM_LOGIN_FINISHED, 0, 0);

    // Success is already posted: the early returns below skip the layouts or the fund id but no
    // longer fail the login.
    const SAccountInfo* account = m_session.accounts.GetCurrentAccount();
    if (account == nullptr || m_session.settings.Host() == nullptr)
        return;
    const std::string layouts = UserLayoutPath(m_session.settings.AppDir(), account->AccountText());
    m_session.login.SetUserListConfigPath(layouts);
    m_session.settings.Settings().LoadUserListLayouts(layouts);
    if (account->RecordCount() < 1 || m_session.login.TradeView() == nullptr)
        return;
    // The account number is split into two 32-bit halves, low one first: 4294967298 is passed as 2
    // and 1.
    const auto fund = static_cast<std::uint64_t>(account->FundAccount(0));
    m_session.login.TradeView()->SetZeltClientFundId(static_cast<DWORD>(fund), static_cast<DWORD>(fund >> 32));
    m_session.logs.LogFundIdChange("CCorvanaObject::UserLogin() " + std::to_string(account->FundAccount(0)), account);
}

void CLoginSequence::CancelChannelWait()
{
    // A closed channel falls idle, which ends the connect's and the login's wait; the channel
    // itself is released by the step that waited, as after any failure.
    if (m_waitingChannel != nullptr)
        m_waitingChannel->Disconnect();
}

// Account "12/34" under "/opt/app" gives "/opt/app/InfoCustom/12_34/DataListCfgUserSet.dat". An
// empty account becomes "_" and ".." becomes "_..", since the underscore is put in front there. An
// empty appDir leaves the path relative.
std::string CLoginSequence::UserLayoutPath(const std::string& appDir, const std::string& accountText)
{
    std::string component = accountText;
    for (char& c : component)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    if (component.empty() || component == "." || component == "..")
        component = "_" + component;
    std::string folder = appDir;
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + "InfoCustom/" + component + "/DataListCfgUserSet.dat";
}

BOOL CLoginSequence::RequestShareholderList(HWND replyWnd, unsigned* requestIdOut, const char* poststr)
{
    CRequestTable table(kShareholderListFunction);
    table.BeginRow();
    table.AddField("fundid", "");
    table.AddField("market", "");
    table.AddField("secuid", "");
    // The flag depends on the pointer, not the text: null sends "1", while any string, even an
    // empty one, sends "0".
    table.AddField("qryflag", poststr == nullptr ? "1" : "0");
    table.AddField("count", "100");
    table.AddField("poststr", poststr != nullptr ? poststr : "");
    table.EndRow();
    return SendTextRequest(table.BuildRequestText(), requestIdOut, replyWnd);
}

BOOL CLoginSequence::SendTextRequest(const std::string& text, unsigned* requestIdOut, HWND replyWnd)
{
    if (text.empty())
        return FALSE;
    const std::vector<BYTE> buffer = MakeTextRequestBuffer(text);
    return m_session.sending.Manager()->SendRequestDefault(requestIdOut, RequestKindTextTable, buffer.data(),
                                                           static_cast<unsigned>(buffer.size()), replyWnd);
}

BOOL CLoginSequence::StoreVerificationCode(const void* data, int length)
{
    // A negative length must be refused before the cast below, which would turn -1 into a huge
    // size.
    if (data == nullptr || length < 0)
        return FALSE;
    auto record = SVerifyCodeRecord::FromChannelAnswer(
        std::span<const BYTE>(static_cast<const BYTE*>(data), static_cast<std::size_t>(length)));
    // An answer that does not parse leaves the record held so far in place, unlike a failed fetch,
    // which has cleared it at its start.
    if (!record)
        return FALSE;
    std::lock_guard lock(m_recordLock);
    m_record = std::move(record);
    return TRUE;
}

BOOL CLoginSequence::FetchVerificationCode(const std::string& host, int port, std::uint32_t width, std::uint32_t height,
                                           std::string& message)
{
    // Cleared before anything can fail, so the picture of an earlier fetch does not outlive a
    // failed one.
    ClearVerificationRecord();
    message.clear();
    // The flag was cleared when the fetch was armed: an abort since then (the dialog closed
    // right after starting its worker) ends the fetch before it asks anything.
    if (m_abortFetch)
        return FALSE;

    CTSSocketMap socketMap;
    CVerifyCodeSocket socket(&socketMap, width, height);
    // Hosts that pass the dotted test get an IPv4 socket, everything else, names included, an IPv6
    // one.
    const int family = CTSSocket::IsDottedHostName(host.c_str()) ? kTSFamilyIPv4 : kTSFamilyIPv6;
    if (socket.Create(0, kTSSockStream, nullptr, family) == FALSE) {
        // The user is told why rather than shown an empty box.
        message = "获取验证码失败，" + plat::SocketErrorText(plat::WSAGetLastError());
        return FALSE;
    }
    // WSAEWOULDBLOCK only means that the connect is under way. Any other error is handed to
    // OnConnect here, and the loop below picks up the outcome through GetErrorText.
    if (socket.Connect(host.c_str(), static_cast<unsigned>(port)) == FALSE && plat::WSAGetLastError() != WSAEWOULDBLOCK)
        socket.OnConnect(plat::WSAGetLastError());

    std::vector<BYTE> pollBuffer(kVerifyPollBufferBytes);
    std::vector<pollfd> waitSet;
    const DWORD start = plat::GetTickCount();
    for (;;) {
        waitSet.clear();
        CTSSocket::AppendWaitSet(&socketMap, waitSet);
        // With no socket to wait for, the empty poll serves as a sleep of kVerifyPollMs, which
        // keeps the loop from spinning.
        if (!waitSet.empty())
            (void)::poll(waitSet.data(), waitSet.size(), kVerifyPollMs);
        else
            (void)::poll(nullptr, 0, kVerifyPollMs);
        int idle = 1;
        (void)CTSSocket::PollSockets(&socketMap, &idle, pollBuffer.data(), static_cast<int>(pollBuffer.size()));
        if (m_abortFetch)
            return FALSE;
        // Checked before the error and the time limit, so an answer completed in the very pass
        // that crosses the limit is still taken.
        if (socket.IsDone())
            break;
        if (const std::string error = socket.GetErrorText(); !error.empty()) {
            message = "获取验证码失败，" + error;
            break;
        }
        // Unsigned subtraction stays right when the tick counter wraps: a start of 4294967000 and
        // a reading of 704 give 1000 ms.
        if (plat::GetTickCount() - start > kVerifyFetchLimitMs) {
            message = "获取验证码超时。";
            break;
        }
    }
    // An abort that came while the fetch ended shows nothing either.
    if (m_abortFetch) {
        message.clear();
        return FALSE;
    }
    if (!message.empty())
        return FALSE;
    const std::vector<BYTE>& answer = socket.Answer();
    // Only a finished socket gets here without a message. subspan needs the answer to hold at
    // least kVerifyAnswerHeadSize bytes, so IsDone must not be true for a shorter one.
    auto record = SVerifyCodeRecord::FromServerBody(std::span<const BYTE>(answer).subspan(kVerifyAnswerHeadSize));
    if (!record) {
        message = "数据不正确或分配内存失败。";
        return FALSE;
    }
    // Locked only for the hand-over, so the UI thread can read the record state without waiting
    // for the network.
    std::lock_guard lock(m_recordLock);
    m_record = std::move(record);
    return TRUE;
}

void CLoginSequence::ArmVerificationFetch()
{
    m_abortFetch = false;
}

void CLoginSequence::AbortVerificationFetch()
{
    // Only the flag is set: the socket stays the worker's own, and the caller returns without
    // waiting for the fetch to end.
    m_abortFetch = true;
}

bool CLoginSequence::IsVerificationFetchAborted() const
{
    return m_abortFetch;
}

std::optional<SVerifyCodeRecord> CLoginSequence::VerificationRecord() const
{
    // The copy is made under the lock, so a fetch that replaces the record later does not touch
    // what the caller holds.
    std::lock_guard lock(m_recordLock);
    return m_record;
}

bool CLoginSequence::HasVerificationRecord() const
{
    std::lock_guard lock(m_recordLock);
    // The answer can be outdated as soon as the lock is dropped; code that needs the record should
    // take VerificationRecord once and test that.
    return m_record.has_value();
}

void CLoginSequence::ClearVerificationRecord()
{
    std::lock_guard lock(m_recordLock);
    m_record.reset();
}
