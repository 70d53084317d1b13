/*
 * Creates the panel on the heap and hands it over only once its window exists and is shown; after
 * a failed Create the object is deleted here, so the caller has nothing to free.
 */
#include "Business/Corvana/PricePanel/CreatePricePanel.h"

#include <new>

IDlgPriceInterface* CreatePricePanel(HWND owner, int dpi, const QFont& valueFont,
                                     CDlgPrice::ServerTimeFunction serverTime)
{
    CWnd* parent = CWnd::FromHandle(owner);
    if (parent == nullptr)
        return nullptr;
    auto* panel = new (std::nothrow) CDlgPrice(owner, dpi, valueFont, std::move(serverTime));
    if (panel == nullptr)
        return nullptr;
    if (!panel->Create(parent)) {
        delete panel;
        return nullptr;
    }
    panel->ShowWindow(SW_SHOW);
    return panel;
}
