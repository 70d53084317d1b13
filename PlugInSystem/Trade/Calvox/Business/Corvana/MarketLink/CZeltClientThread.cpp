/*
 * Keeps one connection to the market-data client on a worker thread and carries packets both ways.
 * Other threads leave an address, an account id or a packet under a lock and then post a command,
 * which makes the worker pick it up. LinkCheck, run by the second timer and by queued packets,
 * connects, watches for silence and hands over the queue, but only while the session is logged in.
 * Arriving packets go through DispatchPacket to the session's bridge. A failed connect is tried
 * again, whereas a fault on the link clears the address and waits for a new SetAddress.
 */
#include "Business/Corvana/MarketLink/CZeltClientThread.h"

#include "Business/Corvana/Base/CentralLog.h"
#include "Business/Corvana/MarketLink/CZeltClientSocket.h"
#include "Business/Corvana/MarketLink/IZeltLinkSession.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/CSettings.h"

#include <arpa/inet.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

// The worker's command list grows in blocks of this many; its map and poll buffer hold many
// more sockets than the one link needs, as every socket worker of the client does.
constexpr int kCommandBlock = 1000;
constexpr int kSocketMapBuckets = 10'039;
constexpr int kPollBufferBytes = 1'048'576;
constexpr int kMaxPort = 65'535;
// Starting and ending the worker take a moment; its state is looked at this often meanwhile.
constexpr int kStatePollMs = 1;

// The bridge copies a version packet whole and the value of 8050 is read here: shorter
// packets of these kinds are dropped rather than read past their end. (The bridge bounds its
// other reads by the head's size itself.)
constexpr DWORD kVersionPacketBytes = kZeltVersionPacketSize;
// The value is four bytes long, so the packet must reach that far past its offset.
constexpr DWORD kValuePacketBytes = kZeltValueOffset + 4;

// The first octet alone decides, so the whole 127 block passes. inet_pton takes only dotted
// numbers here: a name such as "localhost" is refused.
bool IsLoopbackIPv4(const std::string& host)
{
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

CZeltClientThread::CZeltClientThread(IZeltLinkSession* session)
    : CTSThreadBase(kCommandBlock), CTSThread(kCommandBlock, kSocketMapBuckets, kPollBufferBytes), m_session(session)
{
}

CZeltClientThread::~CZeltClientThread() = default;

// Blocks the caller until the worker runs. The states are compared by order: below running it is
// still starting, and from loop-ended on it has already finished, which counts as a failed start.
bool CZeltClientThread::Start()
{
    if (StartThread(FALSE) == FALSE)
        return false;
    for (;;) {
        const int state = GetState();
        if (state >= kStateRunning)
            return state < kStateLoopEnded;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStatePollMs));
    }
}

void CZeltClientThread::StopAndWait()
{
    Stop(3);
    (void)WaitUntilEnded(kStatePollMs);
}

bool CZeltClientThread::SetAddress(const std::string& host, int port)
{
    if (!IsLoopbackIPv4(host) || port < 1 || port > kMaxPort) {
        qCWarning(lcCentral) << "market-data client address refused (not a loopback address and port)";
        return false;
    }
    {
        // Host and port change under one lock, so the worker cannot pair a new host with an old
        // port. The command is posted after the lock is released and finds both in place.
        std::lock_guard lock(m_addressLock);
        m_host = host;
        m_port = port;
        m_addressSet = 1;
    }
    PostCommand(kCmdConnect, 0, 0);
    return true;
}

bool CZeltClientThread::HasAddress()
{
    std::lock_guard lock(m_addressLock);
    // m_addressSet stays 1 after a link fault; it is the port going back to 0 that shows the
    // address is lost.
    return m_addressSet == 1 && m_port > 0;
}

void CZeltClientThread::SetFundId(DWORD low, DWORD high)
{
    {
        // The id is two halves; without the lock FundId could join the low half of one account to
        // the high half of another.
        std::lock_guard lock(m_accountLock);
        m_fundLow = low;
        m_fundHigh = high;
    }
    PostCommand(kCmdAccountChanged, 0, 0);
}

void CZeltClientThread::QueuePacket(ZeltPacket packet)
{
    if (!packet)
        return;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(packet));
    }
    PostCommand(kCmdPacketsQueued, 0, 0);
}

BOOL CZeltClientThread::OnThreadInit()
{
    MakeLinkSocket();
    return TRUE;
}

