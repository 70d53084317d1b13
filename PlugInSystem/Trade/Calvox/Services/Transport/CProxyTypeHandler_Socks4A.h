#pragma once

// SOCKS4A: SOCKS4 that may name the destination (address 0.0.0.1 followed by the name) when
// the client cannot resolve it; the proxy then resolves it.
#include "Services/Transport/CProxyTypeHandler_Socks4.h"

class CTSProxySocket::CProxyTypeHandler_Socks4A final : public CTSProxySocket::CProxyTypeHandler_Socks4 {
public:
    explicit CProxyTypeHandler_Socks4A(CTSProxySocket& owner) : CProxyTypeHandler_Socks4(owner) {}
};
