/*
 * Adds to the shared fall-back panel the clause of fall-back 2: a band over the cost into which
 * the price must have fallen back, each edge given as a rise and a price. The constructor pairs
 * those controls for the base, CheckClauses and OnLeaveClause judge the typed values, and
 * CheckRange3 tests whether the latest price lies in the band.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownLow.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"

namespace {
// The fall-back-2 panels' one guard (see fall-back 1).
int g_downLowEchoGuard = 0;
}  // namespace

CDlgSellPolicyProfitDownLow::CDlgSellPolicyProfitDownLow(SPolicyGroup* group, CDlgSellPolicy* editor, int concise,
                                                         int index)
    : CFallBackPanel(ESellPolicyType::FallBack2, kIds, group, editor, concise, index),
      m_fields{{{kIds.percent, kIds.price, 4, false},
                {kMaxRiseUpperId, kRangeHighUpperId, 8, false},
                {kRiseLowId, kPriceLowId, 12, false},
                {kRiseHighId, kPriceHighId, 16, false}},
               {},
               {kRiseLowId, kRiseHighId, kMaxRiseUpperId, kIds.percent}}
{
}

int& CDlgSellPolicyProfitDownLow::EchoGuard() const
{
    return g_downLowEchoGuard;
}

std::vector<SSentencePart> CDlgSellPolicyProfitDownLow::Sentence() const
{
    return FallBack2Sentence(Form(), RangeIds(), kPriceLowId, kPriceHighId, kRiseLowId, kRiseHighId, kCalculatorId);
}

int CDlgSellPolicyProfitDownLow::HasCompleteInput()
{
    // The upper rise bound may be zero when m_lowerOnly is set. An upper band edge of 0 passes
    // here, but CheckClauses refuses it.
    return Value(kIds.percent) > 0.0 && (Value(kMaxRiseUpperId) > 0.0 || m_lowerOnly != 0) && Value(kRiseLowId) > 0.0 &&
                   Value(kRiseHighId) >= 0.0
               ? 1
               : 0;
}

int CDlgSellPolicyProfitDownLow::CheckRange3()
{
    if (!CanCheck())
        return 0;
    const std::int64_t latest = LatestCents();
    // Both edges belong to the band.
    return ScaledCentPrice(Value(kPriceLowId)) <= latest && latest <= ScaledCentPrice(Value(kPriceHighId)) ? 1 : 0;
}

int CDlgSellPolicyProfitDownLow::CheckClauses()
{
    if (CheckMaxRise() == 0 || CheckRangeBounds() == 0)
        return 0;
    if (Value(kRiseLowId) <= 0.0)
        return Refuse("-请输入一个大于0的区间涨幅(区间-低)");
    if (Value(kRiseHighId) <= 0.0)
        return Refuse("-请输入一个大于0的区间涨幅(区间-高)");
    if (Value(kPriceLowId) <= 0.0)
        return Refuse("-请输入一个大于0的当前行情价(区间-低)");
    if (Value(kPriceHighId) <= 0.0)
        return Refuse("-请输入一个大于0的当前行情价(区间-高)");
    // Equal edges are allowed and narrow the band to a single price. The order is tested last,
    // once both prices are known to be positive.
    if (Value(kPriceLowId) > Value(kPriceHighId))
        return Refuse("-当前行情价(区间-高)要大于等于当前行情价(区间-低)");
    return 1;
}

void CDlgSellPolicyProfitDownLow::OnLeaveClause(int id, double value)
{
    // Each message here only warns on leaving the control; CheckClauses repeats the tests and
    // returns the verdict.
    if (value > 0.0)
        return;
    if (id == kRiseLowId)
        (void)Refuse("-请输入一个大于0的区间涨幅(区间-低)");
    else if (id == kRiseHighId)
        (void)Refuse("-请输入一个大于0的区间涨幅(区间-高)");
    else if (id == kPriceLowId)
        (void)Refuse("-请输入一个大于0的当前行情价(区间-低)");
    else if (id == kPriceHighId)
        (void)Refuse("-请输入一个大于0的当前行情价(区间-高)");
}
