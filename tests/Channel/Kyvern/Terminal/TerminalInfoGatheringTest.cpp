/*
 * Checks how the terminal record is filled from a hardware probe and how the virtual machine flags
 * are formed. ChooseNetworkCard picks the card and local address, and GatherTerminalInfo combines
 * them with the disk, computer, processor and volume values, shortening each to its field. The
 * probe is a plain object whose fields a test changes before the call, so no result depends on the
 * real machine. A failed disk query also leaves a line in the error log.
 */
#include "Channel/Kyvern/Terminal/TerminalInfoGathering.h"

#include "Channel/Kyvern/Terminal/CTradeErrorLog.h"
#include "Channel/Kyvern/Terminal/TerminalTestValues.h"
#include "Platform/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const MacAddress kMacA{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const MacAddress kMacB{0x02, 0x42, 0xAC, 0x11, 0x00, 0x02};
const MacAddress kZero{};
constexpr int kEth = kAdapterTypeEthernet;
constexpr int kWifi = kAdapterTypeWireless;

// Card and local are the expected texts; both are empty when found is false.
struct CardCase {
    const char* name;
    std::vector<SNetworkAdapter> adapters;
    std::vector<std::string> hostAddresses;
    bool found;
    const char* card;
    const char* local;
};

// The rows go through the ways of finding a card. The permanent address of an Ethernet or wireless
// adapter with a usable IP address comes first. If it is missing or zero, the adapter that owns
// one of the host's addresses supplies its current address, and after that a qualifying adapter's
// own current address is taken. VMware adapters are recognised by their description in either case
// and never qualify, not even through a host address. The two MAC values differ, so the result
// shows which address was used.
std::vector<CardCase> CardCases()
{
    return {
        {"permanentAddressOfFirstQualifyingAdapter",
         {Adapter("lo", "lo", 0, {"127.0.0.1"}, kZero, kZero),
          Adapter("eth0", "e1000e eth0", kEth, {"192.168.1.20"}, kMacB, kMacA)},
         {},
         true,
         "001A2B3C4D5E",
         "192.168.1.20"},
        {"wirelessQualifies",
         {Adapter("wlan0", "iwlwifi wlan0", kWifi, {"10.0.0.5"}, kMacB, kMacA)},
         {},
         true,
         "001A2B3C4D5E",
         "10.0.0.5"},
        {"onlyVmwareAdaptersGiveNoCard",
         {Adapter("vmnet1", "VMware Virtual Ethernet Adapter for vmnet1", kEth, {"172.16.1.1"}, kMacA, kMacA),
          Adapter("vmnet8", "vmware virtual ethernet adapter for vmnet8", kEth, {"172.16.8.1"}, kMacB, kMacB)},
         {"172.16.1.1"},
         false,
         "",
         ""},
        {"adapterWithoutGoodAddressIsSkipped",
         {Adapter("eth0", "eth0", kEth, {"0.0.0.0", ""}, kMacB, kMacB),
          Adapter("eth1", "eth1", kEth, {"0.0.0.0", "10.9.8.7"}, kMacA, kMacA)},
         {},
         true,
         "001A2B3C4D5E",
         "10.9.8.7"},
        {"zeroPermanentAddressFallsToTheHostNamesAddress",
         {Adapter("eth0", "veth eth0", kEth, {"172.17.0.2"}, kMacB, kZero)},
         {"127.0.1.1", "172.17.0.2"},
         true,
         "0242AC110002",
         "172.17.0.2"},
        {"noPermanentAddressFallsToTheAdaptersOwnAddress",
         {Adapter("eth0", "eth0", kEth, {"172.17.0.2"}, kMacB)},
         {},
         true,
         "0242AC110002",
         "172.17.0.2"},
        {"hostAddressOnAForeignAdapterIsPassedOver",
         {Adapter("tun0", "tun0", 0, {"10.8.0.1"}, kMacA), Adapter("eth0", "eth0", kEth, {"172.17.0.2"}, kMacB)},
         {"10.8.0.1"},
         true,
         "0242AC110002",
         "172.17.0.2"},
        {"nothingQualifies", {Adapter("lo", "lo", 0, {"127.0.0.1"}, kZero)}, {"127.0.0.1"}, false, "", ""},
        {"addressIsTrimmedAndSqueezed",
         {Adapter("eth0", "eth0", kEth, {"  10.1.1.1  "}, kMacA, kMacA)},
         {},
         true,
         "001A2B3C4D5E",
         "10.1.1.1"},
    };
}

