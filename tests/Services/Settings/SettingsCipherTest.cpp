/*
 * Tests the settings file cipher from its block arithmetic up to a deployed file. Encryption pads
 * with zeros to 16-byte blocks and runs AES-128-CBC under the MD5 of the key text;
 * EncodeCfgDecrypt works in place and leaves the fill, while DecipherSettingsFile also judges the
 * text and strips the fill only when it accepts it. With no check value in the format, that
 * judgement is what tells a damaged file or a wrong key. The key comes from the deployment
 * settings or is passed in by the caller.
 */
#include "Services/Settings/SettingsCipher.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Services/Settings/Md5.h"
#include "SettingsTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

struct LengthCase {
    const char* name;
    std::size_t plain;
    std::size_t cipher;
};

// Sizes on both sides of a block boundary: 16 bytes stay one block, with no extra block of
// padding, and 17 become two. Empty input gives empty output.
const LengthCase kLengthCases[] = {
    {"empty", 0, 0}, {"oneByte", 1, 16}, {"oneBlock", 16, 16}, {"oneBlockAndOneByte", 17, 32}, {"twoBlocks", 32, 32},
};

class CipherLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CipherLength, RoundsUpToWholeBlocksAndDeciphersBack)
{
    const std::string plain(GetParam().plain, 'k');
    std::string cipher;
    ASSERT_TRUE(EncodeCfgEncrypt(plain, &cipher, SettingsTestFolder::Key()));
    EXPECT_EQ(cipher.size(), GetParam().cipher);
    ASSERT_TRUE(EncodeCfgDecrypt(cipher, SettingsTestFolder::Key()));
    // The zero fill is still there after deciphering: one byte of text comes back followed by 15
    // zeros.
    EXPECT_EQ(cipher, plain + std::string(GetParam().cipher - GetParam().plain, '\0'));
}

INSTANTIATE_TEST_SUITE_P(Cipher, CipherLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsCipher, IsAes128CbcUnderTheDigestOfTheKeyText)
{
    // The first block is AES(MD5(key text), plain XOR iv): checked against the block cipher.
    const std::string plain = "[TRADEHOST]\r\nA=1";
    std::string cipher;
    ASSERT_TRUE(EncodeCfgEncrypt(plain, &cipher, SettingsTestFolder::Key()));
    const Md5Digest key = DigestText(SettingsTestFolder::kKeyText);
    SAesKey schedule;
    ASSERT_EQ(AesSetEncryptKey(key.data(), 128, &schedule), 0);
    BYTE block[16];
    // Does the CBC step by hand: byte i of the initialisation vector has the value i, so XOR with
    // i is XOR with the vector.
    for (int i = 0; i < 16; ++i)
        block[i] = static_cast<BYTE>(plain[static_cast<std::size_t>(i)] ^ i);  // the test vector is 00 01 .. 0f
    AesEncryptBlock(block, block, &schedule);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 16), cipher);
}

TEST(SettingsCipher, UsesTheInstallationKeyAndRefusesWithoutOne)
{
    SettingsTestFolder folder;
    std::string viaInstallation, viaKey;
    // Without a key argument the key is looked up in the installation, here the Deployment.ini of
    // the test folder; equal output shows that both routes end at the same key.
    ASSERT_TRUE(EncodeCfgEncrypt("abc", &viaInstallation));
    ASSERT_TRUE(EncodeCfgEncrypt("abc", &viaKey, SettingsTestFolder::Key()));
    EXPECT_EQ(viaInstallation, viaKey);

    std::filesystem::remove(folder.SettingsFile("Deployment.ini"));
    std::string out = "unchanged";
    EXPECT_FALSE(EncodeCfgEncrypt("abc", &out));
    std::string data = viaKey;
    EXPECT_FALSE(EncodeCfgDecrypt(data));
    // A refused decipherment leaves the caller's bytes as they were, although the call works in
    // place.
    EXPECT_EQ(data, viaKey);
}

// What the reader and the tool accept of an enciphered file: only what the writer makes.
struct DecipherCase {
    const char* name;
    // A function rather than ready bytes, so the enciphering, and the expectation inside
    // Enciphered, run within the test and not during static initialisation.
    std::function<std::string()> file;  // the enciphered bytes
    ESettingsText result;
};

