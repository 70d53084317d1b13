/*
 * Checks how checked rows of stored pre-embedded orders become a batch of order requests. Each
 * test appends records to a book in a temporary folder and passes their ids with list rows to
 * PlanBatch, which matches each record's market to an account record. A market without a
 * shareholder costs only its own row, while an unsupported market ends the batch.
 */
#include "Business/Pentrix/SpecialOrders/PreEmbedOrders.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace pre_embed;

SPreEmbedRecord Order(char market, const char* code, const char* type)
{
    SPreEmbedRecord r;
    r.market = market;
    SetText(r.stkcode, code);
    SetText(r.ordertype, type);
    r.price = 9.87;
    r.qty = 100;
    return r;
}

class PreEmbedOrders : public ::testing::Test {
protected:
    // Market 2 has no record here, while C has one, so the two tests reach different rules.
    PreEmbedOrders() : account(3)
    {
        const char* markets[] = {"1", "0", "C"};
        for (int i = 0; i < 3; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = markets[i];
            record.shareholderAccount = std::string("S") + markets[i];
            record.fundAccount = 8800000000001 + i;
            account.SetLoginRecord(i, record);
        }
    }
    SBatchPlan Plan(const std::vector<SCheckedRow>& rows)
    {
        // std::to_string(9.87) gives "9.870000", and its first four characters are the expected
        // "9.87".
        return PlanBatch(book, rows, account,
                         [](const SPreEmbedRecord& r) { return std::to_string(r.price).substr(0, 4); });
    }

    // Declared before the book, which is built from its path and must be destroyed first.
    TempFolder temp;
    CPreEmbedBook book{temp.Path()};
    SAccountInfo account;
};

TEST_F(PreEmbedOrders, RecordWithoutShareholderIsSkippedAndTheRestSent)
{
    const auto a = book.Append(Order('1', "600000", "B"));
    const auto b = book.Append(Order('2', "200001", "S"));
    const auto c = book.Append(Order('0', "000001", "r"));
    const SBatchPlan plan = Plan({{0, a}, {1, b}, {2, c}});
    EXPECT_EQ(plan.rowsWithoutShareholder, std::vector<int>{1});
    EXPECT_FALSE(plan.stoppedAtUnsupportedMarket);
    ASSERT_EQ(plan.orders.size(), 2u);
    EXPECT_EQ(plan.orders[1].recordId, c);
    EXPECT_EQ(plan.orders[1].row, 2);
    // Index 1 is the account record for market "0", hence shareholder "S0" and the second fund
    // number.
    EXPECT_EQ(plan.orders[1].accountRecord, 1);
    EXPECT_EQ(plan.orders[1].function, "410411");
    const order_rules::SOrderFields& f = plan.orders[1].fields;
    EXPECT_EQ(f.market, "0");
    EXPECT_EQ(f.secuid, "S0");
    EXPECT_EQ(f.fundid, 8800000000002);
    EXPECT_EQ(f.stkcode, "000001");
    // The record's type "r" with a "0" in front.
    EXPECT_EQ(f.bsflag, "0r");
    EXPECT_EQ(f.price, "9.87");
    EXPECT_EQ(f.quantity, 100);
}

TEST_F(PreEmbedOrders, UnsupportedMarketStopsTheBatchThere)
{
    // The third order could be sent on its own, but it comes after the stop, so only the first is
    // planned.
    const auto a = book.Append(Order('1', "600000", "B"));
    const auto b = book.Append(Order('C', "900001", "S"));
    const auto c = book.Append(Order('0', "000001", "S"));
    const SBatchPlan plan = Plan({{0, a}, {1, b}, {2, c}});
    EXPECT_TRUE(plan.stoppedAtUnsupportedMarket);
    ASSERT_EQ(plan.orders.size(), 1u);
    EXPECT_EQ(plan.orders[0].recordId, a);
}

}  // namespace
