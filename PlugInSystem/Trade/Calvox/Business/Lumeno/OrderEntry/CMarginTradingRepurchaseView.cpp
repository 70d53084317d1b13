/*
 * Builds a repo view from the path's row in the repo form table; without such a row nothing is
 * allocated.
 */
#include "Business/Lumeno/OrderEntry/CMarginTradingRepurchaseView.h"

ITradeBusiWnd* CMarginTradingRepurchaseView::MakePrototype(const char* menuPath, bool)
{
    const SBondOrderForm* form = BondOrderFormOf(BondRepoForms(), menuPath != nullptr ? menuPath : "");
    return form != nullptr ? new CMarginTradingRepurchaseView(*form) : nullptr;
}
