#pragma once

// The conditional-order server's status of one policy. Its bytes 10 to 190 are an order's
// status block, with the policy's signal ids in the block's reserved run; lists carry each
// record with two more bytes.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kTavroPolicyStatusItemSize = 196;
inline constexpr std::size_t kTavroPolicyStatusListElementSize = 198;  // the record and a 16-bit 0

namespace tavro_policy_status_field {
inline constexpr RecordField<DWORD> kTradeDate{0};
inline constexpr RecordField<std::int32_t> kGroupId{4};
inline constexpr RecordField<WORD> kPolicyId{8};
inline constexpr std::size_t kStatus = 10;  // the order's status block, 188 bytes
inline constexpr RecordField<std::int64_t> kSignalId{166};
inline constexpr RecordField<std::int64_t> kSignalGroupId{174};
}  // namespace tavro_policy_status_field
static_assert(tavro_policy_status_field::kSignalId.offset ==
                  tavro_policy_status_field::kStatus + policy_status_field::kReserved156,
              "the signal ids lie in the status block's reserved run");
static_assert(tavro_policy_status_field::kStatus + kPolicyStatusSize - 7 + 5 == kTavroPolicyStatusItemSize,
              "the record ends five bytes after the failure count");

struct STavroPolicyStatusItem {
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;
    WORD policyId = 0;
    SPolicyStatus status;
    std::int64_t signalId = 0;
    std::int64_t signalGroupId = 0;

    bool operator==(const STavroPolicyStatusItem&) const = default;
};

// Writes 196 bytes, or 198 for a list element (the two more bytes 0).
void WriteTavroPolicyStatusItem(const STavroPolicyStatusItem& item, std::span<BYTE> out);
// False when fewer than 196 bytes are given.
[[nodiscard]] bool ReadTavroPolicyStatusItem(std::span<const BYTE> in, STavroPolicyStatusItem& out);
