#include "Platform/ProfileFile.h"

#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Op { ReadString, ReadInt, ReadStruct, Write, WriteStruct, DeleteKey, DeleteSection };

// One row: the file before (nullopt: no file), one call, and what it must give. Reads give
// the value (ReadInt as decimal text, ReadStruct the bytes in hex or "rejected"); writes give
// the whole file afterwards, byte for byte ("<none>": still no file).
struct ProfileCase {
    const char* name;
    std::optional<std::string> file;
    Op op;
    const char* section;
    const char* key;
    std::string arg;  // the default, the value written, or the struct size to read
    std::string expected;
    bool ok = true;  // what a write or a struct read returns
    friend void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }
};

std::string Hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    for (const unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", c);
        out += digits;
    }
    return out;
}

const ProfileCase kCases[] = {
    // Reads of texts.
    {"missingFile", std::nullopt, Op::ReadString, "s", "k", "dflt", "dflt"},
    {"missingSection", "[t]\r\nk=v\r\n", Op::ReadString, "s", "k", "dflt", "dflt"},
    {"missingKey", "[s]\r\nj=v\r\n", Op::ReadString, "s", "k", "dflt", "dflt"},
    {"emptyValueIsNotDefault", "[s]\r\nk=\r\n", Op::ReadString, "s", "k", "dflt", ""},
    {"caseOfSectionAndKey", "[Common]\r\nAppName=abc\r\n", Op::ReadString, "COMMON", "appname", "", "abc"},
    {"repeatedKeyFirstWins", "[s]\r\nk=1\r\nK=2\r\n", Op::ReadString, "s", "k", "", "1"},
    {"repeatedSectionFirstWins", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", Op::ReadString, "s", "k", "", "1"},
    {"repeatedSectionSecondUnseen", "[s]\r\nk=1\r\n[S]\r\nj=2\r\n", Op::ReadString, "s", "j", "d", "d"},
    {"spacesTrimmed", "[ s ]\r\n  k \t=  v a  \r\n", Op::ReadString, " s", "k ", "", "v a"},
    {"doubleQuotesStripped", "[s]\r\nk=\"  v \"\r\n", Op::ReadString, "s", "k", "", "  v "},
    {"singleQuotesStripped", "[s]\r\nk='v'\r\n", Op::ReadString, "s", "k", "", "v"},
    {"unmatchedQuotesKept", "[s]\r\nk=\"v'\r\n", Op::ReadString, "s", "k", "", "\"v'"},
    {"commentLineSkipped", "[s]\r\n;k=1\r\n  ;k=2\r\nk=3\r\n", Op::ReadString, "s", "k", "", "3"},
    {"semicolonInValueKept", "[s]\r\nk=a;b\r\n", Op::ReadString, "s", "k", "", "a;b"},
    {"equalsInValueKept", "[s]\r\nk=a=b\r\n", Op::ReadString, "s", "k", "", "a=b"},
    {"keyBeforeSectionsIgnored", "k=0\r\n[s]\r\nj=1\r\n", Op::ReadString, "s", "k", "d", "d"},
    {"lineFeedOnlyFile", "[s]\nk=v\n", Op::ReadString, "s", "k", "", "v"},
    {"gbkValue", "[s]\r\nk=\xD6\xD0\xCE\xC4\r\n", Op::ReadString, "s", "k", "", "中文"},
    {"gbkSectionAndKey", "[\xD6\xD0]\r\n\xCE\xC4=1\r\n", Op::ReadString, "中", "文", "", "1"},
    // A double-byte character may end in 0x5D (']'), and its trail bytes never fold case.
    {"gbkTrailByteIsNoBracket", "[\x85\x5D]\r\nk=1\r\n", Op::ReadString, "匽", "k", "", "1"},
    {"gbkTrailByteNotFolded", "[\x81\x41]\r\nk=1\r\n", Op::ReadString, "乤", "k", "d", "d"},
    // Line ends: CR alone ends a line as CR LF and LF do.
    {"crOnlyFile", "[s]\rk=v\r[t]\rj=w\r", Op::ReadString, "t", "j", "", "w"},
    {"crAloneInCrLfFile", "[s]\r\nk=v\r[t]\r\nj=w\r\n", Op::ReadString, "s", "k", "", "v"},
    // A header without its closing bracket names the rest of its line and ends the section above.
    {"headerWithoutBracket", "[s1]\r\na=1\r\n[S2 \r\nb=2\r\n", Op::ReadString, "s2", "b", "d", "2"},
    {"headerWithoutBracketEndsSection", "[s1]\r\na=1\r\n[S2\r\nb=2\r\n", Op::ReadString, "s1", "b", "d", "d"},
    {"textAfterBracketIgnored", "[s] x\r\nk=v\r\n", Op::ReadString, "s", "k", "", "v"},
    // A header is a line whose first character past its blanks is '['; a '[' elsewhere is not
    // one: in a value, in a key, after a comment mark, or as a GBK character's second byte.
    {"headerAfterBlanks", "[s]\r\nk=1\r\n \t\v\f[t]\r\nk=2\r\n", Op::ReadString, "t", "k", "", "2"},
    {"headerAfterBlanksEndsSection", "[s]\r\nk=1\r\n  [t]\r\nj=2\r\n", Op::ReadString, "s", "j", "d", "d"},
    {"bracketsInsideLinesAreNoHeaders", "[s]\r\nk=[t]\r\na[t]=1\r\n;[t]\r\n\x81[t]=2\r\nj=3\r\n", Op::ReadString, "s",
     "j", "", "3"},
    {"bracketInsideLineFindsNoSection", "[s]\r\nk=[t]\r\n;[t]\r\nj=3\r\n", Op::ReadString, "t", "j", "d", "d"},
    // Arguments lose spaces only; the default loses trailing spaces only.
    {"sectionArgumentKeepsTab", "[s]\r\nk=v\r\n", Op::ReadString, "\ts", "k", "d", "d"},
    {"keyArgumentKeepsTab", "[s]\r\nk=v\r\n", Op::ReadString, "s", "k\t", "d", "d"},
    {"defaultLosesTrailingSpaces", std::nullopt, Op::ReadString, "s", "k", " d\t  ", " d\t"},
    {"defaultOfSpacesIsEmpty", "[s]\r\n", Op::ReadString, "s", "k", "   ", ""},
    // Reads of integers.
    {"intMissingKey", "[s]\r\n", Op::ReadInt, "s", "k", "7", "7"},
    {"intEmptyValueGivesDefault", "[s]\r\nk=\r\n", Op::ReadInt, "s", "k", "7", "7"},
    {"intDecimal", "[s]\r\nk=42\r\n", Op::ReadInt, "s", "k", "7", "42"},
    {"intNegative", "[s]\r\nk=-17\r\n", Op::ReadInt, "s", "k", "7", "-17"},
    {"intPlusSign", "[s]\r\nk=+5\r\n", Op::ReadInt, "s", "k", "7", "5"},
    {"intHex", "[s]\r\nk=0x1F\r\n", Op::ReadInt, "s", "k", "7", "31"},
    {"intNegativeHex", "[s]\r\nk=-0X10\r\n", Op::ReadInt, "s", "k", "7", "-16"},
    {"intLeadingDigits", "[s]\r\nk=12abc\r\n", Op::ReadInt, "s", "k", "7", "12"},
    {"intGarbageIsZero", "[s]\r\nk=abc\r\n", Op::ReadInt, "s", "k", "7", "0"},
    {"intQuoted", "[s]\r\nk=\"9\"\r\n", Op::ReadInt, "s", "k", "7", "9"},
    {"intWrapsAt32Bits", "[s]\r\nk=4294967295\r\n", Op::ReadInt, "s", "k", "7", "-1"},
    // Reads of structs (3 bytes: 01 02 AB, checksum AE).
    {"structGood", "[s]\r\nk=0102ABAE\r\n", Op::ReadStruct, "s", "k", "3", "0102AB"},
    {"structLowerCaseHex", "[s]\r\nk=0102abae\r\n", Op::ReadStruct, "s", "k", "3", "0102AB"},
    {"structBadChecksum", "[s]\r\nk=0102ABAF\r\n", Op::ReadStruct, "s", "k", "3", "rejected", false},
    {"structTooShort", "[s]\r\nk=0102AB\r\n", Op::ReadStruct, "s", "k", "3", "rejected", false},
    {"structTooLong", "[s]\r\nk=0102ABAEAE\r\n", Op::ReadStruct, "s", "k", "3", "rejected", false},
    {"structOtherSize", "[s]\r\nk=0102ABAE\r\n", Op::ReadStruct, "s", "k", "2", "rejected", false},
    {"structNotHex", "[s]\r\nk=0102AGAE\r\n", Op::ReadStruct, "s", "k", "3", "rejected", false},
    {"structMissing", "[s]\r\n", Op::ReadStruct, "s", "k", "3", "rejected", false},
    // Writes.
    {"writeCreatesFile", std::nullopt, Op::Write, "s", "k", "v", "[s]\r\nk=v\r\n"},
    {"writeReplacesKeepsOtherLines", "; top\r\n[s]\r\nK = old\r\nother=1\r\n\r\n[t]\r\nx=y\r\n", Op::Write, "S", "k",
     "new", "; top\r\n[s]\r\nK=new\r\nother=1\r\n\r\n[t]\r\nx=y\r\n"},
    {"writeAddsKeyAtSectionEnd", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", Op::Write, "s", "c", "3",
     "[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n"},
    // A new section follows the last line directly, as the Windows functions write it.
    {"writeAddsSection", "[s]\r\na=1\r\n", Op::Write, "t", "b", "2", "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
    {"writeAddsSectionAfterBlankLine", "[s]\r\na=1\r\n\r\n", Op::Write, "t", "b", "2",
     "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n"},
    {"writeAddsSectionAfterNoFinalNewline", "[s]\r\na=1", Op::Write, "t", "b", "2", "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
    {"writeFirstOfRepeated", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", Op::Write, "s", "k", "3", "[s]\r\nk=3\r\n[s]\r\nk=2\r\n"},
    {"writeGbk", std::nullopt, Op::Write, "中", "文", "中文", "[\xD6\xD0]\r\n\xCE\xC4=\xD6\xD0\xCE\xC4\r\n"},
    {"writeKeepsLineFeeds", "[s]\na=1\n", Op::Write, "s", "b", "2", "[s]\na=1\nb=2\n"},
    {"writeKeepsCrOnly", "[s]\ra=1\r", Op::Write, "s", "b", "2", "[s]\ra=1\rb=2\r"},
    {"writeKeepsMixedLineEnds", "[s]\na=1\r\nb=2\r", Op::Write, "s", "a", "9", "[s]\na=9\r\nb=2\r"},
    {"writeIntoHeaderWithoutBracket", "[s1]\r\na=1\r\n[s2\r\nb=2\r\n", Op::Write, "S2", "c", "3",
     "[s1]\r\na=1\r\n[s2\r\nb=2\r\nc=3\r\n"},
    {"writeAfterNoFinalNewline", "[s]\r\na=1", Op::Write, "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
    {"writeKeepsUntouchedBytes", "[s]\r\nx=\xD6\xFF\r\n", Op::Write, "s", "k", "1", "[s]\r\nx=\xD6\xFF\r\nk=1\r\n"},
    {"writeRefusesLineBreak", "[s]\r\n", Op::Write, "s", "k", "a\r\n[t]", "[s]\r\n", false},
    {"writeRefusesLoneCr", "[s]\r\n", Op::Write, "s", "k", "a\r[t]", "[s]\r\n", false},
    {"writeRefusesKeyWithEquals", std::nullopt, Op::Write, "s", "k=j", "1", "<none>", false},
    {"writeRefusesCommentKey", std::nullopt, Op::Write, "s", "\t;k", "1", "<none>", false},
    {"writeRefusesSectionLikeKey", std::nullopt, Op::Write, "s", " [k", "1", "<none>", false},
    {"writeRefusesSectionWithBracket", std::nullopt, Op::Write, "s]", "k", "1", "<none>", false},
    {"writeRefusesBlankSection", std::nullopt, Op::Write, " \t", "k", "1", "<none>", false},
    // The reader would know these names without their tab, so the same call could not read them.
    {"writeRefusesKeyEndingInTab", std::nullopt, Op::Write, "s", "k\t ", "1", "<none>", false},
    {"writeRefusesSectionStartingWithTab", std::nullopt, Op::Write, "\ts", "k", "1", "<none>", false},
    {"writeStruct", std::nullopt, Op::WriteStruct, "s", "k", "\x01\x02\xAB", "[s]\r\nk=0102ABAE\r\n"},
    {"deleteKey", "[s]\r\na=1\r\nB=2\r\n", Op::DeleteKey, "S", "b", "", "[s]\r\na=1\r\n"},
    {"deleteSection", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", Op::DeleteSection, "S", "", "", "[t]\r\nb=2\r\n"},
    {"deleteSectionUpToHeaderWithoutBracket", "[s]\ra=1\r[t\rb=2\r", Op::DeleteSection, "s", "", "", "[t\rb=2\r"},
    {"deleteKeyKeepsCrOnly", "[s]\ra=1\rb=2\r", Op::DeleteKey, "s", "a", "", "[s]\rb=2\r"},
    {"deleteMissingKeepsFile", "[s]\r\na=1\r\n", Op::DeleteKey, "s", "z", "", "[s]\r\na=1\r\n"},
};

class ProfileFile : public ::testing::TestWithParam<ProfileCase> {
protected:
    TempFolder m_temp;
};

TEST_P(ProfileFile, FollowsTheWindowsProfileSemantics)
{
    const ProfileCase& c = GetParam();
    const std::string path = m_temp.File("p.ini");
    if (c.file) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, *c.file));
    }

    std::string actual;
    bool ok = true;
    switch (c.op) {
    case Op::ReadString: actual = plat::GetProfileString(path, c.section, c.key, c.arg); break;
    case Op::ReadInt: actual = std::to_string(plat::GetProfileInt(path, c.section, c.key, std::stoi(c.arg))); break;
    case Op::ReadStruct: {
        std::string bytes(std::stoul(c.arg), '\x55');
        ok = plat::GetProfileStruct(path, c.section, c.key, bytes.data(), bytes.size());
        // A rejected value leaves the caller's buffer alone.
        actual = ok ? Hex(bytes) : (bytes == std::string(bytes.size(), '\x55') ? "rejected" : "touched");
        break;
    }
    case Op::Write:
    case Op::WriteStruct:
    case Op::DeleteKey:
    case Op::DeleteSection:
        if (c.op == Op::Write)
            ok = plat::WriteProfileString(path, c.section, c.key, c.arg);
        else if (c.op == Op::WriteStruct)
            ok = plat::WriteProfileStruct(path, c.section, c.key, c.arg.data(), c.arg.size());
        else if (c.op == Op::DeleteKey)
            ok = plat::DeleteProfileKey(path, c.section, c.key);
        else
            ok = plat::DeleteProfileSection(path, c.section);
        if (!plat::ReadWholeFile(path, actual))
            actual = "<none>";
        break;
    }
    EXPECT_EQ(actual, c.expected);
    EXPECT_EQ(ok, c.ok);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file as the Windows functions leave it after these calls: no blank lines, CR LF, new keys
// after the section's last key, new sections at the end.
TEST(ProfileFileWrites, GiveTheBytesTheWindowsFunctionsWrite)
{
    TempFolder temp;
    const std::string path = temp.File("p.ini");
    ASSERT_TRUE(plat::WriteProfileString(path, "App1", "k1", "v1"));
    ASSERT_TRUE(plat::WriteProfileString(path, "App1", "k2", "v2"));
    ASSERT_TRUE(plat::WriteProfileString(path, "App2", "k3", "v3"));
    ASSERT_TRUE(plat::WriteProfileString(path, "app1", "k4", "v4"));
    ASSERT_TRUE(plat::WriteProfileString(path, "App1", "K1", "new"));
    ASSERT_TRUE(plat::WriteProfileString(path, "App3", "k5", ""));
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "[App1]\r\nk1=new\r\nk2=v2\r\nk4=v4\r\n[App2]\r\nk3=v3\r\n[App3]\r\nk5=\r\n");
}

constexpr std::size_t kSizeCap = 16u * 1024u * 1024u;

// A profile of the given size: section s holding k=v, then one long comment line.
std::string ProfileOfSize(std::size_t bytes)
{
    std::string text = "[s]\r\nk=v\r\n;";
    text.resize(bytes - 2, ';');
    return text + "\r\n";
}

// A file that is there but cannot be read is never written over: its content is unknown, and
// replacing it with the one changed key would lose the rest. Reads give the default.
struct UnreadableCase {
    const char* name;
    std::size_t bytes;
    bool removeReadPermission;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

const UnreadableCase kUnreadableCases[] = {
    {"oneByteOverTheSizeCap", kSizeCap + 1, false},
    {"noReadPermission", 64, true},
};

class ProfileFileUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ProfileFileUnreadable, WritesFailAndLeaveTheFileAsItWas)
{
    const UnreadableCase& c = GetParam();
    TempFolder temp;
    const std::string path = temp.File("p.ini");
    const std::string before = ProfileOfSize(c.bytes);
    ASSERT_TRUE(plat::WriteFileAtomic(path, before));
    if (c.removeReadPermission) {
        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
        if (::access(path.c_str(), R_OK) == 0)
            GTEST_SKIP() << "this user reads files without read permission";
    }

    EXPECT_EQ(plat::GetProfileString(path, "s", "k", "d"), "d");
    const unsigned char data[] = {1, 2};
    EXPECT_FALSE(plat::WriteProfileString(path, "s", "j", "1"));
    EXPECT_FALSE(plat::WriteProfileStruct(path, "s", "j", data, sizeof data));
    EXPECT_FALSE(plat::DeleteProfileKey(path, "s", "k"));
    EXPECT_FALSE(plat::DeleteProfileSection(path, "s"));

    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::string after;
    ASSERT_TRUE(plat::ReadWholeFile(path, after, 2 * kSizeCap));
    EXPECT_TRUE(after == before) << "the file changed: " << before.size() << " bytes became " << after.size();
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileFileUnreadable, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFileSizeCap, FileAtTheCapIsStillReadAndWritten)
{
    TempFolder temp;
    const std::string path = temp.File("p.ini");
    const std::string before = ProfileOfSize(kSizeCap);
    ASSERT_TRUE(plat::WriteFileAtomic(path, before));
    EXPECT_EQ(plat::GetProfileString(path, "s", "k", "d"), "v");
    EXPECT_TRUE(plat::DeleteProfileKey(path, "s", "k"));
    std::string after;
    ASSERT_TRUE(plat::ReadWholeFile(path, after));
    EXPECT_TRUE(after == "[s]\r\n" + before.substr(10)) << "unexpected file of " << after.size() << " bytes";
}

// Lets this process's address space grow by at most headroom bytes from now on, so a call that
// needs far more dies instead of passing. Only for a death test's child.
void CapAddressSpaceGrowth(std::size_t headroom)
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
}

// Reading and writing a profile file takes memory in proportion to its bytes, not to its
// lines: an entry kept for every line would make a file of blank lines take a hundred times
// its size.
TEST(ProfileFileMemory, BlankLinesCostNoMoreThanTheirBytes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kBytes = 4u * 1024u * 1024u;
    TempFolder temp;
    const std::string path = temp.File("p.ini");
    ASSERT_TRUE(plat::WriteFileAtomic(path, std::string(kBytes, '\n') + "[s]\nk=v\n"));
    EXPECT_EXIT(
        {
            CapAddressSpaceGrowth(8 * kBytes);
            const bool ok = plat::GetProfileString(path, "s", "k", "") == "v" &&
                            plat::WriteProfileString(path, "s", "k", "w") &&
                            plat::GetProfileSectionNames(path) == std::vector<std::string>{"s"};
            // The child ran the test from its start in a folder of its own, and _Exit skips
            // the destructor that would remove it.
            std::filesystem::remove_all(temp.Path());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProfileStruct, GoldenTexts)
{
    const unsigned char bytes[] = {0x01, 0x02, 0xAB};
    EXPECT_EQ(plat::EncodeProfileStruct(bytes, sizeof bytes), "0102ABAE");
    EXPECT_EQ(plat::EncodeProfileStruct(nullptr, 0), "00");
    const unsigned char wraps[] = {0xFF, 0xFF, 0x03};
    EXPECT_EQ(plat::EncodeProfileStruct(wraps, sizeof wraps), "FFFF0301");
    unsigned char back[3] = {};
    ASSERT_TRUE(plat::DecodeProfileStruct("FFFF0301", back, sizeof back));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 3), "\xFF\xFF\x03");
}

TEST(ProfileFileListing, SectionsAndKeysOnceEachInFileOrder)
{
    TempFolder temp;
    const std::string path = temp.File("p.ini");
    ASSERT_TRUE(plat::WriteFileAtomic(
        path, "[B]\r\nx=1\r\n;c=0\r\nY=2\r\ny=3\r\n[a]\r\nv=[e]\r\n;[d]\r\n\t[c]\r\n[b]\r\nz=4\r\n"));
    EXPECT_EQ(plat::GetProfileSectionNames(path), (std::vector<std::string>{"B", "a", "c"}));
    EXPECT_EQ(plat::GetProfileKeys(path, "b"), (std::vector<std::string>{"x", "Y"}));
    EXPECT_TRUE(plat::GetProfileKeys(path, "none").empty());
    EXPECT_TRUE(plat::GetProfileSectionNames(temp.File("missing.ini")).empty());
}

}  // namespace
