/*
 * Lays out the 136-byte order record as a table of typed offsets and declares the struct that
 * holds its decoded form. The offsets serve the reader and the writer alike, so the layout is
 * changed in one place, and the asserts tie the unnamed byte runs to their neighbours. The record
 * is packed, which is why the struct is never copied over the bytes as a block.
 */
#pragma once

// An order that the conditional-order server placed at the counter for a policy, as the
// server-order answer pages them by serial number.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kTavroExecGateOrderItemSize = 136;

namespace tavro_exec_order_field {
inline constexpr RecordField<DWORD> kTradeDate{0};
inline constexpr RecordField<DWORD> kSerial{4};
inline constexpr RecordField<std::int32_t> kGroupId{8};
inline constexpr RecordField<WORD> kPolicyId{12};
inline constexpr RecordField<BYTE> kPeriod{14};
// An eight-byte value at an odd offset: it has to go through the field helpers, as a pointer cast
// here would be a misaligned access.
inline constexpr RecordField<std::int64_t> kSignalId{15};
inline constexpr RecordField<std::int64_t> kSignalGroupId{23};
// Bytes 31 to 82 have no named fields; they are kept as a run so that a round trip does not lose
// them.
inline constexpr std::size_t kCarried31 = 31;
inline constexpr std::size_t kCarried31Size = 52;
inline constexpr RecordField<DWORD> kOrderTime{83};
inline constexpr RecordField<DWORD> kOrderNo{87};
inline constexpr RecordTextField kOrderId{91, 13};
inline constexpr RecordField<std::int64_t> kFirstValue{104};
inline constexpr RecordField<std::int64_t> kSecondValue{112};
inline constexpr std::size_t kCarried120 = 120;
inline constexpr std::size_t kCarried120Size = 16;
}  // namespace tavro_exec_order_field
// The first run must end where the order time begins: 31 + 52 = 83.
static_assert(tavro_exec_order_field::kCarried31 + tavro_exec_order_field::kCarried31Size ==
              tavro_exec_order_field::kOrderTime.offset);
// The second run must end the record: 120 + 16 = 136.
static_assert(tavro_exec_order_field::kCarried120 + tavro_exec_order_field::kCarried120Size ==
              kTavroExecGateOrderItemSize);

struct STavroExecGateOrderItem {
    DWORD tradeDate = 0;
    DWORD serial = 0;  // the paging key
    std::int32_t groupId = 0;
    WORD policyId = 0;
    BYTE period = 0;
    std::int64_t signalId = 0;
    std::int64_t signalGroupId = 0;
    std::array<BYTE, tavro_exec_order_field::kCarried31Size> carried31{};
    DWORD orderTime = 0;
    DWORD orderNo = 0;
    std::string orderId;
    std::int64_t firstValue = 0;  // quantity or amount shown with the order
    std::int64_t secondValue = 0;
    std::array<BYTE, tavro_exec_order_field::kCarried120Size> carried120{};

    // The comparison includes both carried runs, so two orders with equal named fields still
    // differ if those bytes do.
    bool operator==(const STavroExecGateOrderItem&) const = default;
};

void WriteTavroExecGateOrderItem(const STavroExecGateOrderItem& item, std::span<BYTE, kTavroExecGateOrderItemSize> out);
// False when fewer than 136 bytes are given.
[[nodiscard]] bool ReadTavroExecGateOrderItem(std::span<const BYTE> in, STavroExecGateOrderItem& out);
