#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

namespace {

// A fall-back 3 sell condition with id 693 and two option blocks of five bytes.
STavroPolicyItem SellCondition()
{
    STavroPolicyItem item;
    item.signalId = 0x1122334455667788;
    item.signalGroupId = 77;
    item.tradeDate = 20261215;
    item.groupId = 93010515;
    item.policyId = 693;
    item.timeBegin = 93000;
    item.timeEnd = 150000;
    item.category = 20;
    item.secuid = "A123456789";
    item.market = '1';
    item.stockCode = "600000";
    item.qty = 1000;
    item.refPrice = 104900;
    item.notDue = 1;
    item.policyClass = 110;
    item.blockCount = 2;
    item.options = FromHex("01 02 03 04 05  06 07 08 09 0a");
    return item;
}

TEST(TavroPolicyItem, IsWrittenAtItsOffsetsWithItsOptionsAndReadBack)
{
    std::vector<BYTE> expected(kTavroPolicyItemHeadSize + 10, 0);
    PutHexAt(expected, 0, "88 77 66 55 44 33 22 11  4d 00 00 00 00 00 00 00  5f 29 35 01  53 3a 8b 05");
    PutHexAt(expected, 24, "00  b5 02  48 6b 01 00  f0 49 02 00  14  b4 0e");  // id 693, id x 100 kept to 16 bits
    PutTextAt(expected, 38, "A123456789");
    PutHexAt(expected, 51, "31");
    PutTextAt(expected, 52, "600000");
    PutHexAt(expected, 61, "e8 03 00 00 00 00 00 00  c4 99 01 00 00 00 00 00");  // odd offsets
    PutHexAt(expected, 85, "01  6e 00  02 00  0a 00 00 00  09 12");
    PutHexAt(expected, 120, "01 02 03 04 05 06 07 08 09 0a");

    std::vector<BYTE> written = FromHex("ff");  // a record follows what is already there
    ASSERT_TRUE(AppendTavroPolicyItem(SellCondition(), written));
    EXPECT_TRUE(SameBytes(std::span(written).subspan(1), expected));

    expected.push_back(0x99);  // the next record
    STavroPolicyItem read;
    std::size_t consumed = 0;
    ASSERT_TRUE(ReadTavroPolicyItem(expected, read, consumed));
    EXPECT_EQ(consumed, 130u);
    EXPECT_EQ(read, SellCondition());
}

// A record read into an item that held another one: its texts (code-page or ASCII, shorter or
// longer than before) and options replace the old ones whole, as a fresh item reads them.
TEST(TavroPolicyItem, ReadOverAnItemThatHeldAnotherRecordGivesTheRecordAlone)
{
    STavroPolicyItem held = SellCondition();
    held.secuid = "A1234567890B";
    held.stockCode = "60000012";
    held.marketText = "SHA";
    held.options.assign(3 * CPolicyOptionBytes::kInlineBytes, 0x77);
    STavroPolicyItem gbk = SellCondition();
    gbk.secuid = "股东甲";
    gbk.stockCode = "证券";
    gbk.marketText = "沪";
    for (const STavroPolicyItem& record : {SellCondition(), gbk}) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(AppendTavroPolicyItem(record, bytes));
        STavroPolicyItem read = held;
        std::size_t consumed = 0;
        ASSERT_TRUE(ReadTavroPolicyItem(bytes, read, consumed));
        EXPECT_EQ(read, record) << record.secuid;
    }
}

TEST(TavroPolicyItem, MarkerBytesFollowTheClass)
{
    EXPECT_EQ(PolicyIdTimes100(693), 3764);
    EXPECT_EQ(PolicyIdTimes100(2), 200);
    for (const WORD marked : {40, 50, 80, 90, 110, 120, 130, 140})
        EXPECT_EQ(PolicyClassMarker(marked), 18) << marked;
    for (const WORD plain : {10, 30, 100, 150})
        EXPECT_EQ(PolicyClassMarker(plain), 0) << plain;
}

// The option limits hold both ways: nothing is sent that the server refuses, and a rebuilt
// record never sizes a copy from a damaged head.
TEST(TavroPolicyItem, OptionLimitsHoldWritingAndReading)
{
    const struct {
        const char* name;
        WORD blocks;
        std::size_t optionBytes;
        bool ok;
    } cases[] = {
        {"noOptions", 1, 0, true},         {"fiftyBlocksAtTheByteLimit", 50, 51200, true}, {"noBlocks", 0, 10, false},
        {"fiftyOneBlocks", 51, 10, false}, {"oneByteOverTheLimit", 1, 51201, false},
    };
    for (const auto& c : cases) {
        STavroPolicyItem item = SellCondition();
        item.blockCount = c.blocks;
        item.options.assign(c.optionBytes, 0x5a);
        std::vector<BYTE> bytes;
        EXPECT_EQ(AppendTavroPolicyItem(item, bytes), c.ok) << c.name;
        EXPECT_EQ(bytes.size(), c.ok ? kTavroPolicyItemHeadSize + c.optionBytes : 0u) << c.name;

        // The same head as a peer would send it.
        std::vector<BYTE> head = FromHex("00");
        item.blockCount = 1;
        item.options.clear();
        ASSERT_TRUE(AppendTavroPolicyItem(item, head));
        head.erase(head.begin());
        SetField(std::span<BYTE>(head), tavro_policy_field::kBlockCount, c.blocks);
        SetField(std::span<BYTE>(head), tavro_policy_field::kOptionLength, static_cast<DWORD>(c.optionBytes));
        head.resize(kTavroPolicyItemHeadSize + c.optionBytes, 0x5a);
        STavroPolicyItem read;
        std::size_t consumed = 0;
        EXPECT_EQ(ReadTavroPolicyItem(head, read, consumed), c.ok) << c.name;
        EXPECT_EQ(consumed, c.ok ? head.size() : 0u) << c.name;
    }

    std::vector<BYTE> cut;
    ASSERT_TRUE(AppendTavroPolicyItem(SellCondition(), cut));
    cut.pop_back();
    STavroPolicyItem read;
    std::size_t consumed = 0;
    EXPECT_FALSE(ReadTavroPolicyItem(cut, read, consumed));
    EXPECT_FALSE(ReadTavroPolicyItem(std::span(cut).first(119), read, consumed));
}

}  // namespace
