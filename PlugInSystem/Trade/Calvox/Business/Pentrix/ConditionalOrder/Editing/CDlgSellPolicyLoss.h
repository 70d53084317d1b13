#pragma once

// The stop-loss panel: sell when the price falls to a percent below the buy cost. The percent is
// stored; the trigger price beside it follows it. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionPanel.h"

class CDlgSellPolicyLoss final : public CSellConditionPanel {
public:
    static constexpr int kTemplateId = 3091;
    static constexpr SConditionPanelIds kIds{1477, 1482, 1483, 1405, 1578};

    CDlgSellPolicyLoss(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

protected:
    [[nodiscard]] STemplate Template() const override { return {466, 32, 417, 19}; }
    void Load() override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    void OnValueChange(int id) override;
    [[nodiscard]] int CheckValues() override;
    [[nodiscard]] double PriceFromPercent(double percent, double cost) const override;
    void OnLeave(int id, double value) override;
};
