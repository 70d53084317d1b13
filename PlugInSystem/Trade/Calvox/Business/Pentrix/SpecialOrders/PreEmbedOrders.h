#pragma once

// The orders a batch submit of the pre-placed book sends: for each checked row in list order,
// the account's first shareholder record of the record's market, the order function of that
// market and the order row. A row without such a shareholder record is skipped; a market with
// no order function stops the batch there.
#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SAccountInfo;

namespace pre_embed {

struct SCheckedRow {
    int row = -1;
    std::uint64_t recordId = 0;
};

struct SPlannedOrder {
    int row = -1;
    std::uint64_t recordId = 0;
    int accountRecord = -1;  // the login record that fills the request head
    std::string function;
    order_rules::SOrderFields fields;
};

struct SBatchPlan {
    std::vector<SPlannedOrder> orders;
    std::vector<int> rowsWithoutShareholder;
    bool stoppedAtUnsupportedMarket = false;
};

// priceText formats a record's price in the format of its price unit.
SBatchPlan PlanBatch(const CPreEmbedBook& book, const std::vector<SCheckedRow>& checked, const SAccountInfo& account,
                     const std::function<std::string(const SPreEmbedRecord&)>& priceText);

}  // namespace pre_embed
