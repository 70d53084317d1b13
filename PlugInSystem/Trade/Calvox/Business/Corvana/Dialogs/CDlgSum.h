#pragma once

// "查询汇总条件": the user ticks the columns of one report list to be summed; the chosen
// columns follow the ticks. The "只显示汇总行" box is offered but nothing reads it. UI thread.
#include "Common/Records/SListColItem.h"
#include "Platform/Widgets/CDialog.h"

#include <vector>

class QListWidget;

class CDlgSum final : public CDialog {
public:
    static constexpr int kTemplateId = 7055;
    static constexpr int kListId = 7060;
    static constexpr int kSumRowsOnlyId = 7061;

    CDlgSum(CWnd* parent, int dpi);
    ~CDlgSum() override;

    // Keeps the columns unless the given set is empty; the choice starts empty either way.
    void SetColumns(const std::vector<SListColItem>& columns);
    void GetCheckedColumns(std::vector<SListColItem>& out) const { out = m_checked; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void CollectChecked();

    int m_dpi;
    QListWidget* m_list = nullptr;
    std::vector<SListColItem> m_columns;
    std::vector<SListColItem> m_checked;
};
