/*
 * Checks the trade error log on real files in a temporary folder: one line per entry, and a fresh
 * start once the file is too large.
 */
#include "Channel/Kyvern/Terminal/CTradeErrorLog.h"

#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string Read(const std::string& path)
{
    std::string text;
    (void)plat::ReadWholeFile(path, text, 64u << 20);
    return text;
}

TEST(TradeErrorLog, AppendsOneLinePerEntryAndSkipsEmptyOnes)
{
    TempFolder folder;
    const CTradeErrorLog log(folder.Path());
    EXPECT_EQ(log.Path(), folder.File("TradeErrorLog.dat"));
    ASSERT_TRUE(log.Append("first"));
    // An empty entry counts as success but writes nothing, not even a line break.
    ASSERT_TRUE(log.Append(""));
    ASSERT_TRUE(log.Append("second"));
    EXPECT_EQ(Read(log.Path()), "first\nsecond\n");
}

TEST(TradeErrorLog, StartsAfreshOnlyPastTenMebibytes)
{
    TempFolder folder;
    const CTradeErrorLog log(folder.Path());
    const std::string atLimit(CTradeErrorLog::kRollBytes, 'a');
    ASSERT_TRUE(plat::WriteFileAtomic(log.Path(), atLimit));
    ASSERT_TRUE(log.Append("kept"));
    // The size is tested before writing, and exactly at the limit still appends: four characters
    // and a line break add 5.
    EXPECT_EQ(Read(log.Path()).size(), CTradeErrorLog::kRollBytes + 5);

    // Now one past the limit (10 MiB + 5): the next entry starts a new file.
    ASSERT_TRUE(log.Append("new"));
    EXPECT_EQ(Read(log.Path()), "new\n");
}

}  // namespace
