#pragma once

// The market-data client as the trading client's link sees it. It listens on loopback, reads
// each connection's packets by their head (u32 kind at 0, u32 whole size at 4, little-endian),
// records every one, and writes raw bytes on the latest connection when the test says so. Its
// script asks for the account's data (8050), for the buy orders it may take over (8130), and
// runs a data transfer (8200, one 8201 per request, 8202).
#include "peers/Proxies/CPeerServer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

class CMarketDataClientPeer final : public CPeerServer {
public:
    struct SPacket {
        int connection = 0;
        std::uint32_t kind = 0;
        Bytes bytes;  // the whole packet, head included
    };
    // A stand-in takes no more than this from one packet.
    static constexpr std::uint32_t kMaxPacket = 1u << 20;

    CMarketDataClientPeer() { StartServing(); }
    ~CMarketDataClientPeer() override { StopServing(); }

    [[nodiscard]] std::vector<SPacket> Packets();
    [[nodiscard]] bool WaitForPackets(std::size_t count, int timeoutMs = kPeerWaitMs);
    // Writes on the latest connection; false without one.
    bool Send(const Bytes& bytes);
    // Sends the packets in order; false when one could not be written.
    bool SendScript(const std::vector<Bytes>& packets);
    // The packets of that kind received so far.
    [[nodiscard]] std::vector<SPacket> PacketsOfKind(std::uint32_t kind);
    // Waits until a packet of that kind has come.
    [[nodiscard]] bool WaitForKind(std::uint32_t kind, int timeoutMs = kPeerWaitMs);

    // One request of a transfer run: its number, time-out byte, kind and body.
    struct SRunRequest {
        std::uint8_t number = 0;
        std::uint8_t timeoutSeconds = 0;
        std::uint32_t kind = 0;
        Bytes body;
    };
    // The account-data query for a date (yyyymmdd).
    [[nodiscard]] static Bytes AccountDataQuery(std::uint32_t date);
    // The request for the buy orders that may be handed over.
    [[nodiscard]] static Bytes GroupListRequest();
    // 8200 with the number of requests, each request as 8201, then 8202 (its byte 8 as given:
    // non-zero makes the trading client drop what it still has queued).
    [[nodiscard]] static std::vector<Bytes> TransferRun(const std::vector<SRunRequest>& requests,
                                                        std::uint8_t dropQueued = 0);

    // A packet: the head for kind and 8 + body bytes, then the body.
    [[nodiscard]] static Bytes Packet(std::uint32_t kind, const Bytes& body = {});
    // Hands the announcement text to the endpoint listening at socketPath as a copy-data
    // message (id 0x4A), in the endpoint's own frame.
    static bool Announce(const std::string& socketPath, const std::string& text);

protected:
    void Serve(int fd, int connectionIndex) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SPacket> m_packets;  // guarded by m_mutex
    int m_latestFd = -1;             // guarded by m_mutex
};

}  // namespace peers
