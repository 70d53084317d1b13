#pragma once

// The fall-back-2 panel: sell at once in the take-profit quote mode when the range high has
// reached a level (or lies in a band) over the cost and the price has fallen back into a band
// over the cost. It needs no entered range high. Up to five entries. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CFallBackPanel.h"

class CDlgSellPolicyProfitDownLow final : public CFallBackPanel {
public:
    static constexpr int kTemplateId = 3098;
    // check, range-high lower bound, maximum-rise lower bound, detail, status.
    static constexpr SConditionPanelIds kIds{1620, 1621, 1623, 1625, 1630};
    static constexpr int kRangeHighUpperId = 1622;
    static constexpr int kMaxRiseUpperId = 1624;
    static constexpr int kPriceLowId = 1626;
    static constexpr int kPriceHighId = 1627;
    static constexpr int kRiseLowId = 1628;
    static constexpr int kRiseHighId = 1629;

    CDlgSellPolicyProfitDownLow(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);

    [[nodiscard]] int HasCompleteInput() override;
    [[nodiscard]] int CheckRange3() override;

protected:
    [[nodiscard]] STemplate Template() const override { return {539, 64, 498, 18}; }
    [[nodiscard]] const SFields& Fields() const override { return m_fields; }
    [[nodiscard]] int& EchoGuard() const override;
    [[nodiscard]] bool NeedsRangeHigh() const override { return false; }
    [[nodiscard]] std::vector<SSentencePart> Sentence() const override;
    [[nodiscard]] int CheckClauses() override;
    void OnLeaveClause(int id, double value) override;

private:
    SFields m_fields;
};
