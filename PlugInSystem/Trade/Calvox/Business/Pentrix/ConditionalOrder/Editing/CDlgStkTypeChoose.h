#pragma once

// The product chosen before a new sell group is made: stocks or treasury reverse repos. UI
// thread.
#include "Platform/Widgets/CDialog.h"

class CDlgStkTypeChoose final : public CDialog {
public:
    static constexpr int kTemplateId = 3102;
    static constexpr int kStockId = 1221;
    static constexpr int kRepoId = 1222;

    explicit CDlgStkTypeChoose(CWnd* parent);

    // 0 stocks, 1 treasury reverse repos.
    [[nodiscard]] int Value() const { return m_value; }

protected:
    bool OnInitDialog() override;

private:
    int m_value = 0;
};
