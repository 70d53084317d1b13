/*
 * Declares the four registered messages about conditional orders and list refreshes, as texts and
 * numbers, through the shared block macro.
 */
#pragma once

// The conditional-order block (Pentrix).
#include "Common/Messages/MessageBlock.h"

// The spelling UPDAET is part of the registered text; correcting it would yield another number and
// lose the peers that use it.
#define CALVOX_CONDITIONAL_ORDER_MESSAGES(X)                                                                           \
    X(WM_LISTCTRL_NEED_REFRESHDATA)                                                                                    \
    X(WM_MultiRefresh_GroupStatus)                                                                                     \
    X(WM_NOTIFY_CHILDWND_REFRESHDATA_MSG)                                                                              \
    X(MSG_UPDAET_ZYZS_CONDITION)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_CONDITIONAL_ORDER_MESSAGES)
