/*
 * Tests the daily log and the fund id change log, which write dated files into one LOG folder.
 * Date and time come from a clock callback and the daily log's switch from a second one; both read
 * the fixture's members at each call, so a test changes them between writes. The change log
 * depends instead on a marker file in the folder. The tests then read the files back and count how
 * often the clock was asked.
 */
#include "Business/Corvana/Logs/CSessionLogs.h"

#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class SessionLogs : public ::testing::Test {
protected:
    void SetUp() override { m_logs.SetUpLogFolder(m_program.Path()); }

    [[nodiscard]] std::string Folder() const { return m_program.File("LOG/"); }
    // A file that can't be read, or is refused under the 1 MiB limit, gives "<missing>" too, so a
    // failed comparison shows it plainly.
    [[nodiscard]] std::string Read(const std::string& name) const
    {
        std::string bytes;
        return plat::ReadWholeFile(Folder() + name, bytes, 1u << 20) ? bytes : std::string("<missing>");
    }
    [[nodiscard]] std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    void MarkFundIdLog() const { ASSERT_TRUE(plat::WriteFileAtomic(Folder() + "OpenFundIDLog.ini", "")); }

    TempFolder m_program;
    bool m_diagnostics = true;
    int m_date = 20240102;
    int m_time = 93005;  // before 10 o'clock: five digits
    int m_clockAsked = 0;
    // Both callbacks capture this and look at the members when called, not when the log is built.
    CSessionLogs m_logs{[this](int* date, int* time) {
                            ++m_clockAsked;
                            *date = m_date;
                            *time = m_time;
                        },
                        [this] { return m_diagnostics; }};
};

TEST_F(SessionLogs, TheDailyLogTakesTheServersDateAndTime)
{
    m_logs.WriteLog("ProductId = 3  IsXPOrLowerSystem = 0");
    m_logs.WriteLog("第二行");
    // The same log object must move to a new file once the date changes, without being set up
    // again.
    m_date = 20240103;
    m_time = 101500;
    m_logs.WriteLog("next day");
    EXPECT_EQ(Read("Log-20240102.txt"),
              "20240102-93005 : ProductId = 3  IsXPOrLowerSystem = 0\n20240102-93005 : 第二行\n");
    EXPECT_EQ(Read("Log-20240103.txt"), "20240103-101500 : next day\n");
}

TEST_F(SessionLogs, WithTheSwitchOffNothingIsWrittenNorIsTheServerAsked)
{
    m_diagnostics = false;
    m_logs.WriteLog("text");
    EXPECT_TRUE(Files().empty());
    // The switch has to be tested before the clock, or a disabled log would still ask the server.
    EXPECT_EQ(m_clockAsked, 0);
}

TEST_F(SessionLogs, AFolderThatIsGoneOrTooShortIsNotMade)
{
    // Removed after SetUp made it: a write must not bring the folder back.
    std::filesystem::remove_all(Folder());
    m_logs.WriteLog("text");
    const SFundIdLogRecord record{"A001", 1};
    m_logs.LogFundIdChange("change", {&record, 1});
    EXPECT_FALSE(std::filesystem::exists(Folder()));

    // A folder text shorter than any real log folder ("./" exists) is taken as none set.
    CSessionLogs shortFolder([](int* date, int* time) { *date = 19700101, *time = 0; }, [] { return true; });
    shortFolder.SetLogFolder("./");
    shortFolder.WriteLog("text");
    EXPECT_FALSE(std::filesystem::exists("./Log-19700101.txt"));
}

TEST_F(SessionLogs, ALongTextIsCutToTheLineBufferKeepingItsLineFeed)
{
    std::string text;
    for (int i = 0; i < 20'000; ++i)
        text += "长";  // 3 bytes each: the cut must fall between characters
    m_logs.WriteLog(text);
    const std::string line = Read("Log-20240102.txt");
    ASSERT_LE(line.size(), static_cast<std::size_t>(CSessionLogs::kMaxLineBytes - 1));
    // Dropping a partial 3-byte character wastes at most 2 bytes, so a line far below the limit
    // would mean too much was cut.
    EXPECT_GT(line.size(), static_cast<std::size_t>(CSessionLogs::kMaxLineBytes - 5));
    EXPECT_EQ(line.back(), '\n');
    const std::string prefix = "20240102-93005 : ";
    // Without the prefix and the line feed, only whole 3-byte characters may remain.
    EXPECT_EQ((line.size() - prefix.size() - 1) % 3, 0u);
}

TEST_F(SessionLogs, TheChangeLogListsTheLoginRecordsOnlyWhileMarked)
{
    const std::vector<SFundIdLogRecord> records{{"A001", 880012345678}, {"0602", 880012345678}};
    m_logs.LogFundIdChange("CCorvanaObject::SetCurrAccSel() 880012345678", records);
    // No marker file yet, so nothing is written and the clock is not asked.
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(m_clockAsked, 0);

    MarkFundIdLog();
    m_logs.LogFundIdChange("CCorvanaObject::SetCurrAccSel() 880012345678", records);
    EXPECT_EQ(Read("FundIDChangeLog-20240102.txt"), "CCorvanaObject::SetCurrAccSel() 880012345678     20240102-93005\n"
                                                    "A001-880012345678\n"
                                                    "0602-880012345678\n");
    // The daily log is a switch of its own.
    m_diagnostics = false;
    m_logs.WriteLog("text");
    EXPECT_EQ(Files(), (std::vector<std::string>{"FundIDChangeLog-20240102.txt", "OpenFundIDLog.ini"}));
}

TEST_F(SessionLogs, AnAccountWithoutOrWithTooManyLoginRecordsWritesNoBlock)
{
    MarkFundIdLog();
    // 100 records are one too many, and 99 is the largest count that is written.
    const std::vector<SFundIdLogRecord> hundred(100, SFundIdLogRecord{"A001", 1});
    m_logs.LogFundIdChange("hundred", hundred);
    m_logs.LogFundIdChange("none", {});
    EXPECT_EQ(Read("FundIDChangeLog-20240102.txt"), "<missing>");

    const std::vector<SFundIdLogRecord> ninetyNine(99, SFundIdLogRecord{"A001", 1});
    m_logs.LogFundIdChange("ninety-nine", ninetyNine);
    const std::string block = Read("FundIDChangeLog-20240102.txt");
    // One heading line and 99 record lines make 100 line feeds.
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 100);
}

}  // namespace
