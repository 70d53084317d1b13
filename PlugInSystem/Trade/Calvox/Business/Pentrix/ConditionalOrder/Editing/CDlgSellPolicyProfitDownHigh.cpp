/*
 * Adds to the shared fall-back panel the clauses of fall-back 3: how far the price has fallen from
 * the range high, and the floor it must still hold. The constructor hands the base its control
 * pairs, CheckClauses and OnLeaveClause judge what was typed, and CheckRange3 and CheckRange4 test
 * the latest price against those inputs.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownHigh.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"

namespace {
// The fall-back-3 panels' one guard (see fall-back 1).
int g_downHighEchoGuard = 0;
// A stored fall from the range high is at most all of it; a new one keeps the edit's own bound.
constexpr double kStoredFallLimit = 100.0;
}  // namespace

CDlgSellPolicyProfitDownHigh::CDlgSellPolicyProfitDownHigh(SPolicyGroup* group, CDlgSellPolicy* editor, int concise,
                                                           int index)
    : CFallBackPanel(ESellPolicyType::FallBack3, kIds, group, editor, concise, index),
      m_fields{{{kIds.percent, kIds.price, 4, false},
                {kMaxRiseUpperId, kRangeHighUpperId, 8, false},
                {kRiseId, kFloorId, 16, false}},
               {{kFallId, 12, kStoredFallLimit, false}},
               {kRiseId, kMaxRiseUpperId, kIds.percent}}
{
}

int& CDlgSellPolicyProfitDownHigh::EchoGuard() const
{
    return g_downHighEchoGuard;
}

std::vector<SSentencePart> CDlgSellPolicyProfitDownHigh::Sentence() const
{
    return FallBack3Sentence(Form(), RangeIds(), kFallId, kFloorId, kRiseId, kCalculatorId);
}

int CDlgSellPolicyProfitDownHigh::HasCompleteInput()
{
    // The upper rise bound may stay at zero when m_lowerOnly is set. A fall of 0 counts as
    // complete here; CheckClauses is stricter and refuses it.
    return Value(kIds.percent) > 0.0 && (Value(kMaxRiseUpperId) > 0.0 || m_lowerOnly != 0) && Value(kRiseId) > 0.0 &&
                   Value(kFallId) >= 0.0
               ? 1
               : 0;
}

int CDlgSellPolicyProfitDownHigh::CheckRange3()
{
    if (!CanCheck())
        return 0;
    // A latest price exactly at the floor still passes.
    return LatestCents() >= ScaledCentPrice(Value(kFloorId)) ? 1 : 0;
}

int CDlgSellPolicyProfitDownHigh::CheckRange4()
{
    if (!CanCheck())
        return 0;
    return LatestAtMost(m_editor->GetFallFromHighTriggerPrice(static_cast<float>(Value(kFallId)))) ? 1 : 0;
}

int CDlgSellPolicyProfitDownHigh::CheckClauses()
{
    // The range bounds are judged first, and the first failing clause ends the check.
    if (CheckMaxRise() == 0 || CheckRangeBounds() == 0)
        return 0;
    if (Value(kFallId) <= 0.0)
        return Refuse("-请输入一个大于0的跌幅");
    if (Value(kRiseId) <= 0.0)
        return Refuse("-请输入一个大于0的区间涨幅");
    if (Value(kFloorId) <= 0.0)
        return Refuse("-请输入一个大于0的当前行情价");
    return 1;
}

void CDlgSellPolicyProfitDownHigh::OnLeaveClause(int id, double value)
{
    // Leaving a control only warns, so Refuse's result is dropped below; CheckClauses is what
    // returns a verdict.
    if (value > 0.0)
        return;
    if (id == kRiseId)
        (void)Refuse("-请输入一个大于0的区间涨幅");
    else if (id == kFloorId)
        (void)Refuse("-请输入一个大于0的当前行情价");
    else if (id == kFallId)
        (void)Refuse("-请输入一个大于0的跌幅");
}
