/*
 * Turns a byte stream into whole packets and packets back into a byte stream. SendPacket only
 * queues; OnSend later moves one packet at a time into m_current and writes it in pieces until the
 * queue is empty or the socket takes no more. OnReceive reads one chunk, and Parse gathers first
 * the head, then the body, keeping both across calls until Deliver can pass on a whole packet.
 * OnLinkError may retire the object, so after it the code returns without touching a member.
 */
#include "Business/Corvana/MarketLink/CBasePacketTSSocket.h"

#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"

#include <algorithm>
#include <cstring>

CBasePacketTSSocket::CBasePacketTSSocket(CTSSocketMap* socketMap) : CTSSocket(socketMap), m_receiveBuffer(kReceiveChunk)
{
    const DWORD now = plat::GetTickCount();
    m_lastSendTick = m_lastReceiveTick = now;
}

CBasePacketTSSocket::~CBasePacketTSSocket() = default;

BOOL CBasePacketTSSocket::SendPacket(ZeltPacket packet)
{
    // The size in a packet's own head says how much of it goes out; a packet whose head
    // cannot be right is dropped rather than read past its end.
    if (!packet)
        return FALSE;
    if (const DWORD size = ReadZeltPacketHead(packet.get()).size;
        size < kZeltPacketHeadSize || size > kZeltMaxPacketSize)
        return FALSE;
    m_sendQueue.push_back(std::move(packet));
    RequestSendNotification();
    return TRUE;
}

// m_total keeps counting across resets; only m_sinceReset starts again. Clearing the head count
// matters for reuse: the first bytes of the next connection must be read as a new head.
void CBasePacketTSSocket::Reset()
{
    m_current.reset();
    m_sentOfCurrent = 0;
    m_sendQueue.clear();
    m_incoming.reset();
    m_receivedOfIncoming = 0;
    m_receivedOfHead = 0;
    m_sinceReset = STraffic{};
    const DWORD now = plat::GetTickCount();
    m_lastSendTick = m_lastReceiveTick = now;
}

void CBasePacketTSSocket::OnClose(int error)
{
    OnLinkError(error);
}

void CBasePacketTSSocket::OnSend(int error)
{
    if (error != 0) {
        OnLinkError(error);
        return;
    }
    bool sentAny = false;
    for (;;) {
        if (!m_current) {
            if (m_sendQueue.empty())
                break;
            m_current = std::move(m_sendQueue.front());
            m_sendQueue.pop_front();
            m_sentOfCurrent = 0;
        }
        const std::size_t size = ReadZeltPacketHead(m_current.get()).size;
        // A packet of 70,000 bytes would be offered as 65,536 and then 4,464.
        const int piece = static_cast<int>(std::min<std::size_t>(size - m_sentOfCurrent, kMaxSendPiece));
        const int sent = Send(m_current.get() + m_sentOfCurrent, piece);
        if (sent < 0) {
            // Would block: the socket asked for the next writable notification itself.
            if (plat::WSAGetLastError() != WSAEWOULDBLOCK)
                OnLinkError(plat::WSAGetLastError());
            return;
        }
        if (sent == 0)
            return;
        // The socket may take less than it was offered. The count moves by what it took, so the
        // next round, or the next OnSend after a would-block, resumes at the first unsent byte.
        m_sentOfCurrent += static_cast<std::size_t>(sent);
        m_lastSendTick = plat::GetTickCount();
        m_sinceReset.bytesSent += static_cast<std::uint64_t>(sent);
        m_total.bytesSent += static_cast<std::uint64_t>(sent);
        if (m_sentOfCurrent == size) {
            // Cleared before OnPacketSent, so IsSending is already false inside it and a packet
            // queued there goes out in the next round of this loop.
            m_current.reset();
            m_sentOfCurrent = 0;
            ++m_sinceReset.packetsSent;
            ++m_total.packetsSent;
            sentAny = true;
            OnPacketSent();
        }
    }
    // Reached without a finished packet only when there was nothing to send; an override still
    // gets its call and may queue something.
    if (!sentAny)
        OnPacketSent();
}

