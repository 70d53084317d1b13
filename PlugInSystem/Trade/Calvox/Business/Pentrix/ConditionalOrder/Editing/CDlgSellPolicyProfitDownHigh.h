#pragma once

// The fall-back-3 panel: sell at once in the take-profit quote mode when the range high has
// reached a level (or lies in a band) over the cost, the price has fallen from the range high
// by a percent, and the price is still at least a floor over the cost. Up to five entries.
// UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"

class CDlgSellPolicyProfitDownHigh final : public CFallBackPanel {
public:
    static constexpr int kTemplateId = 3099;
    // check, range-high lower bound, maximum-rise lower bound, detail, status.
    static constexpr SConditionPanelIds kIds{1631, 1621, 1623, 1633, 1632};
    static constexpr int kRangeHighUpperId = 1622;
    static constexpr int kMaxRiseUpperId = 1624;
    static constexpr int kFallId = 1634;
    static constexpr int kFloorId = 1635;
    static constexpr int kRiseId = 1636;

    CDlgSellPolicyProfitDownHigh(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    [[nodiscard]] int HasCompleteInput() override;
    [[nodiscard]] int CheckRange3() override;
    [[nodiscard]] int CheckRange4() override;

protected:
    [[nodiscard]] STemplate Template() const override { return {539, 64, 498, 18}; }
    [[nodiscard]] const SFields& Fields() const override { return m_fields; }
    [[nodiscard]] int& EchoGuard() const override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    [[nodiscard]] int CheckClauses() override;
    void OnLeaveClause(int id, double value) override;

private:
    SFields m_fields;
};
