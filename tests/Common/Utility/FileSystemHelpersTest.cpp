/*
 * Checks the existence tests and the creation of nested folders against real entries on disk. Each
 * test has its own TempFolder and, where it needs entries beforehand, makes them with mkdir or
 * ofstream, so the setup does not lean on the functions under test.
 */
#include "Common/Utility/FileSystemHelpers.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

void MakeFolder(const std::string& path)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
}

void MakeFile(const std::string& path)
{
    std::ofstream(path) << "x";
}

TEST(FileSystemHelpers, ExistenceTests)
{
    TempFolder temp;
    MakeFile(temp.File("file.txt"));
    EXPECT_TRUE(FolderExists(temp.Path()));
    // Drops the trailing slash: the folder must be found with and without it.
    EXPECT_TRUE(FolderExists(temp.Path().substr(0, temp.Path().size() - 1)));
    EXPECT_FALSE(FolderExists(temp.File("file.txt")));
    EXPECT_FALSE(FolderExists(temp.File("missing")));
    EXPECT_FALSE(FolderExists(""));

    EXPECT_TRUE(FileExists(temp.File("file.txt")));
    EXPECT_FALSE(FileExists(temp.Path()));
    EXPECT_FALSE(FileExists(temp.File("missing")));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileSystemHelpers, CreateFolderTreeCreatesEachMissingLevel)
{
    TempFolder temp;
    MakeFolder(temp.File("a"));
    // The first level exists already, so the call has to pass over it and make the two below.
    EXPECT_TRUE(CreateFolderTree(temp.File("a/b/c")));
    EXPECT_TRUE(FolderExists(temp.File("a/b")));
    EXPECT_TRUE(FolderExists(temp.File("a/b/c")));
    EXPECT_TRUE(CreateFolderTree(temp.File("a/b/c/")));  // already there
    EXPECT_TRUE(CreateFolderTree(temp.File("x//y/")));   // an empty component is skipped
    EXPECT_TRUE(FolderExists(temp.File("x/y")));
}

TEST(FileSystemHelpers, CreateFolderTreeStopsAtAFileInTheWay)
{
    TempFolder temp;
    MakeFile(temp.File("blocker"));
    // A file stands where a folder is needed, so the call must fail without creating anything
    // below it.
    EXPECT_FALSE(CreateFolderTree(temp.File("blocker/sub/leaf")));
    EXPECT_FALSE(FolderExists(temp.File("blocker/sub")));
    EXPECT_FALSE(CreateFolderTree(""));
}

TEST(FileSystemHelpers, NetworkServerPartIsNeverCreated)
{
    // Linux reads "//server/..." as "/server/...": a missing server must not become a folder.
    EXPECT_FALSE(CreateFolderTree("//calvox-no-such-server/share/folder"));
    EXPECT_FALSE(FolderExists("/calvox-no-such-server"));

    TempFolder temp;  // "//tmp/" is the server part here; the rest is created below it
    // The extra slash turns the absolute path into the network form, while the result is looked up
    // under the normal path.
    EXPECT_TRUE(CreateFolderTree("/" + temp.File("n1/n2")));
    EXPECT_TRUE(FolderExists(temp.File("n1/n2")));
}

}  // namespace
