#include "Platform/FileIo.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(FileIo, WriteReplacesAndReadsBack)
{
    TempFolder temp;
    const std::string path = temp.File("a.dat");
    const std::string bytes("x\0y\r\n", 5);
    ASSERT_TRUE(plat::WriteFileAtomic(path, "old"));
    ASSERT_TRUE(plat::WriteFileAtomic(path, bytes));
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(path, read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"a.dat"});
}

TEST(FileIo, InterruptedBeforeRenameKeepsOldFileAndLeavesNoTemporary)
{
    TempFolder temp;
    const std::string path = temp.File("settings.ini");
    ASSERT_TRUE(plat::WriteFileAtomic(path, "old contents"));
    bool called = false;
    plat::AtomicWriteOptions options;
    options.beforeRename = [&] {
        called = true;
        return false;
    };
    std::string error;
    EXPECT_FALSE(plat::WriteFileAtomic(path, "new contents", &error, options));
    EXPECT_TRUE(called);
    EXPECT_FALSE(error.empty());
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(path, read));
    EXPECT_EQ(read, "old contents");
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"settings.ini"});
}

TEST(FileIo, ModeForNewFilesExistingFilesKeepTheirs)
{
    TempFolder temp;
    plat::AtomicWriteOptions secret;
    secret.mode = 0600;
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("secret"), "s", nullptr, secret));
    EXPECT_EQ(ModeOf(temp.File("secret")), 0600u);

    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("shared"), "1"));
    ASSERT_EQ(::chmod(temp.File("shared").c_str(), 0640), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("shared"), "2", nullptr, secret));
    EXPECT_EQ(ModeOf(temp.File("shared")), 0640u);
}

TEST(FileIo, FailuresAreReported)
{
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(plat::WriteFileAtomic(temp.File("missing/folder/x"), "x", &error));
    EXPECT_FALSE(error.empty());

    std::string read = "stale";
    EXPECT_FALSE(plat::ReadWholeFile(temp.File("none"), read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(plat::ReadWholeFile(temp.Path(), read));  // a folder is not a file

    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("big"), std::string(100, 'b')));
    EXPECT_FALSE(plat::ReadWholeFile(temp.File("big"), read, 99));
    EXPECT_TRUE(plat::ReadWholeFile(temp.File("big"), read, 100));
}

// A file kept aside keeps its bytes under the new name and never replaces one kept before.
TEST(FileIo, KeepingAsideNeverReplacesAnEarlierKeptFile)
{
    TempFolder temp;
    const std::string path = temp.File("a.dat");
    std::string kept;
    ASSERT_TRUE(plat::WriteFileAtomic(path, "first"));
    ASSERT_TRUE(plat::KeepFileAside(path, "cut-short", &kept));
    EXPECT_EQ(kept, path + ".cut-short");
    ASSERT_TRUE(plat::WriteFileAtomic(path, "second"));
    ASSERT_TRUE(plat::KeepFileAside(path, "cut-short", &kept));
    EXPECT_EQ(kept, path + ".cut-short-2");
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(path + ".cut-short", read));
    EXPECT_EQ(read, "first");
    ASSERT_TRUE(plat::ReadWholeFile(path + ".cut-short-2", read));
    EXPECT_EQ(read, "second");
    EXPECT_FALSE(plat::KeepFileAside(path, "cut-short")) << "nothing left to move";
}

// The reader says why a file was not read, and reuses its string for the next file.
TEST(FileIo, ReadIntoTellsMissingTooLargeAndFailed)
{
    TempFolder temp;
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("long"), std::string(100, 'l')));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("short"), "s"));
    std::string out;
    EXPECT_EQ(plat::ReadFileInto(temp.File("long"), out, 100), plat::EReadResult::Read);
    EXPECT_EQ(out, std::string(100, 'l'));
    EXPECT_EQ(plat::ReadFileInto(temp.File("short"), out, 100), plat::EReadResult::Read);
    EXPECT_EQ(out, "s") << "a longer earlier content does not show through";
    EXPECT_EQ(plat::ReadFileInto(temp.File("long"), out, 99), plat::EReadResult::TooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(plat::ReadFileInto(temp.File("none"), out, 100), plat::EReadResult::Missing);
    EXPECT_EQ(plat::ReadFileInto(temp.Path(), out, 100), plat::EReadResult::Failed);
}

}  // namespace
