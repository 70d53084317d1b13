/*
 * Checks the order record that holds a buy, a stock sell or a repo order in the same bytes, where
 * the kind decides how the bytes from offset 108 are read. Three tests fill one kind each, compare
 * the raw bytes with hand-made ones and read those back through Matches. The others cover the
 * limits of the sell condition tables and the lookup that leads from a server's policy id to an
 * entry. In those tables a count is kept apart from the entries, so an entry can hold data and
 * still not count.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace s_trade_signal_item_test_names {

using namespace signal_item_field;

std::vector<BYTE> ZeroOrder()
{
    return std::vector<BYTE>(kTradeSignalItemSize, 0);
}

// Reads the hand-made bytes into a fresh order and compares that with the built one, so the check
// doesn't depend on what the order wrote itself.
bool Matches(const STradeSignalItem& item, const std::vector<BYTE>& expected)
{
    STradeSignalItem read;
    return read.Read(expected) && read == item;
}

// Gives the fields of a status block values other than 0, so that a field left out or misplaced
// shows in the bytes.
SPolicyStatus FullStatus()
{
    SPolicyStatus s;
    s.cancelled = 1;
    s.state = 3;
    s.execCount = 2;
    s.tradedQty = 500;
    s.tradedAmount = 52500000;
    s.lastError = "委托失败";
    s.orderId = "8812";
    s.sourceFile = "exec.cpp";
    s.sourceLine = 769;
    s.lastCalcTime = 93001123;
    s.lastExecTime = 93001123;
    s.orderSno = 4711;
    s.lastErrorTime = 93001123;
    s.failCount = 1;
    return s;
}

// A rise-add buy of 1000 shares at 10.50, its status block filled in every field.
TEST(TradeSignalItem, BuyOrderIsWrittenAtItsOffsetsAndReadBack)
{
    STradeSignalItem item;
    item.Set(kTradeDate, 20261215);
    item.Set(kGroupId, 93010515);
    item.Set(kItemNo, 2);
    item.Set(kSignalId, 0x0102030405060708);
    item.Set(kSignalGroupId, 77);
    item.Set(kHoldType, 1);
    item.Set(kItemFlags, kServerMark);
    // Waiting is stored as 50, the 32 00 00 00 expected at offset 32.
    item.Set(kServerState, EServerState::Waiting);
    item.Set(kServerTradedQty, 1000);
    item.SetText(kSecuid, "A123456789");
    item.SetText(kMarket, "1");
    item.SetText(kStockCode, "600000");
    item.SetText(kStockName, "浦发银行");
    item.Set(kTimeBegin, 93000);
    item.Set(kTimeEnd, 150000);
    item.Set(kIsBuy, 1);
    // Prices are kept times 10000, so 10.50 is 105000, and the amount is on the same scale: 1000 x
    // 105000 = 105000000.
    item.Set(buy_field::kOrderAmount, 105000000);
    item.Set(buy_field::kOrderQty, 1000);
    item.Set(buy_field::kOrderPrice, 105000);
    item.Set(buy_field::kBuyPolicyId, 2);
    item.Set(buy_field::kPreClose, 104900);
    item.SetBuyStatus(FullStatus());
    item.Set(buy_field::kRangeLowPrice, 100000);
    item.Set(buy_field::kRangeHighPrice, 110000);
    item.Set(buy_field::kPriceFloatDir, 1);
    item.Set(buy_field::kPriceFloat, 100);
    item.Set(kDependPolicyId, 1);
    item.Set(kPositionType, EPositionType::RiseAdd);

    std::vector<BYTE> expected = ZeroOrder();
    PutHexAt(expected, 0, "5f 29 35 01  53 3a 8b 05  02 00 00 00");
    PutHexAt(expected, 12, "08 07 06 05 04 03 02 01  4d 00 00 00 00 00 00 00");
    PutHexAt(expected, 28, "01 00 01 00  32 00 00 00  e8 03 00 00 00 00 00 00");
    PutTextAt(expected, 52, "A123456789");
    PutTextAt(expected, 73, "1");
    PutTextAt(expected, 78, "600000");
    PutHexAt(expected, 87, "c6 d6 b7 a2 d2 f8 d0 d0");
    PutHexAt(expected, 96, "48 6b 01 00  f0 49 02 00  01 00 00 00");
    PutHexAt(expected, 108, "40 2c 42 06 00 00 00 00  e8 03 00 00 00 00 00 00  28 9a 01 00 00 00 00 00");
    PutHexAt(expected, 132, "02 00  c4 99 01 00 00 00 00 00");  // the previous close sits at 134
    // The status block starts at 142. Its later parts keep their distance from there: order id at
    // 142 + 108 = 250, source file at 142 + 121 = 263, order number at 142 + 172 = 314.
    PutHexAt(expected, 142, "01 03 02 00  f4 01 00 00 00 00 00 00  20 16 21 03 00 00 00 00");
    PutHexAt(expected, 162, "ce af cd d0 ca a7 b0 dc");
    PutTextAt(expected, 250, "8812");
    PutTextAt(expected, 263, "exec.cpp");
    PutHexAt(expected, 288, "01 03  a3 15 8b 05  a3 15 8b 05");
    PutHexAt(expected, 314, "67 12 00 00  a3 15 8b 05  01");
    PutHexAt(expected, 346, "a0 86 01 00 00 00 00 00  b0 ad 01 00 00 00 00 00  01  64 00 00 00 00 00 00 00");
    // The id this order depends on, then position type 200 at 8606, which is what RiseAdd is
    // stored as.
    PutHexAt(expected, 8604, "01 00 c8 00");

    EXPECT_TRUE(SameBytes(item.Bytes(), expected));
    ASSERT_TRUE(Matches(item, expected));
    EXPECT_EQ(item.BuyStatus(), FullStatus());
    EXPECT_EQ(item.Text(kStockName), "浦发银行");
    EXPECT_EQ(item.Get(buy_field::kPriceFloat), 100);
    EXPECT_TRUE(item.IsBuy());
    EXPECT_TRUE(item.IsServerMarked());
    EXPECT_EQ(item.MarketByte(), '1');

    // Nine bytes hold eight of text, cut where a character ends.
    item.SetText(kStockName, "A浦发银行");
    // The full name needs 1 + 4 x 2 = 9 bytes, but only 8 are free beside the ending zero. Half a
    // character must not be stored, so 7 bytes remain.
    EXPECT_EQ(item.Text(kStockName), "A浦发银");
    // Offset 94 is 87 + 7 and held the last byte of the longer name set before, so the 0 shows
    // that the rest of the field is cleared.
    EXPECT_EQ(item.Bytes()[94], 0);
}

// A stock sell order with entries in five of its seven tables, the ones past entry 0 placed by
// their table's entry size.
TEST(TradeSignalItem, StockSellOrderKeepsItsTablesAndCounts)
{
    STradeSignalItem item;
    item.Set(kTradeDate, 20261215);
    item.SetText(kStockCode, "600000");
    item.Set(stock_sell_field::kSellQty, 1000);
    item.Set(stock_sell_field::kBuyCostPrice, 100000);
    item.Set(stock_sell_field::kBuyDate, 20261210);
    item.Set(stock_sell_field::kBuyTime, 93500);
    item.Set(stock_sell_field::kBaseRangeHighPrice, 110000);
    item.Set(stock_sell_field::kPreClose, 104900);
    item.Set(stock_sell_field::kBuyTimeHhmmss, 93500);
    // The counts are set apart from the entries. Take profit gets 2 and fall-back 1 gets 3
    // although just the last entry of each is filled below; the earlier ones stay 0.
    for (const auto& [condition, count] : {std::pair{ESellCondition::StopLoss, 1},
                                           {ESellCondition::TakeProfit, 2},
                                           {ESellCondition::FallBack1, 3},
                                           {ESellCondition::ExtendedFallBack, 1},
                                           {ESellCondition::FallBack3, 1}})
        ASSERT_TRUE(item.SetCondCount(condition, count));
    item.MutableBytes()[stock_sell_field::kOrderMethods] = 0xaa;  // the editor's bytes, carried
    item.MutableBytes()[283] = 0xbb;

    // The entry writes straight into the order's bytes, so changes made through it need no step to
    // store them.
    auto stopLoss = item.Entry(ESellCondition::StopLoss, 0);
    stopLoss.Set(cond_entry_field::kEnabled, 1);
    stopLoss.Set(stop_loss_field::kLine, -800);
    stopLoss.SetPolicyId(99);
    SPolicyStatus running;
    running.state = 2;
    stopLoss.SetStatus(running);
    stopLoss.Set(stop_loss_field::kRangeFlag, 1);

    auto takeProfit = item.Entry(ESellCondition::TakeProfit, 1);
    takeProfit.Set(cond_entry_field::kEnabled, 1);
    takeProfit.Set(stop_loss_field::kLine, 1500);
    takeProfit.SetPolicyId(198);

    auto fallBack = item.Entry(ESellCondition::FallBack1, 2);
    fallBack.Set(cond_entry_field::kEnabled, 1);
    fallBack.Set(fall_back1_field::kFallBack, 200);
    // Ids of fall-back 1 go up by 19 from one slot to the next, so slot 2 has 297 + 2 x 19 = 335.
    fallBack.SetPolicyId(SellPolicyId(ESellCondition::FallBack1, 2));
    fallBack.Set(fall_back1_field::kNoUpperBound, 1);

    namespace ext = ext_fall_back_field;
    // An extended entry can hold two time segments, and the second one has a policy id of its own.
    auto extended = item.Entry(ESellCondition::ExtendedFallBack, 0);
    extended.Set(cond_entry_field::kEnabled, 1);
    extended.Set(ext::kTimeKind, ext::ETimeKind::DisabledBefore);
    extended.Set(ext::kTimeBegin, 93000);
    extended.Set(ext::kTimeEnd, 142000);
    extended.Set(ext::kSecondSegment, 1);
    extended.Set(ext::kSecondTimeKind, ext::ETimeKind::NotDisabledBefore);
    extended.Set(ext::kSecondBegin, 93000);
    extended.Set(ext::kSecondEnd, 145500);
    extended.SetSecondPolicyId(397);
    extended.SetPolicyId(396);
    extended.Set(ext::kRangeFlag, 1);

    auto fallBack3 = item.Entry(ESellCondition::FallBack3, 0);
    fallBack3.Set(cond_entry_field::kEnabled, 1);
    fallBack3.Set(fall_back3_field::kFall, 50);
    fallBack3.SetPolicyId(693);

    item.Set(stock_sell_field::kPriceRangeLimit, 1);
    item.Set(stock_sell_field::kPriceRangeLowRate, -800);
    item.Set(stock_sell_field::kPriceRangeHighRate, 1500);
    item.Set(stock_sell_field::kPriceRangeTime, 145500);

    std::vector<BYTE> expected = ZeroOrder();
    PutHexAt(expected, 0, "5f 29 35 01");
    PutTextAt(expected, 78, "600000");
    PutHexAt(expected, 108, "e8 03 00 00 00 00 00 00  a0 86 01 00 00 00 00 00  5a 29 35 01  3c 6d 01 00");
    // A sell order has the previous close at 140, where a buy order has it at 134: the two layouts
    // share these bytes, and fields of one kind must not be used on the other.
    PutHexAt(expected, 132, "b0 ad 01 00 00 00 00 00  c4 99 01 00 00 00 00 00  3c 6d 01 00");
    // Two counts share a byte, the earlier table in the low half: 0x21 is stop loss 1 and take
    // profit 2, 0x13 is fall-back 1 with 3 and extended fall-back with 1. The lone 1 at 155
    // belongs to fall-back 3.
    PutHexAt(expected, 152, "21 13 00 01  aa");
    PutHexAt(expected, 283, "bb");
    PutHexAt(expected, 284, "01 00 00 00  e0 fc ff ff  63 00  00 02");  // stop loss 0: -8 %, id 99, state
    PutHexAt(expected, 482, "01");
    // A table has room for five entries. At 214 bytes each, stop loss fills 284 to 1353, take
    // profit starts at 1354, and its entry 1 is at 1568.
    PutHexAt(expected, 1568, "01 00 00 00  dc 05 00 00  c6 00");  // take profit 1: id 198
    // Entry 2 of fall-back 1 is at 2424 + 2 x 226 = 2876, and five such entries end where the
    // extended table starts, at 3554.
    PutHexAt(expected, 2876, "01 00 00 00");                      // fall-back 1 entry 2
    PutHexAt(expected, 2888, "c8 00 00 00  00 00 00 00  4f 01");  // fall-back, id 335
    PutHexAt(expected, 3086, "01");
    PutHexAt(expected, 3554, "01 00 00 00");  // extended fall-back 0
    PutHexAt(expected, 3574, "01 00  48 6b 01 00  b0 2a 02 00  01 00 00 00  02 00  48 6b 01 00  5c 38 02 00");
    PutHexAt(expected, 3602, "8d 01 00 00  8c 01");  // second id as 32 bits, then the entry's id
    PutHexAt(expected, 3797, "01");
    PutHexAt(expected, 7069, "01 00 00 00");
    // Here the id follows two 4-byte values and lies 20 bytes into the entry, as in fall-back 1;
    // in the stop loss entry it lies at 8.
    PutHexAt(expected, 7081, "32 00 00 00  00 00 00 00  b5 02");  // fall-back 3 0: id 693
    PutHexAt(expected, 8204, "01  e0 fc ff ff  dc 05 00 00  5c 38 02 00");

    EXPECT_TRUE(SameBytes(item.Bytes(), expected));
    ASSERT_TRUE(Matches(item, expected));
    EXPECT_TRUE(item.IsStockSell());
    EXPECT_EQ(item.CondCount(ESellCondition::FallBack1), 3);
    EXPECT_EQ(item.CondCount(ESellCondition::Overtime), 0);
    // Entries must be readable through a const order as well.
    const STradeSignalItem& read = item;
    EXPECT_EQ(read.Entry(ESellCondition::StopLoss, 0).Status().state, 2);
    EXPECT_EQ(read.Entry(ESellCondition::StopLoss, 0).Get(stop_loss_field::kLine), -800);
    EXPECT_EQ(read.Entry(ESellCondition::ExtendedFallBack, 0).SecondPolicyId(), 397);
}

// A repo order has its own layout from 108: quantity, price, a 16-bit policy id at 124 and the
// status block right after it at 126. The order number is again 172 into the block, at 298.
TEST(TradeSignalItem, RepoOrderIsWrittenAtItsOffsetsAndReadBack)
{
    STradeSignalItem item;
    item.SetText(kMarket, "1");
    item.SetText(kStockCode, "204001");
    item.Set(repo_field::kSellQty, 1000);
    item.Set(repo_field::kSellPrice, 2000);
    item.Set(repo_field::kRepoPolicyId, 1);
    SPolicyStatus status;
    status.state = 4;
    status.tradedQty = 1000;
    status.orderSno = 4711;
    status.failCount = 2;
    item.SetRepoStatus(status);
    // The kind at 8607 is what makes this a repo order. Its buy flag is 0 like a sell order's, so
    // IsStockSell has to look at the kind too.
    item.Set(kItemKind, 1);

    std::vector<BYTE> expected = ZeroOrder();
    PutTextAt(expected, 73, "1");
    PutTextAt(expected, 78, "204001");
    PutHexAt(expected, 108, "e8 03 00 00 00 00 00 00  d0 07 00 00 00 00 00 00  01 00");
    PutHexAt(expected, 126, "00 04 00 00  e8 03 00 00 00 00 00 00");
    PutHexAt(expected, 298, "67 12 00 00  00 00 00 00  02");
    PutHexAt(expected, 8607, "01");

    EXPECT_TRUE(SameBytes(item.Bytes(), expected));
    ASSERT_TRUE(Matches(item, expected));
    EXPECT_TRUE(item.IsRepo());
    EXPECT_FALSE(item.IsStockSell());
    EXPECT_EQ(item.RepoStatus(), status);
}

TEST(TradeSignalItem, CountsAndEntriesStayInsideTheirTables)
{
    STradeSignalItem item;
    ASSERT_TRUE(item.SetCondCount(ESellCondition::Overtime, 5));
    ASSERT_TRUE(item.SetCondCount(ESellCondition::FallBack2, 2));
    // Overtime is in the low half and fall-back 2 in the high half, so setting one must keep the
    // other.
    EXPECT_EQ(item.Bytes()[154], 0x25);
    // Five is the most a table holds. A count of 6 or -1 is refused and the byte keeps both its
    // halves.
    EXPECT_FALSE(item.SetCondCount(ESellCondition::Overtime, 6));
    EXPECT_FALSE(item.SetCondCount(ESellCondition::Overtime, -1));
    EXPECT_EQ(item.Bytes()[154], 0x25);

    // The low half 15 and the high half 9 are more than a table can hold. RawCondCount shows the
    // stored 15, while CondCount cuts both to 5, so a loop over the count stays inside the table.
    item.MutableBytes()[152] = 0x9f;  // damaged nibbles
    EXPECT_EQ(item.RawCondCount(ESellCondition::StopLoss), 15);
    EXPECT_EQ(item.CondCount(ESellCondition::StopLoss), 5);
    EXPECT_EQ(item.CondCount(ESellCondition::TakeProfit), 5);
    EXPECT_FALSE(item.Read(std::vector<BYTE>(kTradeSignalItemSize - 1)));

    // An entry past its table is no entry at all, never a neighbour's bytes.
    const STradeSignalItem before = item;
    // Index -1 and index 5 lie just before and just after the table. Setters on such an entry do
    // nothing and getters give empty values, which the comparison with the copy confirms for the
    // whole order.
    for (const int index : {-1, 5}) {
        auto outside = item.Entry(ESellCondition::Overtime, index);
        outside.Set(cond_entry_field::kEnabled, 1);
        outside.SetPolicyId(495);
        SPolicyStatus status;
        status.state = 9;
        outside.SetStatus(status);
        outside.ClearStatus();
        EXPECT_FALSE(outside.Enabled()) << index;
        EXPECT_EQ(outside.Status(), SPolicyStatus{}) << index;
    }
    EXPECT_EQ(item, before);
}

// A sell order whose tables hold the entries a server status can reach.
class ConditionEntryLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(ESellCondition::StopLoss, {99});
        // Slots 0, 1 and 2, 19 ids apart.
        Add(ESellCondition::FallBack1, {297, 316, 335});
        // An extended fall-back entry re-posted on the server as 410, and one that kept 396.
        Add(ESellCondition::ExtendedFallBack, {396, 410});
        Add(ESellCondition::FallBack2, {594, 594});
        Add(ESellCondition::FallBack3, {693});
        // The entry is switched off but its table still has a count of 1, so the lookup has to
        // check the flag as well as the count.
        auto disabled = item.Entry(ESellCondition::FallBack3, 0);
        disabled.Set(cond_entry_field::kEnabled, 0);
    }
    // Fills the entries from index 0 with the given ids, switches them on and then sets the count
    // to match. The lookup sees no entry beyond the count, so leaving out that last step would
    // hide them all.
    void Add(ESellCondition condition, std::initializer_list<WORD> ids)
    {
        int i = 0;
        for (const WORD id : ids) {
            auto entry = item.Entry(condition, i++);
            entry.Set(cond_entry_field::kEnabled, 1);
            entry.SetPolicyId(id);
        }
        ASSERT_TRUE(item.SetCondCount(condition, i));
    }
    STradeSignalItem item;
};

TEST_F(ConditionEntryLookup, FindsTheEntryAServerIdNames)
{
    // An id leads to an entry index within its own condition's table, which is why 99, 396 and 594
    // all give 0. No result means that no counted, enabled entry fits. Slot 3 of fall-back 1, for
    // example, would be 297 + 3 x 19 = 354, but the count is 3 and ends at slot 2.
    const struct {
        WORD id;
        std::optional<int> index;
    } cases[] = {
        {99, 0},
        {316, 1},
        {335, 2},
        {354, std::nullopt},  // fall-back 1 slot 3: beyond the count
        {410, 0},             // the first entry of its slot, before the one holding the id
        {396, 0},
        {420, 0},             // a later re-post of slot 0 that no entry holds: the first of the slot
        {594, 0},             // two entries hold the id: the first wins
        {693, std::nullopt},  // switched off
        {198, std::nullopt},  // take profit has no entries
        {98, std::nullopt},
        {0, std::nullopt},
        {791, std::nullopt},
        {792, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(item.FindEntryIndex(c.id), c.index) << c.id;
}

TEST_F(ConditionEntryLookup, SlotsAreSharedOnlyByTheExtendedFallBack)
{
    // Outside the extended fall-back, an id must equal the one the entry holds; lying in the same
    // slot is not enough.
    EXPECT_EQ(item.FindEntryIndex(298), std::nullopt);  // same fall-back 1 slot as 297, but not its id
    // The entries with 396 and 410 keep their bytes, but with a count of 0 the lookup must no
    // longer find them.
    ASSERT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 0));
    EXPECT_EQ(item.FindEntryIndex(396), std::nullopt);
}

}  // namespace s_trade_signal_item_test_names

}  // namespace
