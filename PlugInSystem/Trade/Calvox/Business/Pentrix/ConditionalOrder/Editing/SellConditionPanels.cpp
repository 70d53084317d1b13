/*
 * Turns an editor condition type into a live panel window inside the scroll host. A switch selects
 * the window class, and one template then runs the same steps for each of them: construct, create
 * under the host, hand out the bare pointer. The result is null both for a type the switch doesn't
 * list and for a window whose creation failed, so a caller can't tell the two apart.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellConditionPanels.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyLoss.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDown.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownHigh.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownKZ.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitDownLow.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitOvertime.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyProfitSC.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyScroll.h"

#include <memory>

namespace {
template <class Panel> ISellPolicyTypeWnd* Make(CDlgSellPolicyScroll& host, int index)
{
    auto panel = std::make_unique<Panel>(host.Group(), host.Editor(), host.Concise(), index);
    // The smart pointer still owns the panel here, so a failed creation deletes it on return.
    if (!panel->Create(&host))
        return nullptr;
    // Ownership ends here: nothing in this function deletes the panel after a successful creation.
    return panel.release();
}
}  // namespace

ISellPolicyTypeWnd* MakeSellConditionPanel(CDlgSellPolicyScroll& host, int type, int index)
{
    switch (static_cast<ESellPolicyType>(type)) {
    case ESellPolicyType::StopLoss: return Make<CDlgSellPolicyLoss>(host, index);
    case ESellPolicyType::TakeProfit: return Make<CDlgSellPolicyProfitSC>(host, index);
    case ESellPolicyType::Overtime: return Make<CDlgSellPolicyProfitOvertime>(host, index);
    case ESellPolicyType::FallBack1: return Make<CDlgSellPolicyProfitDown>(host, index);
    case ESellPolicyType::FallBack2: return Make<CDlgSellPolicyProfitDownLow>(host, index);
    case ESellPolicyType::FallBack3: return Make<CDlgSellPolicyProfitDownHigh>(host, index);
    case ESellPolicyType::ExtendedFallBack: return Make<CDlgSellPolicyProfitDownKZ>(host, index);
    default: return nullptr;
    }
}
