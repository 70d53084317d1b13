/*
 * Opens a tunnel through a SOCKS4 proxy with one CONNECT request and one fixed-size reply. Start()
 * sends the request and sets m_state to 1; OnReceive() accepts data only in that state, collects
 * the reply and ends in NegotiationFinished() or ReportFailure() on the owning socket. A
 * destination whose address is 0 is sent by name, in the SOCKS4A form.
 */
#include "Services/Transport/CProxyTypeHandler_Socks4.h"

#include "Platform/GbkCodec.h"
#include "Platform/SocketErrors.h"

#include <cstring>

namespace {

constexpr BYTE kSocks4Version = 4;
constexpr BYTE kSocks4CommandConnect = 1;
constexpr BYTE kGranted = 90;
constexpr std::size_t kReplySize = 8;
// The address 0.0.0.1 tells a SOCKS4A proxy that the name follows the (empty) user id.
constexpr BYTE kNameFollows[4] = {0, 0, 0, 1};

}  // namespace

void CTSProxySocket::CProxyTypeHandler_Socks4::Start()
{
    const Destination d = m_owner.HandlerDestination(true);
    // The port goes out high byte first: 443 becomes the bytes 1 and 187.
    std::vector<BYTE> request = {kSocks4Version, kSocks4CommandConnect, static_cast<BYTE>(d.port >> 8),
                                 static_cast<BYTE>(d.port)};
    if (d.address != 0) {
        BYTE address[4];
        // d.address is already in network byte order, so its bytes are copied as they lie in
        // memory.
        std::memcpy(address, &d.address, sizeof address);
        request.insert(request.end(), address, address + 4);
        request.push_back(0);  // empty user id
    } else {
        request.insert(request.end(), kNameFollows, kNameFollows + 4);
        request.push_back(0);
        const std::string name = plat::Utf8ToGbk(d.host);
        request.insert(request.end(), name.begin(), name.end());
        request.push_back(0);
    }
    if (m_owner.NegotiationSend(request) != static_cast<int>(request.size())) {
        m_owner.ReportFailure(kProxyErrorNegotiation);
        return;
    }
    m_state = 1;
}

void CTSProxySocket::CProxyTypeHandler_Socks4::OnReceive(int)
{
    if (m_state != 1) {
        m_owner.ReportFailure(kProxyErrorNegotiation, "从代理服务器收到响应，状态错误");
        return;
    }
    switch (ReadUpTo(kReplySize)) {
    // An incomplete reply is no failure; a later OnReceive() goes on with it.
    case ReadResult::Pending: return;
    case ReadResult::Failed:
        m_owner.ReportFailure(kProxyErrorNegotiation, plat::SocketErrorText(plat::WSAGetLastError()));
        return;
    case ReadResult::Closed: m_owner.ReportFailure(kProxyErrorNegotiation); return;
    case ReadResult::Complete: break;
    }
    if (m_buffer[0] == 0 && m_buffer[1] == kGranted) {
        Reset();
        m_owner.NegotiationFinished();
        return;
    }
    m_owner.ReportFailure(kProxyErrorNegotiation);
}
