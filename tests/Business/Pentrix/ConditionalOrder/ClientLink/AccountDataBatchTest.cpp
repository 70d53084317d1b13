/*
 * Builds the packets that carry account data and buy orders to a client and reads them back at
 * fixed offsets. Lists of records go in, and a batch comes out: a start packet, one packet for
 * each list that has records, and an end packet, or nothing when no list has any. The second half
 * fills a policy group store, collects the orders of its active buy groups and packs them into a
 * single packet. Numbers are little-endian, and each packet starts with its kind and its full
 * size.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/AccountDataBatch.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Common/Utility/LittleEndian.h"

#include <gtest/gtest.h>

namespace {

// Fills a whole record with one byte value, so a record can be recognised in the packet by any of
// its bytes and a shifted offset shows up.
template <std::size_t Size> std::array<BYTE, Size> Record(BYTE fill)
{
    std::array<BYTE, Size> record;
    record.fill(fill);
    return record;
}

// Reduces a batch to the kinds in its packets' first four bytes, so order and presence can be
// compared in one go.
std::vector<DWORD> Kinds(const std::vector<CPacketBytes>& batch)
{
    std::vector<DWORD> kinds;
    for (const auto& packet : batch)
        kinds.push_back(le::Get32(packet.data()));
    return kinds;
}

TEST(AccountDataBatch, NothingAtAllWhenNoListHasRecords)
{
    // Not even the start and end packets come: the receiver gets no empty batch.
    EXPECT_TRUE(BuildAccountDataBatch({}, 1, 2, 20261215, 93000).empty());
}

TEST(AccountDataBatch, OnlyListsWithRecordsBetweenStartAndEnd)
{
    SAccountDataLists lists;
    lists.funds = {Record<kTradeFundsItemSize>(1), Record<kTradeFundsItemSize>(2)};
    lists.todayTrades = {Record<kTradeDealItemSize>(3)};
    // The two account halves go in low first and have to come out at offsets 8 and 12 of the
    // trades packet. The three lists left empty must not produce packets.
    const auto batch = BuildAccountDataBatch(std::move(lists), 0x0d6d81, 0x7, 20261215, 93005);
    ASSERT_EQ(Kinds(batch), (std::vector<DWORD>{8110, 8060, 8080, 8120}));

    const CPacketBytes& start = batch[0];
    ASSERT_EQ(start.size(), 36u);
    EXPECT_EQ(le::Get32(start.data() + 4), 36u);
    // The count leaves out the start and end packets: four packets in the batch, two of them data.
    EXPECT_EQ(le::Get32(start.data() + 8), 2u);  // data packets
    EXPECT_EQ(le::Get32(start.data() + 12), 20261215u);
    EXPECT_EQ(le::Get32(start.data() + 16), 93005u);
    EXPECT_TRUE(std::all_of(start.begin() + 20, start.end(), [](BYTE b) { return b == 0; }));

    const CPacketBytes& funds = batch[1];
    // A head of 28 bytes and two records of 123 make 274. This kind has its record count at offset
    // 24 and zeros from 8 to 23, where the trades packet has its account.
    ASSERT_EQ(funds.size(), 28u + 2 * 123);
    EXPECT_EQ(le::Get32(funds.data() + 4), funds.size());
    EXPECT_EQ(le::Get32(funds.data() + 24), 2u);
    EXPECT_TRUE(std::all_of(funds.begin() + 8, funds.begin() + 24, [](BYTE b) { return b == 0; }));
    EXPECT_EQ(funds[28], 1);
    // The second record starts right after the first, at 28 + 123 = 151, and the last byte still
    // belongs to it, so there is neither padding nor a tail.
    EXPECT_EQ(funds[28 + 123], 2);
    EXPECT_EQ(funds.back(), 2);

    const CPacketBytes& trades = batch[2];
    // The head is 36 bytes here, because the account fills 8 to 15 and moves the record count to
    // offset 32.
    ASSERT_EQ(trades.size(), 36u + 232);
    EXPECT_EQ(le::Get32(trades.data() + 8), 0x0d6d81u);
    EXPECT_EQ(le::Get32(trades.data() + 12), 7u);
    EXPECT_EQ(le::Get32(trades.data() + 32), 1u);
    EXPECT_EQ(trades[36], 3);

    // 0xb8, 0x1f is 8120 in little-endian order, followed by the size 24; the rest of the end
    // packet is zero.
    EXPECT_EQ(batch[3], (CPacketBytes{0xb8, 0x1f, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AccountDataBatch, EveryListInItsPacketWithItsExactSize)
{
    SAccountDataLists lists;
    lists.funds.resize(1);
    lists.holdings.resize(2);
    lists.todayTrades.resize(1);
    lists.historyTrades.resize(3);
    lists.deliverySlips.resize(1);
    const auto batch = BuildAccountDataBatch(std::move(lists), 1, 0, 20261215, 93005);
    ASSERT_EQ(Kinds(batch), (std::vector<DWORD>{8110, 8060, 8070, 8080, 8090, 8100, 8120}));
    EXPECT_EQ(le::Get32(batch[0].data() + 8), 5u);
    // Head plus records, in the order of the batch: three holdings-like history records, for
    // example, make 36 + 3 * 251 = 789. The size field inside each packet must agree with its real
    // length.
    const std::size_t sizes[] = {36, 28 + 123, 36 + 2 * 126, 36 + 232, 36 + 3 * 251, 28 + 261, 24};
    for (std::size_t i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i].size(), sizes[i]) << i;
        EXPECT_EQ(le::Get32(batch[i].data() + 4), sizes[i]) << i;
    }
    EXPECT_EQ(le::Get32(batch[5].data() + 24), 1u);  // delivery slips count like funds
    EXPECT_EQ(le::Get32(batch[5].data() + 8), 0u);   // and carry no account
}

class ActiveBuySignals : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(20261215, 100000);
        Open();
    }
    // A buy order that differs from the others only in its signal id, which is what the checks
    // tell them apart by.
    static STradeSignalItem Signal(std::int64_t signalId)
    {
        STradeSignalItem item = BuyItem("600000", 1000, 100);
        item.Set(signal_item_field::kTradeDate, DWORD{20261215});
        item.Set(signal_item_field::kSignalId, signalId);
        item.Set(signal_item_field::kSignalGroupId, 5);
        return item;
    }
    // The groups share type, date and end time; the traded quantity is left to the caller, since
    // it decides whether the group counts as active.
    static SPolicyGroup BuyGroup(std::int32_t id, std::initializer_list<STradeSignalItem> items, std::int64_t traded)
    {
        SPolicyGroup group = Group(0, id, 20261215, items);
        group.Set(policy_group_field::kSignalType, WORD{2});
        group.Set(policy_group_field::kTimeEnd, DWORD{143000});
        group.Set(policy_group_field::kTradedQty, traded);
        return group;
    }
};

TEST_F(ActiveBuySignals, AnswerCarriesTheClientsOrdersOfActiveBuyGroups)
{
    Add(BuyGroup(1, {Signal(11), Signal(0), Signal(12)}, 100));  // active; the order without a number stays
    Add(BuyGroup(2, {Signal(21)}, 0));                           // nothing traded yet: not active
    // Of the first group 11 and 12 come back in their order, the order with id 0 between them is
    // passed over, and 21 stays out with its group.
    const std::vector<const STradeSignalItem*> orders = CollectActiveBuySignals(store);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]->Get(signal_item_field::kSignalId), 11);
    EXPECT_EQ(orders[1]->Get(signal_item_field::kSignalId), 12);

    const std::vector<BYTE> packet = BuildActiveBuySignalsPacket(orders);
    ASSERT_EQ(packet.size(), 28u + 2 * kTradeSignalItemSize);
    EXPECT_EQ(le::Get32(packet.data()), 8140u);
    EXPECT_EQ(le::Get32(packet.data() + 4), packet.size());
    EXPECT_EQ(le::Get32(packet.data() + 24), 2u);
    // Comparing the second record at 28 plus one record size checks the spacing as well as the
    // content.
    EXPECT_TRUE(
        std::equal(orders[1]->Bytes().begin(), orders[1]->Bytes().end(), packet.begin() + 28 + kTradeSignalItemSize));

    const std::vector<BYTE> none = BuildActiveBuySignalsPacket({});
    // Unlike the batch, this answer is sent even when empty: kind 8140 (0xcc, 0x1f), size 28 and a
    // count of zero.
    EXPECT_EQ(none, (std::vector<BYTE>{0xcc, 0x1f, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0,    0,    0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
