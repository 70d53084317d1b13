#pragma once

// A connection of the speed test: what was sent, what came back and when, and the verdict on
// it. Worker thread (the thread that polls its socket map).
#include "Business/Corvana/ServerChoice/PingPacket.h"
#include "Business/Corvana/ServerChoice/SServerEndpoint.h"
#include "Services/Transport/CTSSocket.h"

#include <array>
#include <vector>

// One ping sent: its sequence number and the ticks it left and its answer came.
struct SPingEntry {
    DWORD sequence = 0;
    DWORD sendTick = 0;
    DWORD receiveTick = 0;
    bool answered = false;
};

class CPingSocketBase : public CTSSocket {
public:
    explicit CPingSocketBase(CTSSocketMap* socketMap) : CTSSocket(socketMap) {}

    // Connects and sends count pings, one per writable notification; false when the
    // connection cannot be started (the socket is closed again).
    [[nodiscard]] virtual bool PingStart(const SServerEndpoint& server, std::uint16_t port, int count) = 0;
    virtual void PingStop() = 0;

    // Every ping sent and every one answered.
    [[nodiscard]] bool IsComplete() const;
    // The mean round trip in ms over the pings answered in a later tick than they left (integer
    // division); -1 without one.
    [[nodiscard]] int GetAverageDelay() const;
    [[nodiscard]] const std::vector<SPingEntry>& Entries() const { return m_entries; }

protected:
    std::array<BYTE, kPingPacketSize> m_ping{};
    int m_remainingPings = 0;
    std::size_t m_sentOfPing = 0;
    std::array<BYTE, kPingHeaderSize> m_replyHeader{};
    std::size_t m_receivedOfHeader = 0;
    DWORD m_replyBodyLeft = 0;
    std::vector<SPingEntry> m_entries;
};
