#pragma once

// One connection of the trading-server peer: reads the client's packets on its own thread and
// answers them by the session's state. Internal to the peer.
#include "peers/TradingServer/CTradingServerPeer.h"

#include <atomic>

namespace peers::trading {

class CTradingServerPeer::CSession : public std::enable_shared_from_this<CSession> {
public:
    CSession(CTradingServerPeer& peer, int fd, int number);
    ~CSession();

    // The session's thread: runs until the client closes, the peer stops or a fault drops it.
    void Run();
    // any thread: sends a whole packet (the writes of several threads never interleave).
    bool SendPacket(const Bytes& packet);
    void Shutdown();
    [[nodiscard]] bool LoggedIn() const { return m_state.load() == State::LoggedIn; }
    [[nodiscard]] bool Ended() const { return m_ended.load(); }
    [[nodiscard]] bool KeysAgreed() const { return m_state.load() != State::WaitKey; }
    // A packet to a logged-in client, enciphered with this session's key.
    [[nodiscard]] Bytes BuildEncrypted(std::uint16_t code, std::uint32_t requestId, std::span<const std::uint8_t> body,
                                       PeerFault fault) const;
    [[nodiscard]] static Bytes BuildServerPair(std::int32_t first, std::int32_t second);

private:
    enum class State { WaitKey, KeysAgreed, LoggedIn };

    [[nodiscard]] bool ReadPacket(SWireHeader& header, Bytes& body);
    [[nodiscard]] bool Decipher(SWireHeader& header, Bytes& body) const;
    [[nodiscard]] bool OnClientKey(const Bytes& body);
    [[nodiscard]] bool OnLogin(const Bytes& body);
    [[nodiscard]] bool OnRequest(const SWireHeader& header, const Bytes& body);
    [[nodiscard]] Bytes AnswerBody(std::uint16_t code, const Bytes& request, std::uint16_t& answerCode) const;
    // Sends an answer, or applies the stage's fault; false ends the session.
    [[nodiscard]] bool Answer(PeerStage stage, std::uint16_t code, std::uint32_t requestId, const Bytes& body,
                              bool encrypt, bool holdable);
    [[nodiscard]] Bytes BuildPacket(std::uint16_t code, std::uint32_t requestId, std::span<const std::uint8_t> body,
                                    bool encrypt, PeerFault fault) const;
    void Log(const std::string& line) const;

    CTradingServerPeer& m_peer;
    int m_fd;
    int m_number;
    std::mutex m_sendMutex;
    std::atomic<State> m_state{State::WaitKey};
    std::atomic<bool> m_ended{false};
    bool m_haveKey = false;
    Block16 m_key{};
    bool m_ipv6 = false;
    std::array<std::uint8_t, 4> m_clientAddress{};
    std::uint16_t m_clientPort = 0;
    std::int32_t m_keepAlives = 0;
    std::string m_account;                    // the fund account text of the login (the session's thread only)
    std::array<std::uint8_t, 16'384> m_in{};  // read buffer of the session's thread
    std::size_t m_inStart = 0;
    std::size_t m_inEnd = 0;
};

}  // namespace peers::trading
