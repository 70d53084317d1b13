#include "Platform/CFileWindow.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// 10,007 bytes, each telling its place, so that a byte read out of order shows.
std::string Numbered()
{
    std::string bytes;
    for (int i = 0; i < 10'007; ++i)
        bytes += static_cast<char>(i * 7 + i / 251);
    return bytes;
}

struct SWindowCase {
    const char* name;
    std::size_t window;
    std::vector<std::size_t> looks;  // how far each look reaches, repeated to the end
    std::size_t taken;               // how much of each look is passed over (0: all of it)
};

class FileWindowReads : public ::testing::TestWithParam<SWindowCase> {};

// Whatever the window's width and however far each look reaches, the bytes come in the file's
// order, none twice and none left out, and the file is read to its end.
TEST_P(FileWindowReads, EveryByteOnceInTheFilesOrder)
{
    const SWindowCase& c = GetParam();
    TempFolder temp;
    const std::string expected = Numbered();
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("f"), expected));
    plat::CFileWindow window(c.window);
    for (int pass = 0; pass < 2; ++pass) {  // the kept buffer serves a second file from its start
        ASSERT_EQ(window.Open(temp.File("f"), expected.size()), plat::EReadResult::Read);
        std::string read;
        for (std::size_t i = 0;; ++i) {
            const std::size_t look = c.looks[i % c.looks.size()];
            const auto bytes = window.Peek(look);
            ASSERT_LE(bytes.size(), look);
            if (bytes.empty())
                break;
            ASSERT_TRUE(bytes.size() == look || read.size() + bytes.size() == expected.size())
                << "a look falls short only at the end of the file";
            const std::size_t take = c.taken == 0 ? bytes.size() : std::min(c.taken, bytes.size());
            read.append(reinterpret_cast<const char*>(bytes.data()), take);
            window.Skip(take);
        }
        EXPECT_EQ(window.Finish(), plat::EReadResult::Read);
        EXPECT_EQ(read, expected) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, FileWindowReads,
                         ::testing::Values(SWindowCase{"byteAtATime", 1, {1}, 0},
                                           SWindowCase{"recordsInAWideWindow", 4096, {19, 300, 8620}, 0},
                                           SWindowCase{"looksWiderThanTheWindow", 100, {19, 3000, 7}, 0},
                                           SWindowCase{"lookingFarTakingLittle", 64, {500}, 3},
                                           SWindowCase{"wholeFileInOneLook", 1 << 20, {1 << 20}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileWindow, TellsMissingFailedAndTooLargeAndReadsNothingThen)
{
    TempFolder temp;
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("long"), std::string(100, 'l')));
    plat::CFileWindow window(16);
    EXPECT_EQ(window.Open(temp.File("none"), 100), plat::EReadResult::Missing);
    EXPECT_TRUE(window.Peek(10).empty());
    EXPECT_EQ(window.Open(temp.Path(), 100), plat::EReadResult::Failed);
    EXPECT_TRUE(window.Peek(10).empty());
    EXPECT_EQ(window.Finish(), plat::EReadResult::Failed);
    EXPECT_EQ(window.Open(temp.File("long"), 99), plat::EReadResult::TooLarge);
    EXPECT_TRUE(window.Peek(10).empty());
    EXPECT_EQ(window.Finish(), plat::EReadResult::TooLarge);
    EXPECT_EQ(window.Open(temp.File("long"), 100), plat::EReadResult::Read);
    EXPECT_EQ(window.Peek(200).size(), 100u);
    EXPECT_EQ(window.Finish(), plat::EReadResult::Read);
}

// A file that grows while it is read is taken up to the cap and refused past it, as a whole
// read would, even when the reader looked at none of the new bytes.
TEST(FileWindow, AFileGrowingWhileReadCountsUpToTheCap)
{
    TempFolder temp;
    const std::string path = temp.File("growing");
    for (const auto& [grownBy, result] : {std::pair{std::size_t{50}, plat::EReadResult::Read},
                                          std::pair{std::size_t{51}, plat::EReadResult::TooLarge}}) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, std::string(100, 'a')));
        plat::CFileWindow window(16);
        ASSERT_EQ(window.Open(path, 150), plat::EReadResult::Read);
        ASSERT_EQ(window.Peek(10).size(), 10u);
        std::ofstream(path, std::ios::app | std::ios::binary) << std::string(grownBy, 'b');
        EXPECT_EQ(window.Finish(), result) << grownBy;
    }
}

}  // namespace