void CZeltClientThread::OnCommand(int command, DWORD, DWORD, BOOL final)
{
    if (final != FALSE)
        return;
    switch (command) {
    case kCmdConnect: MakeLinkSocket(); break;
    case kCmdAccountChanged:
        // The version goes along only for an account: a cleared id tells the client that
        // there is none.
        if (IsConnected())
            QueueAccountPacket(FundId() != 0);
        break;
    case kCmdPacketsQueued:
        // Without a socket the packets stay in m_queue until a later link is up. With one that is
        // not connected, LinkCheck may start the connect now instead of at the next timer.
        if (!m_socket)
            break;
        if (IsConnected())
            HandOverQueue();
        else
            LinkCheck();
        break;
    default: break;
    }
}

void CZeltClientThread::OnSecondTimer(DWORD, DWORD nowTick)
{
    LinkCheck();
    m_checkTick = nowTick;
}

void CZeltClientThread::OnThreadStopping()
{
    // The sockets were made over this worker's socket map, so they are let go while the worker is
    // stopping and not left to the destructor.
    if (m_socket) {
        m_socket->Drop();
    }
    m_socket.reset();
    m_retired.reset();
}

void CZeltClientThread::OnThreadExit()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
}

void CZeltClientThread::OnPoll(int*)
{
    // A socket retired during a callback is destroyed here, once its own methods have returned.
    m_retired.reset();
    m_sendPending = m_socket && (m_socket->IsSending() || !m_socket->IsSendQueueEmpty());
    m_lastCheckTick = m_checkTick;
}

void CZeltClientThread::MakeLinkSocket()
{
    // The old socket goes even when no address is set, so afterwards m_socket is either fresh or
    // null.
    RetireSocket();
    std::string host;
    int port = 0;
    {
        std::lock_guard lock(m_addressLock);
        host = m_host;
        port = m_port;
    }
    if (host.empty() || port <= 0)
        return;
    // This makes only the object; CheckSocket opens the handle and connects when it finds none.
    m_socket = std::make_unique<CZeltClientSocket>(GetSocketMap(), this, host, port);
    m_linkActive = 1;
}

// The socket is closed at once, but the object lives on in m_retired because the call may come
// from inside it. There is one place: retiring another socket before the next poll destroys the
// earlier one.
void CZeltClientThread::RetireSocket()
{
    if (!m_socket)
        return;
    m_socket->Drop();
    m_retired = std::move(m_socket);
}

bool CZeltClientThread::IsConnected() const
{
    return m_socket && m_socket->GetState() == CTSSocket::kStateConnected;
}

void CZeltClientThread::LinkCheck()
{
    if (m_session == nullptr || !m_session->IsLoggedIn() || m_linkActive == 0)
        return;
    int addressSet = 0;
    {
        std::lock_guard lock(m_addressLock);
        addressSet = m_addressSet;
    }
    if (!m_socket || addressSet != 1)
        return;
    CheckSocket();
    // Asked again because CheckSocket may just have dropped a silent connection.
    if (IsConnected())
        HandOverQueue();
}

void CZeltClientThread::CheckSocket()
{
    const DWORD now = plat::GetTickCount();
    if (IsConnected()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // gives 512 ms.
        if (now - m_socket->LastReceiveTick() > kReceiveSilenceMs) {
            Reconnect();
        } else if (now - m_socket->LastSendTick() > kKeepAliveMs && !m_socket->IsSending() &&
                   m_socket->IsSendQueueEmpty() && m_socket->Owner() != nullptr) {
            // The keep-alive is an account packet without the version, sent only when nothing else
            // is going out or waiting.
            QueueAccountPacket(false);
        }
        return;
    }
    // A connect under way keeps its handle until the poll reports how it ended.
    if (m_socket->GetHandle() == INVALID_SOCKET)
        Reconnect();
}

void CZeltClientThread::Reconnect()
{
    ++m_connectAttempts;
    // Drop also clears half-received packets and sets both ticks to now, so the new connection
    // starts at a packet head and is not charged with the old one's silence.
    m_socket->Drop();
    if (!m_socket->Create(0, kTSSockStream, nullptr, kTSFamilyIPv4)) {
        m_socket->Drop();
        return;
    }
    // Would-block means the connect is under way and OnConnect will report its end. After any
    // other error the socket is dropped, and a later LinkCheck tries again.
    if (!m_socket->Connect(m_socket->Host().c_str(), static_cast<unsigned>(m_socket->Port())) &&
        plat::WSAGetLastError() != WSAEWOULDBLOCK) {
        m_socket->Drop();
    }
}

