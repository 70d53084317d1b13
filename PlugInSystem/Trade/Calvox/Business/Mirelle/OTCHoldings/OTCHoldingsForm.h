#pragma once

// What tells the OTC holdings order views apart beside their own fields: the menu path, the
// form, where the list's cells come from, the hint above the list, the submit button, the key
// walk and the texts and colour of the confirmation. Each view keeps its own table.
#include "Common/Controls/ColorRef.h"

#include <array>

struct SOTCHoldingsForm {
    const char* path = "";
    int formId = 0;
    const char* columnPath = "";  // the central column set keying the list's cells
    const char* pickHint = "";    // the line above the list
    int submitId = 0;
    const char* submitCaption = "";
    // The fields Tab and Enter walk through from the code; Enter on the last one submits. The
    // first entry is also where the focus goes once a code is complete. 0 ends the walk.
    std::array<int, 2> walk{};
    bool keyWalk = true;  // false: the keys do nothing special
    COLORREF confirmColour = 0;
    int listRightMargin = 0;  // between the list and the right edge, at 96 dpi
};
