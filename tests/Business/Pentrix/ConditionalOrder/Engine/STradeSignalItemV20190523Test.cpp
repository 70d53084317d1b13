#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItemV20190523.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// An order of the older format: the common part, a stop-loss and an overtime entry in use, a
// take-profit entry switched off, and the position fields.
std::vector<BYTE> LegacySellBytes()
{
    std::vector<BYTE> bytes(kLegacySignalItemSize, 0);
    PutHexAt(bytes, 0, "5f 29 35 01  53 3a 8b 05  01 00 00 00");
    PutTextAt(bytes, 52, "A123456789");
    PutTextAt(bytes, 73, "1");
    PutTextAt(bytes, 78, "600000");
    PutHexAt(bytes, 87, "c6 d6 b7 a2 d2 f8 d0 d0");
    PutHexAt(bytes, 96, "48 6b 01 00  f0 49 02 00  00 00 00 00");
    PutHexAt(bytes, 108, "e8 03");                            // a sell quantity the format did not keep
    PutHexAt(bytes, 284, "01 00 00 00  e0 fc ff ff  63 00");  // stop loss in use, id 99
    PutHexAt(bytes, 497, "77");                               // last byte of that entry
    PutHexAt(bytes, 498, "00 00 00 00  dc 05 00 00  c6 00");  // take profit off
    PutHexAt(bytes, 1196, "01 00 00 00  05 00 00 00");        // overtime in use
    PutHexAt(bytes, 1208, "ef 01");                           // id 495
    PutHexAt(bytes, 1414, "03 00 02  ff");                    // depends on 3, second position, unread byte
    return bytes;
}

TEST(LegacySignalItem, SellOrderBecomesACurrentOrderWithCountsOfOne)
{
    STradeSignalItem item;
    ASSERT_TRUE(ReadLegacySignalItem(LegacySellBytes(), item));

    std::vector<BYTE> expected(kTradeSignalItemSize, 0);
    PutHexAt(expected, 0, "5f 29 35 01  53 3a 8b 05  01 00 00 00");
    PutTextAt(expected, 52, "A123456789");
    PutTextAt(expected, 73, "1");
    PutTextAt(expected, 78, "600000");
    PutHexAt(expected, 87, "c6 d6 b7 a2 d2 f8 d0 d0");
    PutHexAt(expected, 96, "48 6b 01 00  f0 49 02 00  00 00 00 00");
    PutHexAt(expected, 152, "01 00 01 00");  // stop loss 1, overtime 1
    PutHexAt(expected, 284, "01 00 00 00  e0 fc ff ff  63 00");
    PutHexAt(expected, 497, "77");
    PutHexAt(expected, 4844, "01 00 00 00  05 00 00 00");
    PutHexAt(expected, 4856, "ef 01");
    PutHexAt(expected, 8604, "03 00 02");
    EXPECT_TRUE(SameBytes(item.Bytes(), expected));
    EXPECT_EQ(item.FindEntryIndex(495), 0);
}

TEST(LegacySignalItem, BuyOrderKeepsItsBuyPartAndRefusesShortBytes)
{
    std::vector<BYTE> bytes = LegacySellBytes();
    PutHexAt(bytes, 104, "01 00 00 00");
    PutHexAt(bytes, 370, "5a");  // last byte of the buy part
    PutHexAt(bytes, 371, "5b");  // not part of it
    STradeSignalItem item;
    ASSERT_TRUE(ReadLegacySignalItem(bytes, item));
    EXPECT_TRUE(item.IsBuy());
    EXPECT_EQ(item.Get(buy_field::kOrderAmount), 1000);
    EXPECT_EQ(item.Bytes()[370], 0x5a);
    EXPECT_EQ(item.Bytes()[371], 0);
    EXPECT_EQ(item.Get(stock_sell_field::kPriceRangeLimit), 0);
    EXPECT_EQ(item.Bytes()[152], 0);     // no table of a buy order is filled
    EXPECT_EQ(item.Bytes()[284], 0x01);  // ... except as the buy part's own bytes at 108 to 370

    EXPECT_FALSE(ReadLegacySignalItem(std::span(bytes).first(kLegacySignalItemSize - 1), item));
}

// A text that fills its field without terminator is cut to leave one, on a character boundary.
TEST(LegacySignalItem, TextsKeepATerminator)
{
    std::vector<BYTE> bytes = LegacySellBytes();
    PutHexAt(bytes, 87, "c6 d6 b7 a2 d2 f8 d0 d0 c6");  // nine bytes, the last a lead byte
    STradeSignalItem item;
    ASSERT_TRUE(ReadLegacySignalItem(bytes, item));
    EXPECT_EQ(item.Text(signal_item_field::kStockName), "浦发银行");
    EXPECT_EQ(item.Bytes()[95], 0);
}

}  // namespace
