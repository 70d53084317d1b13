/*
 * Pins the exact text FormatVoteTipList builds: each row starts with a blank, its fields are
 * padded and split by tabs, and it ends in CRLF.
 */
#include "Business/Corvana/VoteReminder/VoteTipList.h"

#include <gtest/gtest.h>

namespace {

TEST(VoteTipList, EveryLinePadsTheCompanyToTheWidestInCodePageBytes)
{
    // "平安银行" is 8 code-page bytes, the second company 20.
    const std::vector<SVoteTipRecord> records = {VoteTipTitleRecord(),
                                                 {"平安银行", "000001", "20250720", "0"},
                                                 {"ABCDEFGHIJKLMNOPQRST", "600000", "20250721", "1"}};
    // The widest company takes 20 bytes and both four-character Chinese texts take 8, so 20 - 8 =
    // 12 blanks.
    const std::string pad12(12, ' ');
    EXPECT_EQ(FormatVoteTipList(records), " 公司名称" + pad12 + "\t股票代码\t召开时间\r\n" + " 平安银行" + pad12 +
                                              "\t000001  \t20250720\r\n" +
                                              " ABCDEFGHIJKLMNOPQRST\t600000  \t20250721\r\n");
    // Nothing is cut.
    EXPECT_EQ(FormatVoteTipList({{"A", "1234567890", "2025071400", ""}}), " A       \t1234567890\t2025071400\r\n");
}

}  // namespace
