#pragma once

// Sending one request table as a text request (kind 2015): the request text behind a zeroed
// request head (see SBizRequestHead.h), which the manager fills as it sends.
#include "Platform/Win32Types.h"

class CRequestTable;
class ITradeBusiWndManager;

// What the manager's send answered: TRUE when the request went out, its id in *idSlot.
// FALSE when the buffer cannot be made.
[[nodiscard]] BOOL SendTextTableRequest(ITradeBusiWndManager& manager, const CRequestTable& table, unsigned* idSlot,
                                        HWND replyWnd);
