/*
 * Tests splitting a command line into arguments and starting programs from a list of arguments.
 * The launch tests run real system programs and wait for them by process id, then judge them by
 * exit code or by the files they leave behind.
 */
#include "Platform/ProcessLauncher.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> arguments;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, SplitsAtBlanksOnly)
{
    EXPECT_EQ(plat::SplitCommandLine(GetParam().text), GetParam().arguments);
}

// In noQuotingOrExpansion the quotes are ordinary characters, so the blank between a and b still
// splits and each piece keeps its quote.
const SplitCase kSplitCases[] = {
    {"updaterSwitches",
     " /model=2 /slient=0 /startmain=1 /md5=1 /pwnd=42 ",
     {"/model=2", "/slient=0", "/startmain=1", "/md5=1", "/pwnd=42"}},
    {"empty", "", {}},
    {"blanksOnly", " \t  ", {}},
    {"tabsAndRuns", "a\t\tb   c", {"a", "b", "c"}},
    {"noQuotingOrExpansion", "\"a b\" $(x);y", {"\"a", "b\"", "$(x);y"}},
};

INSTANTIATE_TEST_SUITE_P(Launcher, SplitCommandLine, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessLauncher, RunsProgramsAndReportsTheirExit)
{
    struct Row {
        const char* program;
        int exitCode;
    };
    // The bare name true must start as well, without its folder being given.
    for (const Row row : {Row{"/bin/true", 0}, Row{"/bin/false", 1}, Row{"true", 0}}) {
        plat::LaunchOptions options;
        // Leaves the ended child to WaitForProgram: an exit status can be collected only once.
        options.reap = false;
        const auto result = plat::LaunchProgram(row.program, {}, options);
        ASSERT_TRUE(result.started) << row.program << ": " << result.error;
        // No row expects -1, so an exit code that was never filled in fails the comparison.
        int exitCode = -1;
        ASSERT_TRUE(plat::WaitForProgram(result.pid, &exitCode));
        EXPECT_EQ(exitCode, row.exitCode) << row.program;
    }
    // A program that does not exist must show as a failed start with an error text, not as a
    // child's exit code.
    const auto missing = plat::LaunchProgram("/nonexistent/updater", {"/model=1"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
}

TEST(ProcessLauncher, ArgumentsArriveUnsplitAndUnexpanded)
{
    // env starts touch, which creates one file per argument in the working folder: the file
    // names are the arguments exactly as given, with no shell between.
    TempFolder temp;
    const std::vector<std::string> names = {"a b", "$(id)", "c;d", "*", "中文"};
    // The -- ends touch's options, so everything after it is taken as a file name.
    std::vector<std::string> arguments = {"/usr/bin/touch", "--"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    plat::LaunchOptions options;
    // The names are relative, so the files land in this fresh folder and the listing below finds
    // nothing else.
    options.workingFolder = temp.Path();
    options.reap = false;
    const auto result = plat::LaunchProgram("/usr/bin/env", arguments, options);
    ASSERT_TRUE(result.started) << result.error;
    int exitCode = -1;
    ASSERT_TRUE(plat::WaitForProgram(result.pid, &exitCode));
    ASSERT_EQ(exitCode, 0);

    std::vector<std::string> created;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        created.push_back(entry.path().filename().string());
    std::vector<std::string> expected = names;
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(created.begin(), created.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(created, expected);
}

}  // namespace
