// What the condition panels and their dialogs ask of the editor: reference prices, trigger
// prices, the effective window and the execution state of a condition.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgCalcDownRate.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgPolicyDetail.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/WindowHelpers.h"

#include <QComboBox>
#include <QDateEdit>

// The entered buy cost, read from the control on each call, so the figures below follow the form
// and not the stored group.
double CDlgSellPolicy::GetBuyCost() const
{
    return m_c->buyCost->GetValue();
}

// Only what was entered. GetRangeHigh may raise it by the quote, so callers that must judge the
// investor's own input use this one.
double CDlgSellPolicy::GetBaseRangeHigh() const
{
    return m_c->rangeHigh->GetValue();
}

double CDlgSellPolicy::GetPreClose() const
{
    return m_c->preClose->GetValue();
}

double CDlgSellPolicy::GetRangeHigh() const
{
    const double entered = GetBaseRangeHigh();
    // A group for today or later also counts the quote's price. The quote is single precision,
    // so both sides are compared as floats to the cent, never as a double against a float.
    if (m_data != nullptr && PlannedDate() >= m_data->TradeDate() &&
        ScaledCentPrice(static_cast<double>(m_secondPrice)) >
            ScaledCentPrice(static_cast<double>(static_cast<float>(entered))))
        return static_cast<double>(m_secondPrice);
    return entered;
}

// Highest rise over the cost in percent: cost 10 and high 12 give 20. A high at or below the cost,
// or a cost of zero, gives 0 and avoids the division.
double CDlgSellPolicy::GetMaxRangeRise() const
{
    const double high = GetRangeHigh();
    const double cost = GetBuyCost();
    return high > cost && cost != 0.0 ? (high / cost - 1.0) * 100.0 : 0.0;
}

// Share of the rise given back since the high, in percent: cost 10, high 12 and latest 11.5 give
// 0.5 / 2, so 25. Requiring the high above the cost keeps the divisor positive.
double CDlgSellPolicy::GetFallbackFromRise() const
{
    const double high = GetRangeHigh();
    const double cost = GetBuyCost();
    return high > cost ? (high - GetLatestPrice()) / (high - cost) * 100.0 : 0.0;
}

// Fall measured against the high itself and not against the rise: high 12 and latest 11.4 give 5.
double CDlgSellPolicy::GetFallFromHigh() const
{
    const double high = GetRangeHigh();
    return high != 0.0 ? (1.0 - GetLatestPrice() / high) * 100.0 : 0.0;
}

// Negative while the latest price is below the cost: cost 10 and latest 9.5 give -5.
double CDlgSellPolicy::GetRiseOverCost() const
{
    const double cost = GetBuyCost();
    return cost != 0.0 ? (GetLatestPrice() / cost - 1.0) * 100.0 : 0.0;
}

// Inverse of GetFallbackFromRise: cost 10, high 12 and 25 percent give 12 - 2 * 0.25 = 11.5, which
// ScaledCentPrice turns into the integer price.
std::int64_t CDlgSellPolicy::GetFallbackTriggerPrice(float percent) const
{
    const double high = GetRangeHigh();
    return ScaledCentPrice(high - (high - GetBuyCost()) * static_cast<double>(percent) * 0.01);
}

// Inverse of GetFallFromHigh: high 12 and 5 percent give 11.4 before scaling.
std::int64_t CDlgSellPolicy::GetFallFromHighTriggerPrice(float percent) const
{
    return ScaledCentPrice(GetRangeHigh() * (1.0 - static_cast<double>(percent) * 0.01));
}

// Returns 0 without a data source; OpenFallbackCalculator takes a price of zero or less as no
// quote.
double CDlgSellPolicy::GetLatestPrice() const
{
    return m_data != nullptr ? static_cast<double>(m_data->GetHoldingLastPrice(m_code)) : 0.0;
}

