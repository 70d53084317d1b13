#pragma once

// A text-table request sent through the plug-in's manager (PluginManager), for the order
// windows' helpers that have no request part of their own.
#include "Platform/Win32Types.h"

class CRequestTable;

// What the manager's send answered; FALSE when notNull (a caller's current account, only
// tested for null), the reply window or the manager is missing, or the buffer cannot be made.
[[nodiscard]] BOOL SendRequestTable(CRequestTable* table, unsigned* idSlot, const void* notNull, HWND replyWnd);