std::string Enciphered(std::string_view plain, const SSettingsCipherKey& key = SettingsTestFolder::Key())
{
    std::string cipher;
    EXPECT_TRUE(EncodeCfgEncrypt(plain, &cipher, key));
    return cipher;
}

const std::string kIniText = "[TRADEHOST]\r\nHostNum=1\r\nHostName1=上海\r\nIPAddress1=10.0.0.1\r\n";
const std::string kXmlText = "<?xml version=\"1.0\"?>\n<DataList><Function Id=\"410501\"/></DataList>\n";

// The cuts are chosen by block: 32 bytes are two whole blocks that end in the middle of a line,
// after "HostName"; 48 are three that end inside a tag; 40 are not a multiple of 16. The writer
// adds at most 15 zeros, so a full block of them is refused as well. A last line without its line
// end cannot be told from a cut one and is reported as such.
const DecipherCase kDecipherCases[] = {
    {"iniInTheCodePage", [] { return Enciphered(plat::Utf8ToGbk(kIniText)); }, ESettingsText::Whole},
    {"xmlInUtf8", [] { return Enciphered(kXmlText); }, ESettingsText::Whole},
    {"empty", [] { return std::string(); }, ESettingsText::Whole},
    {"iniCutOnABlockBoundary", [] { return Enciphered(plat::Utf8ToGbk(kIniText)).substr(0, 32); },
     ESettingsText::CutShort},
    {"xmlCutOnABlockBoundary", [] { return Enciphered(kXmlText).substr(0, 48); }, ESettingsText::CutShort},
    {"cutInsideABlock", [] { return Enciphered(kIniText).substr(0, 40); }, ESettingsText::NotBlocks},
    {"aWholeBlockOfFill", [] { return Enciphered(kIniText + std::string(16, '\0')); }, ESettingsText::BadFill},
    {"zeroByteInsideTheText", [] { return Enciphered(std::string("[A]\r\n\0x=1\r\n", 10)); }, ESettingsText::BadFill},
    {"controlCharacters", [] { return Enciphered("[A]\r\nx=\x01\x02\r\n"); }, ESettingsText::NotText},
    {"lastLineWithoutLineEnd", [] { return Enciphered("[A]\r\nx=1"); }, ESettingsText::CutShort},
};

class DecipherFile : public ::testing::TestWithParam<DecipherCase> {};

TEST_P(DecipherFile, AcceptsOnlyWholeTextAndLeavesTheRestAsItWas)
{
    std::string data = GetParam().file();
    const std::string read = data;
    EXPECT_EQ(DecipherSettingsFile(data, SettingsTestFolder::Key()), GetParam().result);
    // A refused file has to stay in its enciphered form, not half converted, so the caller still
    // holds what was read.
    if (GetParam().result != ESettingsText::Whole)
        EXPECT_EQ(data, read);
    else
        EXPECT_EQ(data.find('\0'), std::string::npos);  // the fill is gone
}

