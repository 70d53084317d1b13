// A stored group turned into the status elements and policy records the server would hold for it.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyClass.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>

// Rebuilds from the stored groups what the server's answers would bring: status elements in byte
// form and policy records. Both methods walk the store, keep the groups of the given trade date
// and id that hold a server-restored item, and then go separate ways for buy, repo and sell
// groups. Statuses are read straight from the items, while policies are built as request records
// and parsed back. Each method clears its list first and returns false only without a store, date
// or group id, so true with an empty list means that nothing was found.
bool CRichesOrderManagerEx::BuildStatusFromGroup(DWORD tradeDate, std::int32_t groupId,
                                                 std::vector<StatusElement>& list) const
{
    list.clear();
    if (m_store == nullptr || tradeDate == 0 || groupId == 0)
        return false;
    const auto add = [&](const STradeSignalItem& item, WORD policyId, const SPolicyStatus& status) {
        STavroPolicyStatusItem element{tradeDate,
                                       groupId,
                                       policyId,
                                       status,
                                       item.Get(signal_item_field::kSignalId),
                                       item.Get(signal_item_field::kSignalGroupId)};
        StatusElement bytes{};
        WriteTavroPolicyStatusItem(element, bytes);
        list.push_back(bytes);
    };
    for (const SPolicyGroup* group : m_store->Groups()) {
        // A group marked as deleted gives no statuses.
        if (group->Get(policy_group_field::kTradeDate) != tradeDate ||
            group->Get(policy_group_field::kGroupId) != groupId || group->Get(policy_group_field::kDeleted) != 0 ||
            !CPolicyGroupManager::HasServerRestoredItem(*group))
            continue;
        // Only the first ItemCount() places hold items; the loops must not run over the rest.
        const auto items = group->Items().first(group->ItemCount());
        if (group->IsBuy()) {
            for (const STradeSignalItem& item : items)
                add(item, item.Get(buy_field::kBuyPolicyId), item.BuyStatus());
        } else if (static_cast<EGroupKind>(group->Get(policy_group_field::kGroupKind)) == EGroupKind::Repo) {
            for (const STradeSignalItem& item : items)
                add(item, item.Get(repo_field::kRepoPolicyId), item.RepoStatus());
        } else if (!items.empty()) {
            // Condition kinds are numbered from 1, and each number up to the limit must name a
            // condition, as the result is dereferenced unchecked. A sell group keeps all its
            // conditions in its first item.
            for (int kind = 1; kind <= kSellConditionKinds; ++kind) {
                const ESellCondition condition = *SellConditionFromNumber(kind);
                for (int i = 0; i < items[0].CondCount(condition); ++i) {
                    const auto entry = items[0].Entry(condition, i);
                    // An entry that is not in use has no policy and gives no element.
                    if (entry.Enabled())
                        add(items[0], entry.PolicyId(), entry.Status());
                }
            }
        }
    }
    // Byte 8 holds the policy id, so ids 3, 1, 2 come out as 1, 2, 3, the order
    // GetPolicyStatusList gives too. Elements with equal ids keep the order in which they were
    // added.
    std::stable_sort(list.begin(), list.end(), [](const StatusElement& a, const StatusElement& b) {
        return le::Get16(a.data() + 8) < le::Get16(b.data() + 8);
    });
    return true;
}

bool CRichesOrderManagerEx::GetServerGroupSignals(DWORD tradeDate, std::int32_t groupId,
                                                  std::vector<STavroPolicyItem>& list) const
{
    list.clear();
    if (m_store == nullptr || tradeDate == 0 || groupId == 0)
        return false;
    for (const SPolicyGroup* group : m_store->Groups()) {
        if (group->Get(policy_group_field::kTradeDate) != tradeDate ||
            group->Get(policy_group_field::kGroupId) != groupId || !CPolicyGroupManager::HasServerRestoredItem(*group))
            continue;
        const auto items = group->Items().first(group->ItemCount());
        // Fresh for each group, so that no group's records are parsed twice.
        Records records;
        std::string error;
        if (group->IsBuy())
            (void)BuildBuyPolicies(items, records, error, group->Get(policy_group_field::kCheckDrawDown) != 0,
                                   group->Get(policy_group_field::kDrawDownPercent), false);
        else if (static_cast<EGroupKind>(group->Get(policy_group_field::kGroupKind)) == EGroupKind::Repo)
            (void)BuildRepoSellPolicies(items, records, error, false);
        else if (!items.empty())
            (void)BuildSellPolicies(items[0], records, error);
        for (const auto& bytes : records) {
            STavroPolicyItem policy;
            std::size_t consumed = 0;
            // A record that cannot be parsed is left out and does not make the call fail.
            if (ReadTavroPolicyItem(bytes, policy, consumed))
                list.push_back(std::move(policy));
        }
    }
    return true;
}