class NetworkCard : public ::testing::TestWithParam<CardCase> {};

// The choice is compared after a failure too, so a search without success must leave both texts
// empty.
TEST_P(NetworkCard, IsChosenByTheFirstWayThatSucceeds)
{
    SCardChoice choice;
    EXPECT_EQ(ChooseNetworkCard(GetParam().adapters, GetParam().hostAddresses, choice), GetParam().found);
    EXPECT_EQ(choice.cardAddress, GetParam().card);
    EXPECT_EQ(choice.localAddress, GetParam().local);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(TerminalInfoGathering, NetworkCard, ::testing::ValuesIn(CardCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class Gathering : public ::testing::Test {
protected:
    TempFolder folder;
    // The log is built from the folder's path, so the folder has to be declared before it.
    CTradeErrorLog log{folder.Path()};
    FixedProbe probe;
    void SetUp() override { probe.adapters = {Adapter("eth0", "e1000e eth0", kEth, {"192.168.1.20"}, kMacB, kMacA)}; }
    std::string LogText() const
    {
        // The result of the read is dropped on purpose: a run that logged nothing may have no
        // file, and then the text stays empty.
        std::string text;
        (void)plat::ReadWholeFile(log.Path(), text);
        return text;
    }
};

TEST_F(Gathering, FillsEveryFieldFromTheProbe)
{
    const KyvernTerminalInfo info = GatherTerminalInfo(probe, 3, log);
    EXPECT_EQ(info.terminalType, "PC");
    // The probe knows no internet address, so the local one is stored in its place and the port is
    // NA.
    EXPECT_EQ(info.internetAddress, "192.168.1.20");
    EXPECT_EQ(info.internetPort, "NA");
    EXPECT_EQ(info.localAddress, "192.168.1.20");
    EXPECT_EQ(info.cardAddress, "001A2B3C4D5E");
    EXPECT_EQ(info.diskSerial, "WD-WCC4N1234567");
    EXPECT_EQ(info.computerName, "trader-pc");
    // The four processor numbers are joined in decimal without padding: 8392, 99313, 42188 and 11.
    EXPECT_EQ(info.processorId, "8392993134218811");
    EXPECT_EQ(info.volumeText, "/^ext4^475G");
    EXPECT_EQ(info.volumeSerial, "1A2B-3C4D");
    EXPECT_EQ(info.applicationId, "MXTB_QORB");
    EXPECT_EQ(info.version, "V1.0");
    // Gathering leaves the account empty; it is filled in when the login body is prepared.
    EXPECT_TRUE(info.account.empty());
    EXPECT_EQ(LogText(), "");
}

TEST_F(Gathering, KeepsTheRightEndOfLongValues)
{
    probe.disk.serial = "  ABCDEFGH0123456789012345678901234567890Z ";
    probe.computerName = "a-very-long-computer-name-here";
    probe.processor = std::array<std::uint32_t, 4>{4294967295u, 4294967294u, 4294967293u, 4294967292u};
    const KyvernTerminalInfo info = GatherTerminalInfo(probe, 3, log);
    // Blanks go first, then the last 32 of the remaining 40 characters are kept. In the other
    // order the trailing blank would take up one of the 32 places.
    EXPECT_EQ(info.diskSerial, "0123456789012345678901234567890Z");
    EXPECT_EQ(info.computerName, "g-computer-name-here");
    // Four numbers of ten digits make 40 characters, of which the last 20 remain: exactly the
    // third and fourth number.
    EXPECT_EQ(info.processorId, "42949672934294967292");
}

struct VersionCase {
    const char* name;
    int productId;
    const char* version;
};

const VersionCase kVersionCases[] = {
    {"product3", 3, "V1.0"}, {"product5", 5, "V1.0"}, {"product4", 4, "V7.0"}, {"product0", 0, "V7.0"}};

class GatheredVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GatheredVersion, FollowsTheProductId)
{
    TempFolder folder;
    FixedProbe probe;
    // The temporary log lives until the end of the full expression, so it outlasts the call that
    // uses it.
    EXPECT_EQ(GatherTerminalInfo(probe, GetParam().productId, CTradeErrorLog(folder.Path())).version,
              GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(TerminalInfoGathering, GatheredVersion, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gathering, SaysNaForAMissingDiskSerialAndLogsWhy)
{
    // The numbers after the empty serial are the error code and the extra information, and they
    // appear in the log line in that order.
    probe.disk = {"", 2, 1};
    const KyvernTerminalInfo info = GatherTerminalInfo(probe, 3, log);
    EXPECT_EQ(info.diskSerial, "NA");
    EXPECT_EQ(LogText(), "CHardDiskSeriNoHelper::GetPhysicalDriveSerialNumberByDriveNumber:error(2),ExInfo(1)\n");
}

TEST_F(Gathering, LeavesOutWhatCannotBeFound)
{
    probe.adapters.clear();
    probe.computerName.clear();
    probe.processor.reset();
    probe.volume.reset();
    const KyvernTerminalInfo info = GatherTerminalInfo(probe, 3, log);
    EXPECT_TRUE(info.cardAddress.empty());
    EXPECT_TRUE(info.internetAddress.empty());
    EXPECT_TRUE(info.localAddress.empty());
    // The port is NA even without a card, while the addresses stay empty; the text builder writes
    // NA for those later.
    EXPECT_EQ(info.internetPort, "NA");
    EXPECT_TRUE(info.computerName.empty());
    EXPECT_TRUE(info.processorId.empty());
    EXPECT_TRUE(info.volumeText.empty());
    EXPECT_TRUE(info.volumeSerial.empty());
}

TEST_F(Gathering, StoresNoVolumeBelowOneGibibyte)
{
    // One byte below 1 GiB drops both the volume text and the serial. Exactly 1 GiB is enough.
    probe.volume = SSystemVolume{"/", "ext4", (1ull << 30) - 1, 0x1234};
    KyvernTerminalInfo info = GatherTerminalInfo(probe, 3, log);
    EXPECT_TRUE(info.volumeText.empty());
    EXPECT_TRUE(info.volumeSerial.empty());

    probe.volume = SSystemVolume{"/", "", 1ull << 30, 0xABCDE};
    info = GatherTerminalInfo(probe, 3, log);
    EXPECT_TRUE(info.volumeText.empty());  // no file-system name: no text, but the serial
    EXPECT_EQ(info.volumeSerial, "000A-BCDE");
}

// Bit 0 of the flags is the hypervisor's answer and bit 1 the BIOS manufacturer, so both together
// give 3. Unlike the adapter description, the manufacturer is not matched in lower case.
struct VmCase {
    const char* name;
    bool hypervisor;
    const char* bios;
    BYTE flags;
};

const VmCase kVmCases[] = {
    {"realMachine", false, "Dell Inc.", 0},   {"hypervisorOnly", true, "", 1},
    {"biosOnly", false, "VMware, Inc.", 2},   {"both", true, "VMware, Inc.", 3},
    {"biosComparesCase", false, "vmware", 0},
};

class VmFlags : public ::testing::TestWithParam<VmCase> {};

TEST_P(VmFlags, FollowTheTwoProbes)
{
    FixedProbe probe;
    probe.hypervisor = GetParam().hypervisor;
    probe.bios = GetParam().bios;
    EXPECT_EQ(VirtualMachineFlags(probe), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(TerminalInfoGathering, VmFlags, ::testing::ValuesIn(kVmCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
