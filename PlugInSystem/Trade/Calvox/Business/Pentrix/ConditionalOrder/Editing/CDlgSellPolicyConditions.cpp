// Adding and removing condition entries of the edited order, alone or through the chooser.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyConfig.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Also the number of entry slots that a removal clears before it writes the kept entries back.
constexpr int kTableEntries = 5;

// Stop loss, take profit, extended fall-back and holding period have one entry; the three
// plain fall-back kinds up to five.
int AllowedEntries(ESellPolicyType type)
{
    switch (type) {
    case ESellPolicyType::FallBack1:
    case ESellPolicyType::FallBack2:
    case ESellPolicyType::FallBack3: return kTableEntries;
    default: return 1;
    }
}

// The entry is taken by value but gives access to the item's own bytes, so clearing it changes the
// order itself.
void ZeroEntry(CSellConditionEntry entry)
{
    const std::span<BYTE> bytes = entry.MutableBytes();
    std::fill(bytes.begin(), bytes.end(), BYTE{0});
}

}  // namespace

// Works only on a valid group whose direction is 1 and on types 1 to 7; other calls return without
// marking the group modified. The entry data changes at once in both directions, while the panel
// of a removed entry goes later.
void CDlgSellPolicy::AddRemoveCondition(bool add, int type, int index)
{
    if (!IsPolicyGroupValid(m_group) || m_group->Get(policy_group_field::kDirection) != 1 || type < 1 || type > 7)
        return;
    const auto policyType = static_cast<ESellPolicyType>(type);
    const ESellCondition condition = ToSellCondition(policyType);
    const int allowed = AllowedEntries(policyType);
    STradeSignalItem& item = *m_group->Item(0);
    const int count = item.CondCount(condition);
    if (add) {
        if (count >= allowed)
            return;
        (void)item.SetCondCount(condition, count + 1);
        // The old count is the index of the new last entry: with two present, the new one is entry
        // 2. It is cleared so that no earlier values show up in its panel.
        CSellConditionEntry entry = item.Entry(condition, count);
        ZeroEntry(entry);
        if (m_data != nullptr) {
            if (policyType == ESellPolicyType::ExtendedFallBack)
                entry.Set(ext_fall_back_field::kNoUpperBound, m_data->DefaultBoundStyle());
            else if (allowed == kTableEntries)
                entry.Set(fall_back1_field::kNoUpperBound, m_data->DefaultBoundStyle());
        }
        // The panel shows the entry just made, whatever index the caller named.
        if (m_area != nullptr)
            m_area->ShowConditionPanel(true, type, count);
    } else {
        // The panel's own "删" asks for this: it is destroyed once its click has returned.
        CallLater([this, type, index] {
            if (m_area != nullptr)
                m_area->ShowConditionPanel(false, type, index);
            LayoutConditionArea();
        });
        // An index past the present entries is let through and drops nothing, which lets the
        // chooser run over all allowed indexes.
        if (count >= 1 && index >= 0 && index < allowed) {
            // Closing the gap goes through copies: with three entries and index 1, entries 0 and 2
            // are kept, the slots are cleared, and the two return as 0 and 1 with a count of 2.
            std::vector<std::vector<BYTE>> kept;
            for (int i = 0; i < count; ++i) {
                if (i == index)
                    continue;
                const CConstSellConditionEntry entry = std::as_const(item).Entry(condition, i);
                kept.emplace_back(entry.Bytes().begin(), entry.Bytes().end());
            }
            for (int i = 0; i < kTableEntries; ++i)
                ZeroEntry(item.Entry(condition, i));
            for (std::size_t i = 0; i < kept.size(); ++i)
                std::ranges::copy(kept[i], item.Entry(condition, static_cast<int>(i)).MutableBytes().begin());
            (void)item.SetCondCount(condition, static_cast<int>(kept.size()));
        }
    }
    // On a removal this runs before the deferred panel call, which therefore lays the area out
    // again itself.
    LayoutConditionArea();
    SetChanged(true);
}

void CDlgSellPolicy::OnChooseConditions()
{
    if (!IsPolicyGroupValid(m_group))
        return;
    CDlgSellPolicyConfig chooser(this, m_group, this);
    if (chooser.DoModal() != IDOK)
        return;
    // Conditions added now are restricted like the old ones when every old one was.
    const bool allRestricted = m_area != nullptr && m_area->AllEnableChecked();
    // Ticks are compared with what is present. A ticked type that already has entries is left
    // alone, so its parameters survive.
    for (int type = 1; type <= 7; ++type) {
        const int present = CountConditions(type);
        if (chooser.Ticked(type)) {
            if (present == 0)
                AddRemoveCondition(true, type, 0);
            continue;
        }
        if (present == 0)
            continue;
        // Goes from the highest index down, because each removal closes the gap and would shift
        // the entries still to be removed.
        for (int index = AllowedEntries(static_cast<ESellPolicyType>(type)) - 1; index >= 0; --index)
            AddRemoveCondition(false, type, index);
    }
    LayoutConditionArea();
    SetChanged(true);
    // Done after the additions, so that the new conditions get the tick as well.
    if (allRestricted && m_area != nullptr)
        m_area->SetAllEnableCheck(true);
}
