// Submitting the group to the conditional-order server and taking its answer.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Presenter.h"

#include <QPushButton>

// True means the submission must stop. Needs m_data and a valid group, which OnSubmit has tested
// before calling. Only a planned date equal to the server's submit date passes: a day earlier is
// expired, a day later is a mismatch.
bool CDlgSellPolicy::RefuseSubmitDate()
{
    const DWORD submit = m_data->GetSubmitTradeDate(GroupKind());
    const DWORD planned = m_group->Get(policy_group_field::kTradeDate);
    // Zero means no date could be found. It must be tested before the comparisons, since a real
    // planned date is greater than 0 and would be reported as a mismatch.
    if (submit == 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "未能取到假日表，请刷新重试！", "错误", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (!m_data->CanSubmitNow(GroupKind()))
        return !Refuse("清算期间，暂不支持提交新的条件单，请稍候！");
    if (planned < submit)
        return !Refuse("当前条件单已过期，不可提交！");
    if (planned > submit)
        return !Refuse("当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！");
    return false;
}

// The key data, previous close, conditions and quote modes are checked before SaveToGroup writes
// the group. The search for a changed limit comes after saving, so it works on the values just
// entered.
void CDlgSellPolicy::OnSubmit()
{
    if (PentrixManager() == nullptr || m_data == nullptr || !IsPolicyGroupValid(m_group))
        return;
    if (!CheckKeyInfo() || !CheckPreClose() || !CheckConditions() || !CheckQuoteModes())
        return;
    // A group a panel refused to write whole never reaches the server.
    if (!SaveToGroup() || RefuseSubmitDate())
        return;
    // StopExtendedFallback can pump messages while it waits, so the button is disabled first; a
    // click during the wait would otherwise enter this method again.
    m_c->submit->setEnabled(false);
    // A submitted group is never sent again as a new one: that would duplicate it at the server.
    if (FindUnsubmittedChange(m_group)) {
        (void)StopExtendedFallback();
    } else if (m_managerHost != nullptr &&
               m_managerHost->IsDeletedOnServer(m_group->Get(policy_group_field::kGroupId))) {
        // Any answer but yes sends nothing and leaves the editor open with the button enabled
        // again. On yes the group is marked deleted before the lists reload, and the editor then
        // closes.
        if (plat::MessageBox(
                GetSafeHwnd(),
                "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？",
                "提示", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            CPolicyGroupManager::GetInstance().MarkGroupDeleted(m_group->Get(policy_group_field::kGroupId),
                                                                m_group->Get(policy_group_field::kTradeDate));
            m_managerHost->ReloadPolicyLists();
            OnCloseRequest();
            return;
        }
    } else {
        std::string text;
        if (!AddPolicyGroup(*m_group, text)) {
            ShowErrorMessage(GetSafeHwnd(), text);
            // The investor closes the editor; a second try could send the group twice.
            return;
        }
    }
    m_c->submit->setEnabled(true);
}

// The answer starts with two little-endian 32-bit values: the trade date at offset 0 and the group
// id at offset 4. A shorter answer, or one for another group, sets no server mark, yet the message
// is shown and the dialog still closes.
void CDlgSellPolicy::OnAddPolicyGroupReply(std::span<const BYTE> answer)
{
    ShowTipMessage(GetSafeHwnd(), "条件单提交完成");
    constexpr std::size_t kAnswerHead = 8;
    if (IsPolicyGroupValid(m_group) && answer.size() >= kAnswerHead &&
        le::Get32(answer.data()) == m_group->Get(policy_group_field::kTradeDate) &&
        static_cast<std::int32_t>(le::Get32(answer.data() + 4)) == m_group->Get(policy_group_field::kGroupId)) {
        // The mark is set on the group in memory and then stored through the manager. If storing
        // fails the error is shown and the dialog closes all the same.
        m_group->Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        std::string error;
        if (!CPolicyGroupManager::GetInstance().ModifyPolicyGroup(*m_group, error))
            ShowErrorMessage(GetSafeHwnd(), error);
    }
    EndDialog(IDOK);
}
