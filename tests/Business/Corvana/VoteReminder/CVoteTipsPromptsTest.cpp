#include "Business/Corvana/VoteReminder/CVoteTipsPrompts.h"

#include "Platform/FileIo.h"
#include "Platform/ProfileFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int kToday = 20250714;

struct PromptStep {
    int time;
    bool prompt;
};

// One account through a day: the first reminder of each half day only, nothing after 15:00.
TEST(CVoteTipsPrompts, OncePerHalfDayAndNeverAfterTheClose)
{
    CVoteTipsPrompts prompts;
    const PromptStep steps[] = {{90000, true},   {110000, false}, {125959, false}, {130000, true},
                                {140000, false}, {150000, false}, {150001, false}};
    for (const PromptStep& step : steps)
        EXPECT_EQ(prompts.ShouldPrompt("10012345", step.time), step.prompt) << step.time;
    EXPECT_EQ(prompts.Accounts().at("10012345"), (CVoteTipsPrompts::SShown{true, true}));

    // First seen in the afternoon: that half is recorded, and the last second still counts.
    EXPECT_TRUE(prompts.ShouldPrompt("B", 150000));
    EXPECT_FALSE(prompts.ShouldPrompt("B", 150000));
    EXPECT_EQ(prompts.Accounts().at("B"), (CVoteTipsPrompts::SShown{false, true}));
    // First seen after the close: reminded every time, never recorded.
    EXPECT_TRUE(prompts.ShouldPrompt("C", 150001));
    EXPECT_TRUE(prompts.ShouldPrompt("C", 160000));
    EXPECT_EQ(prompts.Accounts().count("C"), 0u);
    EXPECT_FALSE(prompts.ShouldPrompt("", 90000));
}

TEST(CVoteTipsPrompts, TheFileRoundTripsByteForByte)
{
    TempFolder temp;
    const std::string first = temp.File("VoteTips.ini");
    CVoteTipsPrompts prompts;
    (void)prompts.ShouldPrompt("1234567890123", 90000);  // 13 characters, read back whole
    (void)prompts.ShouldPrompt("A7", 140000);
    ASSERT_TRUE(prompts.Save(first, kToday));
    std::string written;
    ASSERT_TRUE(plat::ReadWholeFile(first, written));
    EXPECT_EQ(written, "[Common]\r\nAccountCount=2\r\n"
                       "[Account1]\r\nId=1234567890123\r\nPromptDate=20250714\r\nVoteShowAM=1\r\nVoteShowPM=0\r\n"
                       "[Account2]\r\nId=A7\r\nPromptDate=20250714\r\nVoteShowAM=0\r\nVoteShowPM=1\r\n");

    CVoteTipsPrompts loaded;
    loaded.Load(first, kToday);
    EXPECT_EQ(loaded.Accounts(), prompts.Accounts());
    // Known and already reminded this morning: saved again unchanged, not twice.
    EXPECT_FALSE(loaded.ShouldPrompt("1234567890123", 100000));
    const std::string second = temp.File("again.ini");
    ASSERT_TRUE(loaded.Save(second, kToday));
    std::string rewritten;
    ASSERT_TRUE(plat::ReadWholeFile(second, rewritten));
    EXPECT_EQ(rewritten, written);
}

TEST(CVoteTipsPrompts, OnlyTheSectionsPresentAndCountedAreRead)
{
    TempFolder temp;
    const std::string path = temp.File("VoteTips.ini");
    ASSERT_TRUE(plat::WriteFileAtomic(path, "[Common]\r\nAccountCount=3\r\n"
                                            "[Account1]\r\nId=A\r\nPromptDate=20250714\r\nVoteShowAM=1\r\n"
                                            "[Account4]\r\nId=D\r\nPromptDate=20250714\r\n"
                                            "[Account2]\r\nId=B\r\nPromptDate=20250713\r\nVoteShowAM=1\r\n"
                                            "VoteShowPM=1\r\n"));
    CVoteTipsPrompts prompts;
    prompts.Load(path, kToday);
    // No "0" for the missing third section, nothing of the fourth beyond the count, and
    // yesterday's flags reset.
    const std::map<std::string, CVoteTipsPrompts::SShown> expected = {{"A", {true, false}}, {"B", {false, false}}};
    EXPECT_EQ(prompts.Accounts(), expected);

    // A smaller count leaves the sections above it in the file; they are not read again.
    prompts.Clear();
    (void)prompts.ShouldPrompt("Z", 90000);
    ASSERT_TRUE(prompts.Save(path, kToday));
    EXPECT_EQ(plat::GetProfileString(path, "Account2", "Id", ""), "B");
    prompts.Load(path, kToday);
    EXPECT_EQ(prompts.Accounts().size(), 1u);
}

}  // namespace
