/*
 * Exercises the plat registry calls against a store kept in a temporary folder. The fixture
 * redirects the user folders before each test, so each one starts with an empty store and reads
 * back only what it wrote itself. Most checks go through the public calls, while one looks at
 * registry.ini on disk for its permissions. The last test writes from several threads at once.
 */
#include "Platform/RegistryStore.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kKey = "Software\\Velmora\\Ostrel\\Settings";

class RegistryStore : public ::testing::Test {
protected:
    // Must come before the first registry call, since registry.ini is found through the user
    // config folder.
    void SetUp() override { plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run")); }
    // Runs before m_temp is destroyed, so the folders no longer point into it when it goes.
    void TearDown() override { plat::SetUserFolders("", "", ""); }
    TempFolder m_temp;
};

TEST_F(RegistryStore, SetGetDeleteCaseInsensitive)
{
    EXPECT_FALSE(plat::RegGetString(kKey, "arg.selwnd"));
    ASSERT_TRUE(plat::RegSetString(kKey, "arg.selwnd", "/selwnd=\\股票\\买入"));
    ASSERT_TRUE(plat::RegSetDword(kKey, "showCmd", 3));

    EXPECT_EQ(plat::RegGetString("SOFTWARE\\velmora\\OSTREL\\settings", "ARG.SELWND"), "/selwnd=\\股票\\买入");
    EXPECT_EQ(plat::RegGetDword(kKey, "SHOWCMD"), 3u);
    // A value keeps its type: a number is not a text and back.
    EXPECT_FALSE(plat::RegGetString(kKey, "showCmd"));
    EXPECT_FALSE(plat::RegGetDword(kKey, "arg.selwnd"));
    // Another key with the same value name is another value.
    EXPECT_FALSE(plat::RegGetDword("Software\\Other", "showCmd"));

    // Other casing must reach the same value, not add a second one. An empty text still counts as
    // stored: the read gives "" rather than nothing, and a single delete removes it, so the second
    // delete returns false.
    ASSERT_TRUE(plat::RegSetString(kKey, "Arg.SelWnd", ""));
    EXPECT_EQ(plat::RegGetString(kKey, "arg.selwnd"), "");
    EXPECT_TRUE(plat::RegDeleteValue(kKey, "ARG.selwnd"));
    EXPECT_FALSE(plat::RegGetString(kKey, "arg.selwnd"));
    EXPECT_FALSE(plat::RegDeleteValue(kKey, "arg.selwnd"));
    EXPECT_EQ(plat::RegGetDword(kKey, "showCmd"), 3u);
}

TEST_F(RegistryStore, AKeyExistsWhileItOrAKeyBelowItHoldsAValue)
{
    EXPECT_FALSE(plat::RegKeyExists(kKey));
    ASSERT_TRUE(plat::RegSetString(kKey, "a", "1"));
    EXPECT_TRUE(plat::RegKeyExists("SOFTWARE\\velmora\\ostrel\\settings"));
    EXPECT_TRUE(plat::RegKeyExists("Software\\Velmora"));
    // A key whose name merely begins like an existing one is another key.
    EXPECT_FALSE(plat::RegKeyExists("Software\\Velmora\\Ost"));
    // Existence passes upwards only: the value "a" makes its key and the keys above it exist, but
    // nothing below.
    EXPECT_FALSE(plat::RegKeyExists(std::string(kKey) + "\\Below"));
    ASSERT_TRUE(plat::RegDeleteValue(kKey, "a"));
    // Removing the last value removes the key too; no empty key stays behind.
    EXPECT_FALSE(plat::RegKeyExists(kKey));
}

TEST_F(RegistryStore, AnyTextSurvivesAndTheFileIsPrivate)
{
    // Holds what could be mistaken for the store's own syntax: real line ends, a section header,
    // an equals sign and a final backslash. The backslash followed by the letter n must not come
    // back as a line feed.
    const std::string tricky = "line1\r\nline2\\n [x]\nname=v\\";
    ASSERT_TRUE(plat::RegSetString(kKey, "t", tricky));
    ASSERT_TRUE(plat::RegSetDword(kKey, "max", 0xFFFFFFFFu));
    EXPECT_EQ(plat::RegGetString(kKey, "t"), tricky);
    EXPECT_EQ(plat::RegGetDword(kKey, "max"), 0xFFFFFFFFu);
    // Names that would break the store's lines are refused.
    EXPECT_FALSE(plat::RegSetString("a]\n[b", "t", "x"));
    EXPECT_FALSE(plat::RegSetString(kKey, "a=b", "x"));

    struct stat st {};
    ASSERT_EQ(::stat((plat::UserConfigFolder() + "registry.ini").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RegistryStore, ThreadsDoNotLoseEachOthersValues)
{
    std::vector<std::thread> threads;
    // Four threads write ten differently named values each into one key, 40 in all. If two writers
    // both started from the same old content, the later save would drop the other's value.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (std::uint32_t i = 0; i < 10; ++i)
                (void)plat::RegSetDword(kKey, "v" + std::to_string(t) + "_" + std::to_string(i), i);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        for (std::uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(plat::RegGetDword(kKey, "v" + std::to_string(t) + "_" + std::to_string(i)), i);
    }
}

}  // namespace
