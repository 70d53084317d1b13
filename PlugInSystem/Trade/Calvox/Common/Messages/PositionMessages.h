/*
 * Declares the registered messages about position settings, holdings lists and page changes, each
 * as a text and a number that the deliverables including this block have in common.
 */
#pragma once

// The position and holdings block (the host, Pentrix, Corvana, Mirelle).
#include "Common/Messages/MessageBlock.h"

// WM_POSITION_CONFIG_ITEMDATA and WM_POSITION_CONFIG_CHANGE are separate messages, as only the
// full text decides the number. To append an entry, give the present last line a backslash first,
// or the new entry falls outside the macro.
#define CALVOX_POSITION_MESSAGES(X)                                                                                    \
    X(WM_POSITION_CONFIG_ITEMDATA)                                                                                     \
    X(WM_OPEN_POSITION_MODE_ITEMDATA)                                                                                  \
    X(WM_WEALTH_BIND_STATE_ITEMDATA)                                                                                   \
    X(WM_POSITION_CONFIG_CHANGE)                                                                                       \
    X(WM_WEALTH_BIND_GDH_UPDATE)                                                                                       \
    X(WM_POSITION_DATA_EXCEPTION)                                                                                      \
    X(WM_STOCKLIST_ARRIVE)                                                                                             \
    X(WM_HOLDLIST_TOTAL)                                                                                               \
    X(WM_HOLDLIST_CLICKED)                                                                                             \
    X(WM_PAGETYPE_CHANGED)

CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_POSITION_MESSAGES)
