#pragma once

// SOCKS5 CONNECT (RFC 1928) with no authentication or user name and password (RFC 1929).
// Also the negotiation with the brokerage's relay, which wants its own credential.
#include "Services/Transport/CProxyTypeHandlerBase.h"

class CTSProxySocket::CProxyTypeHandler_Socks5 final : public CTSProxySocket::CProxyTypeHandlerBase {
public:
    explicit CProxyTypeHandler_Socks5(CTSProxySocket& owner) : CProxyTypeHandlerBase(owner) {}

    void Start() override;
    void OnReceive(int error) override;

private:
    [[nodiscard]] bool OffersCredentials() const;
    void OnMethodChoice();
    void OnAuthenticationReply();
    void OnConnectReply();
    void SendCredentials();
    void SendConnectRequest();
};
