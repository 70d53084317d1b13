/*
 * Pins down on which days a customer is prompted, by moving the manager's date and asking the same
 * plan again. The plan keeps the first and last prompt day in a profile file, so each answer
 * depends on the calls before it and the order of the dates matters.
 */
#include "Business/Corvana/CapitalFlow/CPolicyTracePlan.h"

#include "Business/Corvana/RecordingManager.h"
#include "Platform/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct LoginDay {
    int date;
    bool prompt;
};

// One customer's logins from the first prompt on 2025-03-01 (day D).
const LoginDay kLogins[] = {
    {20250301, true},  {20250301, false}, {20250304, true},  {20250308, true}, {20250309, false},
    {20250314, false}, {20250315, true},  {20250316, false}, {20250322, true}, {20250329, true},
    {20250331, false}, {20250401, false}, {20250420, false},
};

// March 8 is day D+7 and still prompts; after it a prompt needs seven days since the last, so the
// 14th is refused and the 15th allowed. April 20 is 22 days after the last prompt but past day
// thirty, so it is refused.
TEST(PolicyTracePlan, PromptsDailyForAWeekThenWeeklyUntilDayThirty)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("Settings"));
    central_test::CRecordingManager manager;
    CPolicyTracePlan plan(&manager, temp.File(""));
    for (const LoginDay& login : kLogins) {
        manager.date = login.date;
        EXPECT_EQ(plan.ShouldPromptToday(), login.prompt) << login.date;
    }
    EXPECT_EQ(plat::GetProfileString(plan.Path(), "900001", "FIRSTDATE", ""), "20250301");
    // Logins without a prompt leave this day alone, although three followed March 29.
    EXPECT_EQ(plat::GetProfileString(plan.Path(), "900001", "LASTDATE", ""), "20250329");
}

TEST(PolicyTracePlan, FirstPromptWritesBothDaysAndAFutureStartNeverPrompts)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("Settings"));
    central_test::CRecordingManager manager;
    CPolicyTracePlan plan(&manager, temp.File(""));
    EXPECT_TRUE(plan.ShouldPromptToday());
    // The test has not set a date yet, so this is the manager's default day.
    EXPECT_EQ(plat::GetProfileString(plan.Path(), "900001", "LASTDATE", ""), "20250714");

    // Moves the start five days ahead of the date set next.
    ASSERT_TRUE(plat::WriteProfileString(plan.Path(), "900001", "FIRSTDATE", "20250720"));
    manager.date = 20250715;
    EXPECT_FALSE(plan.ShouldPromptToday());

    manager.SetAccount("x", 5, 6, 0);  // no shareholder record
    EXPECT_FALSE(plan.ShouldPromptToday());
    manager.account.reset();
    EXPECT_FALSE(plan.ShouldPromptToday());
}

}  // namespace
