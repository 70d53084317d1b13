/*
 * Looks up the bond form table's row for a menu path and builds the view from it.
 */
#include "Business/Lumeno/OrderEntry/CBondTradeView.h"

ITradeBusiWnd* CBondTradeView::MakePrototype(const char* menuPath, bool)
{
    const SBondOrderForm* form = BondOrderFormOf(BondTradeForms(), menuPath != nullptr ? menuPath : "");
    return form != nullptr ? new CBondTradeView(*form) : nullptr;
}
