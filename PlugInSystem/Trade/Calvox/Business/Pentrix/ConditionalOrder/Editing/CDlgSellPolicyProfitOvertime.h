#pragma once

// The holding-period panel: sell at the take-profit quote mode once the stock was held for a
// number of market K-line bars (the editor's sell type is the bar) while its rise over the
// buy cost is at most a percent, which may be negative. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionPanel.h"

class QLineEdit;

class CDlgSellPolicyProfitOvertime final : public CSellConditionPanel {
public:
    static constexpr int kTemplateId = 3096;
    static constexpr SConditionPanelIds kIds{1481, 1504, 1505, 1409, 1582};
    static constexpr int kPeriodId = 1518;
    static constexpr int kMaxPeriod = 60'000;

    CDlgSellPolicyProfitOvertime(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

protected:
    [[nodiscard]] STemplate Template() const override { return {607, 48, 566, 16}; }
    void BuildInputs() override;
    [[nodiscard]] std::vector<QWidget*> Inputs() const override;
    void Load() override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    void OnValueChange(int id) override;
    void WriteEntry(CSellConditionEntry& entry) override;
    [[nodiscard]] int CheckValues() override;
    [[nodiscard]] double PriceFromPercent(double percent, double cost) const override;
    [[nodiscard]] std::size_t RestrictFlagAt() const override;

private:
    [[nodiscard]] int Period() const;

    QLineEdit* m_period = nullptr;
};
