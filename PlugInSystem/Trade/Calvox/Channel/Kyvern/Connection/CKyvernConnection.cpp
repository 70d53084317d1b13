#include "Channel/Kyvern/Connection/CKyvernConnection.h"

#include "Channel/Kyvern/Connection/CKyvernChannelSocket.h"
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"
#include "Channel/Kyvern/Packet/KyvernState.h"
#include "Channel/Kyvern/PreCheck/OrderPreCheck.h"
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Channel/Kyvern/Terminal/TerminalInfoGathering.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Utility/BoundedPrintf.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/SecureWipe.h"
#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>

namespace {

// One socket per worker: a small map and poll buffer.
constexpr int kCommandBlock = 100;
constexpr int kSocketMapBuckets = 17;
constexpr int kPollBufferBytes = 1024;
// Buckets of the pending table (requests in flight rarely exceed a few thousand).
constexpr std::size_t kPendingBuckets = 3011;

constexpr const char* kCreateSocketFailed = "Create Socket失败！";
constexpr const char* kConnectServerFailed = "连接服务器失败！";
constexpr const char* kCreateConnectionFailed = "创建连接失败！";
constexpr const char* kVerificationExpired = "验证码已经过期，请重新登录！";
constexpr const char* kLoginNotFinished = "超时未完成登录卡断";
constexpr const char* kKeysNotAgreed = "超时未完成协商密钥卡断";

std::string FormatText(const char* format, int value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CKyvernConnection::CKyvernConnection(CKyvernHelper& helper, CKyvernLibrary& library)
    : CTSThreadBase(kCommandBlock), CTSThread(kCommandBlock, kSocketMapBuckets, kPollBufferBytes), m_helper(helper),
      m_library(library), m_socket(std::make_unique<CKyvernChannelSocket>(GetSocketMap(), *this, library))
{
    m_pending.reserve(kPendingBuckets);
}

CKyvernConnection::~CKyvernConnection()
{
    for (SCommand& command : m_commands)
        Wipe(command);
}

CKyvernConnection::SCommand CKyvernConnection::CommandOf(int number)
{
    SCommand command;
    command.command = number;
    return command;
}

void CKyvernConnection::Wipe(SCommand& command)
{
    SecureWipe(command.body.data(), command.body.size());
}

// ---- commands, any thread ------------------------------------------------------------------

void CKyvernConnection::Queue(SCommand command)
{
    {
        std::lock_guard lock(m_commandLock);
        m_commands.push_back(std::move(command));
    }
    Wake();
}

void CKyvernConnection::QueueConnect()
{
    Queue(CommandOf(KyvernCmdConnect));
}

void CKyvernConnection::QueueClose()
{
    Queue(CommandOf(KyvernCmdClose));
}

void CKyvernConnection::QueueLogin()
{
    Queue(CommandOf(KyvernCmdLogin));
}

void CKyvernConnection::QueueCancel(DWORD requestId)
{
    SCommand command = CommandOf(KyvernCmdCancel);
    command.requestId = requestId;
    Queue(std::move(command));
}

void CKyvernConnection::QueueSend(DWORD requestId, int functionCode, const void* body, unsigned length, HWND replyWnd,
                                  int timeoutSeconds, bool alone)
{
    if (body == nullptr && length != 0)
        return;
    SCommand command = CommandOf(KyvernCmdSend);
    command.replyWnd = replyWnd;
    command.timeoutSeconds = timeoutSeconds;
    command.requestId = requestId;
    command.functionCode = static_cast<WORD>(functionCode);
    const auto* bytes = static_cast<const BYTE*>(body);
    command.body.assign(bytes, bytes + length);
    if (command.functionCode == RequestKindTextTable && m_helper.BrokerId() == kBrokerIdPlrh) {
        SOrderRequestCheck check = CheckOrderRequest(command.body);
        if (check.kind == SOrderRequestCheck::Kind::Refuse) {
            // Answered here: nothing goes to the server.
            Wipe(command);
            RaiseEvent(KyvernEventAnswer, requestId, replyWnd, RequestKindTextTable, std::move(check.body));
            return;
        }
        if (check.kind == SOrderRequestCheck::Kind::Replace) {
            Wipe(command);
            command.body = std::move(check.body);
        }
    }
    if (alone && SendWhileWorkerWaits(command)) {
        Wipe(command);
        return;
    }
    Queue(std::move(command));
}

bool CKyvernConnection::SendWhileWorkerWaits(SCommand& command)
{
    // Waking the worker for a request is most of a lone request's round trip on loopback: while
    // it sleeps with nothing queued and no request in flight, the request is written from here
    // in its place. Requests sent while others are out go to the worker, which makes and writes
    // them beside the sending thread, and are not held up by a look at the worker's lock.
    const std::unique_lock hold = TryHoldWaitingWorker();
    if (!hold.owns_lock() || !m_pending.empty())
        return false;
    {
        std::lock_guard lock(m_commandLock);
        if (!m_commands.empty())
            return false;
    }
    if (auto packet = PrepareSend(command); packet && m_socket->QueuePacketWithoutClosing(std::move(*packet)))
        Wake();  // to write the rest, or to close the channel on the failed write
    return true;
}

bool CKyvernConnection::ConnectQueued()
{
    std::lock_guard lock(m_commandLock);
    for (const SCommand& command : m_commands)
        if (command.command == KyvernCmdConnect)
            return true;
    return false;
}

// ---- worker hooks --------------------------------------------------------------------------

BOOL CKyvernConnection::OnThreadInit()
{
    return TRUE;
}

void CKyvernConnection::OnPoll(int* idle)
{
    if (m_streamBroken) {
        m_streamBroken = false;
        if (m_socket->IsOpen())
            m_socket->CloseWithError(0);
    }
    m_socket->CloseAfterFailedWrite();
    std::deque<SCommand> commands;
    {
        std::lock_guard lock(m_commandLock);
        commands.swap(m_commands);
    }
    // Commands leave nothing for a further pass to do: what they start on the socket is in the
    // socket's interest, which the worker's wait watches. So the worker may sleep right away.
    if (idle != nullptr)
        *idle = 1;
    for (SCommand& command : commands) {
        Process(command);
        Wipe(command);
    }
}

void CKyvernConnection::OnPassEnd()
{
    if (!m_eventsUntold)
        return;
    m_eventsUntold = false;
    m_helper.NotifyQueuedEvents();
}

void CKyvernConnection::OnThreadExit()
{
    // Stopping discards everything quietly: the helper is going away.
    m_socket->Close();
    m_socket->Reset();
    std::deque<SCommand> commands;
    {
        std::lock_guard lock(m_commandLock);
        commands.swap(m_commands);
    }
    for (SCommand& command : commands)
        Wipe(command);
    m_pending.clear();
}

void CKyvernConnection::Process(SCommand& command)
{
    switch (command.command) {
    case KyvernCmdConnect: DoConnect(); break;
    case KyvernCmdClose: DoClose(); break;
    case KyvernCmdLogin: DoLogin(); break;
    case KyvernCmdSend: DoSend(command); break;
    case KyvernCmdCancel: m_pending.erase(command.requestId); break;
    default: break;
    }
}

void CKyvernConnection::FailConnect(const std::string& text)
{
    m_socket->Close();
    m_socket->Reset();
    // The text first: the waiting Connect reads it as soon as the state falls.
    m_helper.SetLastError(text);
    m_helper.ChannelDown();
}

void CKyvernConnection::DoConnect()
{
    if (m_socket->IsOpen())
        return;
    CKyvernHelper::SServerTarget target = m_helper.CopyServer();
    // The copy holds the proxy's password; the socket keeps its own parsed settings.
    struct SWipeOnExit {
        std::array<BYTE, kKyvernProxyBlockBytes>& block;
        ~SWipeOnExit() { SecureWipe(block.data(), block.size()); }
    } wipe{target.proxyBlock};
    m_helper.SetBrokerId(ReadBrokerId());
    m_socket->Close();
    m_socket->Reset();
    if (le::Get32(target.proxyBlock.data()) != 0) {
        ReadProxySettings(target.proxyBlock, m_proxySettings);
        m_socket->SetProxySettings(&m_proxySettings);
    } else {
        m_socket->SetProxySettings(nullptr);
    }
    const int family = CTSSocket::IsDottedHostName(target.host.c_str()) ? kTSFamilyIPv4 : kTSFamilyIPv6;
    if (m_socket->Create(0, kTSSockStream, nullptr, family) == FALSE) {
        FailConnect(kCreateSocketFailed);
        return;
    }
    // Every packet is written whole, so nothing gains from holding one back: without this a
    // request that follows an unanswered keep-alive would wait for the server's delayed ack.
    const int on = 1;
    (void)m_socket->SetSockOpt(TCP_NODELAY, &on, sizeof on, IPPROTO_TCP);
    if (m_socket->Connect(target.host.c_str(), static_cast<unsigned>(target.port)) != FALSE) {
        // A non-blocking connect that completes at once is not expected from TCP; it is
        // refused rather than half-handled.
        FailConnect(kConnectServerFailed);
        return;
    }
    const int error = plat::WSAGetLastError();
    if (error != WSAEWOULDBLOCK)
        FailConnect(FormatText("连接失败，错误代码：%d。", error));
}

void CKyvernConnection::DoClose()
{
    m_socket->Close();
    m_socket->Reset();
    // No event 100 for a close the caller asked for. The requests in flight can get no answer
    // any more: they end now, as on every other close, rather than by their time-outs.
    DropPending();
    m_helper.ResetToIdle();
}

void CKyvernConnection::DoLogin()
{
    if (!m_socket->IsOpen() || m_socket->ChannelState() != KyvernStateKeysAgreed)
        return;  // the channel fell meanwhile: the helper is idle already
    const SKyvernLoginBlock block = m_helper.CopyLoginBlock();
    KyvernLoginBody body = m_library.PrepareLogin(block, m_helper.BrokerId());
    auto packet = m_socket->Codec().BuildLogin(body);
    SecureWipe(body.data(), body.size());
    if (!packet || !m_socket->QueuePacket(std::move(*packet)))
        m_socket->CloseWithError(0);
}

void CKyvernConnection::DoSend(SCommand& command)
{
    if (auto packet = PrepareSend(command))
        (void)m_socket->QueuePacket(std::move(*packet));  // connected: ReadyToSend said so
}

std::optional<std::vector<BYTE>> CKyvernConnection::PrepareSend(SCommand& command)
{
    const WORD code = command.functionCode;
    const bool ready = m_socket->IsOpen() && m_socket->Codec().ReadyToSend(code);
    if (!ready) {
        RaiseEvent(KyvernEventDropped, command.requestId, command.replyWnd, code);
        return std::nullopt;
    }
    if (m_pending.contains(command.requestId))
        return std::nullopt;  // sent twice: the first one is on its way
    auto packet = m_socket->Codec().BuildRequest(code, command.requestId, command.body);
    if (!packet) {
        // Too long to go out: said at once rather than left to its time-out.
        RaiseEvent(KyvernEventDropped, command.requestId, command.replyWnd, code);
        return std::nullopt;
    }
    // Entered before the packet goes: a write that fails closes the channel at once, and the
    // close turns every pending request into its event.
    m_pending.emplace(command.requestId, SPending{command.requestId, code, command.replyWnd, plat::GetTickCount(),
                                                  command.timeoutSeconds});
    if (!m_sentAny || command.requestId < m_lowestSent)
        m_lowestSent = command.requestId;
    if (!m_sentAny || command.requestId > m_highestSent)
        m_highestSent = command.requestId;
    m_sentAny = true;
    return packet;
}

void CKyvernConnection::OnSecondTimer(DWORD, DWORD)
{
    const DWORD now = plat::GetTickCount();
    if (m_socket->Tick(now)) {
        // The rule for a closed socket below names this failure in the same timer call; the
        // text goes first, so that a waiting Connect or Login reads it rather than its own.
        m_helper.SetLastErrorIfEmpty(kCreateConnectionFailed);
        CloseChannel(0);
    }
    if (!m_socket->IsOpen()) {
        m_helper.ChannelDownUnlessConnecting([this] { return ConnectQueued(); }, kCreateConnectionFailed);
    } else {
        const int state = m_socket->ChannelState();
        const DWORD elapsed = now - m_socket->AttemptStart();
        if (state == KyvernStateKeysAgreed || state == KyvernStateLoggingIn) {
            if (m_socket->Codec().VerificationSent()) {
                if (elapsed > kVerificationLoginLimitMs)
                    TimeOutAttempt(kVerificationExpired);
            } else if (elapsed > kLoginLimitMs) {
                TimeOutAttempt(kLoginNotFinished);
            }
        } else if (state < KyvernStateKeysAgreed && elapsed > kKeyAgreementLimitMs) {
            TimeOutAttempt(kKeysNotAgreed);
        }
    }
    bool timedOut = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const SPending& p = it->second;
        if (static_cast<std::int64_t>(p.timeoutSeconds) * 1000 < static_cast<std::int64_t>(now - p.sendTick)) {
            RaiseEvent(KyvernEventTimeout, p.requestId, p.replyWnd, 0);
            it = m_pending.erase(it);
            timedOut = true;
        } else {
            ++it;
        }
    }
    // A request ran out its time while the socket was in the middle of a packet that no waiting
    // request takes: a header whose body length was changed on the way (longer, still within the
    // limit) reads the packets after it as its body, and the keep-alive answers keep the line
    // from falling silent, so every later request on this connection would end the same way.
    // The connection is given up as a dead line is, and the next request goes on a fresh one.
    if (timedOut && m_socket->IsOpen() && ReadingPacketNobodyWaitsFor())
        m_socket->CloseWithError(0);
}

bool CKyvernConnection::ReadingPacketNobodyWaitsFor() const
{
    const CKyvernPacketReader& reader = m_socket->Codec().Reader();
    if (!reader.InPacket())
        return false;
    return !reader.HeaderComplete() || !m_pending.contains(reader.Header().requestId);
}

void CKyvernConnection::TimeOutAttempt(const std::string& text)
{
    m_helper.SetLastError(text);
    m_socket->Close();
    m_socket->Reset();
    CloseChannel(0);
}

// ---- from the socket -----------------------------------------------------------------------

void CKyvernConnection::DropPending()
{
    for (const auto& [id, p] : m_pending)
        RaiseEvent(KyvernEventDropped, p.requestId, p.replyWnd, 0);
    m_pending.clear();
    m_sentAny = false;
    m_streamBroken = false;
}

bool CKyvernConnection::NeverSentHere(DWORD requestId) const
{
    return !m_sentAny || requestId < m_lowestSent || requestId > m_highestSent;
}

void CKyvernConnection::CloseChannel(int error)
{
    DropPending();
    if (error != 0) {
        const std::string message = plat::SocketErrorText(error);
        char text[512];
        std::snprintf(text, sizeof text, "%s 错误代码： %d 内容： %s \n", "连接关闭！", error, message.c_str());
        m_helper.SetLastError(text);
    }
    m_helper.ChannelDown();
}

void CKyvernConnection::SetErrorText(const std::string& text)
{
    m_helper.SetLastError(text);
}

void CKyvernConnection::OnKeysAgreed(const SServerKeyPacket& packet)
{
    std::string address;
    std::string port;
    if (m_socket->GetFamily() == kTSFamilyIPv6) {
        // Over IPv6 the server's view of us is not in its packet: our own end stands in.
        sockaddr_in6 local{};
        socklen_t length = sizeof local;
        if (::getsockname(m_socket->GetHandle(), reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            char text[INET6_ADDRSTRLEN] = {};
            if (::inet_ntop(AF_INET6, &local.sin6_addr, text, sizeof text) != nullptr)
                address = std::string(text).substr(0, kAddressChars);
            port = ReportedPortText(ntohs(local.sin6_port));
        }
    } else {
        address = ReportedAddressText(packet.clientAddress);
        port = ReportedPortText(packet.clientPort);
    }
    m_library.SetReportedAddress(address, port);
    m_helper.KeysAgreed(packet.helloFlag);
}

void CKyvernConnection::OnLoginAccepted(std::span<const BYTE> records, DWORD count)
{
    m_helper.StoreLoginRecords(records, count);
}

void CKyvernConnection::OnLoginRefused(const std::string& errorText)
{
    if (!errorText.empty())
        m_helper.SetLastError(errorText);
}

void CKyvernConnection::OnPacket(const KyvernPacketHeader& header, std::span<const BYTE> body)
{
    if (header.functionCode == kKyvernCodeServerPair) {
        if (body.size() >= 8)
            m_helper.SetServerPair(static_cast<int>(le::Get32(body.data())),
                                   static_cast<int>(le::Get32(body.data() + 4)));
        return;
    }
    SPending record;
    if (const auto found = m_pending.find(header.requestId); found != m_pending.end()) {
        record = found->second;
        m_pending.erase(found);
    } else if (!IsPushedCode(header.functionCode)) {
        // An answer nobody waits for any more (late, after a cancel or a time-out), or one
        // whose request id was changed on the way: then its request would wait out its
        // time-out on a channel that is no longer sound.
        if (NeverSentHere(header.requestId))
            m_streamBroken = true;
        return;
    }
    std::vector<BYTE> data(body.begin(), body.end());
    if (header.functionCode == RequestKindTextTable && m_helper.BrokerId() == kBrokerIdPlrh) {
        if (auto adapted = AdaptTextAnswer(body))
            data = std::move(*adapted);
    }
    RaiseEvent(KyvernEventAnswer, record.requestId, record.replyWnd, header.functionCode, std::move(data));
}

void CKyvernConnection::OnPacketIgnored(const KyvernPacketHeader& header)
{
    // The request's only answer is gone: it ends now with event 130 rather than by its
    // time-out.
    const auto found = m_pending.find(header.requestId);
    if (found == m_pending.end())
        return;
    const SPending p = found->second;
    m_pending.erase(found);
    RaiseEvent(KyvernEventDropped, p.requestId, p.replyWnd, 0);
}

void CKyvernConnection::RaiseEvent(int event, DWORD requestId, HWND window, WORD functionCode, std::vector<BYTE> data)
{
    auto queued = std::make_unique<SKyvernQueuedEvent>();
    queued->record.event = event;
    queued->record.requestId = requestId;
    queued->record.window = window;
    queued->record.functionCode = functionCode;
    queued->data = std::move(data);
    // The worker's own events wait for the end of its pass; any other thread's are told now.
    const bool onWorker = OnWorkerThread();
    m_helper.QueueEvent(std::move(queued), !onWorker);
    if (onWorker)
        m_eventsUntold = true;
}
