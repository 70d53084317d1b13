/*
 * Keeps a take-profit percent and a price in step with the buy cost: a change to either one
 * recomputes the other. Load fills the percent from the stored entry and only then bounds it, and
 * a price edit renews that bound after writing the percent. Values that do not lie above zero or
 * above the cost are refused on leaving an edit and again in CheckValues.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitSC.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Common/Controls/CNumberEdit.h"

namespace {
// The take-profit panels' one guard (see the stop-loss panel).
int g_scEchoGuard = 0;
}  // namespace

CDlgSellPolicyProfitSC::CDlgSellPolicyProfitSC(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index)
    : CSellConditionPanel(ESellPolicyType::TakeProfit, kIds, group, editor, concise, index)
{
}

void CDlgSellPolicyProfitSC::Load()
{
    // Without an editor the panel is neither loaded nor armed.
    if (m_editor != nullptr && LoadPercentEntry(stop_loss_field::kLine))
        UpdateLimits();
}

void CDlgSellPolicyProfitSC::UpdateLimits()
{
    if (m_editor != nullptr && m_percent != nullptr)
        sell_panel::BoundRiseByPriceLimit(*m_percent, BuyCost());
}

std::vector<SSentencePart> CDlgSellPolicyProfitSC::Sentence() const
{
    return TakeProfitSentence(m_concise != 0, kIds.price, kIds.percent);
}

double CDlgSellPolicyProfitSC::PriceFromPercent(double percent, double cost) const
{
    // A 10 % rise on a cost of 10.00 gives 10.00 * 1.10 = 11.00.
    return cost * (1.0 + percent * 0.01);
}

void CDlgSellPolicyProfitSC::OnValueChange(int id)
{
    const double cost = BuyCost();
    Couple(
        id, g_scEchoGuard, [&] { PriceFromPositivePercent(cost); },
        [&] {
            const double price = m_price->GetValue();
            // A zero cost would divide by zero, and a price at or below the cost is no rise, so
            // the percent is emptied instead.
            if (cost > 0.0 && price > cost) {
                // The edit rounds to its two decimals itself: 11.00 against 10.00 is 10.00 %.
                m_percent->SetValue((price - cost) / cost * 100.0, TRUE);
                UpdateLimits();
            } else {
                m_percent->clear();
            }
        });
}

void CDlgSellPolicyProfitSC::OnLeave(int id, double value)
{
    if (id == kIds.percent && value <= 0.0)
        (void)Refuse("-请输入一个大于0的涨幅");
    else if (id == kIds.price && m_editor != nullptr && BuyCost() >= value)
        (void)Refuse("-请输入一个大于买入成本的价格");
}

// The price must lie strictly above the cost; a price equal to it is refused. 1 means both values
// passed.
int CDlgSellPolicyProfitSC::CheckValues()
{
    if (m_percent->GetValue() <= 0.0)
        return Refuse("-请输入一个大于0的涨幅");
    if (BuyCost() >= m_price->GetValue())
        return Refuse("-请输入一个大于买入成本价的价格");
    return 1;
}
