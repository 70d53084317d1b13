#pragma once

// The connection to the market-data client: a packet socket that tells its owning worker of
// the connection, the packets and the faults. Worker thread.
#include "Business/Corvana/MarketLink/CBasePacketTSSocket.h"

#include <string>

class CZeltClientThread;

class CZeltClientSocket final : public CBasePacketTSSocket {
public:
    // Both socket buffers are made this large once connected: the client sends account data
    // in bursts.
    static constexpr int kSocketBufferBytes = 1'048'576;

    CZeltClientSocket(CTSSocketMap* socketMap, CZeltClientThread* owner, std::string host, int port);
    ~CZeltClientSocket() override;

    void OnConnect(int error) override;
    void OnLinkError(int error) override;
    [[nodiscard]] bool OnPacket(ZeltPacket packet, int* stop) override;
    // Closes the connection and drops the packets on their way, for a new connect or for good.
    void Drop()
    {
        Close();
        Reset();
    }

    [[nodiscard]] CZeltClientThread* Owner() const { return m_owner; }
    [[nodiscard]] const std::string& Host() const { return m_host; }
    [[nodiscard]] int Port() const { return m_port; }

private:
    CZeltClientThread* m_owner;
    std::string m_host;
    int m_port;
};
