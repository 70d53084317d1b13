/*
 * Runs the hardware probe on the real machine and checks what can be known without its values: the
 * host name against the system's own answer, the root volume, the loopback adapter, and the limits
 * on the BIOS and disk texts.
 */
#include "Channel/Kyvern/Terminal/CLinuxHardwareProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The machine's values cannot be known in advance; these check what any Linux machine gives.
TEST(LinuxHardwareProbe, ReadsTheHostNameAndTheRootVolume)
{
    const CLinuxHardwareProbe probe;
    // Zeroed and filled to one byte less than its size, because gethostname need not terminate a
    // name it cuts off.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(probe.ComputerName(), name);

    const auto volume = probe.SystemVolume();
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->drive, "/");
    EXPECT_FALSE(volume->fileSystem.empty());
    EXPECT_GT(volume->totalBytes, 0u);
}

TEST(LinuxHardwareProbe, ListsTheLoopbackAdapterAsNoCard)
{
    const CLinuxHardwareProbe probe;
    bool sawLoopback = false;
    for (const SNetworkAdapter& adapter : probe.NetworkAdapters()) {
        if (adapter.name == "lo") {
            sawLoopback = true;
            EXPECT_NE(adapter.type, kAdapterTypeEthernet);
            EXPECT_NE(adapter.type, kAdapterTypeWireless);
        }
    }
    EXPECT_TRUE(sawLoopback);
}

TEST(LinuxHardwareProbe, KeepsTheBiosTextWithin63Bytes)
{
    const CLinuxHardwareProbe probe;
    EXPECT_LE(probe.BiosManufacturer().size(), 63u);
    const SDiskSerialProbe disk = probe.DiskSerial();
    if (disk.serial.empty()) {
        // An empty serial must come with a step other than -1, so a failed probe can be told
        // apart.
        EXPECT_NE(disk.step, -1);
    }
}

}  // namespace
