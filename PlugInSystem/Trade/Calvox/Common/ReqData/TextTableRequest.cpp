/*
 * Carries request tables out through the manager and brings text answers back in. The row builders
 * each add one complete row to a table, and the send turns the table's text into a single buffer.
 * An answer is parsed into a text table and accepted only if it names an expected function.
 */
#include "Common/ReqData/TextTableRequest.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/AsciiCase.h"

#include <new>
#include <string>

BOOL SendTextTableRequest(ITradeBusiWndManager& manager, const CRequestTable& table, unsigned* idSlot, HWND replyWnd)
{
    std::vector<BYTE> buffer;
    try {
        buffer = MakeTextRequestBuffer(table.BuildRequestText());
    } catch (const std::bad_alloc&) {
        // Only building the buffer is guarded; on this path the manager is not called and *idSlot
        // stays as it was.
        return FALSE;
    }
    return manager.SendRequestDefault(idSlot, RequestKindTextTable, buffer.data(), static_cast<unsigned>(buffer.size()),
                                      replyWnd);
}

void AddSecurityInfoRow(CRequestTable& table, std::string_view market, std::string_view code, std::string_view rowcount)
{
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("stklevel", "");
    table.AddField("stkcode", code);
    table.AddField("poststr", "");
    table.AddField("rowcount", rowcount);
    table.AddField("stktype", "");
    table.EndRow();
}

// Takes code before market, the reverse of AddSecurityInfoRow; both are string views, so swapped
// arguments still compile.
void AddRepoDaysRow(CRequestTable& table, std::string_view code, std::string_view market)
{
    table.BeginRow();
    table.AddField("stkcode", code);
    table.AddField("market", market);
    table.EndRow();
}

bool ParseTextAnswerOf(ITradeBusiWndManager& manager, const TradeEventRecord& record, CTextTable& table,
                       std::span<const std::string_view> functions, bool append)
{
    std::string parsed;
    // The table goes to the parser before the function is compared, so it may hold new rows even
    // when the result is false.
    if (record.data == nullptr || !manager.ParseAnswer(record.data, &parsed, &table, append ? TRUE : FALSE))
        return false;
    for (const std::string_view expected : functions)
        if (plat::EqualsNoCase(parsed, expected))
            return true;
    return false;
}
