#include "Common/ReqData/TextTableRequest.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"

#include <new>

BOOL SendTextTableRequest(ITradeBusiWndManager& manager, const CRequestTable& table, unsigned* idSlot, HWND replyWnd)
{
    std::vector<BYTE> buffer;
    try {
        buffer = MakeTextRequestBuffer(table.BuildRequestText());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return manager.SendRequestDefault(idSlot, RequestKindTextTable, buffer.data(), static_cast<unsigned>(buffer.size()),
                                      replyWnd);
}
