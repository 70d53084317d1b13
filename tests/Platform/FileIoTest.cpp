#include "Platform/FileIo.h"
#include "Platform/CAtomicFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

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

// The rename fails (a folder took the target's place), and another writer's temporary file then
// gets the name the failed one had: the failed writer, destroyed afterwards, leaves it alone.
TEST(FileIo, AFailedRenameForgetsItsTemporaryName)
{
    TempFolder temp;
    const std::string path = temp.File("groups.dat");
    plat::AtomicWriteOptions options;
    options.beforeRename = [&] {
        std::filesystem::create_directory(path);
        return plat::WriteFileAtomic(path + "/inside", "x");
    };
    std::string other;
    {
        plat::CAtomicFile file;
        ASSERT_TRUE(file.Open(path, options));
        ASSERT_TRUE(file.Write("new"));
        std::string error;
        EXPECT_FALSE(file.Commit(&error));
        const auto from = error.find('\'') + 1;
        other = error.substr(from, error.find('\'', from) - from);
        ASSERT_NE(other.find(".tmp"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(other));
        ASSERT_TRUE(plat::WriteFileAtomic(other, "another writer's"));
    }
    std::string read;
    EXPECT_TRUE(plat::ReadWholeFile(other, read));
    EXPECT_EQ(read, "another writer's");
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

// A file without write permission is refused, never replaced, whoever writes: the failure names
// the file and its reason, and the file keeps its bytes and its mode.
TEST(FileIo, AReadOnlyFileIsRefusedAndStaysAsItWas)
{
    TempFolder temp;
    const std::string path = temp.File("export.txt");
    ASSERT_TRUE(plat::WriteFileAtomic(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    plat::SWriteFailure failure;
    EXPECT_FALSE(plat::WriteFileAtomic(path, "new", failure));
    EXPECT_EQ(failure.path, path);
    EXPECT_EQ(failure.code, EACCES);
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(path, read));
    EXPECT_EQ(read, "old");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"export.txt"});
}

struct LinkCase {
    const char* name;
    // The link's text, relative to the link's folder or absolute (given the test's folder).
    std::function<std::string(const std::string& folder)> target;
    bool chained;  // a link to a link to the file
};

const LinkCase kLinkCases[] = {
    {"relative", [](const std::string&) { return "../files/data.txt"; }, false},
    {"absolute", [](const std::string& folder) { return folder + "files/data.txt"; }, false},
    {"throughAnotherLink", [](const std::string&) { return "second.lnk"; }, true},
};

class FileIoLinks : public ::testing::TestWithParam<LinkCase> {};

// A symbolic link followed is written through: the file it leads to is replaced by a file written
// beside it, in its own folder, and the link stays the link it was.
TEST_P(FileIoLinks, AreWrittenThroughToTheirFile)
{
    const LinkCase& c = GetParam();
    TempFolder temp;
    std::filesystem::create_directories(temp.File("files"));
    std::filesystem::create_directories(temp.File("links"));
    const std::string file = temp.File("files/data.txt");
    ASSERT_TRUE(plat::WriteFileAtomic(file, "old"));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string link = temp.File("links/data.lnk");
    if (c.chained)
        std::filesystem::create_symlink("../files/data.txt", temp.File("links/second.lnk"));
    const std::string text = c.target(temp.Path());
    std::filesystem::create_symlink(text, link);

    ASSERT_TRUE(plat::WriteFileAtomic(link, "new", nullptr, {.followLinks = true}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), text);
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(file, read));
    EXPECT_EQ(read, "new");
    EXPECT_EQ(ModeOf(file), 0640u) << "the file keeps its mode";
    EXPECT_EQ(FolderEntries(temp.File("files")), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(FolderEntries(temp.File("links")).size(), c.chained ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Platform, FileIoLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A link followed to nothing yet makes its file; a loop of links is refused. A link not followed
// is replaced by the file, and what it led to stays as it was.
TEST(FileIo, ALinkToNothingMakesItsFileAndALoopIsRefused)
{
    TempFolder temp;
    const plat::AtomicWriteOptions follow{.followLinks = true};
    std::filesystem::create_symlink("made.txt", temp.File("new.lnk"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("new.lnk"), "made", nullptr, follow));
    std::string read;
    ASSERT_TRUE(plat::ReadWholeFile(temp.File("made.txt"), read));
    EXPECT_EQ(read, "made");
    EXPECT_TRUE(std::filesystem::is_symlink(temp.File("new.lnk")));

    std::filesystem::create_symlink("b.lnk", temp.File("a.lnk"));
    std::filesystem::create_symlink("a.lnk", temp.File("b.lnk"));
    plat::SWriteFailure failure;
    EXPECT_FALSE(plat::WriteFileAtomic(temp.File("a.lnk"), "x", failure, follow));
    EXPECT_EQ(failure.code, ELOOP);

    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("new.lnk"), "own"));
    EXPECT_FALSE(std::filesystem::is_symlink(temp.File("new.lnk")));
    ASSERT_TRUE(plat::ReadWholeFile(temp.File("new.lnk"), read));
    EXPECT_EQ(read, "own");
    ASSERT_TRUE(plat::ReadWholeFile(temp.File("made.txt"), read));
    EXPECT_EQ(read, "made");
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
