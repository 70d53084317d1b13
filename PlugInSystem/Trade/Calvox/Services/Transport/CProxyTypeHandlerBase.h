#pragma once

// The negotiation with one kind of proxy, run by its CTSProxySocket: Start when the TCP
// connection to the proxy is up, OnReceive for every readable notice until it finishes or
// fails through its owner.
#include "Services/Transport/CTSProxySocket.h"

#include <cstddef>
#include <string>
#include <vector>

class CTSProxySocket::CProxyTypeHandlerBase {
public:
    explicit CProxyTypeHandlerBase(CTSProxySocket& owner) : m_owner(owner) {}
    CProxyTypeHandlerBase(const CProxyTypeHandlerBase&) = delete;
    CProxyTypeHandlerBase& operator=(const CProxyTypeHandlerBase&) = delete;

    virtual void Start() = 0;
    virtual void OnReceive(int error) = 0;
    virtual ~CProxyTypeHandlerBase() = default;
    // Drops what was received so far.
    virtual void Reset();

    [[nodiscard]] int GetState() const { return m_state; }

    // Upper-case letters of a host name as the handlers send it.
    [[nodiscard]] static std::string UpperHost(const std::string& host);

protected:
    enum class ReadResult { Complete, Pending, Closed, Failed };
    // Receives until `expected` bytes are in the buffer, never more, so that nothing after
    // the proxy's answer is taken from the owner. Failed leaves the socket error in place.
    [[nodiscard]] ReadResult ReadUpTo(std::size_t expected);

    CTSProxySocket& m_owner;
    std::vector<BYTE> m_buffer;  // allocated on first use
    std::size_t m_expected = 0;
    std::size_t m_received = 0;
    int m_state = 0;
};
