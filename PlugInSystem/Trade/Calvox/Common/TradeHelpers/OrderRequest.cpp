/*
 * Turns the order fields into one table row, the table into a request buffer, and hands that
 * buffer to the manager for sending. The order of steps matters: the text must be in the buffer
 * before the manager fills the head from the login record, and the head must be filled before the
 * send.
 */
#include "Common/TradeHelpers/OrderRequest.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"

bool SendOrderRequest(ITradeBusiWndManager& manager, SAccountInfo& account, int record, const std::string& function,
                      const order_rules::SOrderFields& fields, unsigned* slot, HWND reply)
{
    // Checked before anything is built, because record later selects the login record's bytes.
    if (record < 0 || record >= account.RecordCount())
        return false;
    CRequestTable table(function);
    order_rules::AddOrderRow(table, fields);
    std::vector<BYTE> buffer = MakeTextRequestBuffer(table.BuildRequestText());
    manager.FillRequestHeader(reinterpret_cast<char*>(buffer.data()), account.LoginRecordBytes(record).data());
    return manager.SendRequestDefault(slot, RequestKindTextTable, buffer.data(), static_cast<unsigned>(buffer.size()),
                                      reply) != FALSE;
}
