/*
 * Checks the product id and broker id read from the program folder, their defaults when nothing is
 * configured, and the version text derived from a product id.
 */
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points the program folder at a temporary one for the test.
class ProgramFolder : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override
    {
        ::mkdir(folder.File("Settings").c_str(), 0700);
        plat::SetProgramFolder(folder.Path());
    }
    void TearDown() override { plat::SetProgramFolder(""); }
};

TEST_F(ProgramFolder, ProductIdDefaultsToThree)
{
    // The same call gives 3 without the file and 4 once it is written, so the id must be read
    // afresh and not remembered.
    EXPECT_EQ(ReadKyvernProductId(), 3);
    ASSERT_TRUE(plat::WriteFileAtomic(folder.File("Settings/Product.ini"), "[Common]\nID=4\n"));
    EXPECT_EQ(ReadKyvernProductId(), 4);
}

TEST_F(ProgramFolder, BrokerIdDefaultsToMxtbWithoutAReadableConnectFile)
{
    EXPECT_EQ(ReadBrokerId(), "MXTB");
}

// Product 4 stands for the other branch.
TEST(VersionForProduct, IsV1ForProducts3And5)
{
    EXPECT_EQ(VersionForProduct(3), "V1.0");
    EXPECT_EQ(VersionForProduct(5), "V1.0");
    EXPECT_EQ(VersionForProduct(4), "V7.0");
}

}  // namespace
