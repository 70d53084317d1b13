/*
 * Decodes each record's bytes and passes the result to the maker's option parser, which collects
 * all records in one order under a shared group and group record. The first failure stops the run
 * and carries its reason in the assertion result.
 */
#pragma once

// Reads the records of one stock sell order back into an order, as a server echo of them is read.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <gtest/gtest.h>

#include <string>

inline ::testing::AssertionResult ReadSellRecordsBack(const CTradePolicyGroupMaker& maker, const STradeSignalItem& sent,
                                                      const CTradePolicyGroupMaker::Records& records,
                                                      STradeSignalItem& parsed)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kDirection, WORD{1});
    STavroPolicyGroupItem groupRecord;
    // The cost price comes from the sent order, not from the records.
    groupRecord.buyCostPrice = sent.Get(stock_sell_field::kBuyCostPrice);
    for (const auto& bytes : records) {
        STavroPolicyItem record;
        std::size_t consumed = 0;
        // Leftover bytes count as unreadable, which catches a wrong length field.
        if (!ReadTavroPolicyItem(bytes, record, consumed) || consumed != bytes.size())
            return ::testing::AssertionFailure() << "record unreadable";
        std::string error;
        if (!maker.ParsePolicyOptions(parsed, &group, &groupRecord, &record, error))
            return ::testing::AssertionFailure() << error;
    }
    // An empty record list also succeeds, so callers check the count themselves.
    return ::testing::AssertionSuccess();
}
