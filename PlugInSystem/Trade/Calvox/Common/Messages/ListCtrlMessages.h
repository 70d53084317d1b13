/*
 * Declares the notices by which a report list tells its parent about edits, clicks, filters,
 * checks and column changes. Parent and list need no shared constants, as both take their numbers
 * from the same registered texts.
 */
#pragma once

// The list-control block: notices of the report list control and its header to the list's
// parent (the plug-ins that carry the list control).
#include "Common/Messages/MessageBlock.h"

// The note on Ostavi describes use only; the entries below it are registered wherever this header
// is included. COMBOX is part of the text that is matched, so it stays as spelled.
#define CALVOX_LIST_CTRL_MESSAGES(X)                                                                                   \
    X(WM_LISTCTRL_HEADER_FILTER)                                                                                       \
    X(WM_LISTCTRL_EDITEND)                                                                                             \
    X(WM_LISTCTRL_EDITEND_STRINGTYPE)                                                                                  \
    X(WM_CHECKROW_CHANGED)                                                                                             \
    X(WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE)                                                                              \
    X(WM_LISTCTRL_COMBOX_SELCHANGED)                                                                                   \
    X(WM_LISTCTRL_DBLCLK)                                                                                              \
    X(WM_LISTCTRL_STK_INTEREST)                                                                                        \
    /* Not used by Ostavi. */                                                                                          \
    X(WM_LISTCTRL_EDITEND_BIDPRICE)                                                                                    \
    X(WM_LISTCTRL_CLICKED)                                                                                             \
    X(WM_LISTCTRL_BTNCLK)

// Must stand at global scope, since inside another namespace the numbers would no longer be
// reachable as ::name.
CALVOX_DEFINE_MESSAGE_BLOCK(CALVOX_LIST_CTRL_MESSAGES)
