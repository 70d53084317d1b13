/*
 * Writes one order as a row of named fields between BeginRow and EndRow, in a fixed order. The
 * filled fields come first, then the list of mostly empty ones, then risksignsno: 8 + 21 + 1 makes
 * the 30 fields.
 */
#include "Common/TradeHelpers/OrderRow.h"

#include "Common/Request/CRequestTable.h"

#include <array>
#include <string_view>

namespace order_rules {

void AddOrderRow(CRequestTable& table, const SOrderFields& fields)
{
    // The order here is the order in the request. remark stands in the list to keep its place
    // between creditflag and targetseat, although the loop below gives it a value.
    static constexpr std::array kEmptyFields{
        "bankcode",       "creditid",       "creditflag", "remark",   "targetseat", "promiseno",  "risksno",
        "autoflag",       "enddate",        "linkman",    "linkway",  "linkmarket", "linksecuid", "sorttype",
        "mergematchcode", "mergematchdate", "oldorderid", "prodcode", "pricetype",  "blackflag",  "dzsaletype",
    };
    table.BeginRow();
    table.AddField("market", fields.market);
    table.AddField("secuid", fields.secuid);
    table.AddField("fundid", std::to_string(fields.fundid));
    table.AddField("stkcode", fields.stkcode);
    table.AddField("bsflag", fields.bsflag);
    // This test and its opposite after the price ensure that qty is written exactly once, on one
    // side of price or the other.
    if (fields.quantityBeforePrice)
        table.AddField("qty", std::to_string(fields.quantity));
    table.AddField("price", fields.price);
    if (!fields.quantityBeforePrice)
        table.AddField("qty", std::to_string(fields.quantity));
    table.AddField("ordergroup", "0");
    for (const char* name : kEmptyFields)
        table.AddField(name, std::string_view(name) == "remark" ? std::string_view(fields.remark) : std::string_view());
    table.AddField("risksignsno", fields.risksignsno);
    table.EndRow();
}

}  // namespace order_rules
