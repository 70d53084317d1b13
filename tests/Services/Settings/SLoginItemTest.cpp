/*
 * Writes a login item to its 24-byte record and reads it back, checking that six 32-bit fields are
 * stored in little-endian order and that the in-memory list pointer stays null.
 */
#include "Services/Settings/SLoginItem.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(SLoginItem, IsSixLittleEndianWordsKeepingTheListBytes)
{
    SLoginItem item;
    item.nAccountType = 1;
    item.bProtectAccount = 0;
    item.bRememberAccount = 1;
    item.nFundIdIndex = 2;
    item.nSecurityMode = -1;
    // Its four bytes all differ, so the order shows: D4 C3 B2 A1 at the record's end.
    item.fundIdsOnDisk = 0xA1B2C3D4;

    std::array<BYTE, kLoginItemSize> bytes{};
    WriteLoginItem(item, bytes);
    const std::array<BYTE, kLoginItemSize> expected = {1, 0, 0, 0, 0,    0,    0,    0,    1,    0,    0,    0,
                                                       2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(bytes, expected);

    SLoginItem back;
    ReadLoginItem(bytes, back);
    EXPECT_EQ(back.nAccountType, 1);
    EXPECT_EQ(back.bRememberAccount, 1);
    EXPECT_EQ(back.nFundIdIndex, 2);
    EXPECT_EQ(back.nSecurityMode, -1);
    EXPECT_EQ(back.fundIdsOnDisk, 0xA1B2C3D4u);
    EXPECT_EQ(back.pFundIds, nullptr);  // the codec never makes a pointer from file bytes
}

}  // namespace
