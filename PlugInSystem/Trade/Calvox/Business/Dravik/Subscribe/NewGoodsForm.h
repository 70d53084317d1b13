#pragma once

// What tells the single subscription views apart: the issue list's function, the order's
// function and flag, the export's title and the captions that differ. The single view draws on
// the quotas and shows the fixed price; the Beijing view (beijing set) lets the
// investor type a price inside the range, takes the maximum as the largest
// quantity and keeps the available funds out of sight. Each view keeps its own table.
struct SNewGoodsForm {
    const char* path = "";
    int formId = 0;
    const char* listFunction = "";
    const char* orderFunction = "";
    const char* orderFlag = "";
    const char* exportTitle = "";
    bool beijing = false;
    const char* minimumCaption = "";  // the minimum quantity (5020)
    const char* limitCaption = "";    // 5021: the maximum, or the lower price limit
    const char* limitUnit = "";       // beside 5021; empty: none
};
