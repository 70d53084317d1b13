/*
 * Packs account and packet into one little-endian block and reads the fields back from it by
 * offset.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>

// A 24-byte packet makes a 32-byte block.
SQORBRequestItem::SQORBRequestItem(DWORD accountLow, DWORD accountHigh, std::span<const BYTE> packet)
    : m_bytes(kPacketOffset + packet.size())
{
    le::Put32(m_bytes.data(), accountLow);
    le::Put32(m_bytes.data() + 4, accountHigh);
    std::ranges::copy(packet, m_bytes.begin() + kPacketOffset);
}

DWORD SQORBRequestItem::AccountLow() const
{
    return le::Get32(m_bytes.data());
}

DWORD SQORBRequestItem::AccountHigh() const
{
    return le::Get32(m_bytes.data() + 4);
}

std::int64_t SQORBRequestItem::FundAccount() const
{
    // Reading both halves at once puts the low one in the lower 32 bits.
    return static_cast<std::int64_t>(le::Get64(m_bytes.data()));
}

DWORD SQORBRequestItem::Kind() const
{
    // A packet shorter than four bytes has no kind and reports 0.
    return m_bytes.size() >= kPacketOffset + 4 ? le::Get32(m_bytes.data() + kPacketOffset) : 0;
}
