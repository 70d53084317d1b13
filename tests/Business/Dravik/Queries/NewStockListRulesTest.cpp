// The rules of the new-stock lists without a window: when a paged query asks again, the date
// windows before the server's date, and amounts in cents.
#include "Business/Dravik/Views/NewStockListRules.h"

#include <gtest/gtest.h>

namespace {

using namespace newstock_list;

// Three things are needed to go on: at least 100 rows added, a cursor in the answer, and a cursor
// different from the one sent. The last keeps a server that repeats itself from being asked
// forever.
TEST(NewStockListRules, AFullPageWhoseCursorMovesOnAsksAgainAndNothingElseDoes)
{
    struct SCase {
        const char* name;
        int added;
        const char* sent;
        const char* last;
        bool askAgain;
        const char* cursor;
    };
    // In the empty page, 0 rows come after cursor "100" and the answer has none, so the step keeps
    // "100" instead of clearing it. In the repeated cursor, a full page of 100 still ends the
    // query because "100" was also the cursor sent.
    const SCase cases[] = {
        {"first full page", 100, "", "100", true, "100"},
        {"a short page completes", 50, "100", "150", false, "150"},
        {"an empty page keeps the cursor", 0, "100", "", false, "100"},
        {"a repeated cursor ends the query", 100, "100", "100", false, "100"},
        {"a full page without a cursor ends it", 100, "", "", false, ""},
        {"more than a page asks again", 120, "20", "140", true, "140"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SPageStep step = NextPage(c.added, c.sent, c.last);
        EXPECT_EQ(step.askAgain, c.askAgain);
        EXPECT_EQ(step.cursor, c.cursor);
    }
}

TEST(NewStockListRules, WindowsReachBackAcrossALeapFebruary)
{
    // The end is the given date itself and the beginning lies the full number of days before it.
    const auto week = WindowBefore(20240315, 7);
    ASSERT_TRUE(week);
    EXPECT_EQ(week->begin, 20240308);
    EXPECT_EQ(week->end, 20240315);
    const auto month = WindowBefore(20240315, 30);
    ASSERT_TRUE(month);
    // Back 15 days from 15 March is 29 February, and 15 more is the 14th; in 2023, without a leap
    // day, the same count ends on the 13th.
    EXPECT_EQ(month->begin, 20240214);
    EXPECT_EQ(WindowBefore(20230315, 30)->begin, 20230213);
    EXPECT_EQ(WindowBefore(20240105, 30)->begin, 20231206);
    // Zero, a negative number, month 13, 30 February and a number of seven digits give no window
    // at all.
    for (const int notADate : {0, -20240315, 20241340, 20240230, 2024031})
        EXPECT_FALSE(WindowBefore(notADate, 7)) << notADate;
}

TEST(NewStockListRules, AmountsAddUpInCents)
{
    EXPECT_EQ(CentsText(Cents("1000.00") + Cents("2500.50")), "3500.50");
    EXPECT_EQ(CentsText(Cents("1000.00") - Cents("0") + Cents("2500.50") - Cents("500.50")), "3000.00");
    // As a double, 0.29 times 100 falls just below 29, so cutting off the fraction would lose a
    // cent.
    EXPECT_EQ(Cents("0.29"), 29);
    EXPECT_EQ(Cents("0.1") + Cents("0.2"), 30);
    EXPECT_EQ(Cents(""), 0);
    EXPECT_EQ(Cents("abc"), 0);
    // The number at the front is read and the text after it ignored; a text without a number
    // counts as 0.
    EXPECT_EQ(Cents("12.5元"), 1250);
    EXPECT_EQ(CentsText(Cents("-12.05")), "-12.05");
    // The whole part of -5 cents is 0 and carries no sign, so the minus has to be written
    // separately.
    EXPECT_EQ(CentsText(-5), "-0.05");
    EXPECT_EQ(CentsText(0), "0.00");
    // Huge amounts are held at a fixed limit of 9000000000000000 cents, which leaves room to add
    // several without overflow.
    EXPECT_EQ(Cents("1e300"), 900000000000000000LL / 100);
}

}  // namespace