// The result is the value attached to the chosen entry, not its position in the list; text is
// optional and receives the wording shown.
int CDlgSellPolicy::GetSellType(std::string* text) const
{
    if (text != nullptr)
        *text = m_c->sellType->currentText().toStdString();
    return m_c->sellType->currentData().toInt();
}

// Times are packed as hour * 10000 + minute * 100, so 9:30 becomes 93000. When a choice is missing
// both outputs stay 0 and the result is false. Whether begin lies before end is not compared here.
bool CDlgSellPolicy::GetOrderEffectiveTimes(DWORD& begin, DWORD& end) const
{
    begin = end = 0;
    const SControls& c = *m_c;
    if (c.beginHour == nullptr || c.beginHour->currentIndex() < 0 || c.beginMinute->currentIndex() < 0 ||
        c.endHour->currentIndex() < 0 || c.endMinute->currentIndex() < 0)
        return false;
    begin = static_cast<DWORD>(c.beginHour->currentText().toInt() * 10000 + c.beginMinute->currentText().toInt() * 100);
    end = static_cast<DWORD>(c.endHour->currentText().toInt() * 10000 + c.endMinute->currentText().toInt() * 100);
    return true;
}

int CDlgSellPolicy::CountConditions(int type) const
{
    return m_area != nullptr ? m_area->CountPanels(type) : 0;
}

// Two uses in one call: with apply set it writes value to the panels and returns it; without apply
// it ignores value and only reports whether the panels are flagged. Without a condition area the
// answer is false.
bool CDlgSellPolicy::ApplyRestrictSubmission(bool apply, bool value)
{
    if (m_area == nullptr)
        return false;
    if (apply) {
        m_area->SetAllEnableCheck(value);
        return value;
    }
    return m_area->AllEnableChecked();
}

// The submit date stays empty when there is no data source, which differs from passing a date of
// 0.
std::string CDlgSellPolicy::GetConditionStatusText(bool show, std::span<const BYTE> status) const
{
    if (!IsPolicyGroupValid(m_group))
        return show ? "未提交" : "";
    std::optional<DWORD> submit;
    if (m_data != nullptr)
        submit = m_data->GetSubmitTradeDate(static_cast<EGroupKind>(m_group->Get(policy_group_field::kGroupKind)));
    return SellExecutionStateText(show, status, *m_group, submit);
}

// An invalid group or a missing data source counts as outdated, so callers need no null test of
// their own. A group planned for today is not outdated.
bool CDlgSellPolicy::IsGroupOutdated() const
{
    return !IsPolicyGroupValid(m_group) || m_data == nullptr ||
           m_group->Get(policy_group_field::kTradeDate) < m_data->Now().date;
}

bool CDlgSellPolicy::RestrictsAllConditions() const
{
    return m_area != nullptr && m_area->RestrictsAllConditions();
}

void CDlgSellPolicy::ShowConditionDetail(int type)
{
    CDlgPolicyDetail detail(type, this);
    (void)detail.DoModal();
}

// The checks run in order and only the first refusal is shown. The entered high is tested, not the
// one raised by the quote, so a later quote cannot hide a wrong entry. A high equal to the cost
// passes.
void CDlgSellPolicy::OpenFallbackCalculator(IDownPolicyCheck* checkPanel)
{
    if (m_data == nullptr || checkPanel == nullptr)
        return;
    const char* refusal = nullptr;
    if (GetBuyCost() <= 0.0)
        refusal = "请输入买入成本！";
    else if (GetBaseRangeHigh() <= 0.0)
        refusal = "请输入基准区间最高价！";
    else if (GetBaseRangeHigh() < GetBuyCost())
        refusal = "基准区间最高价不能小于买入成本！";
    else if (GetLatestPrice() <= 0.0)
        refusal = "暂时无法获取到当前行情价格！";
    if (refusal != nullptr) {
        ShowTipMessage(GetSafeHwnd(), refusal);
        return;
    }
    CDlgCalcDownRate calculator(*this, *checkPanel, this);
    (void)calculator.DoModal();
}
