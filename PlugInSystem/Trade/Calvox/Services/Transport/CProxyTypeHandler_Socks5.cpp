/*
 * Negotiates a SOCKS5 tunnel, for a configured proxy as well as for the brokerage's relay. Start()
 * offers the authentication methods, and each reply read by OnReceive() triggers the next message:
 * the method choice leads to the credentials or straight to the CONNECT request, and a granted
 * CONNECT ends in NegotiationFinished(). m_state records which reply is awaited, so it must be set
 * whenever a message has gone out. Any refusal or read error goes to ReportFailure() on the owning
 * socket, with a code that tells the steps apart.
 */
#include "Services/Transport/CProxyTypeHandler_Socks5.h"

#include "Platform/GbkCodec.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/SProxySettings.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kVersion = 5;
constexpr BYTE kMethodNone = 0;
constexpr BYTE kMethodUserPassword = 2;
constexpr BYTE kNoAcceptableMethod = 255;
// The user name and password sub-negotiation has its own version 1 (RFC 1929). The relay of
// the brokerage was built to expect 5 there and keeps getting it.
constexpr BYTE kUserPasswordVersion = 1;
constexpr BYTE kRelayUserPasswordVersion = 5;
constexpr BYTE kCommandConnect = 1;
constexpr BYTE kAddressIPv4 = 1;
constexpr BYTE kAddressName = 3;
constexpr BYTE kAddressIPv6 = 4;
constexpr std::size_t kChoiceSize = 2;
// Five bytes are enough to learn the length of the reply: byte 3 is the address type and byte 4
// the length of a name. Even the shortest reply, with an empty name, has 7 bytes, so reading the
// head never runs past the end.
constexpr std::size_t kReplyHeadSize = 5;
// Reply sizes: 4 fixed bytes, the address, the 2-byte port; a name has its length byte.
constexpr std::size_t kReplyIPv4Size = 4 + 4 + 2;
constexpr std::size_t kReplyIPv6Size = 4 + 16 + 2;
constexpr std::size_t kReplyNameFixedSize = 4 + 1 + 2;
constexpr std::size_t kMaxField = 255;

// Each value after kStateIdle names the reply that is awaited; data arriving in kStateIdle is
// reported as a failure.
enum State { kStateIdle = 0, kStateChoice = 1, kStateAuthentication = 2, kStateConnectReply = 3 };

