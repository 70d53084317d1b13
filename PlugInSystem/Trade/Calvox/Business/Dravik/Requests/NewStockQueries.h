#pragma once

// What the new-stock query windows share of their requests and looks: the quota request and
// the winning-lot query, and the rows' colours.
#include "Common/Controls/ColorRef.h"

#include <memory>
#include <string>

class CRequestTable;

namespace newstock_queries {

// 410610 with "market", "secuid", "orgid" empty, "count" "100" and "posstr" empty.
[[nodiscard]] std::unique_ptr<CRequestTable> QuotaRequest();
// Today's issues (411549) with "market", "stkcode" and "issuedate" empty.
[[nodiscard]] std::unique_ptr<CRequestTable> IssueListRequest();
// Whether a winning lot's status says it still awaits payment (begins with '0').
[[nodiscard]] bool IsAwaitingPayment(const std::string& status);
// The winning lots of function (411560 or 411547) with "secuid", "stkcode" and "issuetype"
// empty and the market given; the row is left open for the paged queries' fields.
[[nodiscard]] std::unique_ptr<CRequestTable> WinningLotsRequest(const char* function, const std::string& market);

}  // namespace newstock_queries
