/*
 * Pins down the byte stream behind the client files digest by building it by hand and comparing
 * MD5 values. A listed file contributes its name, a zero byte, its length in eight bytes and its
 * content; a file that is missing, or lies outside the program folder, contributes an all-ones
 * length and no content. The last test covers where the list of names comes from.
 */
#include "Services/Settings/ClientFilesDigest.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Least significant byte first: 4 becomes 04 followed by seven zero bytes.
std::string Le64(std::uint64_t v)
{
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return b;
}

// The stream that docs/client-files-digest.md describes.
TEST(ClientFilesDigest, IsMd5OverNameZeroLengthAndContentOfEachFileInOrder)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("plugins"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("Ostrel"), "host"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("plugins/Corvana.so"), std::string("lib\0x", 5)));

    // The explicit lengths keep the zero after each name: 6 + 1 = 7, 10 + 1 = 11 and 18 + 1 = 19.
    const std::string stream = std::string("Ostrel\0", 7) + Le64(4) + "host" + std::string("missing.so\0", 11) +
                               Le64(~std::uint64_t{0}) + std::string("plugins/Corvana.so\0", 19) + Le64(5) +
                               std::string("lib\0x", 5);
    const Md5Digest digest = ComputeClientFilesDigest(temp.Path(), {"Ostrel", "missing.so", "plugins/Corvana.so"});
    EXPECT_EQ(digest, DigestText(stream));

    // Another order is another value.
    EXPECT_NE(ComputeClientFilesDigest(temp.Path(), {"plugins/Corvana.so", "missing.so", "Ostrel"}), digest);
}

TEST(ClientFilesDigest, NamesOutsideTheProgramFolderCountAsMissing)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.File("bin"));
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("outside"), "x"));
    const std::string program = temp.File("bin/");
    // The file does exist, so only its place can make it count as missing. The names reach it by a
    // leading climb, an absolute path and a climb hidden behind a subfolder.
    for (const std::string& name : std::vector<std::string>{"../outside", temp.File("outside"), "a/../../outside"}) {
        EXPECT_EQ(ComputeClientFilesDigest(program, {name}),
                  DigestText(name + std::string(1, '\0') + Le64(~std::uint64_t{0})))
            << name;
    }
}

TEST(ClientFilesDigest, TheListComesFromTheDeploymentOrTheDefault)
{
    TempFolder temp;
    ASSERT_TRUE(plat::WriteFileAtomic(temp.File("a.ini"), "[ClientFiles]\nFiles= Ostrel , ,plugins/X.so,\n"));
    // Blanks around a name are trimmed and empty entries dropped, including the one after the last
    // comma.
    EXPECT_EQ(ClientFilesList(CDeploymentSettings::FromFile(temp.File("a.ini"))),
              (std::vector<std::string>{"Ostrel", "plugins/X.so"}));
    EXPECT_EQ(ClientFilesList(CDeploymentSettings::FromFile(temp.File("none.ini"))),
              SplitClientFilesList(kDefaultClientFiles));
}

}  // namespace
