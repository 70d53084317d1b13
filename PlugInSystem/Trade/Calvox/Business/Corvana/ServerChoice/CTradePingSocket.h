#pragma once

// The speed test's connection to one trading server: sends the 601 pings and takes the
// answers' ticks. Worker thread.
#include "Business/Corvana/ServerChoice/CPingSocketBase.h"

class CTradePingSocket final : public CPingSocketBase {
public:
    explicit CTradePingSocket(CTSSocketMap* socketMap) : CPingSocketBase(socketMap) {}
    ~CTradePingSocket() override;

    [[nodiscard]] bool PingStart(const SServerEndpoint& server, std::uint16_t port, int count) override;
    void PingStop() override;

    void OnConnect(int error) override;
    void OnClose(int error) override;
    void OnReceive(int error) override;
    void OnSend(int error) override;

private:
    // Reads what is there; false when the connection was closed meanwhile.
    [[nodiscard]] bool ReceiveSome();
    void TakeAnswer();
};
