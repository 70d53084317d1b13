#pragma once

// Makes the price panel of an order view: ITradeBusiWndManager::ShowPricePanel once it has the
// owner's window. UI thread.
#include "Business/Corvana/PricePanel/CDlgPrice.h"

class QFont;

// A shown panel at (0, 0) in owner's window, or null when owner is no live window with a
// widget on this thread or the panel cannot be made. The owner frees it with Close.
// dpi: the host's; valueFont: the plug-in's 12-pixel shared font; serverTime: the server's
// time of day (hhmmss) for the call auctions.
[[nodiscard]] IDlgPriceInterface* CreatePricePanel(HWND owner, int dpi, const QFont& valueFont,
                                                   CDlgPrice::ServerTimeFunction serverTime);
