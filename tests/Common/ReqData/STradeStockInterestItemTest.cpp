/*
 * Pins the byte layout of a 41-byte stock-interest record, and of the list answer and update that
 * carry runs of them, by comparing hand-built bytes with what the record code reads and writes.
 */
#include "Common/ReqData/STradeStockInterestItem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// count is stored apart from records so that a test can claim more than the bytes hold. It fills
// byte 0 only, so keep it below 256.
std::vector<BYTE> ListAnswer(std::uint32_t count, std::size_t records)
{
    std::vector<BYTE> data(20 + records * 41, 0);
    data[0] = static_cast<BYTE>(count);
    for (std::size_t i = 0; i < records; ++i) {
        BYTE* record = data.data() + 20 + i * 41;
        std::memcpy(record, i == 0 ? "600036" : "000001", 6);
        record[7] = i == 0 ? '1' : '0';
        record[40] = 0xEE;  // the server's own byte, kept as it came
    }
    return data;
}

TEST(StockInterestItem, MadeFromCodeAndMarketCutToTheirFields)
{
    // The seventh character '1' and the third '3' are cut off. Byte 6 stays zero between the two
    // fields.
    const STradeStockInterestItem item("6000361", "123");
    EXPECT_EQ(item.Code(), "600036");
    EXPECT_EQ(item.Market(), "12");
    std::array<BYTE, 41> expected{};
    std::memcpy(expected.data(), "600036", 6);
    std::memcpy(expected.data() + 7, "12", 2);
    EXPECT_EQ(item.Bytes(), expected);
}

TEST(StockInterestItem, ListAnswerGivesItsRecordsWithTheirBytes)
{
    const std::vector<BYTE> data = ListAnswer(2, 2);
    const auto items = ReadStockInterestList(data);
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].Code(), "600036");
    EXPECT_EQ((*items)[1].Market(), "0");
    EXPECT_EQ((*items)[1].Bytes()[40], 0xEE);
    // An update made of what the list gave carries the records unchanged.
    const std::vector<BYTE> update = WriteStockInterestUpdate(*items, 1);
    // Records begin at byte 21 here but at byte 20 in the answer.
    EXPECT_TRUE(std::equal(update.begin() + 21, update.end(), data.begin() + 20));
}

TEST(StockInterestItem, ListAnswerShorterThanItsCountIsRefused)
{
    EXPECT_FALSE(ReadStockInterestList(ListAnswer(3, 2)).has_value());
    // One byte less than the 20 that precede the first record.
    EXPECT_FALSE(ReadStockInterestList(std::vector<BYTE>(19, 0)).has_value());
    EXPECT_TRUE(ReadStockInterestList(ListAnswer(0, 0))->empty());
}

}  // namespace
