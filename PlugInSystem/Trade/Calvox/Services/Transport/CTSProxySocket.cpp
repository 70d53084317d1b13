/*
 * Connects a socket directly, through a configured proxy, through the brokerage's relay, or
 * through the proxy and then the relay. Connect() chooses the mode and a handler and opens the TCP
 * connection; OnConnect() starts the handler and OnReceive() feeds it until it calls
 * NegotiationFinished() or ReportFailure(). While m_handler is set the connection belongs to the
 * negotiation: Send() and Receive() refuse, and handlers write through NegotiationSend(), whose
 * unsent bytes wait in m_sendQueue for OnSend(). The destination members keep the final target,
 * even while the TCP connection leads elsewhere.
 */
#include "Services/Transport/CTSProxySocket.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/SocketErrors.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Transport/CProxyTypeHandler_Http.h"
#include "Services/Transport/CProxyTypeHandler_Socks4.h"
#include "Services/Transport/CProxyTypeHandler_Socks4A.h"
#include "Services/Transport/CProxyTypeHandler_Socks5.h"
#include "Services/Transport/CTSHostResolver.h"

#include <arpa/inet.h>
#include <openssl/crypto.h>

#include <cstdio>

namespace {

// The relay of the brokerage listens here when an HTTP proxy refuses the configured port.
constexpr int kRelayHttpsPort = 443;

constexpr const char* kDefaultNegotiationText = "发送数据到代理服务器时失败";

std::string FormatText(const char* format, unsigned value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// Counts the handler calls on the stack: a handler retired inside one is freed only when the
// outermost call has returned.
class CTSProxySocket::HandlerCall {
public:
    explicit HandlerCall(CTSProxySocket& socket) : m_socket(socket) { ++m_socket.m_handlerDepth; }
    ~HandlerCall()
    {
        // Calls nest when NegotiationFinished() starts the relay handler from inside the proxy
        // handler: the depth runs 1, 2, 1, 0, and the retired proxy handler is freed only at 0.
        if (--m_socket.m_handlerDepth == 0)
            m_socket.m_retiredHandlers.clear();
    }
    HandlerCall(const HandlerCall&) = delete;
    HandlerCall& operator=(const HandlerCall&) = delete;

private:
    CTSProxySocket& m_socket;
};

CTSProxySocket::CTSProxySocket(CTSSocketMap* socketMap) : CTSSocket(socketMap) {}

// The qualified call runs this class's Close(), which wipes queued messages before the members are
// destroyed.
CTSProxySocket::~CTSProxySocket()
{
    CTSProxySocket::Close();
}

// socketError matters only for kProxyErrorConnect and stepText only for kProxyErrorNegotiation; a
// code without its own text is shown as a number.
std::string CTSProxySocket::ProxyErrorMessage(int code, const std::string& stepText, int socketError)
{
    switch (code) {
    case kProxyErrorConnect: {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s(%d)", plat::SocketErrorText(socketError).c_str(), socketError);
        return buffer;
    }
    case kProxyErrorNegotiation: return stepText.empty() ? std::string(kDefaultNegotiationText) : stepText;
    case kProxyErrorSocks5Version: return "连接到代理服务器需要身份认证";
    case kProxyErrorSocks5Method: return "代理服务器不支持提交的认证类型";
    case kProxyErrorSocks5Auth: return "代理服务器认证失败，请检查代理配置";
    case kProxyErrorNoCredentials: return "代理服务器需要认证信息，请检查代理配置";
    case kProxyErrorNameNotAllowed: return "代理服务器不能解析到主机域名，请检查代理配置";
    default: return FormatText("连接到代理服务器错误代码：%u", static_cast<unsigned>(code));
    }
}

// 0 means that no relay is used. The HttpRelay type implies port 443 whatever nRelayPort holds;
// otherwise only the low 16 bits count.
int CTSProxySocket::RelayPortInUse() const
{
    if (m_proxySettings == nullptr)
        return 0;
    if (m_proxySettings->nType == static_cast<std::int32_t>(ProxyType::HttpRelay))
        return kRelayHttpsPort;
    return m_proxySettings->nRelayPort & 0xFFFF;
}

std::string CTSProxySocket::ProxyHost() const
{
    if (m_proxySettings == nullptr)
        return {};
    // A proxy entered by name is kept in the domain field, the address field then stays empty.
    return !m_proxySettings->szHost.empty() ? m_proxySettings->szHost : m_proxySettings->szDomain;
}

// A configured proxy takes precedence over the relay. If both are set, the socket starts in proxy
// mode and NegotiationFinished() changes to relay mode later.
void CTSProxySocket::ChooseModeAndHandler()
{
    if (m_proxySettings != nullptr && m_proxySettings->nType != 0)
        m_mode = kModeProxy;
    else if (RelayPortInUse() != 0)
        m_mode = kModeRelay;
    else
        m_mode = kModeDirect;
    // The old handler has to go through here first: assigning over m_handler would free it at
    // once, even while one of its methods is running.
    DiscardNegotiation();
    if (m_mode == kModeRelay) {
        m_handler = std::make_unique<CProxyTypeHandler_Socks5>(*this);
    } else if (m_mode == kModeProxy) {
        switch (static_cast<ProxyType>(m_proxySettings->nType)) {
        case ProxyType::Socks4: m_handler = std::make_unique<CProxyTypeHandler_Socks4>(*this); break;
        case ProxyType::Socks4A: m_handler = std::make_unique<CProxyTypeHandler_Socks4A>(*this); break;
        case ProxyType::Socks5: m_handler = std::make_unique<CProxyTypeHandler_Socks5>(*this); break;
        case ProxyType::Http:
        case ProxyType::HttpRelay: m_handler = std::make_unique<CProxyTypeHandler_Http>(*this); break;
        default: break;
        }
    }
}

BOOL CTSProxySocket::Connect(const char* host, unsigned port)
{
    m_lastProxyError = kProxyErrorNone;
    ChooseModeAndHandler();
    if (m_mode == kModeDirect)
        return CTSSocket::Connect(host, port);
    // FALSE with WSAEWOULDBLOCK means that the connection is under way, so only other errors end
    // the attempt.
    const BOOL result = OpenPathToHost(host, port);
    if (result == FALSE && plat::WSAGetLastError() != WSAEWOULDBLOCK)
        return result;
    // OpenPath() gets no name when the host could be resolved, so the name is stored here.
    // ReconnectToProxy() needs it, and handlers receive it next to the address.
    m_destHost = host != nullptr ? host : "";
    m_destPort = static_cast<std::uint16_t>(port);
    return result;
}

BOOL CTSProxySocket::ConnectToAddress(const sockaddr_in* address, int length)
{
    m_lastProxyError = kProxyErrorNone;
    ChooseModeAndHandler();
    if (m_mode == kModeDirect)
        return ConnectAddress(reinterpret_cast<const sockaddr*>(address), length);
    const BOOL result = OpenPathToAddress(address, length);
    if (result == FALSE && plat::WSAGetLastError() != WSAEWOULDBLOCK)
        return result;
    // A null or too short address has already returned with WSAEFAULT, so it can be read here.
    m_destAddress = address->sin_addr.s_addr;
    m_destPort = ntohs(address->sin_port);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    m_destHost = text;
    return result;
}

BOOL CTSProxySocket::OpenPathToHost(const char* host, unsigned port)
{
    if (host == nullptr) {
        plat::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    in_addr& resolved = address.sin_addr;
    resolved.s_addr = inet_addr(host);
    // A dotted address needs no lookup. 0 and INADDR_NONE are not taken as results of inet_addr;
    // in particular, an address of 0 later means that only the name is known.
    if ((resolved.s_addr != 0 && resolved.s_addr != INADDR_NONE) || CTSHostResolver::ResolveIPv4(host, &resolved))
        return OpenPathToAddress(&address, sizeof address);
    // The name stays unresolved here: only SOCKS4A, SOCKS5 and HTTP proxies take a name.
    const auto type = m_proxySettings != nullptr ? static_cast<ProxyType>(m_proxySettings->nType) : ProxyType::None;
    if (m_mode == kModeProxy && type != ProxyType::Socks4A && type != ProxyType::Socks5 && type != ProxyType::Http) {
        m_lastProxyError = kProxyErrorNameNotAllowed;
        plat::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    resolved.s_addr = 0;  // only the name is known
    return OpenPath(host, address);
}

BOOL CTSProxySocket::OpenPathToAddress(const sockaddr_in* address, int length)
{
    if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) {
        plat::WSASetLastError(WSAEFAULT);
        m_lastProxyError = kProxyErrorConnect;
        return FALSE;
    }
    return OpenPath(nullptr, *address);
}

// The destination is the host by name when one is given (the address then holds only the
// port), else the address.
BOOL CTSProxySocket::OpenPath(const char* host, const sockaddr_in& address)
{
    BOOL result = FALSE;
    if (m_mode == kModeRelay) {
        const int relayPort = RelayPortInUse();
        if (host != nullptr) {
            result = CTSSocket::Connect(host, static_cast<unsigned>(relayPort));
        } else {
            sockaddr_in relay = address;
            relay.sin_port = htons(static_cast<std::uint16_t>(relayPort));
            result = ConnectAddress(reinterpret_cast<const sockaddr*>(&relay), sizeof relay);
        }
    } else if (m_proxySettings != nullptr) {
        const std::string proxyHost = ProxyHost();
        result = CTSSocket::Connect(proxyHost.c_str(), static_cast<unsigned>(m_proxySettings->nPort));
    } else {
        plat::WSASetLastError(WSAEINVAL);
    }
    if (result == FALSE && plat::WSAGetLastError() != WSAEWOULDBLOCK) {
        m_lastProxyError = kProxyErrorConnect;
        return FALSE;
    }
    if (host != nullptr)
        m_destHost = host;
    // This is the port the caller asked for; the relay port was put only into the copy above.
    m_destPort = ntohs(address.sin_port);
    m_destAddress = address.sin_addr.s_addr;
    // Like every other connect: TRUE only when the connection is already up, FALSE with
    // "would block" while it is under way.
    return result;
}

void CTSProxySocket::OnConnect(int error)
{
    m_lastProxyError = kProxyErrorNone;
    if (error != 0) {
        DiscardNegotiation();
        return;
    }
    if (m_handler != nullptr) {
        // Start() can fail and thereby discard the very handler that is running; the guard keeps
        // the object alive until the call returns.
        HandlerCall call(*this);
        m_handler->Start();
    }
}

void CTSProxySocket::OnReceive(int error)
{
    if (m_handler != nullptr) {
        HandlerCall call(*this);
        m_handler->OnReceive(error);
    }
}

void CTSProxySocket::OnSend(int error)
{
    // The queue holds negotiation messages only, so without a handler there is nothing to flush.
    if (m_handler != nullptr && error == 0)
        FlushNegotiationQueue();
}

int CTSProxySocket::Send(const void* data, int length, int flags)
{
    // Application data sent now would land in the middle of the negotiation. The caller sees an
    // ordinary "would block" and can try again after OnProxyReady().
    if (m_handler != nullptr) {
        plat::WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    return CTSSocket::Send(data, length, flags);
}

int CTSProxySocket::Receive(void* buffer, int length, int flags)
{
    // A reply byte handed to the application would be missing for the handler.
    if (m_handler != nullptr) {
        plat::WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    return CTSSocket::Receive(buffer, length, flags);
}

void CTSProxySocket::Close()
{
    DiscardNegotiation();
    CTSSocket::Close();
}

void CTSProxySocket::ClearSendQueue()
{
    // Queued messages may hold credentials.
    for (std::vector<BYTE>& buffer : m_sendQueue)
        OPENSSL_cleanse(buffer.data(), buffer.size());
    m_sendQueue.clear();
}

// Ends the negotiation without closing the connection. Inside a handler call the handler is moved
// to m_retiredHandlers and lives until the outermost HandlerCall ends; otherwise it is freed at
// once.
void CTSProxySocket::DiscardNegotiation()
{
    ClearSendQueue();
    if (m_handler == nullptr)
        return;
    if (m_handlerDepth > 0)
        m_retiredHandlers.push_back(std::move(m_handler));
    m_handler.reset();
}

// With destination port 7708 and relay port 443, the configured proxy is asked for a tunnel to
// port 443. Once the mode has changed to relay, the same function returns 7708 for the relay's own
// request.
CTSProxySocket::Destination CTSProxySocket::HandlerDestination(bool upperCase) const
{
    Destination d;
    d.host = upperCase ? CProxyTypeHandlerBase::UpperHost(m_destHost) : m_destHost;
    d.port = m_destPort;
    d.address = m_destAddress;
    // Through a configured proxy towards the relay, the tunnel ends at the relay's port.
    if (m_mode == kModeProxy && RelayPortInUse() != 0)
        d.port = static_cast<std::uint16_t>(RelayPortInUse());
    return d;
}

std::string CTSProxySocket::RelayCredential()
{
    // The value is read from the deployment settings on first use and then kept; an empty one is
    // looked up again on the next call.
    if (m_relayCredential.empty())
        m_relayCredential = CDeploymentSettings::ForProgram().GetString("Relay", "Credential");
    return m_relayCredential;
}

// Returns length only if everything went out at once. Otherwise the result is -1 or the number of
// bytes sent, and the remainder is in m_sendQueue.
int CTSProxySocket::NegotiationSend(const void* data, int length)
{
    if (m_handler == nullptr) {
        plat::WSASetLastError(WSAEINVAL);
        return -1;
    }
    const auto* bytes = static_cast<const BYTE*>(data);
    // Earlier messages are still waiting, so this one must queue behind them to keep the order on
    // the wire.
    if (!m_sendQueue.empty()) {
        m_sendQueue.emplace_back(bytes, bytes + length);
        plat::WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    const int sent = CTSSocket::Send(data, length, 0);
    if (sent == length)
        return length;
    if (sent <= 0) {
        // The error is saved and restored around the queuing, which may allocate memory and change
        // it.
        const int error = plat::WSAGetLastError();
        m_sendQueue.emplace_back(bytes, bytes + length);
        plat::WSASetLastError(error);
        return -1;
    }
    // If 12 of 20 bytes were sent, the last 8 are queued.
    m_sendQueue.emplace_back(bytes + sent, bytes + length);
    // A partial send does not ask for writability by itself; the rest must still go out.
    RequestSendNotification();
    plat::WSASetLastError(WSAEWOULDBLOCK);
    return sent;
}

void CTSProxySocket::FlushNegotiationQueue()
{
    while (!m_sendQueue.empty()) {
        std::vector<BYTE>& head = m_sendQueue.front();
        const int sent = CTSSocket::Send(head.data(), static_cast<int>(head.size()), 0);
        // The head stays in the queue, and the next OnSend() tries it again.
        if (sent <= 0)
            return;
        if (static_cast<std::size_t>(sent) < head.size()) {
            OPENSSL_cleanse(head.data(), static_cast<std::size_t>(sent));
            // Dropping the sent part lets the next pass start at the first unsent byte.
            head.erase(head.begin(), head.begin() + sent);
            continue;
        }
        OPENSSL_cleanse(head.data(), head.size());
        m_sendQueue.pop_front();
    }
}

void CTSProxySocket::NegotiationFinished()
{
    // The finished handler is usually still on the stack here, so it is retired, not freed. With
    // m_handler empty, Send() and Receive() work again by the time OnProxyReady() runs.
    DiscardNegotiation();
    if (m_mode == kModeProxy && RelayPortInUse() != 0) {
        // The configured proxy has opened the way to the relay; the relay's own SOCKS5
        // negotiation follows on the same connection.
        m_mode = kModeRelay;
        m_handler = std::make_unique<CProxyTypeHandler_Socks5>(*this);
        HandlerCall call(*this);
        m_handler->Start();
        return;
    }
    OnProxyReady();
}

void CTSProxySocket::ReportFailure(int code, const std::string& stepText)
{
    // Must come first, because closing the socket can change the last error that the message
    // needs.
    const int socketError = plat::WSAGetLastError();
    m_lastProxyError = code;
    Close();
    const std::string message = ProxyErrorMessage(code, stepText, socketError);
    OnProxyError(1, message.c_str());
}

// Opens a new connection for the same negotiation. It calls the base class's Close() because this
// class's own would discard the handler; the handler stays, and OnConnect() calls its Start()
// again. Mode and destination are kept as well.
BOOL CTSProxySocket::ReconnectToProxy()
{
    ClearSendQueue();
    CTSSocket::Close();
    if (CTSSocket::Create(0, kTSSockStream, nullptr, kTSFamilyIPv4) == FALSE)
        return FALSE;
    BOOL result = FALSE;
    if (!m_destHost.empty()) {
        // OpenPath() may assign m_destHost, so the pointer passed down must not point into it.
        const std::string host = m_destHost;
        result = OpenPathToHost(host.c_str(), m_destPort);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_destPort);
        address.sin_addr.s_addr = m_destAddress;
        result = OpenPathToAddress(&address, sizeof address);
    }
    // Unlike Connect(), this returns TRUE for a connection that is still under way.
    return result != FALSE || plat::WSAGetLastError() == WSAEWOULDBLOCK ? TRUE : FALSE;
}
