/*
 * Measures one server by sending numbered pings over a non-blocking stream connection and noting
 * when each answer arrives. PingStart prepares the counters and begins to connect; after that the
 * socket notifications drive everything. OnSend adds an entry with its send tick for each ping,
 * and OnReceive assembles answers from whatever pieces arrive until TakeAnswer matches one to its
 * entry by sequence number. Errors and a close by the server all end in PingStop.
 */
#include "Business/Corvana/ServerChoice/CTradePingSocket.h"

#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"

#include <algorithm>

CTradePingSocket::~CTradePingSocket()
{
    PingStop();
}

bool CTradePingSocket::PingStart(const SServerEndpoint& server, std::uint16_t port, int count)
{
    if (server.address.empty() || count <= 0)
        return false;
    WritePingPacket(0, m_ping);
    m_remainingPings = count;
    m_sentOfPing = 0;
    m_entries.clear();
    m_entries.reserve(static_cast<std::size_t>(count));
    const char* host = server.address.c_str();
    const int family = IsDottedHostName(host) ? kTSFamilyIPv4 : kTSFamilyIPv6;
    if (!Create(0, kTSSockStream, nullptr, family)) {
        PingStop();
        return false;
    }
    // WSAEWOULDBLOCK is the normal result here: the connection is still being made and OnConnect
    // reports how it ended. Any other error gives the server up at once.
    if (!Connect(host, port) && plat::WSAGetLastError() != WSAEWOULDBLOCK) {
        PingStop();
        return false;
    }
    RequestSendNotification();
    return true;
}

void CTradePingSocket::PingStop()
{
    Close();
}

void CTradePingSocket::OnConnect(int error)
{
    if (error != 0)
        PingStop();
}

void CTradePingSocket::OnClose(int)
{
    PingStop();
}

void CTradePingSocket::OnSend(int error)
{
    if (error != 0) {
        OnClose(error);
        return;
    }
    while (m_remainingPings > 0) {
        // A new sequence number and send tick are taken only at the start of a packet. If Send
        // takes 20 of the 48 bytes, m_sentOfPing is 20 and the next round sends the remaining 28
        // of the same ping, still timed from its first byte.
        if (m_sentOfPing == 0) {
            const DWORD sequence = NextPingSequence();
            WritePingPacket(sequence, m_ping);
            m_entries.push_back(SPingEntry{sequence, plat::GetTickCount(), 0, false});
        }
        const int sent = Send(m_ping.data() + m_sentOfPing, static_cast<int>(m_ping.size() - m_sentOfPing));
        if (sent < 0) {
            // Would block: the socket asked for the next writable notification itself.
            if (plat::WSAGetLastError() != WSAEWOULDBLOCK)
                OnClose(plat::WSAGetLastError());
            return;
        }
        if (sent == 0)
            return;
        m_sentOfPing += static_cast<std::size_t>(sent);
        if (m_sentOfPing == m_ping.size()) {
            // One ping per writable notification: the pings leave spread over passes, and the
            // answers of the first ones are not waited for.
            --m_remainingPings;
            m_sentOfPing = 0;
            if (m_remainingPings > 0)
                RequestSendNotification();
            return;
        }
    }
}

void CTradePingSocket::OnReceive(int error)
{
    if (error != 0) {
        OnClose(error);
        return;
    }
    while (ReceiveSome()) {}
}

bool CTradePingSocket::ReceiveSome()
{
    BYTE scratch[512];
    BYTE* target = scratch;
    std::size_t wanted = 0;
    // The header is gathered first, across several reads if need be; the body is then read into
    // scratch and dropped. A body of 600 bytes takes at least two reads, as one read takes at most
    // 512.
    if (m_receivedOfHeader < m_replyHeader.size()) {
        target = m_replyHeader.data() + m_receivedOfHeader;
        wanted = m_replyHeader.size() - m_receivedOfHeader;
    } else {
        wanted = std::min<std::size_t>(m_replyBodyLeft, sizeof scratch);
    }
    const int got = Receive(target, static_cast<int>(wanted));
    if (got < 0) {
        if (plat::WSAGetLastError() != WSAEWOULDBLOCK)
            OnClose(plat::WSAGetLastError());
        return false;
    }
    if (got == 0) {
        OnClose(0);
        return false;
    }
    if (m_receivedOfHeader < m_replyHeader.size()) {
        m_receivedOfHeader += static_cast<std::size_t>(got);
        if (m_receivedOfHeader < m_replyHeader.size())
            return true;
        m_replyBodyLeft = ReadPingHeader(m_replyHeader).bodyLength;
        if (m_replyBodyLeft > kMaxPingAnswerBody) {
            OnClose(0);
            return false;
        }
    } else {
        m_replyBodyLeft -= static_cast<DWORD>(got);
    }
    // This also covers an answer with no body, which is complete as soon as its header is.
    if (m_replyBodyLeft == 0)
        TakeAnswer();
    return true;
}

void CTradePingSocket::TakeAnswer()
{
    const SPingHeader header = ReadPingHeader(m_replyHeader);
    // Resetting the count makes the next read begin a new header, so it must happen for answers
    // with a foreign function code too.
    m_receivedOfHeader = 0;
    if (header.functionCode != kPingFunctionCode)
        return;
    for (SPingEntry& e : m_entries) {
        if (e.sequence == header.sequence) {
            // A repeated answer must not move the tick of the first one.
            if (!e.answered) {
                e.receiveTick = plat::GetTickCount();
                e.answered = true;
            }
            return;
        }
    }
}
