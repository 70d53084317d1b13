#pragma once

// The condition-type chooser: one box per condition type, ticked for the types the group has;
// OK refuses a choice that would hold more conditions than a group may. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <array>

class CDlgSellPolicy;
class QCheckBox;
class SPolicyGroup;

class CDlgSellPolicyConfig final : public CDialog {
public:
    static constexpr int kTemplateId = 3097;
    // The boxes of condition types 1..7.
    static constexpr std::array<int, 7> kTypeBoxIds{1308, 1309, 1310, 1312, 1313, 1311, 1314};

    CDlgSellPolicyConfig(CDlgSellPolicy* editor, const SPolicyGroup* group, CWnd* parent);
    ~CDlgSellPolicyConfig() override;

    // After IDOK: whether condition type (1..7) was ticked.
    [[nodiscard]] bool Ticked(int type) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDlgSellPolicy* m_editor;
    const SPolicyGroup* m_group;
    std::array<QCheckBox*, 7> m_boxes{};
    std::array<bool, 7> m_ticked{};
};
