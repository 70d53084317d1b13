/*
 * Runs CUpdaterSelfUpdate on real folder trees and checks which updater copy ends up in the
 * program folder. Each table row builds its tree with prepare, Run is called once, and the row
 * then states Run's result, the contents of chosen files and whether __narl_temp_tmp is gone. The
 * rows fix the search order, __narl_temp_tmp before __narl_temp, and the copies that are passed
 * over. A separate test covers DeleteFolderTree on a tree that holds a link.
 */
#include "Host/CUpdaterSelfUpdate.h"

#include "HostTestFolder.h"
#include "Platform/FileIo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An absent or unreadable file yields the marker "<missing>", so a table row can demand absence in
// the same column as contents.
std::string Contents(const std::string& path)
{
    std::string bytes;
    return plat::ReadWholeFile(path, bytes) ? bytes : std::string("<missing>");
}

void Write(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before anything else touches the file.
    std::ofstream(path) << bytes;
}

struct SelfUpdateCase {
    const char* name;
    std::function<void(const std::string& program)> prepare;
    bool moved;
    // files (below the program folder) and their contents afterwards
    std::vector<std::pair<const char*, const char*>> files;
    // Also true for rows that never create the folder, since only its absence afterwards is
    // tested.
    bool tmpFolderGone;  // "__narl_temp_tmp/" removed
};

class UpdaterSelfUpdate : public ::testing::TestWithParam<SelfUpdateCase> {
protected:
    HostTestFolder m_folder;
};

TEST_P(UpdaterSelfUpdate, MovesOnlyATrustedFirstCopy)
{
    const SelfUpdateCase& c = GetParam();
    const std::string program = m_folder.Program();
    c.prepare(program);
    EXPECT_EQ(CUpdaterSelfUpdate(program).Run(), c.moved);
    for (const auto& [file, contents] : c.files)
        EXPECT_EQ(Contents(program + file), contents) << file;
    EXPECT_EQ(!fs::exists(program + "__narl_temp_tmp"), c.tmpFolderGone);
}

const SelfUpdateCase kSelfUpdateCases[] = {
    {"tmpCopyReplacesAndItsFolderGoes",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         Write(p + "__narl_temp_tmp/Narwell.exe", "new");
         Write(p + "__narl_temp_tmp/deep/er/file.dat", "x");
     },
     true,
     {{"Narwell.exe", "new"}},
     true},
    {"onlyTheFirstOfTwoCopiesMoves",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         Write(p + "__narl_temp_tmp/Narwell.exe", "first");
         // One run moves one copy: once the first has moved, the second stays where it is.
         Write(p + "__narl_temp/Narwell.exe", "second");
     },
     true,
     {{"Narwell.exe", "first"}, {"__narl_temp/Narwell.exe", "second"}},
     true},
    {"tempCopyReplacesAndItsFolderStays",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         Write(p + "__narl_temp/Narwell.exe", "new");
     },
     true,
     {{"Narwell.exe", "new"}, {"__narl_temp/Narwell.exe", "<missing>"}},
     true},
    {"withoutTheUpdaterTheMarginNameIsMoved",
     [](const std::string& p) {
         // With no Narwell.exe in the program folder, the Margin name is moved instead and the
         // waiting Narwell.exe is not.
         Write(p + "__narl_temp/Narwell_Margin.exe", "margin");
         Write(p + "__narl_temp/Narwell.exe", "ignored");
     },
     true,
     {{"Narwell_Margin.exe", "margin"}, {"Narwell.exe", "<missing>"}},
     true},
    {"nothingToMove",
     [](const std::string& p) { Write(p + "Narwell.exe", "old"); },
     false,
     {{"Narwell.exe", "old"}},
     true},
    {"linkIsNotMoved",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         Write(p + "elsewhere/planted", "planted");
         fs::create_directories(p + "__narl_temp_tmp");
         // The link's target is an ordinary file, so only a look at the link itself can tell it
         // from a real copy.
         fs::create_symlink(p + "elsewhere/planted", p + "__narl_temp_tmp/Narwell.exe");
     },
     false,
     {{"Narwell.exe", "old"}, {"elsewhere/planted", "planted"}},
     false},
    {"copyInAFolderOthersCanWriteIsNotMoved",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         // The mode is set by chmod after writing, because the umask could strip write bits from a
         // mode given at creation.
         Write(p + "__narl_temp_tmp/Narwell.exe", "planted");
         ::chmod((p + "__narl_temp_tmp").c_str(), 0777);
     },
     false,
     {{"Narwell.exe", "old"}, {"__narl_temp_tmp/Narwell.exe", "planted"}},
     false},
    {"copyOthersCanWriteIsNotMovedButTheNextFolderIs",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         Write(p + "__narl_temp_tmp/Narwell.exe", "planted");
         ::chmod((p + "__narl_temp_tmp/Narwell.exe").c_str(), 0666);
         // A refused copy does not end the search. The folder it sits in stays, as its copy was
         // not moved.
         Write(p + "__narl_temp/Narwell.exe", "good");
     },
     true,
     {{"Narwell.exe", "good"}, {"__narl_temp_tmp/Narwell.exe", "planted"}},
     false},
    {"folderNamedLikeTheUpdaterIsSkipped",
     [](const std::string& p) {
         Write(p + "Narwell.exe", "old");
         fs::create_directories(p + "__narl_temp_tmp/Narwell.exe");
     },
     false,
     {{"Narwell.exe", "old"}},
     false},
};
INSTANTIATE_TEST_SUITE_P(Host, UpdaterSelfUpdate, ::testing::ValuesIn(kSelfUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdaterSelfUpdateFolders, DeleteFolderTreeRemovesLinksWithoutFollowingThem)
{
    HostTestFolder folder;
    const std::string p = folder.Program();
    Write(p + "keep/precious", "x");
    Write(p + "tree/a/b/file", "x");
    // Following this link would delete keep/precious, which the last check needs intact.
    fs::create_directory_symlink(p + "keep", p + "tree/a/link");
    EXPECT_TRUE(CUpdaterSelfUpdate::DeleteFolderTree(p + "tree/"));
    EXPECT_FALSE(fs::exists(p + "tree"));
    EXPECT_EQ(Contents(p + "keep/precious"), "x");
}

}  // namespace