// Needs a socket. The swap keeps the lock short and the order intact. Packets handed over belong
// to this connection and are lost if it drops; those still in m_queue wait for the next.
void CZeltClientThread::HandOverQueue()
{
    std::deque<ZeltPacket> taken;
    {
        std::lock_guard lock(m_queueLock);
        taken.swap(m_queue);
    }
    for (ZeltPacket& packet : taken)
        (void)m_socket->SendPacket(std::move(packet));
}

void CZeltClientThread::QueueAccountPacket(bool withVersion)
{
    const std::uint64_t fund = FundId();
    (void)m_socket->SendPacket(
        BuildZeltAccountPacket(plat::GetLocalTime(), static_cast<DWORD>(fund), static_cast<DWORD>(fund >> 32)));
    if (withVersion)
        (void)m_socket->SendPacket(BuildZeltVersionPacket(g_strLoginNameVersion));
}

void CZeltClientThread::OnLinkConnected(CZeltClientSocket& socket)
{
    // Events of a socket that has been replaced are ignored. The account goes first, then the
    // version.
    if (&socket == m_socket.get())
        QueueAccountPacket(true);
}

void CZeltClientThread::OnLinkError(CZeltClientSocket& socket)
{
    if (&socket != m_socket.get())
        return;
    qCInfo(lcCentral) << "market-data client link ended; waiting for a new address";
    {
        std::lock_guard lock(m_addressLock);
        // With these cleared, MakeLinkSocket makes nothing until SetAddress supplies a new pair.
        m_host.clear();
        m_port = 0;
    }
    RetireSocket();
}

std::uint64_t CZeltClientThread::FundId()
{
    std::lock_guard lock(m_accountLock);
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 0x100000002.
    return static_cast<std::uint64_t>(m_fundHigh) << 32 | m_fundLow;
}

void CZeltClientThread::Notify(std::string_view text)
{
    if (m_session != nullptr)
        m_session->NotifyText(text);
}

void CZeltClientThread::DispatchPacket(ZeltPacket packet)
{
    const SZeltPacketHead head = ReadZeltPacketHead(packet.get());
    // While logged out or locked, a packet is dropped with a notice, not kept for later. Account
    // packets skip the test and match no case below, so they raise no notice and go nowhere.
    if (m_session != nullptr && head.kind != zelt_kind::kAccount) {
        if (!m_session->IsLoggedIn()) {
            Notify(kNoticeLoggedOut);
            return;
        }
        if (m_session->IsLocked()) {
            Notify(kNoticeLocked);
            return;
        }
    }
    ITrade2ZeltClientManager2* bridge = m_session != nullptr ? m_session->Bridge() : nullptr;
    if (bridge == nullptr)
        return;
    const std::uint64_t fund = FundId();
    const auto low = static_cast<DWORD>(fund);
    const auto high = static_cast<DWORD>(fund >> 32);
    // The scratch buffer and the packet both end with this call, so the bridge can use these
    // pointers only while it runs.
    std::array<BYTE, kBridgeScratchBytes> scratch{};
    const BYTE* p = packet.get();
    switch (head.kind) {
    case zelt_kind::kVersionInfo:
        if (head.size >= kVersionPacketBytes)
            (void)bridge->SendVersionInfoToCalvox(p, scratch.data());
        break;
    case zelt_kind::kClientPacket: (void)bridge->PostClientPacket(low, high, p, scratch.data()); break;
    case zelt_kind::kValueNotice:
        if (head.size >= kValuePacketBytes) {
            // A value of 0 is not passed on.
            if (const DWORD value = le::Get32(p + kZeltValueOffset); value != 0)
                (void)bridge->PostValueNotice(low, high, 0, value, scratch.data());
        }
        break;
    case zelt_kind::kQueryNotice: (void)bridge->PostQueryNotice(low, high, 0, scratch.data()); break;
    case zelt_kind::kClientPacket2: (void)bridge->PostClientPacket2(low, high, p, scratch.data()); break;
    case zelt_kind::kCommand:
    case zelt_kind::kCommand + 1:
    case zelt_kind::kCommandCancel: (void)bridge->PostCommandPacket(low, high, 0, p, scratch.data()); break;
    default: break;
    }
}
