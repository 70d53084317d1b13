/*
 * Builds the two notices the plug-in sends to the view and decodes the client's version record.
 * Both notices start from NoticePacket, which writes the head, and the value notice then adds its
 * one field.
 */
#include "Business/Pentrix/Shared/ZeltClientPackets.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

namespace {

// The first field after the 8-byte head, in the value notice and in the version record alike.
constexpr std::size_t kValueOffset = 8;
constexpr std::size_t kProductIdOffset = 8;

template <std::size_t Size> std::array<BYTE, Size> NoticePacket(DWORD kind)
{
    // The zero start supplies the trailing bytes: 28 - 8 - 4 = 16 in a value notice, 24 - 8 = 16
    // in a query notice.
    std::array<BYTE, Size> packet{};
    WriteZeltPacketHead(SZeltPacketHead{kind, static_cast<DWORD>(Size)}, packet.data());
    return packet;
}

}  // namespace

std::array<BYTE, kValueNoticePacketSize> BuildValueNoticePacket(DWORD value)
{
    auto packet = NoticePacket<kValueNoticePacketSize>(zelt_kind::kValueNotice);
    le::Put32(packet.data() + kValueOffset, value);
    return packet;
}

std::array<BYTE, kQueryNoticePacketSize> BuildQueryNoticePacket()
{
    return NoticePacket<kQueryNoticePacketSize>(zelt_kind::kQueryNotice);
}

void ReadZeltClientVersionInfo(std::span<const BYTE, kZeltVersionPacketSize> in, SZeltClientVersionInfo& out)
{
    out.kind = le::Get32(in.data() + kZeltKindOffset);
    out.size = le::Get32(in.data() + kZeltSizeOffset);
    out.productId = static_cast<std::int32_t>(le::Get32(in.data() + kProductIdOffset));
    out.clientName = GetRecordText(in.subspan(kZeltVersionTextOffset));
}
