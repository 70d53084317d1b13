/*
 * Decides from the channel state and the function code whether a received packet may go on, then
 * turns its body into plain, unpacked bytes. RouteForPacket picks the route, and both DecodePacket
 * and HeaderVerdict pass it to the same header rules, the one with the real body size, the other
 * with the size the header claims. After those rules the body is deciphered, summed, decompressed
 * and summed again. Each step rewrites the header to describe the body it leaves, and the next
 * step relies on that, so the order is fixed. Nothing is kept between packets.
 */
#include "Channel/Kyvern/Packet/KyvernPacketDecoder.h"

#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/GzipMembers.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernState.h"

#include <algorithm>

KyvernPacketRoute RouteForPacket(WORD functionCode, int channelState)
{
    // Tested before the state, so 110 is Raw even in a state where the switch would close.
    if (functionCode == kKyvernCodeServerPair)
        return KyvernPacketRoute::Raw;
    switch (channelState) {
    case KyvernStateConnecting:
        return functionCode == kKyvernCodeKeyAgreement ? KyvernPacketRoute::KeyAgreement : KyvernPacketRoute::Close;
    case KyvernStateKeysAgreed:
        return functionCode == kKyvernCodeVerification ? KyvernPacketRoute::Verification : KyvernPacketRoute::Close;
    case KyvernStateLoggingIn:
        return functionCode == kKyvernCodeLogin ? KyvernPacketRoute::LoginAnswer : KyvernPacketRoute::Close;
    case KyvernStateLoggedIn:
        // These codes belong to the earlier states, so one that arrives after login closes the
        // channel.
        if (functionCode == kKyvernCodeKeyAgreement || functionCode == kKyvernCodeVerification ||
            functionCode == kKyvernCodeLogin)
            return KyvernPacketRoute::Close;
        return KyvernPacketRoute::Business;
    default: return KyvernPacketRoute::Close;
    }
}

namespace {

bool DecipherableLengths(DWORD plainLength, std::size_t bodyLength)
{
    // A plain length of 20 fits a 32-byte body; a 30-byte body fails because it is not whole
    // blocks. Whole blocks also ensure that the plain length, rounded up to a block, stays within
    // the body.
    return plainLength != 0 && plainLength <= bodyLength && bodyLength % kSm4BlockSize == 0;
}

bool UnpackedLengthBelievable(DWORD unpackedLength, std::size_t packedLength)
{
    // The product needs 64 bits: from 4,161,791 packed bytes on it no longer fits a DWORD and
    // would wrap to a small bound. 100 packed bytes allow a claim of up to 103,200.
    const std::uint64_t ratioBound = static_cast<std::uint64_t>(packedLength) * kMaxInflateRatio;
    return unpackedLength <= kMaxUnpackedLength && unpackedLength <= ratioBound;
}

// HeaderVerdict for a body of bodyLength bytes.
KyvernDecodeVerdict VerdictForBodyOf(const KyvernPacketHeader& header, std::size_t bodyLength, KyvernPacketRoute route,
                                     bool haveCipher)
{
    switch (route) {
    case KyvernPacketRoute::Raw:
    case KyvernPacketRoute::KeyAgreement: return KyvernDecodeVerdict::Deliver;
    case KyvernPacketRoute::Close: return KyvernDecodeVerdict::Close;
    case KyvernPacketRoute::Verification:
    case KyvernPacketRoute::LoginAnswer:
    case KyvernPacketRoute::Business: break;
    }
    std::size_t packedLength = bodyLength;
    if (header.encrypted != 0) {
        // Without a session key an enciphered body cannot be read at all.
        if (!haveCipher)
            return KyvernDecodeVerdict::Close;
        if (!DecipherableLengths(header.plainLength, bodyLength))
            return route == KyvernPacketRoute::LoginAnswer ? KyvernDecodeVerdict::Close : KyvernDecodeVerdict::Ignore;
        // The ratio is measured against the gzip data alone, without the cipher's padding.
        packedLength = header.plainLength;
    }
    // The unpacked length of an uncompressed body is not judged here; ContentChecksumMatches
    // limits it to the body's size.
    if (header.compression == kCompressionNone)
        return KyvernDecodeVerdict::Deliver;
    // Deciphered or not, such a body fails: its checksum or its unpacking closes.
    if (header.compression != kCompressionGzip || !UnpackedLengthBelievable(header.unpackedLength, packedLength))
        return KyvernDecodeVerdict::Close;
    return KyvernDecodeVerdict::Deliver;
}

}  // namespace

