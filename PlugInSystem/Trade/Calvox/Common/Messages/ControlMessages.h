#pragma once

// The control block: notices of the price edits, the state button and the hyperlink label to
// their parent.
#include "Common/Messages/MessageBlock.h"

#define CALVOX_CONTROL_MESSAGES(X)                                                                                     \
    X(WM_PRICEEDIT_CHANGE)                                                                                             \
    X(WM_PRICEEDIT_MOUSEWHEEL)                                                                                         \
    X(WM_BTN_CHANGE)                                                                                                   \
    X(WM_XHYPERLINK_CLICKED)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_CONTROL_MESSAGES)
