/*
 * Builds the requests shared by the new-stock windows and decides which lots still await payment.
 * Each builder returns a new request owned by the caller. Two of them are ready to send, while
 * WinningLotsRequest leaves its row open.
 */
#include "Business/Dravik/Requests/NewStockQueries.h"

#include "Common/Request/CRequestTable.h"

namespace newstock_queries {

// Callers must include CRequestTable.h, because the header only declares the class and unique_ptr
// needs the full type to delete it.
std::unique_ptr<CRequestTable> QuotaRequest()
{
    auto request = std::make_unique<CRequestTable>("410610");
    request->BeginRow();
    request->AddField("market", "");
    request->AddField("secuid", "");
    request->AddField("orgid", "");
    request->AddField("count", "100");
    request->AddField("posstr", "");
    request->EndRow();
    return request;
}

std::unique_ptr<CRequestTable> IssueListRequest()
{
    auto request = std::make_unique<CRequestTable>("411549");
    request->BeginRow();
    request->AddField("market", "");
    request->AddField("stkcode", "");
    request->AddField("issuedate", "");
    request->EndRow();
    return request;
}

bool IsAwaitingPayment(const std::string& status)
{
    // Only the first character counts: "0" and "01" are awaiting payment, "1" and an empty status
    // are not.
    return !status.empty() && status[0] == '0';
}

std::unique_ptr<CRequestTable> WinningLotsRequest(const char* function, const std::string& market)
{
    auto request = std::make_unique<CRequestTable>(function);
    request->BeginRow();
    request->AddField("secuid", "");
    request->AddField("market", market);
    request->AddField("stkcode", "");
    request->AddField("issuetype", "");
    // No EndRow here: each caller must close the row itself, after adding any dates and page
    // fields.
    return request;
}

}  // namespace newstock_queries