KyvernDecryptOutcome DecryptPacketBody(KyvernPacket& packet, const CKyvernSessionCipher& cipher)
{
    KyvernPacketHeader& h = packet.header;
    if (h.encrypted == 0)
        return KyvernDecryptOutcome::Done;
    const std::size_t bodyLength = packet.body.size();
    if (!DecipherableLengths(h.plainLength, bodyLength))
        return KyvernDecryptOutcome::SizeRefused;
    // Only the blocks that hold plain bytes are deciphered: with a plain length of 20 in a 48-byte
    // body that is 32 bytes, which the resize then cuts to 20. CBC allows this because a block
    // depends on no later one.
    const std::size_t blocks = Sm4PaddedLength(h.plainLength);
    (void)cipher.DecryptInPlace(std::span<BYTE>(packet.body.data(), blocks));
    packet.body.resize(h.plainLength);
    h.bodyLength = h.plainLength;
    // Cleared before the sum is checked, so a second call after ChecksumMismatch would return
    // Done. The first result has to be acted on.
    h.encrypted = 0;
    if (ByteSum(packet.body) != h.plainChecksum)
        return KyvernDecryptOutcome::ChecksumMismatch;
    return KyvernDecryptOutcome::Done;
}

bool UnpackPacketBody(KyvernPacket& packet)
{
    KyvernPacketHeader& h = packet.header;
    if (h.compression == kCompressionNone)
        return true;
    if (h.compression != kCompressionGzip)
        return false;
    if (!UnpackedLengthBelievable(h.unpackedLength, packet.body.size()))
        return false;
    // Inflated into a separate buffer because the input is the packet's own body; on failure the
    // packet stays as it was.
    std::vector<BYTE> unpacked;
    if (!InflateGzipMembers(packet.body, h.unpackedLength, unpacked))
        return false;
    packet.body = std::move(unpacked);
    h.bodyLength = h.unpackedLength;
    h.compression = kCompressionNone;
    return true;
}

bool ContentChecksumMatches(const KyvernPacket& packet)
{
    const KyvernPacketHeader& h = packet.header;
    if (h.contentChecksum == 0)
        return true;
    // With body bytes 1, 2, 3, an unpacked length of 2 and code 600, the sum is 1 + 2 + 600 = 603.
    const std::size_t counted = std::min<std::size_t>(h.unpackedLength, packet.body.size());
    return ContentChecksum(std::span<const BYTE>(packet.body.data(), counted), h.functionCode) == h.contentChecksum;
}

KyvernDecodeVerdict HeaderVerdict(const KyvernPacketHeader& header, KyvernPacketRoute route, bool haveCipher)
{
    return VerdictForBodyOf(header, header.bodyLength, route, haveCipher);
}

KyvernDecodeVerdict DecodePacket(KyvernPacket& packet, KyvernPacketRoute route, const CKyvernSessionCipher* cipher)
{
    if (const KyvernDecodeVerdict verdict =
            VerdictForBodyOf(packet.header, packet.body.size(), route, cipher != nullptr);
        verdict != KyvernDecodeVerdict::Deliver || route == KyvernPacketRoute::Raw ||
        route == KyvernPacketRoute::KeyAgreement)
        return verdict;
    const bool login = route == KyvernPacketRoute::LoginAnswer;
    // A null cipher does not get this far with an enciphered body, since the check above has
    // already returned Close.
    if (packet.header.encrypted != 0) {
        switch (DecryptPacketBody(packet, *cipher)) {
        case KyvernDecryptOutcome::Done: break;
        case KyvernDecryptOutcome::SizeRefused: return login ? KyvernDecodeVerdict::Close : KyvernDecodeVerdict::Ignore;
        case KyvernDecryptOutcome::ChecksumMismatch: return KyvernDecodeVerdict::Close;
        }
    }
    // Must follow decryption, which exposes the gzip data, and precede the content checksum, which
    // covers the unpacked bytes.
    if (!UnpackPacketBody(packet))
        return KyvernDecodeVerdict::Close;
    if (!login && !ContentChecksumMatches(packet))
        return KyvernDecodeVerdict::Close;
    return KyvernDecodeVerdict::Deliver;
}
