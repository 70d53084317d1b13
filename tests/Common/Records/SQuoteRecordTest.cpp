/*
 * Checks that a quote record is read from its packed bytes and written back unchanged. SampleBytes
 * builds one record from little-endian fields, leaving price levels 2 to 4 on both sides at zero.
 * The tests compare the decoded values, then the bytes after a round trip, and finally try a
 * record that is one byte short and a code without a terminator.
 */
#include "Common/Records/SQuoteRecord.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The field must fit behind the offset, because the copy does not grow the vector.
void PutHexAt(std::vector<BYTE>& bytes, std::size_t offset, std::string_view hex)
{
    const std::vector<BYTE> field = FromHex(hex);
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A quote of 600000 on the Shanghai market as the answer carries it, the unread runs filled
// with markers so that a shifted field shows.
std::vector<BYTE> SampleBytes()
{
    std::vector<BYTE> bytes(kQuoteRecordSize, 0);
    PutHexAt(bytes, 0, "53 48 48 51");              // "SHHQ"
    // The 7a lies behind the terminator: Code() must stop before it, while writing the record back
    // must still reproduce it.
    PutHexAt(bytes, 4, "36 30 30 30 30 30 00 7a");  // "600000", then a byte past the terminator
    PutHexAt(bytes, 25, "00 00 20 41");             // previous close 10.0
    std::fill(bytes.begin() + 29, bytes.begin() + 41, BYTE{0xA1});
    PutHexAt(bytes, 41, "00 00 28 41");  // last price 10.5
    std::fill(bytes.begin() + 45, bytes.begin() + 61, BYTE{0xB2});
    PutHexAt(bytes, 61, "00 00 30 41  00 00 c8 42");  // ask 1: 11.0, 100 shares
    // A level takes 8 bytes, price then quantity, so ask 5 sits at 61 + 4 * 8 = 93.
    PutHexAt(bytes, 93, "00 00 40 41  00 40 1c 46");  // ask 5: 12.0, 10000 shares
    PutHexAt(bytes, 101, "00 00 18 41 00 00 c0 3f");  // bid 1: 9.5, 1.5 shares
    PutHexAt(bytes, 133, "00 00 00 41 00 00 80 3f");  // bid 5: 8.0, 1 share
    return bytes;
}

TEST(QuoteRecord, IsReadFromTheAnswersBytes)
{
    const std::vector<BYTE> bytes = SampleBytes();
    SQuoteRecord quote;
    ASSERT_TRUE(ReadQuoteRecord(bytes, quote));
    // Bytes 53 48 48 51 read lowest first give 0x51484853.
    EXPECT_EQ(quote.MarketWord(), 0x51484853u);
    EXPECT_EQ(quote.Code(), "600000");
    EXPECT_EQ(quote.previousClose, 10.0f);
    EXPECT_EQ(quote.lastPrice, 10.5f);
    EXPECT_EQ(quote.asks[0], (SQuoteLevel{11.0f, 100.0f}));
    EXPECT_EQ(quote.asks[4], (SQuoteLevel{12.0f, 10000.0f}));
    EXPECT_EQ(quote.asks[2], SQuoteLevel{});
    EXPECT_EQ(quote.bids[0], (SQuoteLevel{9.5f, 1.5f}));
    EXPECT_EQ(quote.bids[4], (SQuoteLevel{8.0f, 1.0f}));
    EXPECT_EQ(quote.unread29.front(), 0xA1);
    EXPECT_EQ(quote.unread45.back(), 0xB2);
}

TEST(QuoteRecord, IsWrittenBackByteForByte)
{
    const std::vector<BYTE> bytes = SampleBytes();
    SQuoteRecord quote;
    ASSERT_TRUE(ReadQuoteRecord(bytes, quote));
    std::vector<BYTE> written(kQuoteRecordSize, 0xEE);
    WriteQuoteRecord(quote, std::span<BYTE, kQuoteRecordSize>(written.data(), kQuoteRecordSize));
    EXPECT_EQ(ToHex(written.data(), written.size()), ToHex(bytes.data(), bytes.size()));
}

TEST(QuoteRecord, RefusesAShortRecordAndBoundsAnUnterminatedCode)
{
    std::vector<BYTE> bytes = SampleBytes();
    SQuoteRecord quote;
    EXPECT_FALSE(ReadQuoteRecord(std::span<const BYTE>(bytes.data(), kQuoteRecordSize - 1), quote));

    // Nines fill all 21 bytes from 4 to 24, so the reader has to stop at the field's end and not
    // run into the previous close at 25.
    std::fill(bytes.begin() + 4, bytes.begin() + 25, BYTE{'9'});
    ASSERT_TRUE(ReadQuoteRecord(bytes, quote));
    EXPECT_EQ(quote.Code(), std::string(21, '9'));
}

}  // namespace
