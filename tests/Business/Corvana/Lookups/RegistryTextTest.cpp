/*
 * Checks the helpers that read, write and clear one text value in the registry store, with the
 * user folders pointed at a temporary folder. Writing and clearing work only on a key that already
 * exists, so tests that need one create it first through plat::RegSetString. Reading reports a
 * missing key, a missing value and an overlong text alike, as empty text.
 */
#include "Business/Corvana/Lookups/RegistryText.h"

#include "Platform/Folders.h"
#include "Platform/RegistryStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by the tests: one needs this key absent and the others create it, so state must not carry
// over between them.
constexpr const char* kKey = "SOFTWARE\\Velmora";

class RegistryText : public ::testing::Test {
protected:
    void SetUp() override { plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run")); }
    // Runs while m_temp still exists, so later tests don't inherit paths into this fixture's
    // folder.
    void TearDown() override { plat::SetUserFolders("", "", ""); }
    TempFolder m_temp;
};

TEST_F(RegistryText, AMissingKeyIsNeverCreated)
{
    EXPECT_EQ(WriteRegistryString(kKey, "Path", "x"), FALSE);
    EXPECT_EQ(ClearRegistryString(kKey, "Path"), FALSE);
    EXPECT_FALSE(plat::RegKeyExists(kKey));
    EXPECT_EQ(ReadRegistryString(kKey, "Path"), "");
}

TEST_F(RegistryText, AnExistingKeyIsWrittenReadAndCleared)
{
    // Creates the key by way of another value, since WriteRegistryString would refuse to.
    ASSERT_TRUE(plat::RegSetString(kKey, "Installed", "1"));
    EXPECT_EQ(WriteRegistryString(kKey, "Path", "/opt/程序"), TRUE);
    EXPECT_EQ(ReadRegistryString(kKey, "Path"), "/opt/程序");
    EXPECT_EQ(WriteRegistryString(kKey, "Path", "second"), TRUE);
    EXPECT_EQ(ReadRegistryString(kKey, "Path"), "second");
    EXPECT_EQ(ClearRegistryString(kKey, "Path"), TRUE);
    EXPECT_EQ(plat::RegGetString(kKey, "Path"), "");
    EXPECT_EQ(ReadRegistryString(kKey, "Missing"), "");
}

TEST_F(RegistryText, ATextLongerThanTheReadBufferReadsAsEmpty)
{
    ASSERT_TRUE(plat::RegSetString(kKey, "Installed", "1"));
    // 130 Chinese characters are 260 code-page bytes (390 in UTF-8): they fit.
    std::string fits;
    for (int i = 0; i < 130; ++i)
        fits += "汉";
    ASSERT_EQ(WriteRegistryString(kKey, "Fits", fits), TRUE);
    EXPECT_EQ(ReadRegistryString(kKey, "Fits"), fits);
    // One byte more makes 261. The write still succeeds, but the read gives empty text, not a
    // shortened one.
    ASSERT_EQ(WriteRegistryString(kKey, "Long", fits + "x"), TRUE);
    EXPECT_EQ(ReadRegistryString(kKey, "Long"), "");
}

}  // namespace
