#pragma once

// One entry of a sell order's condition tables, seen in place: the order owns the bytes, the
// entry names them. Every entry starts with its in-use word and carries its policy id and
// status block at the places of its condition; the parameters the engine reads are named below
// per condition, the rest of an entry belongs to the sell editor and is carried unchanged.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyStatus.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <algorithm>
#include <span>
#include <type_traits>

namespace cond_entry_field {
inline constexpr RecordField<DWORD> kEnabled{0};  // non-zero: in use
}  // namespace cond_entry_field

// Rates are in hundredths of a percent.
namespace stop_loss_field {  // also take profit
inline constexpr RecordField<std::int32_t> kLine{4};
inline constexpr RecordField<BYTE> kRangeFlag{198};
}  // namespace stop_loss_field

namespace fall_back1_field {
inline constexpr RecordField<std::int32_t> kMaxRiseLow{4};
inline constexpr RecordField<std::int32_t> kMaxRiseHigh{8};
inline constexpr RecordField<std::int32_t> kFallBack{12};
inline constexpr RecordField<std::int32_t> kRise{16};
inline constexpr RecordField<BYTE> kNoUpperBound{210};
inline constexpr RecordField<BYTE> kRangeFlag{211};
}  // namespace fall_back1_field

// Fall-back 2 and 3 share the places of fall-back 1; their +12 and +16 mean other rates.
namespace fall_back2_field {
inline constexpr RecordField<std::int32_t> kRangeRiseLow{12};
inline constexpr RecordField<std::int32_t> kRangeRiseHigh{16};
}  // namespace fall_back2_field
namespace fall_back3_field {
inline constexpr RecordField<std::int32_t> kFall{12};
inline constexpr RecordField<std::int32_t> kRangeRise{16};
}  // namespace fall_back3_field

// The editor's time window of an extended fall-back entry and the pending change that the
// server client posts as a second segment: both readings of the entry use these names.
namespace ext_fall_back_field {
inline constexpr RecordField<std::int32_t> kMaxRiseLow{4};
inline constexpr RecordField<std::int32_t> kMaxRiseHigh{8};
inline constexpr RecordField<std::int32_t> kFallBack{12};
inline constexpr RecordField<std::int32_t> kRise{16};
inline constexpr RecordField<WORD> kTimeKind{20};  // ETimeKind
inline constexpr RecordField<DWORD> kTimeBegin{22};
inline constexpr RecordField<DWORD> kTimeEnd{26};  // the limit time, hhmm00
inline constexpr RecordField<std::int32_t> kSecondSegment{30};
inline constexpr RecordField<WORD> kSecondTimeKind{34};
inline constexpr RecordField<DWORD> kSecondBegin{36};
inline constexpr RecordField<DWORD> kSecondEnd{40};
inline constexpr RecordField<DWORD> kSwitchedOff{44};
inline constexpr RecordField<BYTE> kNoUpperBound{242};
inline constexpr RecordField<BYTE> kRangeFlag{243};
enum class ETimeKind : WORD { WholeDay = 0, DisabledBefore = 1, NotDisabledBefore = 2 };
}  // namespace ext_fall_back_field

namespace overtime_field {
inline constexpr RecordField<std::int32_t> kHoldPeriods{4};  // in K-line periods
inline constexpr RecordField<std::int32_t> kRise{8};
inline constexpr RecordField<BYTE> kRangeFlag{202};
}  // namespace overtime_field

template <class Byte> class CSellConditionEntryT : public CRecordFields<CSellConditionEntryT<Byte>> {
public:
    CSellConditionEntryT(std::span<Byte> bytes, ESellCondition condition) : m_bytes(bytes), m_condition(condition) {}

    [[nodiscard]] ESellCondition Condition() const { return m_condition; }
    [[nodiscard]] std::span<const BYTE> Bytes() const { return m_bytes; }
    [[nodiscard]] std::span<BYTE> MutableBytes() const requires(!std::is_const_v<Byte>) { return m_bytes; }

    [[nodiscard]] bool Enabled() const { return this->Get(cond_entry_field::kEnabled) != 0; }
    [[nodiscard]] WORD PolicyId() const { return this->Get(PolicyIdField()); }
    void SetPolicyId(WORD id) { this->Set(PolicyIdField(), id); }
    [[nodiscard]] SPolicyStatus Status() const { return ReadPolicyStatus(StatusBytes()); }
    void SetStatus(const SPolicyStatus& status)
    {
        if (HasStatus())
            WritePolicyStatus(status, MutableBytes().subspan(StatusAt(), kPolicyStatusSize));
    }
    void ClearStatus()
    {
        if (!HasStatus())
            return;
        const auto block = MutableBytes().subspan(StatusAt(), kPolicyStatusSize);
        std::fill(block.begin(), block.end(), BYTE{0});
    }

    // Extended fall-back: the second segment's policy id is stored in 32 bits and read as
    // its low 16.
    [[nodiscard]] WORD SecondPolicyId() const { return this->Get(RecordField<WORD>{kSecondPolicyIdAt}); }
    void SetSecondPolicyId(WORD id) { this->Set(RecordField<DWORD>{kSecondPolicyIdAt}, DWORD{id}); }

private:
    static constexpr std::size_t kSecondPolicyIdAt = 48;

    [[nodiscard]] RecordField<WORD> PolicyIdField() const { return {SellConditionTable(m_condition).policyIdAt}; }
    [[nodiscard]] std::size_t StatusAt() const { return SellConditionTable(m_condition).statusAt; }
    // False for the view of an entry past its table, which holds no bytes.
    [[nodiscard]] bool HasStatus() const { return m_bytes.size() >= StatusAt() + kPolicyStatusSize; }
    [[nodiscard]] std::span<const BYTE> StatusBytes() const
    {
        return HasStatus() ? Bytes().subspan(StatusAt(), kPolicyStatusSize) : std::span<const BYTE>{};
    }

    std::span<Byte> m_bytes;
    ESellCondition m_condition;
};

using CSellConditionEntry = CSellConditionEntryT<BYTE>;
using CConstSellConditionEntry = CSellConditionEntryT<const BYTE>;
