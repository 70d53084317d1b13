/*
 * Turns received bytes into channel events and outgoing bodies into packets. Receive feeds the
 * reader, which stops at each packet's end, then routes, decodes and handles that packet, so a
 * state change it causes already governs the next packet in the same buffer. A connection runs
 * through StartKeyAgreement, the server's key in Receive, BuildLogin, OnPacketWritten and the
 * login answer in Receive. Each step moves m_state, which decides the codes and body lengths
 * accepted next; Reset goes back to the start.
 */
#include "Channel/Kyvern/Packet/CKyvernChannelCodec.h"

#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"
#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/IKyvernChannelEvents.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernPacketDecoder.h"
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"
#include "Channel/Kyvern/Terminal/KyvernLoginAnswer.h"
#include "Common/Utility/SecureWipe.h"

CKyvernChannelCodec::CKyvernChannelCodec(const CDhKeyAgreement& keyAgreement, const Sm4Block& iv, int productId)
    : m_keyAgreement(keyAgreement), m_iv(iv), m_productId(productId)
{
}

CKyvernChannelCodec::~CKyvernChannelCodec()
{
    DropKeys();
    SecureWipe(m_iv.data(), m_iv.size());
}

void CKyvernChannelCodec::DropKeys()
{
    // Wiped before clear, because clear only sets the length and would leave the digits in the
    // string's buffer.
    SecureWipe(m_privateHex.data(), m_privateHex.size());
    m_privateHex.clear();
    m_cipher.reset();
}

void CKyvernChannelCodec::Reset()
{
    // Also lifts the reader's too-long failure, without which it would take no bytes from the next
    // connection.
    m_reader.Reset();
    m_headerJudged = false;
    DropKeys();
    m_state = KyvernStateIdle;
    m_helloFlag = 0;
    m_verificationSent = false;
}

std::optional<std::vector<BYTE>> CKyvernChannelCodec::StartKeyAgreement()
{
    // An older session key goes first, so HasSessionKey stays false until this agreement succeeds.
    DropKeys();
    std::string publicHex;
    if (!m_keyAgreement.MakeKey(m_privateHex, publicHex))
        return std::nullopt;
    m_state = KyvernStateConnecting;
    return BuildClientKeyPacket(publicHex, m_productId);
}

// Each false return makes Receive close the connection. The cipher and the new state are set only
// once the shared text is there, so a failed agreement leaves the channel without a session key.
bool CKyvernChannelCodec::AgreeKeys(std::span<const BYTE> body, IKyvernChannelEvents& events)
{
    const auto packet = ParseServerKeyPacket(body);
    if (!packet)
        return false;
    std::string shared;
    const bool agreed = m_keyAgreement.Agree(packet->publicHex, m_privateHex, shared) && !shared.empty();
    // The exponent has done its work either way.
    SecureWipe(m_privateHex.data(), m_privateHex.size());
    m_privateHex.clear();
    if (!agreed)
        return false;
    auto key = SessionKeyFromSharedText(shared);
    SecureWipe(shared.data(), shared.size());
    m_cipher = std::make_unique<CKyvernSessionCipher>(key, m_iv);
    SecureWipe(key.data(), key.size());
    m_helloFlag = packet->helloFlag;
    m_state = KyvernStateKeysAgreed;
    // Told last, so that a handler asking the codec from here finds the session key, hello flag
    // and state 20 in place.
    events.OnKeysAgreed(*packet);
    return true;
}

