#pragma once

// The channel's socket on the connection's worker: a proxy-capable non-blocking socket that
// feeds what it reads to the channel codec (framing, state table, deciphering, unpacking,
// checks) and writes the queue of whole packets the connection builds. It keeps the three
// times the connection's time-outs look at.
#include "Channel/Kyvern/Packet/CKyvernChannelCodec.h"
#include "Services/Transport/CTSProxySocket.h"

#include <deque>
#include <vector>

class CKyvernConnection;
class CKyvernLibrary;

class CKyvernChannelSocket final : public CTSProxySocket {
public:
    // The server drops a session that stays silent for 30 s, so we send a keep-alive after
    // 10 s without sending; 30 s without a byte from the server means the line is dead.
    static constexpr DWORD kSilenceLimitMs = 30'000;
    static constexpr DWORD kKeepAliveAfterMs = 10'000;
    // How much one readiness notification reads before it lets the worker look elsewhere.
    static constexpr int kReadChunk = 65'536;
    static constexpr int kReadsPerNotification = 16;

    CKyvernChannelSocket(CTSSocketMap* socketMap, CKyvernConnection& connection, CKyvernLibrary& library);
    ~CKyvernChannelSocket() override;

    // worker thread
    // Before each connect and after each close: the partly received packet, the send queue,
    // the keys and the flags go; the three times become now; the state becomes 0.
    void Reset();
    [[nodiscard]] bool IsOpen() const { return GetHandle() != INVALID_SOCKET; }
    [[nodiscard]] CKyvernChannelCodec& Codec() { return m_codec; }
    [[nodiscard]] int ChannelState() const { return m_codec.State(); }
    [[nodiscard]] DWORD AttemptStart() const { return m_attemptStart; }
    // Refused (false) unless the socket is connected; the packet goes out on the next send
    // notification.
    bool QueuePacket(std::vector<BYTE> packet);
    // QueuePacket for a thread that holds the waiting worker, which may not close the socket:
    // a failed write is kept for the worker (CloseAfterFailedWrite). True when the worker has
    // to look at the socket: the packet did not go out whole, or its write failed.
    [[nodiscard]] bool QueuePacketWithoutClosing(std::vector<BYTE> packet);
    // Closes the channel when a write made by QueuePacketWithoutClosing failed.
    void CloseAfterFailedWrite();
    // The connection's one-second timer: the keep-alive, and the silence limit. True when the
    // line was silent too long: the socket is then closed and reset, and the connection closes
    // the channel.
    [[nodiscard]] bool Tick(DWORD now);
    // Closes the socket, drops the session and has the connection close the channel.
    void CloseWithError(int error);

    void OnConnect(int error) override;
    void OnClose(int error) override;
    void OnReceive(int error) override;
    void OnSend(int error) override;
    void OnProxyError(int code, const char* message) override;
    void OnProxyReady() override;

private:
    void StartKeyAgreement();
    // Queues the packet and writes what can go now; the error of a failed write, else 0.
    [[nodiscard]] int PutPacket(std::vector<BYTE> packet);
    // Writes queued packets until the queue is empty or the socket would block; the error of
    // a failed write, else 0.
    [[nodiscard]] int WriteQueue();

    CKyvernConnection& m_connection;
    CKyvernChannelCodec m_codec;
    DWORD m_attemptStart = 0;
    DWORD m_lastSent = 0;
    DWORD m_lastReceived = 0;
    std::deque<std::vector<BYTE>> m_sendQueue;
    std::size_t m_sentOfFirst = 0;
    int m_failedWrite = 0;  // the error a write without closing left for the worker
    std::vector<BYTE> m_readBuffer;
};
