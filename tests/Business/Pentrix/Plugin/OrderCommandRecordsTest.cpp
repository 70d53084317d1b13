/*
 * Writes order command records into fixed-size byte arrays, compares the bytes as hex and reads
 * them back. Both kinds start with a 3-byte market and an 11-byte code, followed by zero bytes, a
 * 4-byte enum and a 4-byte float.
 */
#include "Business/Pentrix/Shared/OrderCommandRecords.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(OrderCommandRecords, FlashOrderIsWrittenByteForByte)
{
    std::array<BYTE, kFlashOrderCommandSize> bytes;
    bytes.fill(0xEE);  // nothing of a former record may stay
    WriteFlashOrderCommand({"", "600000", EFlashOrderSide::MarketSell, 10.5f}, bytes);
    // Numbers are little-endian: MarketSell is 3, and 10.5f is 0x41280000, stored as 00 00 28 41.
    EXPECT_EQ(ToHex(bytes), "000000"                  // market
                            "3630303030300000000000"  // code
                            "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                            "03000000"    // side
                            "00002841");  // 10.5f

    SFlashOrderCommand back;
    ReadFlashOrderCommand(bytes, back);
    EXPECT_EQ(back, (SFlashOrderCommand{"", "600000", EFlashOrderSide::MarketSell, 10.5f}));
}

TEST(OrderCommandRecords, ConvertibleBondIsWrittenByteForByte)
{
    std::array<BYTE, kConvertibleBondCommandSize> bytes;
    // The filler would show through in any byte the writer skips, including the unused stretch
    // between code and mode.
    bytes.fill(0xEE);
    WriteConvertibleBondCommand({"", "123042", EConvertibleBondMode::SellBack, 105.0f}, bytes);
    EXPECT_EQ(ToHex(bytes), "000000"
                            "3132333034320000000000"
                            "00000000000000000000000000000000000000000000"
                            "01000000"    // mode
                            "0000d242");  // 105.0f

    SConvertibleBondCommand back;
    ReadConvertibleBondCommand(bytes, back);
    EXPECT_EQ(back, (SConvertibleBondCommand{"", "123042", EConvertibleBondMode::SellBack, 105.0f}));
}

TEST(OrderCommandRecords, CodeFillsItsElevenBytesAndNoMore)
{
    std::array<BYTE, kConvertibleBondCommandSize> bytes{};
    // Twelve digits are one too many for the code field, so the last one is dropped.
    WriteConvertibleBondCommand({"SH", "123456789012", EConvertibleBondMode::ConvertToStock, 0.0f}, bytes);
    // The first 15 bytes are market, code and one byte beyond. That byte stays 00, so the twelfth
    // digit did not spill over, and a full code has no terminator within its own field.
    EXPECT_EQ(ToHex(bytes.data(), 15), "534800"
                                       "3132333435363738393031"
                                       "00");
    SConvertibleBondCommand back;
    ReadConvertibleBondCommand(bytes, back);
    EXPECT_EQ(back.market, "SH");
    EXPECT_EQ(back.code, "12345678901");
}

}  // namespace
