#pragma once

// The editor's condition area as built: the restrict-submission panel (placed with no height)
// above the scrolling host of the condition panels, both in the editor's condition slot. UI
// thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyScroll.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"

#include <memory>

class CDlgSellPriceLimit;

class CSellConditionArea final : public ISellConditionArea {
public:
    // Makes both windows as children of the editor, in its condition slot.
    CSellConditionArea(SPolicyGroup* group, int concise, CDlgSellPolicy* editor, SellPanelFactory factory = {});
    ~CSellConditionArea();

    [[nodiscard]] int CountPanels(int type) const override;
    void SetAllEnableCheck(bool checked) override;
    [[nodiscard]] bool AllEnableChecked() const override;
    void LayoutPanels(QWidget* area, bool concise, bool active) override;
    void ShowPanelSummaries() override;
    void RecalcPanels() override;
    void RecalcRestrictLimits() override;
    void UpdatePanelLimits() override;
    void ArmPanels() override;
    [[nodiscard]] bool RestrictsAllConditions() const override;

    [[nodiscard]] bool CheckConditions() override;
    [[nodiscard]] bool SaveConditions() override;
    [[nodiscard]] bool RestrictionOn() const override;
    [[nodiscard]] bool NoEnableChecked() const override;
    void ShowConditionPanel(bool show, int type, int index) override;

    [[nodiscard]] CDlgSellPolicyScroll& Host() const { return *m_host; }
    [[nodiscard]] CDlgSellPriceLimit& Restrict() const { return *m_restrict; }

private:
    std::unique_ptr<CDlgSellPriceLimit> m_restrict;
    std::unique_ptr<CDlgSellPolicyScroll> m_host;
};
