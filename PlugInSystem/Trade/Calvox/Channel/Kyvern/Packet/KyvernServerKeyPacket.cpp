/*
 * Parses the body of the server's key packet at fixed offsets and formats the address and port it
 * reports as text.
 */
#include "Channel/Kyvern/Packet/KyvernServerKeyPacket.h"

#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Common/Utility/LittleEndian.h"

#include <algorithm>

std::optional<SServerKeyPacket> ParseServerKeyPacket(std::span<const BYTE> body)
{
    // The minimum size keeps the fixed offsets below inside the body.
    if (body.size() < kServerKeyPacketMinBody || body.back() != 0)
        return std::nullopt;
    SServerKeyPacket packet;
    std::copy_n(body.begin(), 4, packet.clientAddress.begin());
    packet.helloFlag = body[6];
    packet.clientPort = le::Get32(body.data() + 8);
    const auto text = body.subspan(kKeyPacketValueOffset);
    const auto end = std::find(text.begin(), text.end(), BYTE{0});  // found: the last byte is 0
    // Stops at the first zero, so the text is empty when byte 44 is already zero.
    packet.publicHex.assign(text.begin(), end);
    return packet;
}

std::string ReportedAddressText(const std::array<BYTE, 4>& address)
{
    return std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' + std::to_string(address[2]) + '.' +
           std::to_string(address[3]);
}

std::string ReportedPortText(DWORD port)
{
    std::string text = std::to_string(port);
    // 65535 passes whole, while 4294967295 becomes 42949.
    if (text.size() > kReportedPortDigits)
        text.resize(kReportedPortDigits);
    return text;
}
