#pragma once

// Small groups for the store and file tests: a buy or sell order of one code, a group of such
// orders under an id and a trade date, and an account folder below a temporary program folder.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <initializer_list>
#include <string>

inline STradeSignalItem BuyItem(const char* code, std::int64_t price, std::int64_t qty)
{
    STradeSignalItem item;
    item.Set(signal_item_field::kIsBuy, 1);
    item.SetText(signal_item_field::kStockCode, code);
    item.Set(buy_field::kOrderPrice, price);
    item.Set(buy_field::kOrderQty, qty);
    return item;
}

inline STradeSignalItem SellItem(const char* code)
{
    STradeSignalItem item;
    item.SetText(signal_item_field::kStockCode, code);
    return item;
}

inline SPolicyGroup Group(WORD direction, std::int32_t id, DWORD date, std::initializer_list<STradeSignalItem> items)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kDirection, direction);
    group.Set(policy_group_field::kGroupId, id);
    group.Set(policy_group_field::kTradeDate, date);
    group.Set(policy_group_field::kGroupNo, -1);
    (void)group.SetItems(std::vector<STradeSignalItem>(items));
    for (STradeSignalItem& item : group.Items()) {
        item.Set(signal_item_field::kGroupId, id);
        item.Set(signal_item_field::kTradeDate, date);
    }
    return group;
}

// The program folder points at a fresh folder while the test runs; fund 88 lives below it.
class AccountFolderScope {
public:
    static constexpr std::int64_t kFund = 88;
    AccountFolderScope() { plat::SetProgramFolder(m_folder.Path()); }
    ~AccountFolderScope() { plat::SetProgramFolder(""); }
    [[nodiscard]] std::string Account() const { return m_folder.Path() + "UserData/88/"; }

private:
    TempFolder m_folder;
};
