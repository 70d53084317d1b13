/*
 * Checks CRawFile against real files in a temporary folder: which flags open, create, empty or
 * refuse a file, which pairs of handles may hold one file together, and how seeks, short reads and
 * calls on a closed wrapper behave. Two parameterized suites take flags and expected outcomes from
 * tables, and plain tests cover the rest. The tables' files are prepared and read back through
 * standard streams, so those checks do not lean on the class under test.
 */
#include "Services/Utility/CRawFile.h"

#include "Services/Utility/FileOpenFlags.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using F = FileOpenFlags;

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes, or "<missing>".
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The marker lets a table row tell a file that was never created from one that exists but is
    // empty.
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct OpenCase {
    const char* name;
    UINT flags;
    bool existsBefore;  // holding "old"
    bool opens;
    const char* after;
};

class OpenFlags : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFlags, FollowTheTable)
{
    const OpenCase& c = GetParam();
    TempFolder temp;
    const std::string path = temp.File("data.bin");
    if (c.existsBefore)
        WriteText(path, "old");
    CRawFile file;
    EXPECT_EQ(file.Open(path.c_str(), c.flags), c.opens ? TRUE : FALSE);
    EXPECT_EQ(file.IsOpen(), c.opens);
    // Close runs after a refused open too. The content check that follows then shows that the
    // refusal neither created nor emptied the file.
    file.Close();
    EXPECT_EQ(ReadText(path), c.after);
}

// Without modeCreate a missing file is refused. modeCreate makes it and empties an existing one,
// even with read access, unless modeNoTruncate is added. The last two rows expect a refusal that
// leaves the bytes alone.
const OpenCase kOpenCases[] = {
    {"readExisting", F::modeRead, true, true, "old"},
    {"readMissing", F::modeRead, false, false, "<missing>"},
    {"writeExistingKeepsBytes", F::modeWrite, true, true, "old"},
    {"writeMissing", F::modeWrite | F::shareDenyNone, false, false, "<missing>"},
    {"createEmptiesExisting", F::modeWrite | F::modeCreate, true, true, ""},
    {"createReadOnlyEmptiesExisting", F::modeRead | F::modeCreate, true, true, ""},
    {"createMakesMissing", F::modeReadWrite | F::modeCreate, false, true, ""},
    {"createNoTruncateKeepsExisting", F::modeWrite | F::modeCreate | F::modeNoTruncate, true, true, "old"},
    {"createNoTruncateMakesMissing", F::modeWrite | F::modeCreate | F::modeNoTruncate, false, true, ""},
    {"noInheritAccepted", F::modeRead | F::modeNoInherit, true, true, "old"},
    {"accessThreeRefused", 3u, true, false, "old"},
    {"unknownSharingRefused", F::modeRead | 0x50u, true, false, "old"},
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold
// nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RawFile, OpenFlags, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SharingCase {
    const char* name;
    UINT first;
    UINT second;
    bool secondOpens;
};

class Sharing : public ::testing::TestWithParam<SharingCase> {};

TEST_P(Sharing, FollowsTheTable)
{
    const SharingCase& c = GetParam();
    TempFolder temp;
    const std::string path = temp.File("shared.bin");
    WriteText(path, "old");
    CRawFile first;
    CRawFile second;
    // Has to succeed, as the second open would otherwise prove nothing about sharing.
    ASSERT_TRUE(first.Open(path.c_str(), c.first));
    EXPECT_EQ(second.Open(path.c_str(), c.second), c.secondOpens ? TRUE : FALSE);
    first.Close();
    second.Close();
    CRawFile third;  // once both are closed nothing holds the file any more
    EXPECT_TRUE(third.Open(path.c_str(), F::modeRead | F::shareExclusive));
    EXPECT_EQ(ReadText(path), "old");
}

