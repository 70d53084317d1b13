#pragma once

// SOCKS4 CONNECT: one request, an 8-byte reply whose second byte 90 grants the tunnel.
#include "Services/Transport/CProxyTypeHandlerBase.h"

class CTSProxySocket::CProxyTypeHandler_Socks4 : public CTSProxySocket::CProxyTypeHandlerBase {
public:
    explicit CProxyTypeHandler_Socks4(CTSProxySocket& owner) : CProxyTypeHandlerBase(owner) {}

    void Start() override;
    void OnReceive(int error) override;
};
