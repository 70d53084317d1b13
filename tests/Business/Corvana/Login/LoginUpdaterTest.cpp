/*
 * Checks the updater's start in two steps: first the program path, arguments and working folder
 * are put together, then the launch goes through a launcher passed in by the caller. A recording
 * launcher takes the place of a real process, so the tests see exactly what would be started, or
 * that nothing was.
 */
#include "Business/Corvana/Login/LoginUpdater.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct SLaunch {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

TEST(LoginDlgUpdater, StartsTheProgramWithItsArgumentListOnlyWhenItIsThere)
{
    TempFolder temp;
    const SUpdaterStart start = LoginUpdaterStart(temp.Path(), "Narwell.exe", HwndFromValue(4660));
    EXPECT_EQ(start.program, temp.Path() + "Narwell.exe");
    // The updater's own spelling of its switches; the window as an unsigned decimal number.
    EXPECT_EQ(start.arguments, (std::vector<std::string>{"/model=1", "/slient=1", "/md5=1", "/pwnd=4660"}));
    EXPECT_EQ(start.workingFolder, temp.Path());

    std::vector<SLaunch> launches;
    // Answers true, so a FALSE from StartLoginUpdater can't come from the launcher.
    const ProgramLauncher recorder = [&](const std::string& program, const std::vector<std::string>& arguments,
                                         const std::string& folder) {
        launches.push_back({program, arguments, folder});
        return true;
    };
    EXPECT_FALSE(StartLoginUpdater(start, recorder));
    EXPECT_TRUE(launches.empty());

    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next start.
    std::ofstream(start.program) << "#!/bin/sh\n";
    EXPECT_TRUE(StartLoginUpdater(start, recorder));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, start.program);
    EXPECT_EQ(launches[0].arguments, start.arguments);
    EXPECT_EQ(launches[0].folder, temp.Path());
}

TEST(LoginDlgUpdater, AFolderOfTheUpdatersNameIsNoProgram)
{
    TempFolder temp;
    const SUpdaterStart start = LoginUpdaterStart(temp.Path(), "", HwndFromValue(1));
    bool called = false;
    EXPECT_FALSE(StartLoginUpdater(start, [&](const auto&, const auto&, const auto&) { return called = true; }));
    EXPECT_FALSE(called);
}

}  // namespace
