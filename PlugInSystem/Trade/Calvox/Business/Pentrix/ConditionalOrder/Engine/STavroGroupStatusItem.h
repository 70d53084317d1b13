/*
 * Defines the packed 175-byte layout of a group's server status and the struct it decodes into.
 * The same record stands alone or follows the group part in a group list entry, so a change of its
 * size also changes that entry's 300 bytes. Much of it has a counterpart in the group header, at
 * other offsets and in places with other widths.
 */
#pragma once

// The conditional-order server's state of one group, as the group status and group list
// answers carry it.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kTavroGroupStatusItemSize = 175;

namespace tavro_group_status_field {
inline constexpr RecordField<DWORD> kTradeDate{0};
inline constexpr RecordField<std::int32_t> kGroupId{4};
// A single byte here, while the group header keeps its server status in a DWORD, so the value has
// to be converted and not copied as bytes.
inline constexpr RecordField<BYTE> kStatus{8};
inline constexpr RecordField<std::int64_t> kTradedQty{9};
inline constexpr RecordField<std::int64_t> kTradedAmount{17};
// The same 101 bytes as the error text in the group header, so a text that fits here fits there
// too.
inline constexpr RecordTextField kLastError{25, 101};
inline constexpr RecordTextField kSourceFile{126, 25};
inline constexpr RecordField<WORD> kSourceLine{151};
inline constexpr RecordField<DWORD> kLastCalcTime{153};
inline constexpr RecordField<WORD> kNextPolicyId{157};
inline constexpr RecordField<WORD> kRunningPolicyId{159};
inline constexpr RecordField<BYTE> kRestartDenied{161};
inline constexpr RecordField<BYTE> kDeleted{162};
inline constexpr RecordField<DWORD> kLastErrorTime{163};
inline constexpr RecordField<DWORD> kLastStopTime{167};
inline constexpr RecordField<BYTE> kFailCount{171};
inline constexpr RecordField<std::int16_t> kStopErrorLevelCode{172};
}  // namespace tavro_group_status_field
// The last field takes bytes 172 and 173 and one spare byte follows: 172 + 2 + 1 = 175.
static_assert(tavro_group_status_field::kStopErrorLevelCode.offset + 2 + 1 == kTavroGroupStatusItemSize);

struct STavroGroupStatusItem {
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;
    BYTE status = 0;
    std::int64_t tradedQty = 0;
    std::int64_t tradedAmount = 0;
    std::string lastError;
    std::string sourceFile;
    WORD sourceLine = 0;
    DWORD lastCalcTime = 0;
    WORD nextPolicyId = 0;
    WORD runningPolicyId = 0;
    BYTE restartDenied = 0;
    BYTE deleted = 0;  // also when deleted from another client
    DWORD lastErrorTime = 0;
    DWORD lastStopTime = 0;
    BYTE failCount = 0;
    // The group header's code has the same signed type, and there both 0 and 999 mean no abnormal
    // stop, so a test for zero alone is not enough.
    std::int16_t stopErrorLevelCode = 0;

    bool operator==(const STavroGroupStatusItem&) const = default;
};

void WriteTavroGroupStatusItem(const STavroGroupStatusItem& item, std::span<BYTE, kTavroGroupStatusItemSize> out);
// False when fewer than 175 bytes are given.
[[nodiscard]] bool ReadTavroGroupStatusItem(std::span<const BYTE> in, STavroGroupStatusItem& out);
