/*
 * Moves whole packets between the connection and the network on a non-blocking socket. Once the
 * line is up, directly or through a proxy, the key agreement starts; from then on received bytes
 * go to the codec, which reports to the connection, and outgoing packets leave through one queue
 * in order. Failures met on the worker end in CloseWithError, while a write made from another
 * thread leaves its error for the worker to act on. Reset must run between two sessions, since
 * queue, codec and times belong to one session.
 */
#include "Channel/Kyvern/Connection/CKyvernChannelSocket.h"

#include "Channel/Kyvern/Connection/CKyvernConnection.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Platform/Clock.h"
#include "Platform/SocketErrors.h"

CKyvernChannelSocket::CKyvernChannelSocket(CTSSocketMap* socketMap, CKyvernConnection& connection,
                                           CKyvernLibrary& library)
    : CTSProxySocket(socketMap), m_connection(connection),
      m_codec(library.KeyAgreement(), library.Iv(), library.ProductId())
{
    Reset();
}

CKyvernChannelSocket::~CKyvernChannelSocket()
{
    CTSProxySocket::Close();
}

void CKyvernChannelSocket::Reset()
{
    m_codec.Reset();
    m_sendQueue.clear();
    m_sentOfFirst = 0;
    m_failedWrite = 0;
    const DWORD now = plat::GetTickCount();
    // A new attempt must not inherit old times: a stale receive time would trip the silence limit
    // on the next Tick.
    m_attemptStart = m_lastSent = m_lastReceived = now;
}

bool CKyvernChannelSocket::QueuePacket(std::vector<BYTE> packet)
{
    if (GetState() != kStateConnected)
        return false;
    if (const int error = PutPacket(std::move(packet)); error != 0)
        CloseWithError(error);
    // True means the packet was accepted, even if its write failed and has just closed the
    // channel; callers must not close it again.
    return true;
}

bool CKyvernChannelSocket::QueuePacketWithoutClosing(std::vector<BYTE> packet)
{
    if (GetState() != kStateConnected)
        return false;
    m_failedWrite = PutPacket(std::move(packet));
    return m_failedWrite != 0 || !m_sendQueue.empty();
}

void CKyvernChannelSocket::CloseAfterFailedWrite()
{
    if (m_failedWrite != 0 && IsOpen())
        CloseWithError(m_failedWrite);
    m_failedWrite = 0;
}

int CKyvernChannelSocket::PutPacket(std::vector<BYTE> packet)
{
    m_sendQueue.push_back(std::move(packet));
    // A size of one means the queue was empty before, so this write cannot cut into a packet
    // already partly sent. During the proxy negotiation the stream belongs to the proxy layer, and
    // packets wait.
    if (m_sendQueue.size() == 1 && !IsNegotiating()) {
        // Nothing is ahead of it: try to write it now rather than one poll pass later (a
        // request's round trip is mostly such waits). What does not fit waits for OnSend.
        return WriteQueue();
    }
    RequestSendNotification();
    return 0;
}

void CKyvernChannelSocket::CloseWithError(int error)
{
    // The socket is closed and reset before the connection hears of it, so whatever CloseChannel
    // sets off finds no open session.
    CTSProxySocket::Close();
    Reset();
    m_connection.CloseChannel(error);
}

void CKyvernChannelSocket::StartKeyAgreement()
{
    auto packet = m_codec.StartKeyAgreement();
    if (!packet) {
        CloseWithError(0);
        return;
    }
    QueuePacket(std::move(*packet));
}

void CKyvernChannelSocket::OnConnect(int error)
{
    // Through a proxy, a completed connect has only reached the proxy; the key agreement waits for
    // OnProxyReady.
    if (GetMode() != kModeDirect) {
        if (error == 0 || error == WSAEWOULDBLOCK)
            CTSProxySocket::OnConnect(error);  // the proxy negotiation starts
        else
            CloseWithError(error);
        return;
    }
    if (error != 0) {
        CloseWithError(error);
        return;
    }
    StartKeyAgreement();
}

void CKyvernChannelSocket::OnProxyReady()
{
    StartKeyAgreement();
}

