#pragma once

// The one row of an order request (410411, 410611) that every plug-in sending orders builds:
// the fields it fills and the 30 fields in their order.
#include <cstdint>
#include <string>

class CRequestTable;

namespace order_rules {

// What the order request carries beside the fields that are always empty.
struct SOrderFields {
    std::string market;
    std::string secuid;
    std::int64_t fundid = 0;
    std::string stkcode;
    std::string bsflag;
    std::string price;
    int quantity = 0;
    std::string risksignsno;  // empty when no disclosure was signed
    std::string remark;       // a tender offer's acquirer code; empty for other orders
    // The fund plug-in's ETF and structured-fund orders write qty before price.
    bool quantityBeforePrice = false;
};
// The order request's one row of 30 fields in their order.
void AddOrderRow(CRequestTable& table, const SOrderFields& fields);

}  // namespace order_rules
