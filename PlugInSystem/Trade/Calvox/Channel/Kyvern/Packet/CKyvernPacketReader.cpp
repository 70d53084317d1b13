/*
 * Cuts a byte stream into packets, first filling the fixed-size header and then the body, with the
 * progress kept in members so that a packet may span many Feed calls. A finished packet blocks
 * further reading until TakePacket, and a header over the limit blocks it until Reset. SkipBody
 * switches the body phase from storing bytes to counting them, which keeps the packet boundary
 * right.
 */
#include "Channel/Kyvern/Packet/CKyvernPacketReader.h"

#include <algorithm>
#include <cstring>

namespace {

// The first room a body gets; it doubles from there as the bytes come. Most answers fit.
constexpr std::size_t kFirstBodyRoom = 16'384;

}  // namespace

CKyvernPacketReader::Status CKyvernPacketReader::Feed(std::span<const BYTE> data, std::size_t& consumed,
                                                      DWORD bodyLimit)
{
    consumed = 0;
    if (m_failed)
        return Status::BodyTooLong;
    if (m_ready)
        return Status::PacketReady;
    if (m_headerCount < kPacketHeaderSize) {
        const std::size_t take = std::min(kPacketHeaderSize - m_headerCount, data.size());
        // An empty span may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (take != 0)
            std::memcpy(m_headerBytes.data() + m_headerCount, data.data(), take);
        m_headerCount += take;
        consumed += take;
        if (m_headerCount < kPacketHeaderSize)
            return Status::NeedMore;
        (void)ReadPacketHeader(m_headerBytes, m_packet.header);
        if (m_packet.header.bodyLength > bodyLimit) {
            m_failed = true;
            return Status::BodyTooLong;
        }
        m_packet.body.clear();
        // An announced length of 100 reserves 100 bytes, one of 1,000,000 only 16,384.
        m_packet.body.reserve(std::min<std::size_t>(m_packet.header.bodyLength, kFirstBodyRoom));
    }
    // The same call goes on into the body, so a packet with body length 0 is ready as soon as its
    // header is.
    const std::size_t bodyLength = m_packet.header.bodyLength;
    if (m_skipping) {
        const std::size_t skip = std::min(bodyLength - m_skipped, data.size() - consumed);
        m_skipped += skip;
        consumed += skip;
        if (m_skipped < bodyLength)
            return Status::NeedMore;
        m_ready = true;
        return Status::PacketReady;
    }
    // With a body of 10 bytes, a piece of 4 gives NeedMore; a following piece of 9 has 6 taken,
    // and consumed tells the caller that 3 are left for the next packet.
    const std::size_t take = std::min(bodyLength - m_packet.body.size(), data.size() - consumed);
    m_packet.body.insert(m_packet.body.end(), data.begin() + static_cast<std::ptrdiff_t>(consumed),
                         data.begin() + static_cast<std::ptrdiff_t>(consumed + take));
    consumed += take;
    if (m_packet.body.size() < bodyLength)
        return Status::NeedMore;
    m_ready = true;
    return Status::PacketReady;
}

KyvernPacket CKyvernPacketReader::TakePacket()
{
    KyvernPacket packet = std::move(m_packet);
    // The header is only copied by the move, so it is cleared here for the next packet.
    m_packet = {};
    m_headerCount = 0;
    m_ready = false;
    m_skipping = false;
    m_skipped = 0;
    return packet;
}

void CKyvernPacketReader::SkipBody()
{
    if (!HeaderComplete() || m_ready || m_skipping)
        return;
    m_skipping = true;
    // Bytes already stored count as skipped: with 30 of 100 in, 70 more are counted off.
    m_skipped = m_packet.body.size();
    m_packet.body = {};
}

void CKyvernPacketReader::Reset()
{
    m_packet = {};
    m_headerCount = 0;
    m_ready = false;
    // Only Reset clears this flag; TakePacket leaves it alone.
    m_failed = false;
    m_skipping = false;
    m_skipped = 0;
}
