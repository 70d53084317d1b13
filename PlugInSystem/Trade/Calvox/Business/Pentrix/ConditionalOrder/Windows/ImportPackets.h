#pragma once

// The two import packets of the market-data client, read whole or not at all: the orders of
// 8040 (8,620-byte orders after a 36-byte head) and the server-format groups of 8150 (145-byte
// heads, each followed by its 120-byte policies and their option data). Every length the
// packet announces is checked against the bytes there before anything is taken. Any thread.
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <optional>
#include <span>
#include <vector>

inline constexpr DWORD kSignalImportKind = 8040;
inline constexpr DWORD kGroupImportKind = 8150;
inline constexpr std::size_t kImportPacketHeadSize = 36;
// Orders of an older layout than this date are converted before anything else.
inline constexpr DWORD kCurrentSignalLayout = 20200601;

struct SSignalPacket {
    DWORD importValue1 = 0;
    DWORD importValue2 = 0;
    DWORD layoutVersion = 0;
    std::vector<std::span<const BYTE>> orders;  // into the packet, one 8,620-byte slot each
};

// The packet's length field must not pass the bytes given and must hold every slot.
[[nodiscard]] std::optional<SSignalPacket> ReadSignalPacket(std::span<const BYTE> packet);

struct SImportedPolicy {
    bool readable = false;  // false: the record fitted but is not a policy the server takes
    STavroPolicyItem policy;
};

struct SImportedGroup {
    STavroPolicyGroupItem head;
    std::vector<SImportedPolicy> policies;
    std::span<const BYTE> bytes;  // head, policies and option data exactly as received
};

struct SGroupPacket {
    DWORD importValue1 = 0;
    DWORD importValue2 = 0;
    DWORD importKey = 0;
    std::vector<SImportedGroup> groups;
};

// The walk ends at the packet's length or after a head announcing no policies (that group is
// kept, without policies). Nothing is given when a head or a policy with its option data
// would pass the length.
[[nodiscard]] std::optional<SGroupPacket> ReadGroupPacket(std::span<const BYTE> packet);
