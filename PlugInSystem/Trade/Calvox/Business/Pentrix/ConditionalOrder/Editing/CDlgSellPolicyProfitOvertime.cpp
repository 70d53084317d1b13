/*
 * Edits the holding-period condition: a number of periods held, joined with a rise over the buying
 * cost that can be typed as a percent or as a price. Load fills the inputs from the stored entry,
 * OnValueChange recomputes one of price and percent when the other changes, and CheckValues judges
 * them. WriteEntry stores the period and the percent but not the price, which follows from the
 * cost.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitOvertime.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Common/Controls/CFloatEdit.h"
#include "Common/Controls/CPriceEdit.h"

#include <QLineEdit>

#include <cstdint>
#include <limits>
#include <string>

namespace {
// The holding-period panels' one guard (see the stop-loss panel).
int g_overtimeEchoGuard = 0;
}  // namespace

CDlgSellPolicyProfitOvertime::CDlgSellPolicyProfitOvertime(SPolicyGroup* group, CDlgSellPolicy* editor, int concise,
                                                           int index)
    : CSellConditionPanel(ESellPolicyType::Overtime, kIds, group, editor, concise, index)
{
}

void CDlgSellPolicyProfitOvertime::BuildInputs()
{
    m_period = new QLineEdit(Surface());
    m_period->setGeometry(DialogRect(252, 0, 40, 14));
    AddControl(kPeriodId, m_period);
    auto* price = new CPriceEdit(Surface());
    price->SetAllowMinus(false);
    price->SetMaxChars(7);
    price->SetMaxValue(sell_panel::kPriceLimit);
    price->setGeometry(DialogRect(446, 0, 40, 14));
    price->SubclassDlgItem(kIds.price, this);
    auto* percent = new CFloatEdit(Surface());
    percent->SetMaxChars(6);
    percent->setGeometry(DialogRect(106, 15, 40, 14));
    percent->SubclassDlgItem(kIds.percent, this);
    m_price = price;
    m_percent = percent;
    // The period is typed text the investor changes like the other inputs.
    QObject::connect(m_period, &QLineEdit::textEdited, Surface(), [this] {
        // textEdited is not emitted by setText, so the period written by Load does not mark the
        // editor changed.
        if (IsArmed() && m_editor != nullptr)
            m_editor->SetChanged(true);
    });
}

std::vector<QWidget*> CDlgSellPolicyProfitOvertime::Inputs() const
{
    return {m_period, m_price, m_percent};
}

int CDlgSellPolicyProfitOvertime::Period() const
{
    // The digits up to the first other character, as a whole number; none give 0.
    const std::string text = m_period->text().toStdString();
    // "12a5" gives 12 and "-5" gives 0. The limit is tested after each digit, so a long run of
    // digits ends at the 32-bit maximum and value itself cannot overflow.
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<int>(value);
}

void CDlgSellPolicyProfitOvertime::Load()
{
    if (m_editor == nullptr || !LoadPercentEntry(overtime_field::kRise))
        return;
    m_period->setText(QString::number(Item()->Entry(m_condition, 0).Get(overtime_field::kHoldPeriods)));
    // The stored rise is held to the price limit for the present cost.
    sell_panel::BoundRiseByPriceLimit(*m_percent, BuyCost());
}

std::vector<SSentencePart> CDlgSellPolicyProfitOvertime::Sentence() const
{
    std::string text;
    const int sellType = m_editor->GetSellType(&text);
    const bool concise = m_concise != 0;
    return OvertimeSentence(concise, OvertimeUnit(concise, sellType, QString::fromStdString(text)), kPeriodId,
                            kIds.price, kIds.percent);
}

std::size_t CDlgSellPolicyProfitOvertime::RestrictFlagAt() const
{
    return overtime_field::kRangeFlag.offset;
}

double CDlgSellPolicyProfitOvertime::PriceFromPercent(double percent, double cost) const
{
    // A cost of 20 and a rise of 5 give 20 * 1.05 = 21; a rise of -5 gives 19.
    return cost * (1.0 + percent * 0.01);
}

void CDlgSellPolicyProfitOvertime::OnValueChange(int id)
{
    const double cost = BuyCost();
    Couple(
        id, g_overtimeEchoGuard,
        // Any rise, also none or a fall, moves the price.
        [&] { m_price->SetValue(PriceFromPercent(m_percent->GetValue(), cost), TRUE); },
        [&] {
            // The percent is a share of the cost, so without a positive cost there is nothing to
            // divide by and the field is emptied. With a cost of 20, a price of 21 gives 1 / 20 *
            // 100 = 5, which is then held to the price limit.
            if (cost > 0.0) {
                m_percent->SetValue((m_price->GetValue() - cost) / cost * 100.0, TRUE);
                sell_panel::BoundRiseByPriceLimit(*m_percent, cost);
            } else {
                m_percent->clear();
            }
        });
}

void CDlgSellPolicyProfitOvertime::WriteEntry(CSellConditionEntry& entry)
{
    entry.Set(overtime_field::kHoldPeriods, static_cast<std::int32_t>(Period()));
    entry.Set(overtime_field::kRise, sell_panel::StoredPercent(m_percent->GetValue()));
}

int CDlgSellPolicyProfitOvertime::CheckValues()
{
    const int period = Period();
    // An empty or non-numeric period reads as 0 and ends here; an oversized one reads as the
    // 32-bit maximum and fails the next test.
    if (period <= 0)
        return Refuse("-请输入持股周期");
    if (period > kMaxPeriod)
        return Refuse("-持股周期超出范围(1~" + std::to_string(kMaxPeriod) + ")");
    // A rise of -100 or less would put the price at zero or below.
    if (m_percent->GetValue() <= -100.0)
        return Refuse("-涨幅太小");
    if (m_percent->text().isEmpty())
        return Refuse("-请输入涨幅");
    // The price must be positive only in the concise form; the other form passes without one.
    if (m_price->GetValue() > 0.0 || m_concise == 0)
        return 1;
    return Refuse("-请输入一个大于0的价格");
}
