// The browser feature values: the document mode of each engine version, and a feature key
// that is written only when it already exists.
#include "Common/Controls/Plugin/BrowserFeatureControl.h"

#include "Platform/Folders.h"
#include "Platform/RegistryStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserEmulation, MapsEachMajorVersionToItsDocumentMode)
{
    const std::pair<int, std::uint32_t> cases[] = {{0, 11000},  {7, 7000},   {8, 8000},   {9, 9000},
                                                   {10, 10000}, {11, 11000}, {12, 11000}, {-1, 11000}};
    for (const auto& [major, value] : cases)
        EXPECT_EQ(GetBrowserEmulationValue(major), value) << major;
    // No engine version can be read in this build: the newest mode.
    EXPECT_EQ(GetBrowserEmulationValue(GetIEMajorVersion()), 11000u);
}

class BrowserFeatureControl : public ::testing::Test {
protected:
    void SetUp() override { plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run")); }
    void TearDown() override { plat::SetUserFolders("", "", ""); }
    TempFolder m_temp;
    const std::string m_emulationKey = std::string(kFeatureControlRoot) + "FEATURE_BROWSER_EMULATION";
    const std::string m_gpuKey = std::string(kFeatureControlRoot) + "FEATURE_GPU_RENDERING";
};

TEST_F(BrowserFeatureControl, AMissingKeyIsNeverCreated)
{
    WriteBrowserFeatureValues();
    EXPECT_FALSE(plat::RegKeyExists(m_emulationKey));
    EXPECT_FALSE(plat::RegKeyExists(m_gpuKey));
}

TEST_F(BrowserFeatureControl, AnExistingKeyGetsTheProgramsValue)
{
    ASSERT_TRUE(plat::RegSetDword(m_emulationKey, "other.exe", 9000));
    WriteBrowserFeatureValues();
    EXPECT_EQ(plat::RegGetDword(m_emulationKey, ProgramFileName()), 11000u);
    EXPECT_EQ(plat::RegGetDword(m_emulationKey, "other.exe"), 9000u);
    EXPECT_FALSE(plat::RegKeyExists(m_gpuKey));
    EXPECT_FALSE(ProgramFileName().empty());
    EXPECT_EQ(ProgramFileName().find('/'), std::string::npos);
}

}  // namespace
