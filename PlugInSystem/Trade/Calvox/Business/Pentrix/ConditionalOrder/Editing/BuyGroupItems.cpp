/*
 * Converts between the record edited for one security and the list of orders a group holds.
 * Changes follow one path: build a fresh item list beside the group, then pass it to Store, which
 * checks the limit, sets the items and assigns policy ids, so a refused change leaves the group as
 * it was. Item numbers continue from the largest one in use, and lower positions point to the item
 * number of the order they depend on. Repo groups use their own price and quantity fields and have
 * no rise-add order.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <optional>

namespace {

bool IsRepoGroup(const SPolicyGroup& group)
{
    return group.Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo);
}

std::string CodeOf(const STradeSignalItem& item)
{
    return item.Text(signal_item_field::kStockCode);
}

bool SameCode(const STradeSignalItem& item, std::string_view code)
{
    return plat::EqualsNoCase(CodeOf(item), code);
}

// Gives 0 for an empty group, so numbering starts at 1. Gaps are not refilled: with items 1, 2 and
// 5 the next order becomes 6.
WORD LargestItemNo(const SPolicyGroup& group)
{
    WORD largest = 0;
    for (const STradeSignalItem& item : group.Items())
        largest = std::max(largest, item.ItemNo());
    return largest;
}

// The orders of one security by position.
struct SSecurityItems {
    std::optional<STradeSignalItem> first, second, third, riseAdd;
};

SSecurityItems ItemsOfCode(const SPolicyGroup& group, std::string_view code)
{
    SSecurityItems found;
    for (const STradeSignalItem& item : group.Items()) {
        if (!SameCode(item, code))
            continue;
        std::optional<STradeSignalItem>* slot = nullptr;
        switch (item.PositionType()) {
        // An order without a position type counts as the first position.
        case EPositionType::Unset:
        case EPositionType::First: slot = &found.first; break;
        case EPositionType::Second: slot = &found.second; break;
        case EPositionType::Third: slot = &found.third; break;
        case EPositionType::RiseAdd: slot = &found.riseAdd; break;
        }
        // When two orders share a position the earlier one wins. The later one is not found here,
        // though it still belongs to the security by its code.
        if (slot != nullptr && !slot->has_value())
            *slot = item;
    }
    return found;
}

void SetIdentity(STradeSignalItem& item, const SEditPolicyValues& values)
{
    item.SetText(signal_item_field::kMarket, values.market.substr(0, 1));
    item.SetText(signal_item_field::kStockCode, values.code.substr(0, 8));
    item.SetText(signal_item_field::kStockName, values.name);  // the field keeps 8 bytes, cut on a whole character
}

// Prices and quantities live in different fields for the two kinds of group, and only buy orders
// carry an amount and a previous close. The amount keeps the scale of the price: 123400 times 100
// gives 12340000.
void SetPosition(STradeSignalItem& item, bool repo, std::int64_t price, std::int64_t quantity, std::int64_t preClose)
{
    if (repo) {
        item.Set(repo_field::kSellPrice, price);
        item.Set(repo_field::kSellQty, quantity);
        return;
    }
    item.Set(buy_field::kOrderPrice, price);
    item.Set(buy_field::kOrderQty, quantity);
    item.Set(buy_field::kOrderAmount, price * quantity);
    item.Set(buy_field::kPreClose, preClose);
}

void SetRiseAdd(STradeSignalItem& item, const SEditPolicyValues& values)
{
    item.Set(buy_field::kRangeLowPrice, values.addOnLow);
    item.Set(buy_field::kRangeHighPrice, values.addOnHigh);
    item.Set(buy_field::kOrderQty, values.addOnQty);
    // The amount is reckoned at the top of the range, its dearest price: 200 at a high of 105000
    // gives 21000000. The order price is left as the base had it.
    item.Set(buy_field::kOrderAmount, values.addOnQty * values.addOnHigh);
    item.Set(buy_field::kPriceFloatDir, values.addOnSign);
    item.Set(buy_field::kPriceFloat, values.addOnTrigger);
    item.Set(buy_field::kPreClose, values.preClose);
}

// Raises next before using it, so next holds the last number given out and the caller's following
// call continues from there. A dependOn of 0 means the order waits for no other.
void Place(STradeSignalItem& item, EPositionType type, WORD& next, WORD dependOn)
{
    next = static_cast<WORD>(next + 1);
    item.Set(signal_item_field::kItemNo, next);
    item.Set(signal_item_field::kPositionType, static_cast<BYTE>(type));
    item.Set(signal_item_field::kDependPolicyId, dependOn);
}

// The record's orders, numbered on from next; the first is based on firstBase, the others on
// their own base when there is one, else on the first.
std::vector<STradeSignalItem> BuildOrders(const SPolicyGroup& group, const SEditPolicyValues& values,
                                          const STradeSignalItem& firstBase, const SSecurityItems& bases, WORD next)
{
    const bool repo = IsRepoGroup(group);
    std::vector<STradeSignalItem> orders;
    // The first order must be finished and numbered before the others, which copy it when they
    // have no base of their own and take its number as their dependency.
    STradeSignalItem first = firstBase;
    SetIdentity(first, values);
    SetPosition(first, repo, values.firstPrice, values.firstQty, values.preClose);
    Place(first, EPositionType::First, next, 0);
    orders.push_back(first);
    auto lower = [&](const std::optional<STradeSignalItem>& base, std::int64_t price, std::int64_t qty,
                     EPositionType type, WORD dependOn) {
        // An order's own base keeps the fields not set here; a newly switched-on position inherits
        // them from the first order.
        STradeSignalItem item = base.value_or(first);
        SetIdentity(item, values);
        SetPosition(item, repo, price, qty, values.preClose);
        Place(item, type, next, dependOn);
        orders.push_back(item);
    };
    if (values.secondOn) {
        lower(bases.second, values.secondPrice, values.secondQty, EPositionType::Second, first.ItemNo());
        // A third position only ever follows a second one.
        if (values.thirdOn)
            lower(bases.third, values.thirdPrice, values.thirdQty, EPositionType::Third, orders.back().ItemNo());
    }
    if (values.addOnOn && !repo) {
        STradeSignalItem item = bases.riseAdd.value_or(first);
        SetIdentity(item, values);
        SetRiseAdd(item, values);
        Place(item, EPositionType::RiseAdd, next, first.ItemNo());
        orders.push_back(item);
    }
    return orders;
}

// Every reverse-repo order of a group made here trades one quantity.
void ShareRepoQuantity(std::vector<STradeSignalItem>& items, const SPolicyGroup& group, std::int64_t quantity)
{
    if (!IsRepoGroup(group) || CPolicyGroupManager::HasServerRestoredItem(group))
        return;
    for (STradeSignalItem& item : items)
        item.Set(repo_field::kSellQty, quantity);
}

// The size is tested before anything is touched. Policy ids are assigned afterwards because that
// step works on the items now in the group.
bool Store(SPolicyGroup& group, std::vector<STradeSignalItem>&& items)
{
    if (items.size() > kMaxGroupItems)
        return false;
    (void)group.SetItems(std::move(items));
    CPolicyGroupManager::AssignPolicyIds(group);
    return true;
}

// Gathers the orders code by code, so orders of one security that were scattered end up side by
// side in their old sequence. A code missing from codes loses its orders. With an empty replaced
// this is a plain reordering: orders A1, B1, A2 with codes B, A become B1, A1, A2.
std::vector<STradeSignalItem> InCodeOrder(const SPolicyGroup& group, const std::vector<std::string>& codes,
                                          std::string_view replaced, const std::vector<STradeSignalItem>& replacement)
{
    std::vector<STradeSignalItem> items;
    for (const std::string& code : codes) {
        // The replacement takes the old security's place even when it carries a different code.
        if (!replaced.empty() && plat::EqualsNoCase(code, replaced)) {
            items.insert(items.end(), replacement.begin(), replacement.end());
            continue;
        }
        for (const STradeSignalItem& item : group.Items())
            if (SameCode(item, code))
                items.push_back(item);
    }
    return items;
}

}  // namespace

// Market and code must both match here, while the editing functions below identify a security by
// its code alone.
bool GroupContainsStock(const SPolicyGroup& group, char market, std::string_view code)
{
    return std::ranges::any_of(group.Items(), [&](const STradeSignalItem& item) {
        return item.MarketByte() == market && SameCode(item, code);
    });
}

// Keeps the spelling of the first order found: "r001" followed by "R001" gives one entry, "r001".
std::vector<std::string> GroupCodes(const SPolicyGroup& group)
{
    std::vector<std::string> codes;
    for (const STradeSignalItem& item : group.Items())
        if (std::ranges::none_of(codes, [&](const std::string& code) { return SameCode(item, code); }))
            codes.push_back(CodeOf(item));
    return codes;
}

// A third position without a second adds nothing, in step with BuildOrders. Second and rise-add
// both on give 1 + 1 + 1 = 3.
int RecordOrderCount(const SEditPolicyValues& values)
{
    return 1 + (values.secondOn ? 1 : 0) + (values.secondOn && values.thirdOn ? 1 : 0) + (values.addOnOn ? 1 : 0);
}

// The index may name any order of the security, not just its first. Both refusals come before the
// first write, so values is untouched when the result is false.
bool FillRecordOfItem(const SPolicyGroup& group, std::size_t index, SEditPolicyValues& values)
{
    const STradeSignalItem* row = group.Item(index);
    if (row == nullptr)
        return false;
    const std::string code = CodeOf(*row);
    const SSecurityItems items = ItemsOfCode(group, code);
    if (!items.first)
        return false;
    const bool repo = IsRepoGroup(group);
    const STradeSignalItem& first = *items.first;
    values.market = std::string(1, first.MarketByte());
    values.code = CodeOf(first);
    values.name = first.Text(signal_item_field::kStockName);
    auto price = [repo](const STradeSignalItem& item) {
        return item.Get(repo ? repo_field::kSellPrice : buy_field::kOrderPrice);
    };
    values.firstPrice = price(first);
    // A repo group trades one shared quantity, so the first quantity is taken from the whole group
    // rather than from this order.
    values.firstQty = repo ? CPolicyGroupManager::GetMaxItemValue(group) : first.Get(buy_field::kOrderQty);
    values.preClose = repo ? 0 : first.Get(buy_field::kPreClose);
    values.secondOn = items.second.has_value();
    values.secondPrice = items.second ? price(*items.second) : 0;
    values.secondQty = items.second ? items.second->Get(repo ? repo_field::kSellQty : buy_field::kOrderQty) : 0;
    values.thirdOn = items.third.has_value();
    values.thirdPrice = items.third ? price(*items.third) : 0;
    values.thirdQty = items.third ? items.third->Get(repo ? repo_field::kSellQty : buy_field::kOrderQty) : 0;
    // When this is off, the remaining rise-add fields keep whatever values held before the call.
    values.addOnOn = !repo && items.riseAdd.has_value();
    if (values.addOnOn) {
        const STradeSignalItem& add = *items.riseAdd;
        values.addOnLow = add.Get(buy_field::kRangeLowPrice);
        values.addOnHigh = add.Get(buy_field::kRangeHighPrice);
        values.addOnQty = add.Get(buy_field::kOrderQty);
        values.addOnSign = add.Get(buy_field::kPriceFloatDir);
        values.addOnTrigger = add.Get(buy_field::kPriceFloat);
    }
    const auto own =
        std::ranges::count_if(group.Items(), [&](const STradeSignalItem& item) { return SameCode(item, code); });
    // Counts the orders of the other securities: 7 in the group with 3 of this code leaves 4.
    // Duplicates of a position count as this security's own.
    values.itemCount = static_cast<BYTE>(group.ItemCount() - static_cast<std::size_t>(own));
    return true;
}

bool AddSecurity(SPolicyGroup& group, const SEditPolicyValues& values)
{
    if (group.ItemCount() + static_cast<std::size_t>(RecordOrderCount(values)) > kMaxGroupItems)
        return false;
    namespace head = policy_group_field;
    // A new security has no earlier order to copy, so dates, times, group id and kind come from
    // the group's head. The lower positions then inherit them through the first order.
    STradeSignalItem base;
    base.Set(signal_item_field::kTradeDate, group.Get(head::kTradeDate));
    base.Set(signal_item_field::kTimeBegin, group.Get(head::kTimeBegin));
    base.Set(signal_item_field::kTimeEnd, group.Get(head::kTimeEnd));
    base.Set(signal_item_field::kGroupId, group.Get(head::kGroupId));
    base.Set(signal_item_field::kHoldType, group.Get(head::kSignalType));
    base.Set(signal_item_field::kIsBuy, IsRepoGroup(group) ? 0u : 1u);
    base.Set(signal_item_field::kItemKind, group.Get(head::kGroupKind));
    std::vector<STradeSignalItem> items(group.Items().begin(), group.Items().end());
    std::vector<STradeSignalItem> added = BuildOrders(group, values, base, {}, LargestItemNo(group));
    items.insert(items.end(), added.begin(), added.end());
    ShareRepoQuantity(items, group, values.firstQty);
    return Store(group, std::move(items));
}

// Old orders of the code are dropped as a whole, so a position switched off in the record
// disappears. Those rebuilt keep their unedited fields but get new item numbers, after the largest
// in the group.
bool ReplaceSecurity(SPolicyGroup& group, std::size_t index, const SEditPolicyValues& values)
{
    const STradeSignalItem* row = group.Item(index);
    if (row == nullptr)
        return false;
    const std::string oldCode = CodeOf(*row);
    const SSecurityItems old = ItemsOfCode(group, oldCode);
    if (!old.first)
        return false;
    std::vector<STradeSignalItem> replacement = BuildOrders(group, values, *old.first, old, LargestItemNo(group));
    std::vector<STradeSignalItem> items = InCodeOrder(group, GroupCodes(group), oldCode, replacement);
    ShareRepoQuantity(items, group, values.firstQty);
    return Store(group, std::move(items));
}

// An unknown code stores the same items again. The list cannot grow here, so the result of Store
// is not needed.
void DeleteSecurity(SPolicyGroup& group, std::string_view code)
{
    std::vector<STradeSignalItem> items;
    for (const STradeSignalItem& item : group.Items())
        if (!SameCode(item, code))
            items.push_back(item);
    (void)Store(group, std::move(items));
}

bool MoveSecurity(SPolicyGroup& group, std::string_view code, bool up)
{
    std::vector<std::string> codes = GroupCodes(group);
    const auto at = std::ranges::find_if(codes, [&](const std::string& c) { return plat::EqualsNoCase(c, code); });
    // The test for end has to come first, because at + 1 is not allowed on the end iterator.
    if (at == codes.end() || (up && at == codes.begin()) || (!up && at + 1 == codes.end()))
        return false;
    // Only the list of codes is swapped; InCodeOrder then moves the orders along. Moving B up in
    // A, B, C gives B, A, C.
    std::iter_swap(at, up ? at - 1 : at + 1);
    return Store(group, InCodeOrder(group, codes, {}, {}));
}
