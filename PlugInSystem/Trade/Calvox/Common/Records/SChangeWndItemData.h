#pragma once

// What the trading view posts with "WM_CHANGEWND_ITEMDATA" to the business window it has just
// opened (or found open) by menu path: lParam points to this record, which the message owns;
// the receiver reads it while handling the message and keeps a copy of what it needs. The
// item data means what the caller of OpenBusinessFunction and the receiver agree on (a page to
// show, a security code's slot, ...); 0 is "nothing special".
struct SChangeWndItemData {
    int itemData = 0;
};
