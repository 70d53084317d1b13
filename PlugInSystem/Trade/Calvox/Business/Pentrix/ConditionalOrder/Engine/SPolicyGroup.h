#pragma once

// A conditional-order group: the 289-byte header and its 1 to 15 orders, held by count. Files
// and packets keep the header and each order byte for byte; nothing here copies a block of
// fifteen order slots, so a short group can never be read past its end.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t kPolicyGroupHeadSize = 289;
inline constexpr std::size_t kMaxGroupItems = 15;

namespace policy_group_field {
inline constexpr RecordField<std::int32_t> kGroupNo{0};
inline constexpr RecordField<std::int32_t> kGroupId{4};
inline constexpr RecordField<WORD> kSignalType{8};  // K-line period; 4 in a copy made under "all periods"
inline constexpr RecordTextField kTimeWindowText{10, 26};
inline constexpr RecordField<BYTE> kCheckDrawDown{36};
inline constexpr RecordField<float> kDrawDownPercent{37};
inline constexpr RecordField<double> kOccupiedFunds{41};
inline constexpr RecordField<double> kReferenceFunds{49};
inline constexpr RecordField<DWORD> kTradeDate{57};
inline constexpr RecordField<DWORD> kTimeBegin{61};
inline constexpr RecordField<DWORD> kTimeEnd{65};
inline constexpr RecordField<WORD> kDirection{69};  // 0 buy, 1 sell
inline constexpr RecordField<BYTE> kMaxOrderFailedCount{71};
inline constexpr RecordField<BYTE> kDenyModify{72};
inline constexpr RecordField<BYTE> kWithdrawRequest{73};
inline constexpr RecordField<BYTE> kDeleted{74};
inline constexpr RecordField<DWORD> kSubmitDate{75};
inline constexpr RecordField<DWORD> kSubmitTime{79};
inline constexpr RecordField<DWORD> kImportVersion{83};
inline constexpr RecordField<BYTE> kGroupKind{87};  // EGroupKind
// In the first reserved byte after the kind: what became of this client's last submission of the
// group (ELocalSubmission). A failure's text is kept in kLastError until the server lists the group.
inline constexpr RecordField<BYTE> kLocalSubmission{88};
// Written only from the server's group records.
inline constexpr RecordField<DWORD> kServerGroupStatus{111};  // 10 running, 20 stopping, 30 stopped
inline constexpr RecordField<std::int64_t> kTradedQty{115};
inline constexpr RecordField<std::int64_t> kTradedAmount{123};
inline constexpr RecordTextField kLastError{131, 101};
inline constexpr RecordTextField kSourceFile{232, 25};
inline constexpr RecordField<WORD> kSourceLine{257};
inline constexpr RecordField<DWORD> kLastCalcTime{259};
inline constexpr RecordField<WORD> kNextPolicyId{263};
inline constexpr RecordField<WORD> kRunningPolicyId{265};
inline constexpr RecordField<BYTE> kRestartDenied{267};
inline constexpr RecordField<BYTE> kServerDeleted{268};
inline constexpr RecordField<DWORD> kLastErrorTime{269};
inline constexpr RecordField<DWORD> kLastStopTime{273};
inline constexpr RecordField<BYTE> kFailCount{277};
inline constexpr RecordField<std::int16_t> kStopErrorLevelCode{278};  // 0 and 999: no abnormal stop
inline constexpr RecordField<DWORD> kItemCount{285};
}  // namespace policy_group_field
enum class ELocalSubmission : BYTE { None = 0, Accepted = 1, Failed = 2 };
static_assert(policy_group_field::kItemCount.offset + 4 == kPolicyGroupHeadSize, "the count ends the header");

class SPolicyGroup : public CRecordFields<SPolicyGroup> {
public:
    SPolicyGroup() = default;

    [[nodiscard]] std::span<const BYTE, kPolicyGroupHeadSize> Bytes() const { return m_head; }
    [[nodiscard]] std::span<BYTE, kPolicyGroupHeadSize> MutableBytes() { return m_head; }

    // The header's count; it matches the orders held except after reading a header whose count
    // lies outside 1..15, which is then kept as 0.
    [[nodiscard]] std::size_t ItemCount() const { return Get(policy_group_field::kItemCount); }
    [[nodiscard]] std::span<const STradeSignalItem> Items() const { return m_items; }
    [[nodiscard]] std::span<STradeSignalItem> Items() { return m_items; }
    // Null past the orders held.
    [[nodiscard]] const STradeSignalItem* Item(std::size_t index) const
    {
        return index < m_items.size() ? &m_items[index] : nullptr;
    }
    [[nodiscard]] STradeSignalItem* Item(std::size_t index);
    // Appends an order; false (and nothing changes) when the group holds 15 already.
    bool AddItem(const STradeSignalItem& item);
    // Takes up to 15 orders; false (and nothing changes) for more.
    bool SetItems(std::span<const STradeSignalItem> items);
    // The same, taking the orders over without a copy (a file read builds them in place).
    bool SetItems(std::vector<STradeSignalItem>&& items);
    // Hands over the orders with their storage, the group then holding none (its header's count
    // stays): a reader reads another group's orders into it.
    [[nodiscard]] std::vector<STradeSignalItem> TakeItems() { return std::move(m_items); }

    // -1 and any value outside 0..9999 mean the group has no number ("无").
    [[nodiscard]] std::optional<int> GroupNo() const;
    [[nodiscard]] bool IsBuy() const { return Get(policy_group_field::kDirection) == 0; }
    [[nodiscard]] bool IsLive() const
    {
        return Get(policy_group_field::kDeleted) == 0 && Get(policy_group_field::kServerDeleted) == 0;
    }

    // The warning mark the grids draw beside the group number: a sell group's first order
    // carries the price-range mark. A group without orders holds nothing to warn of.
    [[nodiscard]] DWORD HoldValue() const;
    [[nodiscard]] BYTE WarningMark() const;
    void SetWarningMark(BYTE mark);

    bool operator==(const SPolicyGroup&) const = default;

private:
    std::array<BYTE, kPolicyGroupHeadSize> m_head{};
    std::vector<STradeSignalItem> m_items;
};

// Whether any, or every, order of the group is on the server.
[[nodiscard]] bool AnyItemSubmitted(const SPolicyGroup& group);
[[nodiscard]] bool AllItemsSubmitted(const SPolicyGroup& group);

// What the group trades, from its head: repo for the repo kind, else stock.
[[nodiscard]] inline EGroupKind KindOf(const SPolicyGroup& group)
{
    return group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo) ? EGroupKind::Repo
                                                                                            : EGroupKind::Stock;
}

// The test that guards every use of a group: present, and 1 to 15 orders held.
[[nodiscard]] inline bool IsPolicyGroupValid(const SPolicyGroup* group)
{
    if (group == nullptr)
        return false;
    const std::size_t count = group->ItemCount();
    return count >= 1 && count <= kMaxGroupItems && count == group->Items().size();
}

// The first rise-add position of a valid buy group; false for a sell group, an invalid group or
// a group without one.
[[nodiscard]] bool FindRiseAddItem(const SPolicyGroup* group, WORD& itemNo);

// A group record of a group file: the header and ItemCount orders. Reading takes the orders
// only for a count of 1..15, else keeps the header with a count of 0 and no order bytes
// consumed; false when in ends before the header or one of its orders. consumed gives the
// bytes taken.
[[nodiscard]] bool ReadPolicyGroup(std::span<const BYTE> in, SPolicyGroup& out, std::size_t& consumed);
void AppendPolicyGroup(const SPolicyGroup& group, std::vector<BYTE>& out);
