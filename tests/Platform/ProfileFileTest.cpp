#include "Platform/ProfileFile.h"

#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <optional>
#include <string>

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
    {"writeAddsSection", "[s]\r\na=1\r\n", Op::Write, "t", "b", "2", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n"},
    {"writeFirstOfRepeated", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", Op::Write, "s", "k", "3", "[s]\r\nk=3\r\n[s]\r\nk=2\r\n"},
    {"writeGbk", std::nullopt, Op::Write, "中", "文", "中文", "[\xD6\xD0]\r\n\xCE\xC4=\xD6\xD0\xCE\xC4\r\n"},
    {"writeKeepsLineFeeds", "[s]\na=1\n", Op::Write, "s", "b", "2", "[s]\na=1\nb=2\n"},
    {"writeAfterNoFinalNewline", "[s]\r\na=1", Op::Write, "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
    {"writeKeepsUntouchedBytes", "[s]\r\nx=\xD6\xFF\r\n", Op::Write, "s", "k", "1", "[s]\r\nx=\xD6\xFF\r\nk=1\r\n"},
    {"writeRefusesLineBreak", "[s]\r\n", Op::Write, "s", "k", "a\r\n[t]", "[s]\r\n", false},
    {"writeRefusesKeyWithEquals", std::nullopt, Op::Write, "s", "k=j", "1", "<none>", false},
    {"writeStruct", std::nullopt, Op::WriteStruct, "s", "k", "\x01\x02\xAB", "[s]\r\nk=0102ABAE\r\n"},
    {"deleteKey", "[s]\r\na=1\r\nB=2\r\n", Op::DeleteKey, "S", "b", "", "[s]\r\na=1\r\n"},
    {"deleteSection", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", Op::DeleteSection, "S", "", "", "[t]\r\nb=2\r\n"},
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
    ASSERT_TRUE(plat::WriteFileAtomic(path, "[B]\r\nx=1\r\n;c=0\r\nY=2\r\ny=3\r\n[a]\r\n[b]\r\nz=4\r\n"));
    EXPECT_EQ(plat::GetProfileSectionNames(path), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(plat::GetProfileKeys(path, "b"), (std::vector<std::string>{"x", "Y"}));
    EXPECT_TRUE(plat::GetProfileKeys(path, "none").empty());
    EXPECT_TRUE(plat::GetProfileSectionNames(temp.File("missing.ini")).empty());
}

}  // namespace
