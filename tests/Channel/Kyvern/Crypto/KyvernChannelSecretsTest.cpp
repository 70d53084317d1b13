/*
 * Tests how the channel's modulus and initial vector are loaded from a deployment file. Each case
 * writes its ini text into a temporary folder, reads it back through the settings class and
 * expects either both values or none, with an error text.
 */
#include "Channel/Kyvern/Crypto/KyvernChannelSecrets.h"

#include "support/HexBytes.h"
#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct SecretsCase {
    const char* name;
    const char* ini;
    bool ok;
};

// The accepted row needs a modulus that begins with hex digits and a vector of 16 bytes, both
// under the channel's own section. The short vector has only 15 bytes, and the last row holds good
// values under another section's name.
const SecretsCase kSecretsCases[] = {
    {"both", "[KyvernChannel]\nModulus=C147\nIV=000102030405060708090A0B0C0D0E0F\n", true},
    {"noModulus", "[KyvernChannel]\nIV=000102030405060708090A0B0C0D0E0F\n", false},
    {"modulusWithoutDigits", "[KyvernChannel]\nModulus=xyz\nIV=000102030405060708090A0B0C0D0E0F\n", false},
    {"noVector", "[KyvernChannel]\nModulus=C147\n", false},
    {"shortVector", "[KyvernChannel]\nModulus=C147\nIV=000102030405060708090A0B0C0D0E\n", false},
    {"otherSection", "[SettingsCipher]\nModulus=C147\nIV=000102030405060708090A0B0C0D0E0F\n", false},
};

class ChannelSecrets : public ::testing::TestWithParam<SecretsCase> {};

TEST_P(ChannelSecrets, AreReadFromTheDeploymentFile)
{
    TempFolder folder;
    ASSERT_TRUE(plat::WriteFileAtomic(folder.File("Deployment.ini"), GetParam().ini));
    std::string error;
    const auto secrets = LoadKyvernChannelSecrets(CDeploymentSettings::FromFile(folder.File("Deployment.ini")), &error);
    // The assertion stops the case on a mismatch, so the branches below follow the expected
    // outcome.
    ASSERT_EQ(secrets.has_value(), GetParam().ok) << error;
    if (secrets) {
        EXPECT_EQ(secrets->modulusHex, "C147");
        EXPECT_EQ(ToHex(secrets->iv), "009e604a6e419cd6a010ed980eea3d8a");
    } else {
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernChannelSecrets, ChannelSecrets, ::testing::ValuesIn(kSecretsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelSecretsFile, MissingGivesNothing)
{
    TempFolder folder;
    EXPECT_FALSE(LoadKyvernChannelSecrets(CDeploymentSettings::FromFile(folder.File("none.ini"))));
}

}  // namespace
