/*
 * Guards a send: with a table, a non-null notNull, a reply window and a manager, the request goes
 * on to SendTextTableRequest and its answer is returned.
 */
#include "Common/TradeHelpers/SendRequestTable.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Utility/PluginGlobals.h"

BOOL SendRequestTable(CRequestTable* table, unsigned* idSlot, const void* notNull, HWND replyWnd)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (table == nullptr || notNull == nullptr || replyWnd == kNullHwnd || manager == nullptr)
        return FALSE;
    return SendTextTableRequest(*manager, *table, idSlot, replyWnd);
}
