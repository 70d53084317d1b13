#pragma once

// "调整栏目顺序": moves the columns of one report list up and down, or back to the configured
// order. The caller reads the edited order after OK. UI thread.
#include "Common/Records/SListColItem.h"
#include "Platform/Widgets/CDialog.h"

#include <vector>

class QListWidget;

class CDlgChangeColumnSequence final : public CDialog {
public:
    static constexpr int kTemplateId = 7054;
    static constexpr int kListId = 7060;
    static constexpr int kUpId = 3;       // "上移"
    static constexpr int kDownId = 4;     // "下移"
    static constexpr int kRestoreId = 5;  // "还原"

    CDlgChangeColumnSequence(CWnd* parent, int dpi);
    ~CDlgChangeColumnSequence() override;

    // Either set is kept as it was when the given one is empty.
    void SetColumns(const std::vector<SListColItem>& current, const std::vector<SListColItem>& defaults);
    void GetColumns(std::vector<SListColItem>& out) const { out = m_current; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void Fill(int select);
    void Move(int offset);
    void Restore();

    int m_dpi;
    QListWidget* m_list = nullptr;
    std::vector<SListColItem> m_current;
    std::vector<SListColItem> m_defaults;
};
