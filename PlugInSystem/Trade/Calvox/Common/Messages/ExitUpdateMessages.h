#pragma once

// The exit and update block: the trading screen and the login dialog ask the host's frame to
// end or restart; the updater reports a finished download.
#include "Common/Messages/MessageBlock.h"

#define CALVOX_EXIT_UPDATE_MESSAGES(X)                                                                                 \
    /* The host and Corvana. */                                                                                        \
    X(WM_MAINFRM_EXIT_WITHOUT_EXITDLG)                                                                                 \
    X(WM_CALVOX_EXIT_SETUP)                                                                                            \
    X(WM_CALVOX_SETUP_RESTART)                                                                                         \
    /* Corvana. */                                                                                                     \
    X(WM_NARL_NOTIFY_DOWNLOAD_COMPLETE)                                                                                \
    X(WM_USER_CLICK_SETUP_UPDATE)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_EXIT_UPDATE_MESSAGES)