void CKyvernChannelSocket::OnProxyError(int /*code*/, const char* message)
{
    // The close below passes error 0, for which CloseChannel sets no text, so this message remains
    // the last error.
    m_connection.SetErrorText(std::string("连接代理服务器出错，") + " " + (message != nullptr ? message : ""));
    // The proxy layer has closed the socket already; the channel goes down at once rather
    // than on the next timer.
    CloseWithError(0);
}

void CKyvernChannelSocket::OnClose(int error)
{
    CloseWithError(error);
}

void CKyvernChannelSocket::OnReceive(int error)
{
    if (IsNegotiating()) {
        CTSProxySocket::OnReceive(error);
        return;
    }
    if (error != 0) {
        CloseWithError(error);
        return;
    }
    if (m_readBuffer.size() != kReadChunk)
        m_readBuffer.resize(kReadChunk);
    // One notification takes at most 16 reads of 65,536 bytes, 1,048,576 in all, so a busy line
    // cannot hold the worker indefinitely.
    for (int i = 0; i < kReadsPerNotification; ++i) {
        const int received = Receive(m_readBuffer.data(), kReadChunk);
        if (received == 0)
            return;  // the peer closed: OnClose follows
        if (received < 0) {
            const int readError = plat::WSAGetLastError();
            if (readError != WSAEWOULDBLOCK)
                CloseWithError(readError);
            return;
        }
        m_lastReceived = plat::GetTickCount();
        const auto result = m_codec.Receive(
            std::span<const BYTE>(m_readBuffer.data(), static_cast<std::size_t>(received)), m_connection);
        if (!IsOpen())
            return;  // something the packet set off closed the channel
        if (result == CKyvernChannelCodec::ReceiveResult::Close) {
            CloseWithError(0);
            return;
        }
        // A read that did not fill the buffer has most likely emptied the socket, so another would
        // only report that it blocks.
        if (received < kReadChunk)
            return;
    }
}

void CKyvernChannelSocket::OnSend(int error)
{
    if (IsNegotiating()) {
        CTSProxySocket::OnSend(error);
        return;
    }
    if (error != 0) {
        CloseWithError(error);
        return;
    }
    if (const int sendError = WriteQueue(); sendError != 0)
        CloseWithError(sendError);
}

int CKyvernChannelSocket::WriteQueue()
{
    while (!m_sendQueue.empty()) {
        std::vector<BYTE>& first = m_sendQueue.front();
        // Sending resumes where the last write stopped: of a 1,000-byte packet with 600 bytes
        // gone, the remaining 400 are offered.
        const int sent = Send(first.data() + m_sentOfFirst, static_cast<int>(first.size() - m_sentOfFirst));
        if (sent == 0) {
            RequestSendNotification();
            return 0;
        }
        if (sent < 0) {
            const int sendError = plat::WSAGetLastError();
            // Would block: the socket asks for the send notification itself.
            return sendError != WSAEWOULDBLOCK ? sendError : 0;
        }
        m_lastSent = plat::GetTickCount();
        m_sentOfFirst += static_cast<std::size_t>(sent);
        if (m_sentOfFirst < first.size())
            continue;
        // The function code is the packet's first two bytes, low byte first: 0x34 0x12 gives
        // 0x1234. It is read before pop_front, which destroys the packet that first refers to.
        const WORD code = static_cast<WORD>(first[0] | first[1] << 8);
        m_sendQueue.pop_front();
        m_sentOfFirst = 0;
        m_codec.OnPacketWritten(code);
    }
    return 0;
}

bool CKyvernChannelSocket::Tick(DWORD now)
{
    if (!IsOpen())
        return false;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is
    // 0x200, or 512 ms. Exactly 30,000 ms still passes.
    if (now - m_lastReceived > kSilenceLimitMs) {
        // CloseWithError is not used here because the caller closes the channel itself on true,
        // after setting its own error text.
        CTSProxySocket::Close();
        Reset();
        return true;
    }
    // With packets still queued no keep-alive is needed, as their own bytes will renew the send
    // time.
    if (m_codec.KeepAliveAllowed() && now - m_lastSent > kKeepAliveAfterMs && m_sendQueue.empty())
        QueuePacket(BuildKeepAlivePacket());
    return false;
}
