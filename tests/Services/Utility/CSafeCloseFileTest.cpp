/*
 * Checks the 64-bit calls of CSafeCloseFile and how it reports failure. Open answers with its
 * result and an error number, while a bad seek, a length query on a closed file and a refused
 * range lock throw CFileException. Further handles on the same file show from outside what the
 * destructor and UnlockRange64 release.
 */
#include "Services/Utility/CSafeCloseFile.h"

#include "Services/Utility/CFileException.h"
#include "Services/Utility/CRawFile.h"
#include "Services/Utility/FileOpenFlags.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using Flags = FileOpenFlags;

TEST(SafeCloseFile, SixtyFourBitPositionsAndLength)
{
    TempFolder temp;
    CSafeCloseFile file;
    ASSERT_TRUE(file.Open(temp.File("f.bin").c_str(), Flags::modeReadWrite | Flags::modeCreate));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition64(), 10u);
    EXPECT_EQ(file.GetLength64(), 10u);
    // The halves -1 and -3 join to -3, counted from the current position 10, which gives 7.
    EXPECT_EQ(file.Seek64(-3, -1, 1), 7u);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "789");

    file.SetLength64(4, 0);
    EXPECT_EQ(file.GetLength64(), 4u);
    // Shrinking leaves the position at the new end, 4, and not at the old 10.
    EXPECT_EQ(file.GetPosition64(), 4u);
    file.SetLength64(0, 1);  // grows to 4 GiB, sparse
    EXPECT_EQ(file.GetLength64(), 1ull << 32);
    EXPECT_EQ(file.Seek64(0, 0, 0), 0u);
    EXPECT_EQ(file.SeekToEnd64(), 1ull << 32);
}

TEST(SafeCloseFile, FailuresThrowTheSystemErrorAndTheFileName)
{
    TempFolder temp;
    const std::string path = temp.File("f.bin");
    CSafeCloseFile file;
    ASSERT_TRUE(file.Open(path.c_str(), Flags::modeReadWrite | Flags::modeCreate));
    try {
        file.Seek64(-1, -1, 0);
        // FAIL returns from the test, so the checks in the handler run only after a throw.
        FAIL() << "a seek before the start must throw";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.OsError(), EINVAL);
        EXPECT_EQ(e.FileName(), path);
    }

    file.Close();
    // Gives the closed file a name, which the exception below must carry.
    file.SetFilePath("named.bin");  // the name only; nothing is opened
    EXPECT_FALSE(file.IsOpen());
    try {
        (void)file.GetLength64();
        FAIL() << "a closed file must throw";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.OsError(), EBADF);
        EXPECT_EQ(e.FileName(), "named.bin");
    }
}

TEST(SafeCloseFile, CloseNeverThrowsAndForgetsTheName)
{
    TempFolder temp;
    CSafeCloseFile file;
    EXPECT_NO_THROW(file.Close());
    int error = 0;
    EXPECT_FALSE(file.Open(temp.File("missing").c_str(), Flags::modeRead, &error));
    EXPECT_EQ(error, ENOENT);
    ASSERT_TRUE(file.Open(temp.File("f").c_str(), Flags::modeWrite | Flags::modeCreate));
    EXPECT_EQ(file.GetFilePath(), temp.File("f"));
    EXPECT_NO_THROW(file.Close());
    EXPECT_NO_THROW(file.Close());
    EXPECT_EQ(file.GetFilePath(), "");
}

TEST(SafeCloseFile, DestructorClosesTheFile)
{
    TempFolder temp;
    const std::string path = temp.File("f");
    {
        // The inner scope ends the exclusive handle's life without a Close, so the exclusive open
        // after it succeeds only if the destructor let go.
        CSafeCloseFile file;
        ASSERT_TRUE(file.Open(path.c_str(), Flags::modeWrite | Flags::modeCreate | Flags::shareExclusive));
        CRawFile other;
        EXPECT_FALSE(other.Open(path.c_str(), Flags::modeRead | Flags::shareDenyNone));
    }
    CRawFile other;
    EXPECT_TRUE(other.Open(path.c_str(), Flags::modeRead | Flags::shareExclusive));
}

TEST(SafeCloseFile, LockedRangesRefuseOverlappingLocksOfOtherHandles)
{
    TempFolder temp;
    const std::string path = temp.File("f");
    CSafeCloseFile first;
    CSafeCloseFile second;
    ASSERT_TRUE(first.Open(path.c_str(), Flags::modeReadWrite | Flags::modeCreate | Flags::shareDenyNone));
    ASSERT_TRUE(second.Open(path.c_str(), Flags::modeReadWrite | Flags::shareDenyNone));
    // The arguments are offset and length, each as low and high half: bytes 0 to 9. The second
    // handle's 5 to 14 overlaps them, 10 to 19 merely adjoins. Both handles live in one process,
    // where classic POSIX record locks would not conflict.
    first.LockRange64(0, 0, 10, 0);
    EXPECT_THROW(second.LockRange64(5, 0, 10, 0), CFileException);
    EXPECT_NO_THROW(second.LockRange64(10, 0, 10, 0));
    first.UnlockRange64(0, 0, 10, 0);
    EXPECT_NO_THROW(second.LockRange64(0, 0, 10, 0));
}

}  // namespace