void CBasePacketTSSocket::OnReceive(int error)
{
    if (error != 0) {
        OnLinkError(error);
        return;
    }
    const int got = Receive(m_receiveBuffer.data(), kReceiveChunk);
    if (got < 0) {
        if (plat::WSAGetLastError() != WSAEWOULDBLOCK)
            OnLinkError(plat::WSAGetLastError());
        return;
    }
    // 0 bytes: the peer has closed; the next poll reports it as a close.
    if (got > 0)
        (void)Parse(m_receiveBuffer.data(), static_cast<std::size_t>(got));
}

// m_receivedOfHead tells the phase: below 8 the head is being gathered, at 8 the body is. A
// 20-byte packet arriving as 5 and then 15 bytes leaves 5 in m_head; the second call takes 3 to
// complete the head and 12 for the body, then delivers.
bool CBasePacketTSSocket::Parse(const BYTE* data, std::size_t length)
{
    std::size_t at = 0;
    while (at < length) {
        if (m_receivedOfHead < m_head.size()) {
            if (m_incoming) {
                OnLinkError(0);
                return false;
            }
            const std::size_t take = std::min(m_head.size() - m_receivedOfHead, length - at);
            std::memcpy(m_head.data() + m_receivedOfHead, data + at, take);
            m_receivedOfHead += take;
            at += take;
            CountReceived(take);
            if (m_receivedOfHead < m_head.size())
                break;
            const SZeltPacketHead head = ReadZeltPacketHead(m_head.data());
            // The size includes the head, so less than the head's size is impossible; the upper
            // bound caps the allocation below.
            if (head.size < kZeltPacketHeadSize || head.size > kZeltMaxPacketSize) {
                OnLinkError(0);
                return false;
            }
            ZeltPacket packet = AllocateZeltPacket(head.kind, head.size);
            if (!packet) {
                OnLinkError(0);
                return false;
            }
            // A packet that is all head is delivered here, because the body phase treats a packet
            // with nothing left to receive as a fault.
            if (head.size == kZeltPacketHeadSize) {
                m_receivedOfHead = 0;
                int stop = 0;
                if (!Deliver(std::move(packet), &stop))
                    return false;
                if (stop != 0)
                    return true;
                continue;
            }
            m_incoming = std::move(packet);
            // The head's bytes are already counted, so the body is copied in behind them.
            m_receivedOfIncoming = kZeltPacketHeadSize;
            continue;
        }
        const std::size_t size = m_incoming ? ReadZeltPacketHead(m_incoming.get()).size : 0;
        if (!m_incoming || m_receivedOfIncoming >= size) {
            OnLinkError(0);
            return false;
        }
        const std::size_t take = std::min(size - m_receivedOfIncoming, length - at);
        std::memcpy(m_incoming.get() + m_receivedOfIncoming, data + at, take);
        m_receivedOfIncoming += take;
        at += take;
        CountReceived(take);
        if (m_receivedOfIncoming == size) {
            // Both counts are cleared before the handler runs, so the next byte starts a new head
            // even if the handler stops this receive.
            m_receivedOfHead = 0;
            m_receivedOfIncoming = 0;
            int stop = 0;
            if (!Deliver(std::move(m_incoming), &stop))
                return false;
            if (stop != 0)
                return true;
        }
    }
    return true;
}

// False means OnLinkError has run and the socket may be gone, so Parse must return at once.
bool CBasePacketTSSocket::Deliver(ZeltPacket packet, int* stop)
{
    ++m_sinceReset.packetsReceived;
    ++m_total.packetsReceived;
    if (!OnPacket(std::move(packet), stop)) {
        OnLinkError(0);
        return false;
    }
    return true;
}

void CBasePacketTSSocket::CountReceived(std::size_t bytes)
{
    // Part of a packet renews the tick too, so a large packet arriving slowly is not taken for
    // silence.
    m_lastReceiveTick = plat::GetTickCount();
    m_sinceReset.bytesReceived += bytes;
    m_total.bytesReceived += bytes;
}
