#pragma once

// The fall-back-1 panel: sell at once in the take-profit quote mode when the range high has
// reached a level (or lies in a band) over the cost, the price has fallen back from it by a
// share of that rise, and the price is still at least a floor over the cost. Up to five
// entries. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"

class CDlgSellPolicyProfitDown : public CFallBackPanel {
public:
    static constexpr int kTemplateId = 3094;
    // check, range-high lower bound, maximum-rise lower bound, detail, status.
    static constexpr SConditionPanelIds kIds{1479, 1486, 1487, 1407, 1580};
    static constexpr int kRangeHighUpperId = 1490;
    static constexpr int kMaxRiseUpperId = 1491;
    static constexpr int kRatioId = 1513;
    static constexpr int kFloorId = 1488;
    static constexpr int kRiseId = 1489;

    CDlgSellPolicyProfitDown(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    [[nodiscard]] int HasCompleteInput() override;
    [[nodiscard]] int CheckRange2() override;
    [[nodiscard]] int CheckRange3() override;

protected:
    // The fall-back-1 inputs of a panel whose controls have other ids (the extended fall-back).
    struct SClauseIds {
        int rangeHighUpper, maxRiseUpper, ratio, floor, rise;
    };
    CDlgSellPolicyProfitDown(ESellPolicyType type, const SConditionPanelIds& ids, const SClauseIds& clause,
                             SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    [[nodiscard]] STemplate Template() const override { return {539, 48, 498, 18}; }
    // The sentence's last line closes in one run.
    [[nodiscard]] virtual bool JoinsTail() const { return false; }
    [[nodiscard]] const SFields& Fields() const override { return m_fields; }
    [[nodiscard]] int& EchoGuard() const override;
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    [[nodiscard]] int CheckClauses() override;
    void OnLeaveClause(int id, double value) override;

    SClauseIds m_clause;

private:
    SFields m_fields;
};
