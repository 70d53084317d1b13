#pragma once

// The take-profit panel: the stop-loss panel's mirror, selling when the price rises to a percent
// above the buy cost. Its percent is bounded so that the derived price stays within the price
// edit's limit. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionPanel.h"

class CDlgSellPolicyProfitSC final : public CSellConditionPanel {
public:
    static constexpr int kTemplateId = 3093;
    static constexpr SConditionPanelIds kIds{1478, 1484, 1485, 1406, 1579};

    CDlgSellPolicyProfitSC(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    void UpdateLimits() override;

protected:
    [[nodiscard]] STemplate Template() const override { return {494, 32, 453, 18}; }
    void Load() override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    void OnValueChange(int id) override;
    [[nodiscard]] int CheckValues() override;
    [[nodiscard]] double PriceFromPercent(double percent, double cost) const override;
    void OnLeave(int id, double value) override;
};
