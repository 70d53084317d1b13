/*
 * Plans a batch of pre-placed orders without sending anything. Each checked row leads by its
 * record id to a record in the book, whose market picks a login record of the account; the two
 * together fill the order fields. The caller gets back the finished orders, the rows it has to
 * report, and whether the batch stopped early.
 */
#include "Business/Pentrix/SpecialOrders/PreEmbedOrders.h"

#include "Common/Records/SAccountInfo.h"

namespace pre_embed {

namespace {

int ShareholderOfMarket(const SAccountInfo& account, char market)
{
    for (int i = 0; i < account.RecordCount(); ++i) {
        // Only the first character of the market code is compared, and an empty code never
        // matches.
        const std::string code = account.LoginRecord(i).marketCode;
        if (!code.empty() && code[0] == market)
            return i;
    }
    return -1;
}

}  // namespace

SBatchPlan PlanBatch(const CPreEmbedBook& book, const std::vector<SCheckedRow>& checked, const SAccountInfo& account,
                     const std::function<std::string(const SPreEmbedRecord&)>& priceText)
{
    SBatchPlan plan;
    for (const SCheckedRow& row : checked) {
        const CPreEmbedBook::Entry* entry = book.Find(row.recordId);
        // A record that is no longer in the book is dropped silently; it does not appear among the
        // rows without a shareholder.
        if (entry == nullptr)
            continue;
        const SPreEmbedRecord& record = entry->record;
        const int index = ShareholderOfMarket(account, record.market);
        if (index < 0) {
            plan.rowsWithoutShareholder.push_back(row.row);
            continue;
        }
        const auto shareholder = account.LoginRecord(index);
        const auto function = order_rules::OrderFunctionOfMarket(shareholder.marketCode);
        if (!function) {
            // Orders planned so far stay in the plan, while this row and the later ones are
            // neither planned nor listed.
            plan.stoppedAtUnsupportedMarket = true;
            break;
        }
        order_rules::SOrderFields fields;
        fields.market = shareholder.marketCode;
        fields.secuid = shareholder.shareholderAccount;
        fields.fundid = shareholder.fundAccount;
        fields.stkcode = Text(record.stkcode);
        // The stored one-letter type gets a leading zero to form the flag: "d" becomes "0d".
        fields.bsflag = "0" + Text(record.ordertype);
        fields.price = priceText(record);
        fields.quantity = record.qty;
        plan.orders.push_back({row.row, row.recordId, index, *function, std::move(fields)});
    }
    return plan;
}

}  // namespace pre_embed
