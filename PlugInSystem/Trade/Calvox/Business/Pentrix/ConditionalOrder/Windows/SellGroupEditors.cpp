/*
 * Opens the editors over a caller's copy of a group and builds save-as on top of them. Both
 * runners give way to the function held in the seams, and otherwise build the real dialog and
 * return its modal result. SaveSellGroupAs checks the group, clones it through the store and runs
 * the editor on the clone, so a cancelled edit leaves the listed group as it was.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/SellGroupEditors.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SellGroupShared.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"

#include <memory>
#include <string>

int RunSellGroupEditor(const SSellListSeams& seams, SPolicyGroup& copy, int mode, int step, CWnd* parent, BYTE saveAs)
{
    if (seams.runSellEditor)
        return seams.runSellEditor(copy, mode, step, parent, saveAs);
    CDlgSellPolicy editor(&copy, mode, step, parent, saveAs);
    return static_cast<int>(editor.DoModal());
}

int RunRepoGroupEditor(const SSellListSeams& seams, const SPreparedListParts& parts, SPolicyGroup& copy, int mode,
                       CWnd* parent, bool allPeriods)
{
    if (seams.runRepoEditor)
        return seams.runRepoEditor(copy, mode, parent, allPeriods);
    CCommitPolicyDlg dialog(&copy, mode, parent);
    dialog.SetAllPeriods(allPeriods);
    SetUpListCommitDialog(dialog, parts);
    return static_cast<int>(dialog.DoModal());
}

bool SaveSellGroupAs(const SPolicyGroup* group, const SPreparedListParts& parts, const SSellListSeams& seams,
                     CWnd* parent, bool askOnWarning)
{
    namespace head = policy_group_field;
    const HWND owner = parent != nullptr ? parent->GetSafeHwnd() : kNullHwnd;
    if (!IsPolicyGroupValid(group)) {
        ShowTipMessage(owner, "请选择一组条件单，再点击'另存'按钮！");
        return false;
    }
    const EGroupKind kind = KindOf(*group);
    // A stock group with no order or with several is refused without a message; a reverse-repo
    // group passes here with any count.
    if (kind == EGroupKind::Stock && group->ItemCount() != 1)
        return false;
    if (parts.store == nullptr) {
        ShowErrorMessage(owner, "条件单管理器指针为空！");
        return false;
    }
    const std::unique_ptr<SPolicyGroup> clone = parts.store->CloneGroup(*group);
    if (!IsPolicyGroupValid(clone.get()) || parts.lookups == nullptr)
        return false;
    if (kind == EGroupKind::Repo) {
        // Whatever the dialog returns is dropped and the result is false, so the filter stays as
        // it is and the caller is not told of a stored stock copy.
        const bool allPeriods = parts.host == nullptr || parts.host->ListFilter().period == 4;
        (void)RunRepoGroupEditor(seams, parts, *clone, commit_policy::kAddMode, parent, allPeriods);
        return false;
    }
    // The check wants the address of a group pointer, hence this local. It looks at the source
    // group before the editor opens, and any answer but yes ends the save-as.
    const SPolicyGroup* pointer = group;
    if (askOnWarning && PolicyGroupHasWarning(&pointer) &&
        plat::MessageBox(owner, std::string(kTextSubmitConditionUnsupported) + std::string(kTextContinueSaveAs), "提示",
                         MB_YESNO) != IDYES)
        return false;
    if (RunSellGroupEditor(seams, *clone, sell_editor_mode::kAdd, 0, parent, 1) != IDOK)
        return false;
    // Period and date come from the clone after the editor ran, so they are the edited values, not
    // the source group's. A copy dated before the server's day leaves today mode untouched.
    if (parts.host != nullptr) {
        parts.host->SelectPeriodFilter(clone->Get(head::kSignalType));
        if (clone->Get(head::kTradeDate) >= parts.ServerDate())
            parts.host->SetTodayMode(true);
    }
    return true;
}
