/*
 * Keeps a group's header bytes and its list of orders in step, and converts both to and from one
 * flat record, the header followed by its orders. AddItem and SetItems rewrite the header's count
 * after each change of the list. AppendPolicyGroup writes that header as it stands, and
 * ReadPolicyGroup relies on the count to find where the record ends.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <algorithm>

namespace {

constexpr int kNoGroupNo = -1;
constexpr int kLargestGroupNo = 9999;

}  // namespace

// The pointer goes into the vector, so adding or replacing orders can leave it dangling.
STradeSignalItem* SPolicyGroup::Item(std::size_t index)
{
    return index < m_items.size() ? &m_items[index] : nullptr;
}

bool SPolicyGroup::AddItem(const STradeSignalItem& item)
{
    if (m_items.size() >= kMaxGroupItems)
        return false;
    m_items.push_back(item);
    Set(policy_group_field::kItemCount, m_items.size());
    return true;
}

bool SPolicyGroup::SetItems(std::span<const STradeSignalItem> items)
{
    if (items.size() > kMaxGroupItems)
        return false;
    m_items.assign(items.begin(), items.end());
    Set(policy_group_field::kItemCount, m_items.size());
    return true;
}

// The size is tested before the move, so a refused list stays with the caller and the group keeps
// its old orders.
bool SPolicyGroup::SetItems(std::vector<STradeSignalItem>&& items)
{
    if (items.size() > kMaxGroupItems)
        return false;
    m_items = std::move(items);
    Set(policy_group_field::kItemCount, m_items.size());
    return true;
}

std::optional<int> SPolicyGroup::GroupNo() const
{
    const int no = Get(policy_group_field::kGroupNo);
    if (no == kNoGroupNo || no < 0 || no > kLargestGroupNo)
        return std::nullopt;
    return no;
}

// The first order speaks for the whole group; a group without orders counts as buy (1).
DWORD SPolicyGroup::HoldValue() const
{
    const STradeSignalItem* first = Item(0);
    return first == nullptr ? 1 : first->Get(signal_item_field::kIsBuy);
}

BYTE SPolicyGroup::WarningMark() const
{
    const STradeSignalItem* first = Item(0);
    return first == nullptr ? 0 : first->Get(stock_sell_field::kPriceRangeLimit);
}

void SPolicyGroup::SetWarningMark(BYTE mark)
{
    if (STradeSignalItem* first = Item(0))
        first->Set(stock_sell_field::kPriceRangeLimit, mark);
}

// The first match wins, and itemNo is written only when the result is true.
bool FindRiseAddItem(const SPolicyGroup* group, WORD& itemNo)
{
    if (!IsPolicyGroupValid(group) || !group->IsBuy())
        return false;
    for (const STradeSignalItem& item : group->Items()) {
        if (item.Get(signal_item_field::kPositionType) == static_cast<BYTE>(EPositionType::RiseAdd)) {
            itemNo = item.ItemNo();
            return true;
        }
    }
    return false;
}

// The record is built in a local group, so on failure out keeps its old content and consumed is 0.
bool ReadPolicyGroup(std::span<const BYTE> in, SPolicyGroup& out, std::size_t& consumed)
{
    consumed = 0;
    if (in.size() < kPolicyGroupHeadSize)
        return false;
    SPolicyGroup group;
    std::copy_n(in.begin(), kPolicyGroupHeadSize, group.MutableBytes().begin());
    const std::size_t count = group.ItemCount();
    std::size_t taken = kPolicyGroupHeadSize;
    // A count out of range still reads successfully: the header alone is consumed and the group
    // comes back with no orders, which is how a caller can tell.
    if (count < 1 || count > kMaxGroupItems) {
        group.Set(policy_group_field::kItemCount, 0);
    } else {
        std::vector<STradeSignalItem> items(count);
        for (STradeSignalItem& item : items) {
            if (!item.Read(in.subspan(taken)))
                return false;
            // After the loop taken is the header plus count orders, the offset at which a
            // following record begins.
            taken += kTradeSignalItemSize;
        }
        (void)group.SetItems(items);
    }
    out = std::move(group);
    consumed = taken;
    return true;
}

void AppendPolicyGroup(const SPolicyGroup& group, std::vector<BYTE>& out)
{
    const auto head = group.Bytes();
    out.insert(out.end(), head.begin(), head.end());
    for (const STradeSignalItem& item : group.Items())
        out.insert(out.end(), item.Bytes().begin(), item.Bytes().end());
}

// The two tests differ on a group without orders: this one gives false, AllItemsSubmitted gives
// true.
bool AnyItemSubmitted(const SPolicyGroup& group)
{
    return std::ranges::any_of(group.Items(), [](const STradeSignalItem& item) { return item.IsServerMarked(); });
}

bool AllItemsSubmitted(const SPolicyGroup& group)
{
    return std::ranges::all_of(group.Items(), [](const STradeSignalItem& item) { return item.IsServerMarked(); });
}
