#include "Platform/CSingleInstance.h"

#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run")); }
    void TearDown() override { plat::SetUserFolders("", "", ""); }
    TempFolder m_temp;
};

// The instance name of the program: commas and spaces must not matter.
constexpr const char* kInstanceName = "0xbfad5f0a, 0xc2b6, 0x47f3, 0xbe, 0x35";

TEST_F(SingleInstance, LockHeldByAnotherProcessRefusesUs)
{
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSingleInstance lock;
        const char held = lock.Acquire(kInstanceName) ? 'y' : 'n';
        (void)::write(toParent[1], &held, 1);
        char done = 0;
        (void)::read(toChild[0], &done, 1);  // hold the lock until the parent has tried
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    CSingleInstance second;
    EXPECT_FALSE(second.Acquire(kInstanceName));
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(second.IsHeld());

    const char done = 'x';
    ASSERT_EQ(::write(toChild[1], &done, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The lock ends with its process.
    EXPECT_TRUE(second.Acquire(kInstanceName));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

TEST_F(SingleInstance, ReleaseAndDestructionFreeTheLock)
{
    CSingleInstance first;
    ASSERT_TRUE(first.Acquire(kInstanceName));
    // flock locks belong to the open file, so a second lock in this process is refused too.
    {
        CSingleInstance second;
        EXPECT_FALSE(second.Acquire(kInstanceName));
        EXPECT_TRUE(second.Acquire("another name"));
    }
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    {
        CSingleInstance second;
        EXPECT_TRUE(second.Acquire(kInstanceName));
    }
    EXPECT_TRUE(first.Acquire(kInstanceName));
    // Names cannot leave the runtime folder.
    EXPECT_EQ(CSingleInstance::LockFilePath("../../x").rfind(plat::UserRuntimeFolder(), 0), 0u);
    EXPECT_EQ(CSingleInstance::LockFilePath("../../x").find("/.."), std::string::npos);
}

}  // namespace
