/*
 * Builds outgoing packets as single buffers of header and body. Requests and the login share
 * BuildPacket, which sets the length fields, enciphers where asked and enforces the size limit;
 * the keep-alive and the key packet fill their headers themselves and go straight to FramePacket.
 */
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"

#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/KyvernFunctionCodes.h"
#include "Channel/Kyvern/Packet/KyvernState.h"

#include <cstring>

std::vector<BYTE> FramePacket(const KyvernPacketHeader& header, std::span<const BYTE> body)
{
    // The header's body length is not compared with body here, so the caller must have set it to
    // match.
    std::vector<BYTE> packet(kPacketHeaderSize + body.size());
    WritePacketHeader(header, std::span<BYTE, kPacketHeaderSize>(packet.data(), kPacketHeaderSize));
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!body.empty())
        std::memcpy(packet.data() + kPacketHeaderSize, body.data(), body.size());
    return packet;
}

namespace {

std::optional<std::vector<BYTE>> BuildPacket(KyvernPacketHeader header, std::span<const BYTE> body,
                                             const CKyvernSessionCipher* cipher, bool encrypt)
{
    header.bodyLength = static_cast<DWORD>(body.size());
    header.unpackedLength = static_cast<DWORD>(body.size());
    header.compression = kCompressionNone;
    if (!encrypt || body.empty()) {
        if (body.size() > kMaxOutgoingBody)
            return std::nullopt;
        return FramePacket(header, body);
    }
    // The limit applies to the padded size, since that is what goes on the wire.
    if (cipher == nullptr || Sm4PaddedLength(body.size()) > kMaxOutgoingBody)
        return std::nullopt;
    header.plainChecksum = ByteSum(body);
    header.plainLength = static_cast<DWORD>(body.size());
    header.encrypted = 1;
    std::vector<BYTE> sealed = cipher->EncryptPadded(body);
    // Replaces only the wire length: a 20-byte body goes out with body length 32, while plain and
    // unpacked length stay 20.
    header.bodyLength = static_cast<DWORD>(sealed.size());
    return FramePacket(header, sealed);
}

}  // namespace

std::optional<std::vector<BYTE>> BuildRequestPacket(WORD functionCode, DWORD requestId, std::span<const BYTE> body,
                                                    const CKyvernSessionCipher* cipher)
{
    KyvernPacketHeader header;
    header.functionCode = functionCode;
    header.requestId = requestId;
    // Taken over the plain body, before BuildPacket enciphers it, because the receiver checks it
    // after decryption.
    header.contentChecksum = ContentChecksum(body, functionCode);
    return BuildPacket(header, body, cipher, !IsSentPlain(functionCode));
}

std::optional<std::vector<BYTE>> BuildLoginPacket(std::span<const BYTE> loginBody, const CKyvernSessionCipher& cipher)
{
    KyvernPacketHeader header;
    header.functionCode = kKyvernCodeLogin;
    return BuildPacket(header, loginBody, &cipher, true);
}

std::vector<BYTE> BuildKeepAlivePacket()
{
    static constexpr BYTE kZeros[8] = {};
    KyvernPacketHeader header;
    header.functionCode = kKyvernCodeServerPair;
    header.bodyLength = sizeof kZeros;
    header.unpackedLength = sizeof kZeros;
    return FramePacket(header, kZeros);
}

std::vector<BYTE> BuildClientKeyPacket(std::string_view publicHex, int productId)
{
    std::vector<BYTE> body(publicHex.size() + kClientKeyPacketExtra, 0);
    body[4] = 2;
    body[5] = productId == 3 ? 3 : productId == 4 ? 2 : 0;
    // The text ends one byte before the body does, and that zero byte is its terminator: 130
    // characters make a 175-byte body with text in bytes 44 to 173.
    std::memcpy(body.data() + kKeyPacketValueOffset, publicHex.data(), publicHex.size());
    KyvernPacketHeader header;
    header.functionCode = kKyvernCodeKeyAgreement;
    header.bodyLength = static_cast<DWORD>(body.size());
    header.unpackedLength = static_cast<DWORD>(body.size());
    return FramePacket(header, body);
}
