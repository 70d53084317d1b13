/*
 * Passes the prepared lists' questions and requests straight on to the view, turning its int flags
 * into bool and back. It holds nothing but the reference, so the view must outlive it.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CViewPolicyHost.h"

#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"

SManagerFilter CViewPolicyHost::ListFilter() const
{
    // These starting values mean today's groups of every period. The filter's first field is the
    // reverse of today: today = 0 gives true.
    int today = 1;
    DWORD date = 0;
    BYTE period = 4;
    m_view.GetListFilter(&today, &date, &period);
    return SManagerFilter{today == 0, date, period};
}

bool CViewPolicyHost::AbnormalOnly() const
{
    return m_view.IsAbnormalOnly() != 0;
}

bool CViewPolicyHost::HasPreparedGroups() const
{
    return m_view.HasPreparedGroups() != 0;
}

bool CViewPolicyHost::HasSubmittedGroups() const
{
    return m_view.HasSubmittedGroups() != 0;
}

void CViewPolicyHost::ListRowsChanged()
{
    m_view.UpdateOneKeyButtons();
}

void CViewPolicyHost::ReloadPolicyLists()
{
    (void)m_view.ReloadPolicyLists();
}

void CViewPolicyHost::SetTodayMode(bool today)
{
    m_view.SetTodayMode(today ? 1 : 0);
}

void CViewPolicyHost::SelectPeriodFilter(WORD period)
{
    // Past a byte a period would wrap onto a real one; it means every period, as 4 does.
    m_view.SelectPeriodFilter(period > 4 ? BYTE{4} : static_cast<BYTE>(period));
}

bool CViewPolicyHost::RequestServerLists(int which)
{
    // Any non-zero value becomes 1, the argument the view's own status timer passes to
    // RefreshGroupData.
    return m_view.RefreshGroupData(which != 0 ? 1 : 0) != 0;
}

bool CViewPolicyHost::IsDeletedOnServer(std::int32_t groupId) const
{
    return m_view.IsServerGroupDeleted(groupId) != 0;
}

bool CViewPolicyHost::IsImportedGroupDeletedOnServer(const SPolicyGroup& group) const
{
    return m_view.IsServerGroupFlagged(&group) != 0;
}