// A handle opened without a share flag acts as exclusive, and an exclusive handle on either side
// refuses the other. The deny flags do not block by access: a first handle with shareDenyWrite
// still lets a read-write handle in.
const SharingCase kSharingCases[] = {
    {"compatIsExclusive", F::modeRead, F::modeRead, false},
    {"exclusiveRefusesSharedReader", F::modeRead | F::shareExclusive, F::modeRead | F::shareDenyNone, false},
    {"sharedReaderRefusesExclusive", F::modeRead | F::shareDenyNone, F::modeRead | F::shareExclusive, false},
    {"sharedHandlesCoexist", F::modeRead | F::shareDenyWrite, F::modeReadWrite | F::shareDenyNone, true},
    {"denyReadIsShared", F::modeWrite | F::shareDenyRead, F::modeRead | F::shareDenyWrite, true},
    // A refused create must not empty the file the first handle holds.
    {"refusedCreateLeavesTheFile", F::modeRead | F::shareExclusive, F::modeWrite | F::modeCreate | F::shareDenyNone,
     false},
};

INSTANTIATE_TEST_SUITE_P(RawFile, Sharing, ::testing::ValuesIn(kSharingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RawFile, ReadsWritesAndSeeksWithSixtyFourBitOffsets)
{
    TempFolder temp;
    const std::string path = temp.File("big.bin");
    CRawFile file;
    ASSERT_TRUE(file.Open(path.c_str(), F::modeReadWrite | F::modeCreate));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    // Seek takes the low and the high 32 bits of the offset, then the origin. From offset 2 of six
    // bytes a request for 8 gets 4, and the zeroed buffer ends the text "cdef".
    ASSERT_TRUE(file.Seek(2, 0, 0));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);  // fewer at the end of the file
    EXPECT_STREQ(buffer, "cdef");
    ASSERT_TRUE(file.Seek(-1, -1, 2));  // -1 from the end
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'f');

    // A high half of 1 means 2^32, so the single byte written there makes the size 2^32 + 1.
    ASSERT_TRUE(file.Seek(0, 1, 0));  // 4 GiB: the file stays sparse
    EXPECT_EQ(file.Write("z", 1), 1u);
    ULONGLONG size = 0;
    EXPECT_TRUE(file.GetSize(&size));
    EXPECT_EQ(size, (1ull << 32) + 1);

    EXPECT_FALSE(file.Seek(-1, -1, 0));  // before the start
    EXPECT_FALSE(file.Seek(0, 0, 3));    // no such origin
}

TEST(RawFile, OpenOnAnOpenWrapperFailsAndKeepsTheFirstFile)
{
    TempFolder temp;
    WriteText(temp.File("first"), "first");
    WriteText(temp.File("second"), "second");
    CRawFile file;
    ASSERT_TRUE(file.Open(temp.File("first").c_str(), F::modeRead | F::shareDenyNone));
    EXPECT_FALSE(file.Open(temp.File("second").c_str(), F::modeRead | F::shareDenyNone));
    EXPECT_FALSE(file.Open(nullptr, F::modeRead));
    char buffer[8] = {};
    // The read still yields "first" from its beginning, so the two refused opens changed neither
    // the held file nor its position.
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_STREQ(buffer, "first");
}

TEST(RawFile, ClosedOrEmptyRequestsDoNothing)
{
    TempFolder temp;
    CRawFile file;
    char buffer[4];
    // Starts at a value other than 0, so the check below shows that a failed GetSize still writes
    // 0.
    ULONGLONG size = 99;
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_FALSE(file.Seek(0, 0, 0));
    EXPECT_FALSE(file.GetSize(&size));
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(temp.File("f").c_str(), F::modeReadWrite | F::modeCreate));
    EXPECT_EQ(file.Write("x", 0), 0u);
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    EXPECT_TRUE(file.Close());
    // Closing twice is allowed and reports success again.
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST(RawFile, FoldersAreNotFiles)
{
    TempFolder temp;
    CRawFile file;
    // POSIX open() accepts a folder for reading, so this refusal does not come by itself from that
    // system call.
    EXPECT_FALSE(file.Open(temp.Path().c_str(), F::modeRead | F::shareDenyNone));
}

}  // namespace
