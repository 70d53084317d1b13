/*
 * Keeps a fall percent and a trigger price in step around the buy cost. An edit to either one goes
 * through Couple, which recalculates the partner and uses the guard to tell the echo from a real
 * edit. Leaving a field only reports a bad value, while CheckValues decides whether the panel
 * passes.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyLoss.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Common/Controls/CNumberEdit.h"

namespace {
// The stop-loss panels' one guard: the id of the edit whose change the panel answered last, so
// that the notice of the partner it wrote is taken as that answer's echo once.
int g_lossEchoGuard = 0;
}  // namespace

CDlgSellPolicyLoss::CDlgSellPolicyLoss(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index)
    : CSellConditionPanel(ESellPolicyType::StopLoss, kIds, group, editor, concise, index)
{
}

void CDlgSellPolicyLoss::Load()
{
    if (LoadPercentEntry(stop_loss_field::kLine))
        m_percent->SetMaxValue(100.0);
}

std::vector<SSentencePart> CDlgSellPolicyLoss::Sentence() const
{
    return StopLossSentence(m_concise != 0, kIds.price, kIds.percent);
}

// With a cost of 20.00 and 5 percent the price is 20 * 0.95 = 19.00.
double CDlgSellPolicyLoss::PriceFromPercent(double percent, double cost) const
{
    return cost * (1.0 - percent * 0.01);
}

void CDlgSellPolicyLoss::OnValueChange(int id)
{
    const double cost = BuyCost();
    Couple(
        id, g_lossEchoGuard, [&] { PriceFromPositivePercent(cost); },
        [&] {
            const double price = m_price->GetValue();
            // The inverse step: price 19 at cost 20 gives 1 / 20 * 100 = 5. Without a cost, or
            // with a price not below it, no fall exists and the percent is emptied.
            if (cost > 0.0 && price < cost)
                m_percent->SetValue((cost - price) / cost * 100.0, TRUE);
            else
                m_percent->clear();
        });
}

void CDlgSellPolicyLoss::OnLeave(int id, double value)
{
    if (id == kIds.percent && value <= 0.0)
        (void)Refuse("-请输入一个大于0的跌幅");
    else if (id == kIds.price && m_editor != nullptr && BuyCost() <= value)
        (void)Refuse("-请输入一个小于买入成本的价格");
}

// Stops at the first refusal; both percent limits are exclusive.
int CDlgSellPolicyLoss::CheckValues()
{
    const double percent = m_percent->GetValue();
    const double price = m_price->GetValue();
    if (percent <= 0.0 || percent >= 100.0)
        return Refuse("-请确认跌幅（>0 且 ＜100）");
    if (BuyCost() <= price)
        return Refuse("-请输入一个小于买入成本价的价格");
    if (price <= 0.0)
        return Refuse("-请输入一个大于0的价格");
    return 1;
}
