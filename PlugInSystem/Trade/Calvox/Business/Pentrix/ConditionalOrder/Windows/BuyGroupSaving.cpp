#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupSaving.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Common/Controls/WindowHelpers.h"

namespace {

bool Store(SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context, CPolicyGroupManager& store,
           IPolicyManagerHost* host)
{
    namespace head = policy_group_field;
    if (form.mode != commit_policy::kAddMode && form.mode != commit_policy::kModifyMode)
        return false;
    const DWORD oldDate = group.Get(head::kTradeDate);
    if (!ValidateGroup(group, form, context))
        return false;
    WarnFutureDate(group, form, context);

    if (group.ItemCount() > kMaxGroupItems) {
        ShowTipMessage(form.owner,
                       FormatText("保存失败，每个组最多允许添加%u个条件单！", static_cast<unsigned>(kMaxGroupItems)));
        return false;
    }
    // The stored copy is replaced in place and written at once, so an edit
    // survives a crash right after it.
    std::string error;
    const int replaced = store.ReplaceGroup(group, error);
    if (replaced < 0) {
        ShowTipMessage(form.owner, error);
        return false;
    }
    if (replaced == 0) {
        if (!store.AddPolicyGroup(group, error, true)) {
            ShowTipMessage(form.owner, error);
            return false;
        }
        // The dialog goes on with what the store made of it (its new number), so a second
        // save replaces the stored group instead of undoing that.
        if (const SPolicyGroup* stored = store.FindActiveGroup(group.Get(head::kGroupId), group.Get(head::kTradeDate),
                                                               group.Get(head::kDirection)))
            group = *stored;
    }
    // Only once the group is stored under its new date may the old one go.
    const DWORD newDate = group.Get(head::kTradeDate);
    if (newDate != oldDate)
        store.MarkGroupDeleted(group.Get(head::kGroupId), oldDate);
    if (host != nullptr && context.lookups != nullptr && newDate >= context.lookups->ServerNow().date)
        host->SetTodayMode(true);
    return true;
}

}  // namespace

bool SaveGroupToManager(SPolicyGroup& group, SBuyGroupForm& form, const SBuyGroupCheckContext& context,
                        CPolicyGroupManager& store, IPolicyManagerHost* host)
{
    const bool stored = Store(group, form, context, store, host);
    if (host != nullptr)
        host->ReloadPolicyLists();
    return stored;
}
