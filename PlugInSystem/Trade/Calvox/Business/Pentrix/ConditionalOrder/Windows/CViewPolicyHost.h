#pragma once

// The conditional-order view as the prepared lists see it: its manager dialog's filter and
// reloads, today's groups and the period, and the server lists the view holds. UI thread.
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"

class CViewWealthManageEx;

class CViewPolicyHost final : public IPolicyManagerHost {
public:
    explicit CViewPolicyHost(CViewWealthManageEx& view) : m_view(view) {}

    [[nodiscard]] SManagerFilter ListFilter() const override;
    [[nodiscard]] bool AbnormalOnly() const override;
    [[nodiscard]] bool HasPreparedGroups() const override;
    [[nodiscard]] bool HasSubmittedGroups() const override;
    void ListRowsChanged() override;
    void ReloadPolicyLists() override;
    void SetTodayMode(bool today) override;
    void SelectPeriodFilter(WORD period) override;
    bool RequestServerLists(int which) override;
    [[nodiscard]] bool IsDeletedOnServer(std::int32_t groupId) const override;
    [[nodiscard]] bool IsImportedGroupDeletedOnServer(const SPolicyGroup& group) const override;

private:
    CViewWealthManageEx& m_view;
};
