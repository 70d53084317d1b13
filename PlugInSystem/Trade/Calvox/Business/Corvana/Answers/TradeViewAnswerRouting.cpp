/*
 * Passes a record through a fixed chain in which the first taker ends the routing: the central
 * object, the code-table handler, then the text answers matched by request id. Whatever no step
 * takes returns FALSE for the caller to handle.
 */
#include "Business/Corvana/Answers/TradeViewAnswerRouting.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"
#include "Business/Corvana/Downloads/CodeTableRecords.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"

BOOL RouteCentralAnswer(CCorvanaObject& central, const TradeEventRecord* record, unsigned* statusSlot)
{
    if (record == nullptr)
        return FALSE;
    // FALSE here can also mean that the record was used but not consumed, so the checks below
    // still run.
    if (central.OnKyvernEvent(record))
        return TRUE;
    if (record->event != KyvernEventAnswer)
        return FALSE;
    CPostLoginDownloads& downloads = central.Downloads();
    const unsigned id = record->requestId;
    // Code-table answers to the central object's own requests ended above; this takes those to
    // other requests.
    if (record->functionCode == kCodeTableFunctionCode) {
        downloads.OnCodeTableAnswer(record);
        return TRUE;
    }
    if (record->functionCode != RequestKindTextTable || record->data == nullptr)
        return FALSE;
    if (downloads.IsPendingDownloadRequest(id)) {
        downloads.HandleDictionaryAnswer(id, record->data);
        return TRUE;
    }
    if (downloads.IsPendingRightsRequest(id)) {
        downloads.HandleShareholderRights(id, record->data);
        return TRUE;
    }
    // An id of 0 marks an empty slot and must not match. Clearing the slot first means a second
    // answer with this id is not taken here.
    if (statusSlot != nullptr && id != 0 && id == *statusSlot) {
        *statusSlot = 0;
        CTextTable table;
        std::string function;
        (void)central.Manager()->ParseAnswer(record->data, &function, &table, FALSE);
        // Called whatever the parser returned, so the handler must cope with a table that was not
        // filled.
        downloads.OnSystemStatusAnswer(id, &table);
        return TRUE;
    }
    return FALSE;
}
