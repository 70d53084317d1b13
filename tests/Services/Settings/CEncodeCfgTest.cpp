/*
 * Checks how CEncodeCfg turns settings text into sections and keys, and when it refuses to read or
 * save a file. One table feeds text straight to ParseText; another enciphers a good file, damages
 * its bytes and expects an empty object that names the fault. The remaining tests go through real
 * files and cover size, key and saving. The tests work in a SettingsTestFolder of their own, whose
 * Deployment.ini supplies the key, and build the object once its files are in place.
 */
#include "Services/Settings/CEncodeCfg.h"

#include "Platform/GbkCodec.h"
#include "SettingsTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

struct Lookup {
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nothing: the default comes back
};

struct IniCase {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

// A comment ends at the first CR or LF, which goes with it. In commentToLineEnd the CR is dropped
// and the LF still closes "x=1". In commentAfterTextJoinsNextLine there is a lone LF, so "x=1"
// stays open, "y=2" is added to it, and the split at the first '=' gives x the value "1y=2". The
// last case passes its length, 4 + 4 + 3 = 11, because a string built from the bare literal would
// stop at the first zero.
const std::vector<IniCase> kIniCases = {
    {"spacesDroppedEverywhere", "[TRADE HOST]\r\nHost Name = my server\r\n", {{"TRADEHOST", "HostName", "myserver"}}},
    {"lineEndsCrLfCrAndLf", "[A]\rx=1\ny=2\r\nz=3\n", {{"A", "x", "1"}, {"A", "y", "2"}, {"A", "z", "3"}}},
    {"commentToLineEnd", "[A]\r\nx=1;comment=2\r\ny=3\r\n", {{"A", "x", "1"}, {"A", "y", "3"}}},
    // The comment's line end goes with the comment: the next line joins the collected one.
    {"commentSwallowsItsLineEnd", "[A]\nx=1\n;note\ny=2\n", {{"A", "x", "1"}, {"A", "y", "2"}}},
    {"commentAfterTextJoinsNextLine", "[A]\nx=1;note\ny=2\n", {{"A", "x", "1y=2"}, {"A", "y", std::nullopt}}},
    {"repeatedSectionStartsEmpty",
     "[A]\nx=1\n[B]\nq=9\n[A]\ny=2\n",
     {{"A", "x", std::nullopt}, {"A", "y", "2"}, {"B", "q", "9"}}},
    {"keyBeforeAnySectionIgnored", "x=1\n[A]\ny=2\n", {{"A", "x", std::nullopt}, {"A", "y", "2"}}},
    {"lastLineWithoutLineEndIgnored", "[A]\nx=1\ny=2", {{"A", "x", "1"}, {"A", "y", std::nullopt}}},
    {"valueKeepsLaterEquals", "[A]\nurl=a=b=c\n", {{"A", "url", "a=b=c"}}},
    {"laterValueReplaces", "[A]\nx=1\nx=2\n", {{"A", "x", "2"}}},
    {"namesCompareExactly", "[Sec]\nKey=1\n", {{"sec", "Key", std::nullopt}, {"Sec", "key", std::nullopt}}},
    {"sectionWithoutTheKey", "[A]\nx=1\n", {{"A", "missing", std::nullopt}}},
    {"bracketsInOrderOnly", "[A]\n]x[=1\n", {{"A", "]x[", "1"}}},
    {"textAroundBrackets", "junk[A]junk\nx=1\n", {{"A", "x", "1"}}},
    {"lineWithoutEqualsIgnored", "[A]\nnothing\nx=1\n", {{"A", "x", "1"}, {"A", "nothing", std::nullopt}}},
    {"tabsKept", "[A]\nx=\t1\n", {{"A", "x", "\t1"}}},
    {"zeroBytesAfterLastLineEnd", std::string("[A]\nx=1\n\0\0\0", 11), {{"A", "x", "1"}}},
};

class IniRules : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniRules, FollowTheTable)
{
    SettingsTestFolder folder;
    CEncodeCfg cfg(folder.SettingsFile("absent.ini"), false);
    cfg.ParseText(GetParam().text);
    // The default is a text that appears in no case, so getting it back proves that the key is
    // absent and not merely empty.
    for (const Lookup& l : GetParam().lookups)
        EXPECT_EQ(cfg.GetString(l.section, l.key, "<default>"), l.value.value_or("<default>"))
            << "[" << l.section << "] " << l.key;
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// case must follow that.
INSTANTIATE_TEST_SUITE_P(Ini, IniRules, ::testing::ValuesIn(kIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CEncodeCfg, ReadsAnEncipheredCodePageFile)
{
    SettingsTestFolder folder;
    // 乚 is 81 5D in the code page: its second byte is ']' and must not close anything.
    folder.WriteEnciphered(folder.SettingsFile("Connect.ini"), "[TRADEHOST]\r\nHostName1=上海乚\r\n");
    CEncodeCfg cfg(folder.SettingsFile("Connect.ini"), false);
    EXPECT_EQ(cfg.GetString("TRADEHOST", "HostName1", ""), "上海乚");
}

TEST(CEncodeCfg, ReadsNothingOverTenMebibytes)
{
    SettingsTestFolder folder;
    const std::string head = "[A]\r\nx=1\r\n";
    // The head is 10 bytes, and blank lines fill the rest up to the limit without adding keys.
    std::string text = head + std::string(CEncodeCfg::kMaxFileBytes - head.size(), '\n');
    std::string cipher;
    ASSERT_TRUE(EncodeCfgEncrypt(text, &cipher, SettingsTestFolder::Key()));
    // Text that fills whole blocks gains no padding, so the cipher is exactly at the limit and the
    // read below tests the largest size accepted.
    ASSERT_EQ(cipher.size(), CEncodeCfg::kMaxFileBytes);
    folder.WriteBytes(folder.SettingsFile("limit.ini"), cipher);
    EXPECT_EQ(CEncodeCfg(folder.SettingsFile("limit.ini"), false).GetString("A", "x", "none"), "1");

    // One block more, and the file is not read (so its content does not matter).
    folder.WriteBytes(folder.SettingsFile("over.ini"), cipher + cipher.substr(0, 16));
    EXPECT_EQ(CEncodeCfg(folder.SettingsFile("over.ini"), false).GetString("A", "x", "none"), "none");
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::string)> damage;
    ESettingsFileFault fault;
};

// A block is 16 bytes. The plain file has 13 + 11 = 24, not a multiple of 16, so its length gives
// it away. The two whole-block cuts pass that test, but their text stops inside a line: 16 bytes
// end in "Hos", 32 bytes in "HostName".
const DamageCase kDamageCases[] = {
    {"truncatedInsideABlock", [](std::string c) { return c.substr(0, c.size() - 5); }, ESettingsFileFault::NotBlocks},
    {"cutAfterTheFirstBlock", [](std::string c) { return c.substr(0, 16); }, ESettingsFileFault::CutShort},
    {"cutAfterTheSecondBlock", [](std::string c) { return c.substr(0, 32); }, ESettingsFileFault::CutShort},
    {"flippedBytes",
     [](std::string c) {
         // A step of 3 is shorter than a block, so no block is left intact, while the length stays
         // valid.
         for (std::size_t i = 0; i < c.size(); i += 3)
             c[i] = static_cast<char>(~c[i]);
         return c;
     },
     ESettingsFileFault::NotText},
    {"plainTextFile", [](std::string) { return std::string("[TRADEHOST]\r\nHostNum=2\r\n"); },
     ESettingsFileFault::NotBlocks},
    {"empty", [](std::string) { return std::string(); }, ESettingsFileFault::Empty},
    {"randomNoise",
     [](std::string c) {
         // A fixed pattern gives the same noise on each run; the cast keeps the low eight bits, so
         // i = 2 gives 269 and stores 13.
         for (std::size_t i = 0; i < c.size(); ++i)
             c[i] = static_cast<char>(i * 131 + 7);
         return c;
     },
     ESettingsFileFault::NotText},
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, ReadsAsEmptySettingsSaysWhyAndIsNotSavedOver)
{
    SettingsTestFolder folder;
    std::string cipher;
    ASSERT_TRUE(EncodeCfgEncrypt("[TRADEHOST]\r\nHostNum=2\r\nHostName1=a\r\nHostName2=b\r\n", &cipher,
                                 SettingsTestFolder::Key()));
    const std::string path = folder.SettingsFile("Connect.ini");
    const std::string damaged = GetParam().damage(cipher);
    folder.WriteBytes(path, damaged);
    {
        // Opened with saving allowed, so the refusals come from the fault and not from the flag.
        // The block ends before the bytes are compared, which puts the destructor under test too.
        CEncodeCfg cfg(path, true);
        EXPECT_EQ(cfg.GetString("TRADEHOST", "HostNum", "0"), "0");
        ASSERT_TRUE(cfg.Fault().has_value());
        EXPECT_EQ(cfg.Fault()->kind, GetParam().fault);
        EXPECT_EQ(cfg.Fault()->path, path);
        EXPECT_FALSE(cfg.Save(path));
    }  // nor when it closes
    EXPECT_EQ(SettingsTestFolder::ReadBytes(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CEncodeCfg, NamesAMissingFileOrAFolder)
{
    SettingsTestFolder folder;
    const CEncodeCfg missing(folder.SettingsFile("Connect.ini"), false);
    ASSERT_TRUE(missing.Fault().has_value());
    EXPECT_EQ(missing.Fault()->kind, ESettingsFileFault::Missing);
    std::filesystem::create_directory(folder.SettingsFile("Connect.ini"));
    const CEncodeCfg folderInstead(folder.SettingsFile("Connect.ini"), false);
    ASSERT_TRUE(folderInstead.Fault().has_value());
    EXPECT_EQ(folderInstead.Fault()->kind, ESettingsFileFault::NotAFile);
    EXPECT_EQ(SettingsFileFaultText(*folderInstead.Fault()),
              folder.SettingsFile("Connect.ini") + "：这不是一个文件（是文件夹或其他）");
}

TEST(CEncodeCfg, ReadsNothingWithoutADeploymentKey)
{
    SettingsTestFolder folder;
    folder.WriteEnciphered(folder.SettingsFile("Connect.ini"), "[A]\r\nx=1\r\n");
    // Replaces the folder's good Deployment.ini with one that has an IV but no key; the fault then
    // names this file, not the Connect.ini that could not be deciphered.
    folder.WriteBytes(folder.SettingsFile("Deployment.ini"), "[SettingsCipher]\r\nIV=00\r\n");
    const CEncodeCfg noKey(folder.SettingsFile("Connect.ini"), false);
    EXPECT_TRUE(noKey.Sections().empty());
    ASSERT_TRUE(noKey.Fault().has_value());
    EXPECT_EQ(noKey.Fault()->kind, ESettingsFileFault::NoKey);
    EXPECT_EQ(noKey.Fault()->path, folder.SettingsFile("Deployment.ini"));
    std::filesystem::remove(folder.SettingsFile("Deployment.ini"));
    EXPECT_TRUE(CEncodeCfg(folder.SettingsFile("Connect.ini"), false).Sections().empty());
    // Connect.ini is still there, so Missing speaks of the deployment file.
    EXPECT_EQ(CEncodeCfg(folder.SettingsFile("Connect.ini"), false).Fault()->kind, ESettingsFileFault::Missing);
    // A key given directly still reads it.
    EXPECT_EQ(CEncodeCfg(folder.SettingsFile("Connect.ini"), false, SettingsTestFolder::Key()).GetString("A", "x", ""),
              "1");
}

TEST(CEncodeCfg, SavesEverythingBackOnlyWhenAskedTo)
{
    SettingsTestFolder folder;
    const std::string path = folder.SettingsFile("Saved.ini");
    std::string text = "[A]\r\n";
    for (int i = 0; i < 200; ++i)  // far beyond 1,023 characters
        text += "key" + std::to_string(i) + "=价值" + std::to_string(i) + "\r\n";
    text += "[Z]\r\nlast=1\r\n";
    folder.WriteEnciphered(path, text);
    {
        CEncodeCfg cfg(path, false);
        // The second constructor argument is false, so saving is refused even to another path.
        EXPECT_FALSE(cfg.Save(folder.SettingsFile("NotWritten.ini")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.SettingsFile("NotWritten.ini")));
    std::filesystem::remove(path + ".copy");
    {
        CEncodeCfg cfg(path, true);
        ASSERT_TRUE(cfg.Save(path + ".copy"));
    }
    CEncodeCfg copy(path + ".copy", false);
    // The last key of the long section and the section after it would be the first to go if the
    // text were cut on its way through Save.
    EXPECT_EQ(copy.GetString("A", "key199", ""), "价值199");
    EXPECT_EQ(copy.GetString("Z", "last", ""), "1");
}

}  // namespace
