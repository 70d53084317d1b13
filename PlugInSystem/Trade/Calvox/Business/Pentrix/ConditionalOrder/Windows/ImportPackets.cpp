/*
 * Takes the two kinds of import packet apart, checking bounds before each read. Both readers first
 * cut the packet to its announced length through Covered, then walk fixed slots or variable
 * records inside that cut. Orders and raw group bytes are handed out as spans into the caller's
 * buffer, so that buffer must outlive the result. Counts and positions are kept in 64 bits,
 * because sums built from 32-bit packet fields could wrap.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/ImportPackets.h"

#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstdint>

namespace {

constexpr RecordField<DWORD> kKind{0};
constexpr RecordField<DWORD> kLength{4};
constexpr RecordField<DWORD> kValue1{8};
constexpr RecordField<DWORD> kValue2{12};
// Offset 16 holds the layout version in a signal packet and the import key in a group packet.
constexpr RecordField<DWORD> kLayoutOrKey{16};
constexpr RecordField<DWORD> kSlotCount{32};

// The bytes the packet's own length covers; nothing when it announces more than there is.
std::optional<std::span<const BYTE>> Covered(std::span<const BYTE> packet, DWORD kind)
{
    // The size test must come first, since the field reads rely on the 36-byte head being there.
    if (packet.size() < kImportPacketHeadSize || GetField(packet, kKind) != kind)
        return std::nullopt;
    const DWORD length = GetField(packet, kLength);
    if (length < kImportPacketHeadSize || length > packet.size())
        return std::nullopt;
    return packet.first(length);
}

}  // namespace

std::optional<SSignalPacket> ReadSignalPacket(std::span<const BYTE> packet)
{
    const auto covered = Covered(packet, kSignalImportKind);
    if (!covered)
        return std::nullopt;
    const std::uint64_t count = GetField(*covered, kSlotCount);
    // Two orders need 36 + 2 * 8620 = 17276 bytes; spare bytes behind the last slot are tolerated.
    // The test also bounds count before it sizes the reserve below.
    if (kImportPacketHeadSize + count * kTradeSignalItemSize > covered->size())
        return std::nullopt;
    SSignalPacket out;
    out.importValue1 = GetField(*covered, kValue1);
    out.importValue2 = GetField(*covered, kValue2);
    out.layoutVersion = GetField(*covered, kLayoutOrKey);
    out.orders.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        out.orders.push_back(covered->subspan(kImportPacketHeadSize + i * kTradeSignalItemSize, kTradeSignalItemSize));
    return out;
}

std::optional<SGroupPacket> ReadGroupPacket(std::span<const BYTE> packet)
{
    const auto covered = Covered(packet, kGroupImportKind);
    if (!covered)
        return std::nullopt;
    const std::span<const BYTE> bytes = *covered;
    SGroupPacket out;
    out.importValue1 = GetField(bytes, kValue1);
    out.importValue2 = GetField(bytes, kValue2);
    out.importKey = GetField(bytes, kLayoutOrKey);
    std::uint64_t at = kImportPacketHeadSize;
    while (at < bytes.size()) {
        if (at + kTavroPolicyGroupItemSize > bytes.size())
            return std::nullopt;
        SImportedGroup group;
        const std::uint64_t groupStart = at;
        if (!ReadTavroPolicyGroupItem(bytes.subspan(at, kTavroPolicyGroupItemSize), group.head))
            return std::nullopt;
        at += kTavroPolicyGroupItemSize;
        // Each policy takes at least its head, so the count cannot outrun the bytes.
        for (std::uint64_t i = 0; i < group.head.recordCount; ++i) {
            if (at + kTavroPolicyItemHeadSize > bytes.size())
                return std::nullopt;
            // The option length lies in the policy's head, so the head has to fit before it is
            // read. With 10 option bytes the record takes 120 + 10 = 130.
            const std::uint64_t optionLength = GetField(bytes.subspan(at), tavro_policy_field::kOptionLength);
            const std::uint64_t length = kTavroPolicyItemHeadSize + optionLength;
            if (at + length > bytes.size())
                return std::nullopt;
            SImportedPolicy policy;
            std::size_t consumed = 0;
            // A policy that cannot be read, or whose reader used a different number of bytes, is
            // kept and marked unreadable. The walk can go on because the record's length is
            // already known.
            policy.readable =
                ReadTavroPolicyItem(bytes.subspan(at, length), policy.policy, consumed) && consumed == length;
            group.policies.push_back(std::move(policy));
            at += length;
        }
        group.bytes = bytes.subspan(groupStart, at - groupStart);
        const bool last = group.head.recordCount == 0;
        out.groups.push_back(std::move(group));
        if (last)
            break;
    }
    return out;
}
