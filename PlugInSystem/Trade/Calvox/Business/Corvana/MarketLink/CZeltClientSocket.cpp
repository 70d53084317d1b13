/*
 * Passes the events of a packet socket to the worker that owns it; host and port are only kept
 * here for the worker, which makes the handle and connects.
 */
#include "Business/Corvana/MarketLink/CZeltClientSocket.h"

#include "Business/Corvana/MarketLink/CZeltClientThread.h"

#include <sys/socket.h>

CZeltClientSocket::CZeltClientSocket(CTSSocketMap* socketMap, CZeltClientThread* owner, std::string host, int port)
    : CBasePacketTSSocket(socketMap), m_owner(owner), m_host(std::move(host)), m_port(port)
{
}

CZeltClientSocket::~CZeltClientSocket()
{
    Drop();
}

void CZeltClientSocket::OnConnect(int error)
{
    if (error != 0) {
        // The next link check connects again.
        Drop();
        return;
    }
    const int size = kSocketBufferBytes;
    (void)SetSockOpt(SO_RCVBUF, &size, sizeof size, SOL_SOCKET);
    (void)SetSockOpt(SO_SNDBUF, &size, sizeof size, SOL_SOCKET);
    if (m_owner != nullptr)
        m_owner->OnLinkConnected(*this);
}

void CZeltClientSocket::OnLinkError(int)
{
    // Closed before the owner hears of it. The owner sets this object aside instead of deleting
    // it, since Parse may still be running on it.
    Drop();
    if (m_owner != nullptr)
        m_owner->OnLinkError(*this);
}

bool CZeltClientSocket::OnPacket(ZeltPacket packet, int*)
{
    if (m_owner == nullptr)
        return false;
    m_owner->DispatchPacket(std::move(packet));
    return true;
}
