/*
 * Runs one request and answer over a socket driven by notifications, either straight to the server
 * or through a proxy. OnConnect clears the progress and leads, at once or after the proxy
 * negotiation, to OnProxyReady, which starts the sending. m_sent and m_received carry the position
 * from one notification to the next, so both directions may stop at any byte and go on later. The
 * head fixes the size of the answer buffer, the body fills it, and only a complete answer sets
 * m_done.
 */
#include "Business/Corvana/Login/CVerifyCodeSocket.h"

#include "Platform/SocketErrors.h"

#include <algorithm>
#include <cstring>

namespace {

// The request is small, but it goes out in pieces of at most this many bytes all the same.
constexpr int kSendPiece = 1024;

}  // namespace

CVerifyCodeSocket::CVerifyCodeSocket(CTSSocketMap* socketMap, std::uint32_t pictureWidth, std::uint32_t pictureHeight)
    : CTSProxySocket(socketMap), m_request(VerifyCodeRequest(pictureWidth, pictureHeight))
{
}

CVerifyCodeSocket::~CVerifyCodeSocket()
{
    Close();
}

void CVerifyCodeSocket::OnConnect(int error)
{
    // A count left from an earlier connection would make OnSend skip request bytes or OnReceive
    // take head bytes for body.
    m_sent = 0;
    m_received = 0;
    m_head.fill(0);
    m_answer.clear();
    m_done = false;
    if (error != 0 && error != WSAEWOULDBLOCK) {
        OnSocketError(error);
        return;
    }
    // Through a proxy the request has to wait: the base class negotiates first, and OnProxyReady
    // is the point where both ways meet.
    if (GetMode() != kModeDirect)
        CTSProxySocket::OnConnect(error);  // the proxy negotiation starts
    else
        OnProxyReady();
}

void CVerifyCodeSocket::OnProxyReady()
{
    OnSend(0);
}

void CVerifyCodeSocket::OnProxyError(int, const char* message)
{
    m_errorText = std::string("连接代理服务器出错，") + " " + (message != nullptr ? message : "");
}

void CVerifyCodeSocket::OnSocketError(int error)
{
    if (error != 0)
        // "%s 错误代码： %d 内容： %s \n" with the close text, the number and the system's text.
        m_errorText =
            std::string("连接关闭！") + " 错误代码： " + std::to_string(error) + " 内容： " + plat::SocketErrorText(error) + " \n";
    Close();
}

void CVerifyCodeSocket::OnClose(int)
{
    // A server that closes before its answer is complete leaves no text: the fetch times out.
}

void CVerifyCodeSocket::OnSend(int error)
{
    // During the negotiation the notifications belong to the base class; request bytes sent now
    // would land in the middle of the proxy handshake.
    if (IsNegotiating()) {
        CTSProxySocket::OnSend(error);
        return;
    }
    if (error != 0) {
        OnSocketError(error);
        return;
    }
    while (m_sent < m_request.size()) {
        // With the 35-byte request the first piece is all 35 bytes; if the socket takes 20, the
        // next round offers the remaining 15.
        const int piece = std::min<int>(kSendPiece, static_cast<int>(m_request.size() - m_sent));
        const int sent = Send(m_request.data() + m_sent, piece);
        if (sent < 0) {
            // A full send buffer is no failure, so m_sent stays and the socket remains open; any
            // other error closes it without a text.
            if (plat::WSAGetLastError() != WSAEWOULDBLOCK)
                OnSocketError(0);
            return;  // the next writable notification goes on from here
        }
        if (sent == 0)
            return;
        m_sent += static_cast<std::uint32_t>(sent);
    }
}

void CVerifyCodeSocket::OnReceive(int error)
{
    if (IsNegotiating()) {
        CTSProxySocket::OnReceive(error);
        return;
    }
    if (error != 0) {
        OnSocketError(error);
        return;
    }
    // m_received counts head and body together, so its value alone tells which part the next bytes
    // belong to.
    if (m_received < kVerifyAnswerHeadSize)
        ReceiveHead();
    else
        ReceiveBody();
}

void CVerifyCodeSocket::ReceiveHead()
{
    const int received = Receive(m_head.data() + m_received, static_cast<int>(kVerifyAnswerHeadSize - m_received));
    if (received <= 0) {
        if (received == 0 || plat::WSAGetLastError() != WSAEWOULDBLOCK)
            Close();
        return;
    }
    m_received += static_cast<std::uint32_t>(received);
    if (m_received < kVerifyAnswerHeadSize)
        return;
    // The length may be read only now that all 6 head bytes are there; a rejected length ends the
    // exchange before any buffer is sized from it.
    const auto length = ReadVerifyAnswerHead(m_head);
    if (!length) {
        m_errorText = "包头给出的Body长度不正确！";
        Close();
        return;
    }
    // The head is kept in front of the body: a body length of 100 gives 106 bytes, and as
    // m_received is 6 by now, ReceiveBody goes on writing right behind the head.
    m_answer.assign(*length + kVerifyAnswerHeadSize, 0);
    std::memcpy(m_answer.data(), m_head.data(), kVerifyAnswerHeadSize);
}

void CVerifyCodeSocket::ReceiveBody()
{
    if (m_received >= m_answer.size())
        return;
    const int received =
        Receive(m_answer.data() + m_received, static_cast<int>(m_answer.size() - m_received));
    if (received <= 0) {
        if (received == 0 || plat::WSAGetLastError() != WSAEWOULDBLOCK)
            OnSocketError(0);
        return;
    }
    m_received += static_cast<std::uint32_t>(received);
    if (m_received < m_answer.size())
        return;
    Close();
    m_done = true;
}
