/*
 * Checks which of two places in an account record the fund account is read from, depending on the
 * build name.
 */
#include "Channel/Kyvern/Terminal/ChannelLostFundAccount.h"

#include "Common/Records/SKyvernAccountRecord.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <array>

TEST(ChannelLostFundAccount, ComesFromTheTextInPlrhAndFromTheIntegerElsewhere)
{
    SKyvernAccountRecord record;
    record.marketCode = "1";
    record.fundAccount = 310000012345;
    std::array<BYTE, kAccountRecordSize> bytes;
    WriteAccountRecord(record, bytes);
    EXPECT_EQ(ChannelLostFundAccount(bytes, "MXTB"), 310000012345);
    // This copy holds both accounts, the text at offset 0 and the integer, so only the name
    // decides which one comes back.
    std::vector<BYTE> plrh(bytes.begin(), bytes.end());
    PutAt(plrh, 0, std::string("8800123456") + '\0');
    EXPECT_EQ(ChannelLostFundAccount(plrh, "PLRH"), 8800123456);
    EXPECT_EQ(ChannelLostFundAccount(plrh, "GNVS"), 310000012345);
    // 100 bytes are too few for a record, which gives 0.
    EXPECT_EQ(ChannelLostFundAccount(std::span<const BYTE>(plrh.data(), 100), "MXTB"), 0);
}
