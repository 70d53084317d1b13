#pragma once

// The prepared buy list in the manager dialog's lower buy pane, with the lookups it reads the
// data manager through. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CDataManagerLookups.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"

#include <memory>

class CPreparedBuyPane final : public IOrderManagerPane {
public:
    // parts.lookups is set here, from data and calendar; null when the list has no window.
    [[nodiscard]] static std::unique_ptr<CPreparedBuyPane> Make(CWnd* managerDialog, const CRichesDataManagerEx& data,
                                                                const CTradeCalendar& calendar,
                                                                SPreparedListParts parts);
    ~CPreparedBuyPane() override;

    CWnd* Window() override { return &m_list; }
    void ClearList() override { m_list.ClearList(); }
    void Reload() override { m_list.Reload(); }
    void UpdateOneKeyButtons() override { m_list.UpdateOneKeyButtons(); }
    [[nodiscard]] int RowCount() const override { return static_cast<int>(m_list.RowCount()); }
    void LocateGroup(DWORD tradeDate, std::int32_t groupId) override { m_list.SelectGroupRows(tradeDate, groupId); }

    [[nodiscard]] CPreparePolicyDlg& List() { return m_list; }

private:
    CPreparedBuyPane(const CRichesDataManagerEx& data, const CTradeCalendar& calendar, SPreparedListParts parts);

    CDataManagerLookups m_lookups;
    CPreparePolicyDlg m_list;
};
