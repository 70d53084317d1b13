/*
 * Serialises a trade event record into one zero-filled byte buffer, writing the head fields in
 * little-endian order.
 */
#include "Business/Corvana/TradeView/RelayPacket.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Utility/LittleEndian.h"

#include <algorithm>

std::vector<BYTE> BuildRelayPacket(const TradeEventRecord& record)
{
    // A negative length must become 0 before the cast, or it would turn into a huge size.
    const std::size_t dataLength =
        record.data != nullptr && record.dataLength > 0 ? static_cast<std::size_t>(record.dataLength) : 0;
    std::vector<BYTE> packet(kRelayPacketHeadSize + dataLength, 0);
    le::Put16(packet.data() + kRelayFunctionCodeOffset, record.functionCode);
    le::Put32(packet.data() + kRelayRequestIdOffset, record.requestId);
    std::copy_n(record.data, dataLength, packet.data() + kRelayPacketHeadSize);
    return packet;
}
