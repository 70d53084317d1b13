/*
 * Implements a fall-back condition on top of CFallBackPanel: the constructor describes the
 * clause's edits, and the methods judge their values. CheckRange2 and CheckRange3 compare the
 * latest price with the fall-back trigger and the floor, while CheckClauses validates the entries
 * themselves. OnLeaveClause gives some of the same refusals earlier, as a field is left.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDown.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Common/Controls/CPriceEdit.h"

namespace {
// The fall-back-1 panels' one guard, shared by all five: the id of the edit whose change a panel
// answered last, so that the queued notice of the partner it wrote is taken as its echo once.
int g_echoGuard = 0;
// Handed to m_fields together with the ratio edit.
constexpr double kRatioLimit = 9999.99;
}  // namespace

CDlgSellPolicyProfitDown::CDlgSellPolicyProfitDown(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index)
    : CDlgSellPolicyProfitDown(ESellPolicyType::FallBack1, kIds,
                               {kRangeHighUpperId, kMaxRiseUpperId, kRatioId, kFloorId, kRiseId}, group, editor,
                               concise, index)
{
}

// Takes the type and all control ids as parameters, so the same layout can serve other ids. The
// first three rows pair a percent edit with its price edit: percent and price, maximum rise and
// upper range high, rise and floor.
CDlgSellPolicyProfitDown::CDlgSellPolicyProfitDown(ESellPolicyType type, const SConditionPanelIds& ids,
                                                   const SClauseIds& clause, SPolicyGroup* group,
                                                   CDlgSellPolicy* editor, int concise, int index)
    : CFallBackPanel(type, ids, group, editor, concise, index),
      m_clause(clause), m_fields{{{ids.percent, ids.price, 4, false},
                                  {clause.maxRiseUpper, clause.rangeHighUpper, 8, false},
                                  {clause.rise, clause.floor, 16, true}},
                                 {{clause.ratio, 12, kRatioLimit, true}},
                                 {clause.ratio, ids.percent, clause.maxRiseUpper, clause.rise}}
{
}

// Returns a reference, so a write through it is seen by every panel using this guard.
int& CDlgSellPolicyProfitDown::EchoGuard() const
{
    return g_echoGuard;
}

std::vector<SSentencePart> CDlgSellPolicyProfitDown::Sentence() const
{
    return FallBack1Sentence(Form(), RangeIds(), m_clause.ratio, m_clause.floor, m_clause.rise, kCalculatorId,
                             JoinsTail());
}

int CDlgSellPolicyProfitDown::HasCompleteInput()
{
    // The maximum rise may be missing only when m_lowerOnly is set.
    return Value(m_ids.percent) > 0.0 && (Value(m_clause.maxRiseUpper) > 0.0 || m_lowerOnly != 0) &&
                   Value(m_clause.ratio) > 0.0 && Value(m_clause.rise) >= 0.0 && !IsEmpty(m_clause.rise)
               ? 1
               : 0;
}

// A 0 means either that no check was possible or that the latest price is above the trigger the
// editor works out from the ratio.
int CDlgSellPolicyProfitDown::CheckRange2()
{
    if (!CanCheck())
        return 0;
    return LatestAtMost(m_editor->GetFallbackTriggerPrice(static_cast<float>(Value(m_clause.ratio)))) ? 1 : 0;
}

// Equality passes: a latest price exactly at the floor meets the condition.
int CDlgSellPolicyProfitDown::CheckRange3()
{
    if (!CanCheck())
        return 0;
    return LatestCents() >= ScaledCentPrice(Value(m_clause.floor)) ? 1 : 0;
}

// Returns at the first failure, so one refusal is raised at a time and later checks can rely on
// earlier ones.
int CDlgSellPolicyProfitDown::CheckClauses()
{
    if (CheckMaxRise() == 0)
        return 0;
    if (Value(m_clause.ratio) <= 0.0)
        return Refuse("-请输入一个大于0的回落幅度");
    if (CheckRangeBounds() == 0)
        return 0;
    if (Value(m_clause.rise) <= 0.0)
        return Refuse("-请输入一个大于0的区间涨幅");
    if (IsEmpty(m_clause.rise))
        return Refuse("-请输入涨幅");
    // The floor may equal the buy cost: at a cost of 10.00, 10.00 passes and 9.99 is refused.
    if (BuyCost() > Value(m_clause.floor))
        return Refuse("-请输入一个大于等于买入成本价的当前行情价格");
    return 1;
}

// The results of Refuse are dropped because leaving a field only informs; CheckClauses does the
// blocking.
void CDlgSellPolicyProfitDown::OnLeaveClause(int id, double value)
{
    if (id == m_clause.ratio && value <= 0.0)
        (void)Refuse("-请输入一个大于0的回落幅度");
    else if (id == m_clause.rise && value <= 0.0)
        (void)Refuse("-请输入一个大于0的区间涨幅");
    else if (id == m_clause.floor && m_editor != nullptr && BuyCost() > value)
        (void)Refuse("-请输入一个大于等于买入成本的当前行情价格");
}
