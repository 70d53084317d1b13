#include "Channel/Kyvern/Packet/CKyvernPacketReader.h"

#include <algorithm>
#include <cstring>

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
        m_packet.body.assign(m_packet.header.bodyLength, 0);
        m_bodyCount = 0;
    }
    const std::size_t take = std::min(m_packet.body.size() - m_bodyCount, data.size() - consumed);
    if (take != 0)
        std::memcpy(m_packet.body.data() + m_bodyCount, data.data() + consumed, take);
    m_bodyCount += take;
    consumed += take;
    if (m_bodyCount < m_packet.body.size())
        return Status::NeedMore;
    m_ready = true;
    return Status::PacketReady;
}

KyvernPacket CKyvernPacketReader::TakePacket()
{
    KyvernPacket packet = std::move(m_packet);
    m_packet = {};
    m_headerCount = 0;
    m_bodyCount = 0;
    m_ready = false;
    return packet;
}

void CKyvernPacketReader::Reset()
{
    m_packet = {};
    m_headerCount = 0;
    m_bodyCount = 0;
    m_ready = false;
    m_failed = false;
}