INSTANTIATE_TEST_SUITE_P(Cipher, DecipherFile, ::testing::ValuesIn(kDecipherCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The format has no check value: a wrong key is told by the noise it deciphers to. Over many
// keys, files of one to three blocks are all refused (one block passes by chance about once in
// 3,000 keys: the keys here are fixed, so the test gives the same answer every run).
TEST(DecipherFile, RefusesEveryOtherKey)
{
    const std::string plain = plat::Utf8ToGbk(kIniText);
    for (const std::size_t length : {std::size_t{14}, std::size_t{30}, plain.size()}) {
        // Each text ends with a line end, as a complete file does, so a refusal is not owed to a
        // cut last line. 14 bytes make one block and 30 make two.
        const std::string cipher = Enciphered(plain.substr(0, length - 2) + "\r\n");
        for (int k = 0; k < 300; ++k) {
            // Only the key text differs. The vector stays right, since it affects the first block
            // alone and the key has to be what spoils the text.
            SSettingsCipherKey other = SettingsTestFolder::Key();
            other.keyText = "OtherKey" + std::to_string(k);
            std::string data = cipher;
            EXPECT_NE(DecipherSettingsFile(data, other), ESettingsText::Whole) << other.keyText << " " << length;
        }
    }
}

struct KeyFileCase {
    const char* name;
    const char* content;
    bool ok;
};

// Each refused case departs from the complete one in a single point, so the refusal can be put
// down to it. The short vector has 30 hex digits, that is 15 bytes instead of 16; the last case
// has both values under a section that is not looked at.
const KeyFileCase kKeyFileCases[] = {
    {"complete", "[SettingsCipher]\nKeyText=abcdefghijklmn\nIV=000102030405060708090a0b0c0d0e0f\n", true},
    {"ivWithBlanks", "[SettingsCipher]\nKeyText=abcdefghijklmn\nIV=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n",
     true},
    {"noKeyText", "[SettingsCipher]\nIV=000102030405060708090a0b0c0d0e0f\n", false},
    {"keyTextNotAscii", "[SettingsCipher]\nKeyText=密钥密钥\nIV=000102030405060708090a0b0c0d0e0f\n", false},
    {"noIv", "[SettingsCipher]\nKeyText=abcdefghijklmn\n", false},
    {"ivTooShort", "[SettingsCipher]\nKeyText=abcdefghijklmn\nIV=000102030405060708090a0b0c0d0e\n", false},
    {"ivNotHex", "[SettingsCipher]\nKeyText=abcdefghijklmn\nIV=zz0102030405060708090a0b0c0d0e0f\n", false},
    {"otherSection", "[Channel]\nKeyText=abcdefghijklmn\nIV=000102030405060708090a0b0c0d0e0f\n", false},
};

class CipherKeyFile : public ::testing::TestWithParam<KeyFileCase> {};

TEST_P(CipherKeyFile, IsTakenOnlyWhenComplete)
{
    TempFolder temp;
    // The cases are written in UTF-8 here and converted, because the settings file is in the code
    // page.
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("Deployment.ini"), plat::Utf8ToGbk(GetParam().content)));
    std::string error;
    const auto key = LoadSettingsCipherKey(CDeploymentSettings::FromFile(temp.File("Deployment.ini")), &error);
    EXPECT_EQ(key.has_value(), GetParam().ok) << error;
    if (key) {
        EXPECT_EQ(key->keyText, "abcdefghijklmn");
        // The last of the 16 bytes shows that the vector was read to its end, with blanks between
        // the digits or without.
        EXPECT_EQ(key->iv[15], 0x0f);
    } else {
        // A refusal has to come with a reason in the error text.
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Deployment, CipherKeyFile, ::testing::ValuesIn(kKeyFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo deployment's Connect.ini is the project's tool's encipherment of its plain source.
TEST(DemoDeployment, ConnectIniDeciphersToItsSource)
{
    // The two literals are joined at compile time, so the macro's value has to end with a path
    // separator.
    const std::filesystem::path deploy = std::filesystem::path(CALVOX_SOURCE_DIR "deploy");
    std::string error;
    const auto key = LoadSettingsCipherKey(
        CDeploymentSettings::FromFile((deploy / "Settings/Deployment.ini").lexically_normal().string()), &error);
    ASSERT_TRUE(key) << error;
    EXPECT_EQ(key->keyText.size(), 14u);

    std::string cipher, source;
    ASSERT_TRUE(plat::ReadWholeFile((deploy / "Settings/Connect.ini").string(), cipher));
    ASSERT_TRUE(plat::ReadWholeFile((deploy / "Settings-src/Connect.ini.txt").string(), source));
    ASSERT_TRUE(EncodeCfgDecrypt(cipher, *key));
    // The source is kept in UTF-8, so it is converted before comparing, and the fill is added
    // because EncodeCfgDecrypt keeps it. The subtraction is unsigned: a source longer than the
    // deciphered file would wrap round and make the string constructor throw instead of failing
    // the comparison.
    EXPECT_EQ(cipher, plat::Utf8ToGbk(source) + std::string(cipher.size() - plat::Utf8ToGbk(source).size(), '\0'));
}

}  // namespace
