/*
 * Holds the receive buffer of a proxy negotiation, which fills over several readable notices until
 * an answer of known length is complete.
 */
#include "Services/Transport/CProxyTypeHandlerBase.h"

#include "Platform/SocketErrors.h"

void CTSProxySocket::CProxyTypeHandlerBase::Reset()
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_expected = 0;
    m_received = 0;
}

// The count is a total since Reset, not an increment: after ReadUpTo(2), a call with 10 receives 8
// more bytes. After Pending, the same call resumes where it stopped.
CTSProxySocket::CProxyTypeHandlerBase::ReadResult CTSProxySocket::CProxyTypeHandlerBase::ReadUpTo(std::size_t expected)
{
    m_expected = expected;
    if (m_buffer.size() < expected)
        m_buffer.resize(expected);
    while (m_received < expected) {
        // The qualified name calls the base socket's Receive directly, bypassing any override in
        // the owner.
        const int n = m_owner.CTSSocket::Receive(m_buffer.data() + m_received, static_cast<int>(expected - m_received));
        if (n > 0) {
            m_received += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            return ReadResult::Closed;
        return plat::WSAGetLastError() == WSAEWOULDBLOCK ? ReadResult::Pending : ReadResult::Failed;
    }
    return ReadResult::Complete;
}

std::string CTSProxySocket::CProxyTypeHandlerBase::UpperHost(const std::string& host)
{
    std::string out = host;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