CKyvernChannelCodec::ReceiveResult CKyvernChannelCodec::Receive(std::span<const BYTE> data,
                                                                IKyvernChannelEvents& events)
{
    while (!data.empty()) {
        std::size_t consumed = 0;
        // The limit is looked up for each call because the packet handled before may have moved
        // the state; the reader applies it only at the moment a header becomes complete.
        const auto status = m_reader.Feed(data, consumed, BodyLimitForState(m_state));
        data = data.subspan(consumed);
        if (status == CKyvernPacketReader::Status::NeedMore) {
            // Reached only when a packet's body is still partly missing; a packet that completes
            // within one Feed gets its verdict from DecodePacket instead. m_headerJudged keeps a
            // body arriving in many pieces from being judged, and reported as ignored, more than
            // once.
            if (m_reader.HeaderComplete() && !m_headerJudged) {
                m_headerJudged = true;
                switch (VerdictBeforeBody()) {
                case KyvernDecodeVerdict::Close: return ReceiveResult::Close;
                case KyvernDecodeVerdict::Ignore:
                    events.OnPacketIgnored(m_reader.Header());
                    m_reader.SkipBody();
                    break;
                case KyvernDecodeVerdict::Deliver: break;
                }
            }
            // NeedMore means the reader took all the bytes, so data is empty and the loop ends.
            continue;
        }
        if (status == CKyvernPacketReader::Status::BodyTooLong)
            return ReceiveResult::Close;

        m_headerJudged = false;
        // Read before TakePacket, which clears the skipping flag. Such a packet was already
        // reported at its header and comes out with an empty body, so it must not be decoded.
        const bool ignoredAlready = m_reader.SkippingBody();
        KyvernPacket packet = m_reader.TakePacket();
        if (ignoredAlready)
            continue;
        // Uses the state at the body's end, which may differ from the one at the header: a login
        // written in between has moved it from 20 to 30.
        const KyvernPacketRoute route = RouteForPacket(packet.header.functionCode, m_state);
        switch (DecodePacket(packet, route, m_cipher.get())) {
        case KyvernDecodeVerdict::Close: return ReceiveResult::Close;
        case KyvernDecodeVerdict::Ignore: events.OnPacketIgnored(packet.header); continue;
        case KyvernDecodeVerdict::Deliver: break;
        }
        switch (route) {
        case KyvernPacketRoute::KeyAgreement:
            if (!AgreeKeys(packet.body, events))
                return ReceiveResult::Close;
            break;
        case KyvernPacketRoute::LoginAnswer: {
            const SKyvernLoginAnswer answer = CheckLoginAnswer(packet.body);
            if (!answer.accepted) {
                // The refusal text goes out before Close is returned, so the receiver has the
                // reason before the connection falls.
                events.OnLoginRefused(answer.errorText);
                return ReceiveResult::Close;
            }
            // Set before the event, so ReadyToSend already allows requests while the handler runs.
            m_state = KyvernStateLoggedIn;
            events.OnLoginAccepted(answer.records, answer.recordCount);
            break;
        }
        case KyvernPacketRoute::Raw:
        case KyvernPacketRoute::Verification:
        case KyvernPacketRoute::Business: events.OnPacket(packet.header, packet.body); break;
        case KyvernPacketRoute::Close: return ReceiveResult::Close;
        }
    }
    return ReceiveResult::Continue;
}

// Deliver here only means that the header settles nothing yet: the body is read on and
// DecodePacket judges the whole packet. Close and Ignore are final.
KyvernDecodeVerdict CKyvernChannelCodec::VerdictBeforeBody() const
{
    const KyvernPacketHeader& header = m_reader.Header();
    const KyvernPacketRoute route = RouteForPacket(header.functionCode, m_state);
    // While the keys are agreed, a login written before the body is in moves the state to 30,
    // which accepts other codes: the body's end decides then.
    if (m_state == KyvernStateKeysAgreed && RouteForPacket(header.functionCode, KyvernStateLoggingIn) != route)
        return KyvernDecodeVerdict::Deliver;
    return HeaderVerdict(header, route, m_cipher != nullptr);
}

bool CKyvernChannelCodec::ReadyToSend(WORD functionCode) const
{
    // At state 30, with the login written but not answered, both tests fail and nothing may go
    // out, verification included.
    return m_state == KyvernStateLoggedIn ||
           (m_state == KyvernStateKeysAgreed && functionCode == kKyvernCodeVerification);
}

std::optional<std::vector<BYTE>> CKyvernChannelCodec::BuildRequest(WORD functionCode, DWORD requestId,
                                                                   std::span<const BYTE> body) const
{
    return BuildRequestPacket(functionCode, requestId, body, m_cipher.get());
}

std::optional<std::vector<BYTE>> CKyvernChannelCodec::BuildLogin(std::span<const BYTE> loginBody) const
{
    // Checked here because BuildLoginPacket takes the cipher by reference, whereas BuildRequest
    // passes a pointer that may be null.
    if (!m_cipher)
        return std::nullopt;
    return BuildLoginPacket(loginBody, *m_cipher);
}

void CKyvernChannelCodec::OnPacketWritten(WORD functionCode)
{
    // The state follows the written packet, not the built one: while a login is still queued,
    // received packets are judged by the rules of state 20.
    if (functionCode == kKyvernCodeLogin)
        m_state = KyvernStateLoggingIn;
    else if (functionCode == kKyvernCodeVerification)
        m_verificationSent = true;
}
