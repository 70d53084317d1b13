#pragma once

// The state of one policy on the conditional-order server as an order keeps it: a 188-byte block
// in every buy, reverse-repo and sell-condition entry of an order, and (shifted by 10 bytes, with
// the signal ids in its reserved run) the middle of the server's status record. Writing sets the
// named fields only, so the reserved bytes of a stored block stay as they were.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kPolicyStatusSize = 188;

namespace policy_status_field {
inline constexpr RecordField<BYTE> kCancelled{0};
inline constexpr RecordField<BYTE> kState{1};
inline constexpr RecordField<WORD> kExecCount{2};
inline constexpr RecordField<std::int64_t> kTradedQty{4};
inline constexpr RecordField<std::int64_t> kTradedAmount{12};  // x10000
inline constexpr RecordTextField kLastError{20, 88};
inline constexpr RecordTextField kOrderId{108, 13};
inline constexpr RecordTextField kSourceFile{121, 25};
inline constexpr RecordField<WORD> kSourceLine{146};
inline constexpr RecordField<DWORD> kLastCalcTime{148};  // hhmmssmmm
inline constexpr RecordField<DWORD> kLastExecTime{152};  // hhmmssmmm
inline constexpr std::size_t kReserved156 = 156;         // 16 bytes
inline constexpr RecordField<DWORD> kOrderSno{172};
inline constexpr RecordField<DWORD> kLastErrorTime{176};  // hhmmssmmm
inline constexpr RecordField<BYTE> kFailCount{180};
}  // namespace policy_status_field
static_assert(policy_status_field::kFailCount.offset + 1 + 7 == kPolicyStatusSize,
              "seven reserved bytes end the block");

struct SPolicyStatus {
    BYTE cancelled = 0;
    BYTE state = 0;
    WORD execCount = 0;
    std::int64_t tradedQty = 0;
    std::int64_t tradedAmount = 0;
    std::string lastError;  // UTF-8 here, GBK in the block
    std::string orderId;
    std::string sourceFile;
    WORD sourceLine = 0;
    DWORD lastCalcTime = 0;
    DWORD lastExecTime = 0;
    DWORD orderSno = 0;
    DWORD lastErrorTime = 0;
    BYTE failCount = 0;

    bool operator==(const SPolicyStatus&) const = default;
};

// Both take the block's 188 bytes; a shorter span reads zeros and writes nothing past its end.
[[nodiscard]] SPolicyStatus ReadPolicyStatus(std::span<const BYTE> block);
void WritePolicyStatus(const SPolicyStatus& status, std::span<BYTE> block);