// Writes one length byte and then the text, so "abc" becomes 3, 'a', 'b', 'c' and an empty text a
// single 0. The length must fit its byte, so anything after the first 255 bytes is dropped.
void AppendField(std::vector<BYTE>& out, const std::string& text)
{
    const std::size_t length = std::min(text.size(), kMaxField);
    out.push_back(static_cast<BYTE>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

// The relay has its own credential, so in relay mode the bAuth setting is not consulted.
bool CTSProxySocket::CProxyTypeHandler_Socks5::OffersCredentials() const
{
    return m_owner.m_mode == kModeRelay || (m_owner.m_proxySettings != nullptr && m_owner.m_proxySettings->bAuth != 0);
}

void CTSProxySocket::CProxyTypeHandler_Socks5::Start()
{
    std::vector<BYTE> greeting;
    if (OffersCredentials())
        greeting = {kVersion, 2, kMethodUserPassword, kMethodNone};
    else
        greeting = {kVersion, 1, kMethodNone};
    if (m_owner.NegotiationSend(greeting) != static_cast<int>(greeting.size())) {
        m_owner.ReportFailure(kProxyErrorNegotiation);
        return;
    }
    m_state = kStateChoice;
}

void CTSProxySocket::CProxyTypeHandler_Socks5::OnReceive(int)
{
    switch (m_state) {
    case kStateChoice: OnMethodChoice(); break;
    case kStateAuthentication: OnAuthenticationReply(); break;
    case kStateConnectReply: OnConnectReply(); break;
    default: m_owner.ReportFailure(kProxyErrorNegotiation, "从代理服务器收到响应，状态错误"); break;
    }
}

void CTSProxySocket::CProxyTypeHandler_Socks5::OnMethodChoice()
{
    switch (ReadUpTo(kChoiceSize)) {
    case ReadResult::Pending: return;
    case ReadResult::Failed:
        m_owner.ReportFailure(kProxyErrorNegotiation, plat::SocketErrorText(plat::WSAGetLastError()));
        return;
    case ReadResult::Closed: m_owner.ReportFailure(kProxyErrorNegotiation); return;
    case ReadResult::Complete: break;
    }
    const BYTE version = m_buffer[0];
    const BYTE method = m_buffer[1];
    if (version != kVersion || method == kNoAcceptableMethod) {
        // 255 means that the proxy accepts none of the offered methods; it shares this code with a
        // wrong version byte.
        m_owner.ReportFailure(kProxyErrorSocks5Version);
    } else if (method == kMethodNone) {
        SendConnectRequest();
    } else if (method == kMethodUserPassword) {
        // A proxy may choose this method although the greeting did not offer it; there is then
        // nothing to send.
        if (!OffersCredentials())
            m_owner.ReportFailure(kProxyErrorNoCredentials);
        else
            SendCredentials();
    } else {
        m_owner.ReportFailure(kProxyErrorSocks5Method);
    }
}

void CTSProxySocket::CProxyTypeHandler_Socks5::SendCredentials()
{
    std::string user;
    std::string password;
    BYTE version = kUserPasswordVersion;
    if (m_owner.m_mode == kModeRelay) {
        user = password = m_owner.RelayCredential();
        version = kRelayUserPasswordVersion;
    } else {
        // OffersCredentials() was true just before this call, so outside relay mode
        // m_proxySettings is not null.
        user = plat::Utf8ToGbk(m_owner.m_proxySettings->szUser);
        password = plat::Utf8ToGbk(m_owner.m_proxySettings->szPassword);
    }
    std::vector<BYTE> message = {version};
    AppendField(message, user);
    AppendField(message, password);
    const int sent = m_owner.NegotiationSend(message);
    // NegotiationSend() copies whatever it could not send into its own queue, so wiping the
    // message here does not damage bytes still waiting. The size stays the same for the comparison
    // below.
    OPENSSL_cleanse(message.data(), message.size());
    OPENSSL_cleanse(password.data(), password.size());
    if (sent != static_cast<int>(message.size())) {
        m_owner.ReportFailure(kProxyErrorNegotiation);
        return;
    }
    // The state is set after Reset(), so that the reset of the previous step cannot undo it.
    Reset();
    m_state = kStateAuthentication;
}

// Only the status byte decides, 0 meaning success. A connection that ends here counts as rejected
// credentials, so the user is pointed to the proxy settings.
void CTSProxySocket::CProxyTypeHandler_Socks5::OnAuthenticationReply()
{
    switch (ReadUpTo(kChoiceSize)) {
    case ReadResult::Pending: return;
    case ReadResult::Failed:
    case ReadResult::Closed: m_owner.ReportFailure(kProxyErrorSocks5Auth); return;
    case ReadResult::Complete: break;
    }
    if (m_buffer[1] != 0) {
        m_owner.ReportFailure(kProxyErrorSocks5Auth);
        return;
    }
    SendConnectRequest();
}

// Follows either the method choice or accepted credentials. A known IPv4 address is preferred; the
// name is sent, for the proxy to resolve, only when the address is 0.
void CTSProxySocket::CProxyTypeHandler_Socks5::SendConnectRequest()
{
    const Destination d = m_owner.HandlerDestination(true);
    std::vector<BYTE> request = {kVersion, kCommandConnect, 0};
    if (d.address != 0) {
        request.push_back(kAddressIPv4);
        BYTE address[4];
        std::memcpy(address, &d.address, sizeof address);
        request.insert(request.end(), address, address + 4);
    } else {
        request.push_back(kAddressName);
        AppendField(request, plat::Utf8ToGbk(d.host));
    }
    request.push_back(static_cast<BYTE>(d.port >> 8));
    request.push_back(static_cast<BYTE>(d.port));
    if (m_owner.NegotiationSend(request) != static_cast<int>(request.size())) {
        m_owner.ReportFailure(kProxyErrorNegotiation);
        return;
    }
    Reset();
    m_state = kStateConnectReply;
}

void CTSProxySocket::CProxyTypeHandler_Socks5::OnConnectReply()
{
    // m_expected carries the full length over from a call that ended in Pending, so the next call
    // continues with the whole reply instead of stopping at the head again.
    std::size_t total = m_expected > kReplyHeadSize ? m_expected : kReplyHeadSize;
    for (;;) {
        switch (ReadUpTo(total)) {
        case ReadResult::Pending: return;
        case ReadResult::Failed:
        case ReadResult::Closed: m_owner.ReportFailure(kProxyErrorNegotiation); return;
        case ReadResult::Complete: break;
        }
        // The first pass stops at the 5-byte head and computes the full length; each of those
        // lengths is above 5, so the second pass leaves the loop here.
        if (total > kReplyHeadSize)
            break;
        if (m_buffer[0] != kVersion || m_buffer[1] != 0) {
            m_owner.ReportFailure(kProxyErrorNegotiation);
            return;
        }
        switch (m_buffer[3]) {
        case kAddressIPv4: total = kReplyIPv4Size; break;
        // A name of 11 bytes gives 7 + 11 = 18 bytes in all. The length must be exact, because
        // bytes after the reply already belong to the tunnel.
        case kAddressName: total = kReplyNameFixedSize + m_buffer[4]; break;
        case kAddressIPv6: total = kReplyIPv6Size; break;
        default:
            // Without a known address type the end of the reply cannot be found.
            m_owner.ReportFailure(kProxyErrorNegotiation);
            return;
        }
    }
    Reset();
    m_owner.NegotiationFinished();
}
