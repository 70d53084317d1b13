#pragma once

// What the trading view posts with "WM_CHANGEWND_ITEMDATA" to the business window it has just
// opened (or found open) by menu path: lParam points to this record, which the message owns;
// the receiver reads it while handling the message and keeps a copy of what it needs.
// itemData means what the caller of OpenBusinessFunction and the receiver agree on (the cancel
// window's command word, ...); 0 is "nothing special". An order window is handed a security
// instead: its code (at most 8 characters) and a price, 0 for none.
#include <string>

struct SChangeWndItemData {
    int itemData = 0;
    std::string code;
    float price = 0;
};
