/*
 * Pins the results of the commit_policy helpers with literal expectations: captions, time windows,
 * minute lists, amount texts and the limit submit price. The tests share no state, so their order
 * does not matter. The window checks chain two calls: TimeWindows builds the list for a period and
 * group kind, and the lookups return positions in that list, so reordering or extending it shifts
 * the expected indexes.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace commit_policy;

TEST(CommitPolicyRules, CaptionsByModeAndGroupNumber)
{
    EXPECT_EQ(Caption(kAddMode, 12), "添加条件单（组号：12）");
    EXPECT_EQ(Caption(kModifyMode, 10000), "修改条件单（组号：10000）");
    EXPECT_EQ(Caption(kLockedMode, 3), "修改条件单（组号：3）");
    // 10000 above still appears as a group number, while 10001 and -1 give the no-number text. A
    // mode without wording, such as 5, leaves only the group part.
    EXPECT_EQ(Caption(kSubmitMode, 10001), "提交条件单（无组号）");
    EXPECT_EQ(Caption(kViewMode, -1), "查看条件单（无组号）");
    EXPECT_EQ(Caption(5, 1), "（组号：1）");
}

TEST(CommitPolicyRules, TimeWindowsByPeriodAndKind)
{
    EXPECT_EQ(TimeWindows(0, EGroupKind::Stock), (std::vector<std::string>{"09:30-15:00"}));
    EXPECT_EQ(TimeWindows(0, EGroupKind::Repo), (std::vector<std::string>{"09:30-15:30"}));
    EXPECT_EQ(TimeWindows(1, EGroupKind::Repo),
              (std::vector<std::string>{"09:30-11:30", "09:30-15:30", "13:00-15:00", "13:00-15:30"}));
    EXPECT_EQ(TimeWindows(2, EGroupKind::Stock).size(), 7u);
    EXPECT_EQ(TimeWindows(3, EGroupKind::Stock).size(), 15u);
    EXPECT_EQ(TimeWindows(3, EGroupKind::Repo).size(), 16u);
    EXPECT_TRUE(TimeWindows(4, EGroupKind::Stock).empty());
}

TEST(CommitPolicyRules, TheScanPrefersAWindowThatDoesNotEndAtTheClose)
{
    struct Case {
        const char* name;
        int period;
        // Times are packed as HHMMSS, so 93000 is 09:30:00.
        DWORD begin, end;
        int index;
    };
    // A window ending at the close is only a fallback: 09:30-14:30 fits nothing narrower and gives
    // 1, while 10:30-11:00 goes on to index 4. Index 0 is both the first window and the answer
    // when none fits, as with 08:00-09:00.
    for (const Case& c :
         {Case{"onlyTheCloseHolds", 2, 93000, 143000, 1}, Case{"laterWindowReplacesTheClose", 3, 103000, 110000, 4},
          Case{"firstExactWindow", 2, 93000, 103000, 0}, Case{"noneHolds", 1, 80000, 90000, 0},
          Case{"afternoon", 2, 140000, 150000, 6}}) {
        const std::vector<std::string> windows = TimeWindows(c.period, EGroupKind::Stock);
        EXPECT_EQ(ContainingWindow(windows, c.begin, c.end), c.index) << c.name;
    }
    EXPECT_EQ(WindowIndexOfText(TimeWindows(2, EGroupKind::Stock), "13:00-14:00"), 4);
    EXPECT_EQ(WindowIndexOfText(TimeWindows(2, EGroupKind::Stock), "12:00-14:00"), 0);
    int bh = 0, bm = 0, eh = 0, em = 0;
    // A failed ASSERT ends the test here, because the next check reads the four outputs.
    ASSERT_TRUE(SplitWindow("10:30-11:30", bh, bm, eh, em));
    EXPECT_EQ((std::vector<int>{bh, bm, eh, em}), (std::vector<int>{10, 30, 11, 30}));
    EXPECT_FALSE(SplitWindow("10:30-11:3", bh, bm, eh, em));
}

TEST(CommitPolicyRules, MinutesOfTheOpeningAndClosingHours)
{
    // Trading opens at 09:30, so hour 9 offers 30 to 59, which is 30 entries. For repo, hour 15
    // runs from 00 to 30 inclusive, hence 31.
    EXPECT_EQ(Minutes("9", EGroupKind::Stock).front(), "30");
    EXPECT_EQ(Minutes("9", EGroupKind::Stock).size(), 30u);
    EXPECT_EQ(Minutes("15", EGroupKind::Stock), (std::vector<std::string>{"00"}));
    EXPECT_EQ(Minutes("15", EGroupKind::Repo).size(), 31u);
    EXPECT_EQ(Minutes("15", EGroupKind::Repo).back(), "30");
    EXPECT_EQ(Minutes("11", EGroupKind::Stock).size(), 60u);
}

struct FundsTextCase {
    const char* name;
    double yuan;
    const char* format;
    const char* shown;
};

class FundsInTenThousandsText : public ::testing::TestWithParam<FundsTextCase> {};

TEST_P(FundsInTenThousandsText, EndsAtItsLastSignificantDigit)
{
    EXPECT_EQ(FundsInTenThousands(GetParam().yuan, GetParam().format), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(CommitPolicyRules, FundsInTenThousandsText,
                         ::testing::Values(FundsTextCase{"whole", 120000, "%.6f", "12"},
                                           FundsTextCase{"none", 0, "%.6f", "0"},
                                           FundsTextCase{"noneInTwoDecimals", 0, "%.2f", "0"},
                                           FundsTextCase{"tenThousandsWithZeros", 1000000, "%.6f", "100"},
                                           FundsTextCase{"fraction", 123450, "%.6f", "12.345"},
                                           FundsTextCase{"cents", 100100, "%.2f", "10.01"},
                                           FundsTextCase{"oneYuan", 1, "%.6f", "0.0001"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommitPolicyRules, FundsTextsAndTheLimitSubmitPrice)
{
    EXPECT_EQ(ReferenceText(1001000, EGroupKind::Stock), "参考：不能小于100.10万");
    // Stock minimums round up to two decimals: 1001 yuan is 0.1001 and shows as 0.11, so the text
    // never understates the limit. Repo keeps four decimals.
    EXPECT_EQ(ReferenceText(1001, EGroupKind::Stock), "参考：不能小于0.11万");
    EXPECT_EQ(ReferenceText(12340, EGroupKind::Repo), "参考：不能小于1.2340万");
    // 10.00 with 3 % gives 9.70; halves go up to the next cent.
    EXPECT_EQ(LimitSubmitPrice(100000, true, 3.0f), 97000);
    EXPECT_EQ(LimitSubmitPrice(100050, true, 0.0f), 0);
    // Prices count 10000 to the yuan. Here 123450 less 0.001 % is about 123448.8, just under the
    // half cent, so it goes down to 123400.
    EXPECT_EQ(LimitSubmitPrice(123450, true, 0.001f), 123400);
    EXPECT_EQ(LimitSubmitPrice(100000, false, 3.0f), 0);
    EXPECT_EQ(LimitSubmitPrice(100000, true, 101.0f), 0);
}

}  // namespace
