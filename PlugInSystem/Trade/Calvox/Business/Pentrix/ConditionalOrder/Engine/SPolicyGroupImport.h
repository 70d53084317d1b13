#pragma once

// The head of a group taken over from another program: which group its server body belongs to
// and how long the body is. The body (the server's group head and its policy records) follows
// the head in the import file.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kPolicyGroupImportHeadSize = 92;

namespace policy_group_import_field {
inline constexpr RecordField<std::int32_t> kGroupId{0};
inline constexpr RecordField<DWORD> kTradeDate{4};
inline constexpr RecordField<DWORD> kBodyLength{8};
inline constexpr std::size_t kReserved = 12;
inline constexpr std::size_t kReservedSize = 80;
}  // namespace policy_group_import_field
static_assert(policy_group_import_field::kReserved + policy_group_import_field::kReservedSize ==
              kPolicyGroupImportHeadSize);

struct SPolicyGroupImportHead {
    std::int32_t groupId = 0;
    DWORD tradeDate = 0;
    DWORD bodyLength = 0;
    std::array<BYTE, policy_group_import_field::kReservedSize> reserved{};  // carried unchanged

    bool operator==(const SPolicyGroupImportHead&) const = default;
};

void WritePolicyGroupImportHead(const SPolicyGroupImportHead& head, std::span<BYTE, kPolicyGroupImportHeadSize> out);
// False when fewer than 92 bytes are given.
[[nodiscard]] bool ReadPolicyGroupImportHead(std::span<const BYTE> in, SPolicyGroupImportHead& out);
