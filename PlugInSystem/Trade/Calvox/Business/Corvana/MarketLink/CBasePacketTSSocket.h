#pragma once

// A length-prefixed packet connection over the non-blocking socket: it cuts the bytes that
// arrive into packets by their 8-byte head and sends queued packets in pieces of at most
// 64 KiB, so that one large packet never holds the poll. The thread that polls its map owns
// it.
#include "Business/Corvana/MarketLink/ZeltPacket.h"
#include "Services/Transport/CTSSocket.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class CBasePacketTSSocket : public CTSSocket {
public:
    static constexpr int kMaxSendPiece = 65'536;
    static constexpr int kReceiveChunk = 65'536;

    struct STraffic {
        std::uint64_t packetsSent = 0;
        std::uint64_t bytesSent = 0;
        std::uint64_t packetsReceived = 0;
        std::uint64_t bytesReceived = 0;
    };

    explicit CBasePacketTSSocket(CTSSocketMap* socketMap);
    ~CBasePacketTSSocket() override;

    // A framing fault or a socket error. The owner may retire the socket here; the caller
    // touches nothing of it afterwards.
    virtual void OnLinkError(int error) = 0;
    // A whole packet; it is the callee's from here. False: a fault (OnLinkError(0) follows).
    // *stop = 1 drops the rest of the bytes of this receive.
    [[nodiscard]] virtual bool OnPacket(ZeltPacket packet, int* stop) = 0;
    // Queues a packet to send and asks for a writable notification.
    BOOL SendPacket(ZeltPacket packet);
    // Drops the packets being sent and received and their counts; both ticks become now.
    virtual void Reset();
    virtual void OnPacketSent() {}

    void OnClose(int error) override;
    void OnReceive(int error) override;
    void OnSend(int error) override;

    [[nodiscard]] bool IsSending() const { return m_current != nullptr; }
    [[nodiscard]] bool IsSendQueueEmpty() const { return m_sendQueue.empty(); }
    [[nodiscard]] DWORD LastSendTick() const { return m_lastSendTick; }
    [[nodiscard]] DWORD LastReceiveTick() const { return m_lastReceiveTick; }
    [[nodiscard]] const STraffic& TrafficSinceReset() const { return m_sinceReset; }
    [[nodiscard]] const STraffic& TrafficTotal() const { return m_total; }

private:
    // Cuts the received bytes into packets; false when the socket must not be touched again.
    [[nodiscard]] bool Parse(const BYTE* data, std::size_t length);
    [[nodiscard]] bool Deliver(ZeltPacket packet, int* stop);
    void CountReceived(std::size_t bytes);

    std::size_t m_sentOfCurrent = 0;
    ZeltPacket m_current;
    ZeltPacket m_incoming;
    std::size_t m_receivedOfIncoming = 0;
    std::array<BYTE, kZeltPacketHeadSize> m_head{};
    std::size_t m_receivedOfHead = 0;
    std::deque<ZeltPacket> m_sendQueue;
    DWORD m_lastSendTick = 0;
    DWORD m_lastReceiveTick = 0;
    STraffic m_sinceReset;
    STraffic m_total;
    std::vector<BYTE> m_receiveBuffer;
};
