#pragma once

// The protocol of one channel connection without its socket: the state (0, 10, 20, 30, 40),
// the key agreement, the session cipher, framing and decoding of received bytes by the
// state's rules, and the building of outgoing packets. The connection's socket feeds it
// what it reads and queues what it builds; everything runs on the connection's worker.
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"
#include "Channel/Kyvern/Packet/CKyvernPacketReader.h"
#include "Channel/Kyvern/Packet/KyvernPacketDecoder.h"
#include "Channel/Kyvern/Packet/KyvernState.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDhKeyAgreement;
class CKyvernSessionCipher;
class IKyvernChannelEvents;

class CKyvernChannelCodec final {
public:
    // keyAgreement outlives the codec; iv is the deployment's vector; productId marks the
    // client's key packet.
    CKyvernChannelCodec(const CDhKeyAgreement& keyAgreement, const Sm4Block& iv, int productId);
    ~CKyvernChannelCodec();
    CKyvernChannelCodec(const CKyvernChannelCodec&) = delete;
    CKyvernChannelCodec& operator=(const CKyvernChannelCodec&) = delete;

    // Before each connect and after each close: state 0, the partly received packet, the key
    // pair and the session key dropped, the hello and verification flags cleared.
    void Reset();

    [[nodiscard]] int State() const { return m_state; }
    [[nodiscard]] BYTE HelloFlag() const { return m_helloFlag; }
    [[nodiscard]] bool VerificationSent() const { return m_verificationSent; }
    [[nodiscard]] bool HasSessionKey() const { return m_cipher != nullptr; }

    // The connection is up: a fresh key pair and the client's packet 101 to queue; the state
    // becomes 10. Nothing when no key pair could be made (close with error 0).
    [[nodiscard]] std::optional<std::vector<BYTE>> StartKeyAgreement();

    enum class ReceiveResult {
        Continue,  // everything given was taken
        Close,     // a protocol violation: close the connection with error 0
    };
    // Received bytes in any pieces. Each complete packet is checked against the state's body
    // limit and its table of accepted codes, deciphered, unpacked and checked, then handled:
    // the server's key and the login answer here, everything else through events.OnPacket.
    // What a header alone settles is done as soon as the header is in, without waiting for
    // the body: a packet every body of which would close the connection closes it, and one
    // every body of which would be ignored goes to events.OnPacketIgnored, its body then
    // counted off unread.
    [[nodiscard]] ReceiveResult Receive(std::span<const BYTE> data, IKyvernChannelEvents& events);
    // The packet being received, if part of one is in.
    [[nodiscard]] const CKyvernPacketReader& Reader() const { return m_reader; }

    // A request may go out at state 40, and the verification exchange (112) at state 20.
    [[nodiscard]] bool ReadyToSend(WORD functionCode) const;
    // A request packet (BuildRequestPacket with the session cipher); nothing when it is too
    // long or needs a session key that is not there.
    [[nodiscard]] std::optional<std::vector<BYTE>> BuildRequest(WORD functionCode, DWORD requestId,
                                                                std::span<const BYTE> body) const;
    // The login packet; nothing without a session key.
    [[nodiscard]] std::optional<std::vector<BYTE>> BuildLogin(std::span<const BYTE> loginBody) const;
    // A keep-alive may go out once logged in, or earlier when the server said hello.
    [[nodiscard]] bool KeepAliveAllowed() const { return m_state == KyvernStateLoggedIn || m_helloFlag != 0; }

    // A queued packet has been completely written: 2010 moves the state to 30, 112 sets the
    // verification-sent flag (the login then has longer to finish).
    void OnPacketWritten(WORD functionCode);

private:
    bool AgreeKeys(std::span<const BYTE> body, IKyvernChannelEvents& events);
    // The verdict the complete header of the packet being read settles (HeaderVerdict).
    [[nodiscard]] KyvernDecodeVerdict VerdictBeforeBody() const;
    void DropKeys();

    const CDhKeyAgreement& m_keyAgreement;
    Sm4Block m_iv;
    int m_productId;
    CKyvernPacketReader m_reader;
    bool m_headerJudged = false;  // the header of the packet being read had its verdict
    int m_state = KyvernStateIdle;
    std::string m_privateHex;
    std::unique_ptr<CKyvernSessionCipher> m_cipher;
    BYTE m_helloFlag = 0;
    bool m_verificationSent = false;
};
