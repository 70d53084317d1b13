#pragma once

// A non-blocking socket that can reach its destination through a proxy (SOCKS4, SOCKS4A,
// SOCKS5, HTTP CONNECT with Basic or NTLM) or through the brokerage's SOCKS5 relay. While the
// tunnel is negotiated the owner's own sends and receives are held back (they would block);
// the owner then hears OnProxyReady, or OnProxyError after the socket has been closed.
//
// Notifications must not delete the socket they are called on.
#include "Platform/Win32Types.h"
#include "Services/Transport/CTSSocket.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SProxySettings;

class CTSProxySocket : public CTSSocket {
public:
    // Last proxy error codes.
    enum ProxyError : int {
        kProxyErrorNone = 0,
        kProxyErrorConnect = 1,         // connecting to the first hop failed
        kProxyErrorNegotiation = 2,     // sending or receiving failed, or a wrong answer
        kProxyErrorSocks5Version = 3,   // the SOCKS5 proxy answered with another version
        kProxyErrorSocks5Method = 4,    // no authentication method we can use
        kProxyErrorSocks5Auth = 5,      // user name and password refused
        kProxyErrorNoCredentials = 6,   // the proxy wants credentials and none are configured
        kProxyErrorNameNotAllowed = 7,  // the proxy kind cannot take a host name
    };
    enum Mode : int { kModeDirect = 0, kModeProxy = 1, kModeRelay = 2 };

    class CProxyTypeHandlerBase;
    class CProxyTypeHandler_Socks4;
    class CProxyTypeHandler_Socks4A;
    class CProxyTypeHandler_Socks5;
    class CProxyTypeHandler_Http;

    explicit CTSProxySocket(CTSSocketMap* socketMap);
    ~CTSProxySocket() override;

    void OnConnect(int error) override;
    void OnReceive(int error) override;
    void OnSend(int error) override;

    virtual void Close();
    [[nodiscard]] virtual BOOL ConnectToAddress(const sockaddr_in* address, int length);
    [[nodiscard]] virtual BOOL Connect(const char* host, unsigned port);
    virtual int Send(const void* data, int length, int flags = 0);
    virtual int Receive(void* buffer, int length, int flags = 0);
    [[nodiscard]] virtual BOOL OpenPathToAddress(const sockaddr_in* address, int length);
    [[nodiscard]] virtual BOOL OpenPathToHost(const char* host, unsigned port);
    // code is always 1; GetLastProxyError() tells the kind. message is UTF-8.
    virtual void OnProxyError(int code, const char* message) = 0;
    virtual void OnProxyReady() = 0;

    // The caller keeps the record alive and unchanged while a connection is made; a 502 from
    // an HTTP proxy sets its relay port to 443. nullptr: no proxy.
    void SetProxySettings(SProxySettings* settings) { m_proxySettings = settings; }
    [[nodiscard]] SProxySettings* GetProxySettings() const { return m_proxySettings; }
    [[nodiscard]] int GetLastProxyError() const { return m_lastProxyError; }
    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] bool IsNegotiating() const { return m_handler != nullptr; }
    // The word the relay takes as user name and password. When none was given it is read
    // from the deployment settings (section "Relay", key "Credential").
    void SetRelayCredential(std::string word) { m_relayCredential = std::move(word); }

    // The message OnProxyError carries for a code; stepText is the failing step's own text.
    [[nodiscard]] static std::string ProxyErrorMessage(int code, const std::string& stepText, int socketError);

private:
    struct Destination {
        std::string host;           // upper-cased for the handlers that send it
        std::uint16_t port = 0;     // host order
        std::uint32_t address = 0;  // network order; 0 while only the name is known
    };
    class HandlerCall;

    void ChooseModeAndHandler();
    [[nodiscard]] int RelayPortInUse() const;
    [[nodiscard]] std::string ProxyHost() const;
    // Connects to the first hop (the relay, or the configured proxy) and keeps the destination.
    [[nodiscard]] BOOL OpenPath(const char* host, const sockaddr_in& address);
    [[nodiscard]] Destination HandlerDestination(bool upperCase) const;
    [[nodiscard]] std::string RelayCredential();
    void DiscardNegotiation();
    void ClearSendQueue();

    // Used by the handlers.
    int NegotiationSend(const void* data, int length);
    int NegotiationSend(const std::vector<BYTE>& data)
    {
        return NegotiationSend(data.data(), static_cast<int>(data.size()));
    }
    void FlushNegotiationQueue();
    void NegotiationFinished();
    void ReportFailure(int code, const std::string& stepText = {});
    [[nodiscard]] BOOL ReconnectToProxy();

    std::string m_destHost;
    SProxySettings* m_proxySettings = nullptr;
    std::uint16_t m_destPort = 0;     // host order
    std::uint32_t m_destAddress = 0;  // network order
    int m_lastProxyError = kProxyErrorNone;
    int m_mode = kModeDirect;
    std::deque<std::vector<BYTE>> m_sendQueue;
    std::unique_ptr<CProxyTypeHandlerBase> m_handler;
    // A handler that ends (or fails) inside its own call is freed once the call returns.
    std::vector<std::unique_ptr<CProxyTypeHandlerBase>> m_retiredHandlers;
    int m_handlerDepth = 0;
    std::string m_relayCredential;
};
