/*
 * Fills both factories with lambdas that build the concrete dialogs and return them as
 * IOrderCommandDialog, so the caller owns each dialog without knowing its class. The lambdas
 * capture nothing, so the returned struct can be copied and kept.
 */
#include "Business/Pentrix/Plugin/PentrixDialogFactories.h"

#include "Business/Pentrix/SpecialOrders/CConvertibleBondTradeDlg.h"
#include "Business/Pentrix/SpecialOrders/CFlashOrderDlg.h"

SPentrixDialogFactories BuiltInDialogFactories()
{
    SPentrixDialogFactories factories;
    factories.flashOrder = [](const SFlashOrderCommand& command, CWnd* parent) -> std::unique_ptr<IOrderCommandDialog> {
        return std::make_unique<CFlashOrderDlg>(command, parent);
    };
    factories.convertibleBond = [](const SConvertibleBondCommand& command,
                                   CWnd* parent) -> std::unique_ptr<IOrderCommandDialog> {
        return std::make_unique<CConvertibleBondTradeDlg>(command, parent);
    };
    return factories;
}
