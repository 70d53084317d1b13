#include "Business/Pentrix/ConditionalOrder/Windows/SellPaneMakers.h"

#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"

#include <memory>

namespace {

// The dialog owns its panes through their interface; the window of each lives as long.
template <class Pane> std::unique_ptr<IOrderManagerPane> Made(std::unique_ptr<Pane> pane, CWnd* parent)
{
    if (!pane->Create(parent))
        return nullptr;
    return pane;
}

}  // namespace

void InstallSellPaneMakers(COrderManagerDlg& dialog, std::function<SPreparedListParts()> parts,
                           SSubmittedSellSeams seams)
{
    // A slot that already has its maker keeps it, so a host may put its own pane there first.
    if (!dialog.HasPaneMaker(EOrderManagerPane::SubmittedSell))
        dialog.SetPaneMaker(EOrderManagerPane::SubmittedSell, [parts, seams](CWnd* parent) {
            return Made(std::make_unique<CSellPolicyWnd>(parts(), seams), parent);
        });
    if (!dialog.HasPaneMaker(EOrderManagerPane::PreparedSell))
        dialog.SetPaneMaker(EOrderManagerPane::PreparedSell, [parts, seams](CWnd* parent) {
            return Made(std::make_unique<CPrepareSellPolicyDlg>(parts(), seams.editors), parent);
        });
}
