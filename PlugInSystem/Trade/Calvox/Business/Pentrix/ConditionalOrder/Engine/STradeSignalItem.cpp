/*
 * Keeps an order as its raw 8,620 bytes and reads or changes parts of them in place. Status blocks
 * are converted on each call, while sell entries are handed out as views into the order, so a
 * change through an entry changes the order itself. The count nibbles decide how many entries of a
 * table a search looks at.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <algorithm>

namespace {

// Returns a finished array so that the constructor can initialise m_bytes with it instead of
// zeroing the member first.
std::array<BYTE, kTradeSignalItemSize> CopyOf(std::span<const BYTE, kTradeSignalItemSize> bytes)
{
    std::array<BYTE, kTradeSignalItemSize> copy;  // every byte written here
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return copy;
}

}  // namespace

STradeSignalItem::STradeSignalItem(std::span<const BYTE, kTradeSignalItemSize> bytes) : m_bytes(CopyOf(bytes)) {}

bool STradeSignalItem::Read(std::span<const BYTE> in)
{
    // A short input leaves the order as it was; bytes beyond 8,620 are ignored.
    if (in.size() < kTradeSignalItemSize)
        return false;
    std::copy_n(in.begin(), kTradeSignalItemSize, m_bytes.begin());
    return true;
}

EPositionType STradeSignalItem::PositionType() const
{
    const BYTE type = Get(signal_item_field::kPositionType);
    // Values other than 0 pass through unchanged, even one the enum has no name for.
    return type == 0 ? EPositionType::First : static_cast<EPositionType>(type);
}

SPolicyStatus STradeSignalItem::BuyStatus() const
{
    return ReadPolicyStatus(Bytes().subspan(buy_field::kStatus, kPolicyStatusSize));
}

void STradeSignalItem::SetBuyStatus(const SPolicyStatus& status)
{
    WritePolicyStatus(status, MutableBytes().subspan(buy_field::kStatus, kPolicyStatusSize));
}

SPolicyStatus STradeSignalItem::RepoStatus() const
{
    return ReadPolicyStatus(Bytes().subspan(repo_field::kStatus, kPolicyStatusSize));
}

void STradeSignalItem::SetRepoStatus(const SPolicyStatus& status)
{
    WritePolicyStatus(status, MutableBytes().subspan(repo_field::kStatus, kPolicyStatusSize));
}

bool STradeSignalItem::SetCondCount(ESellCondition condition, int count)
{
    if (count < 0 || count > kCondEntriesPerTable)
        return false;
    const auto& table = SellConditionTable(condition);
    BYTE& counts = m_bytes[table.countByte];
    // Two tables share a count byte, so the other nibble is kept: with 0x23 and a count of 4, the
    // high nibble gives 0x43 and the low one 0x24. The entries' bytes are not touched.
    counts =
        table.highNibble ? static_cast<BYTE>((counts & 0x0F) | count << 4) : static_cast<BYTE>((counts & 0xF0) | count);
    return true;
}

CSellConditionEntry STradeSignalItem::Entry(ESellCondition condition, int index)
{
    const auto bytes = EntryBytes(condition, index);
    if (bytes.empty())
        return {std::span<BYTE>{}, condition};
    // The const lookup has already checked the index; its position within m_bytes is carried over
    // to a writable view of the same bytes.
    return {MutableBytes().subspan(static_cast<std::size_t>(bytes.data() - m_bytes.data()), bytes.size()), condition};
}

std::optional<int> STradeSignalItem::FindEntryIndex(WORD policyId) const
{
    const auto condition = ConditionOfPolicyId(policyId);
    if (!condition)
        return std::nullopt;
    // One pass in entry order: an extended fall-back entry of the same slot matches as its own
    // id does, and the first match wins.
    const bool bySlot = *condition == ESellCondition::ExtendedFallBack;
    const int number = static_cast<int>(*condition);
    for (int i = 0, count = CondCount(*condition); i < count; ++i) {
        const auto entry = Entry(*condition, i);
        // An entry that is not enabled is passed over even if its id matches, and the returned
        // index still counts it.
        if (entry.Enabled() &&
            (entry.PolicyId() == policyId || (bySlot && IsSamePolicySlot(number, entry.PolicyId(), policyId))))
            return i;
    }
    return std::nullopt;
}
