#pragma once

// The market-data client as the trading client's link sees it. It listens on loopback, reads
// each connection's packets by their head (u32 kind at 0, u32 whole size at 4, little-endian),
// and writes raw bytes on the latest connection when the test says so.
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
