/*
 * Supplies the terminal record, the hardware probe and the network adapters that the terminal
 * tests share. The record and the probe's defaults agree in disk serial, computer name, processor
 * id and volume, so gathering from the probe gives the same texts there. The functions are inline
 * because several test sources include this header.
 */
#pragma once

// A machine with fixed identifiers, for the terminal record, the terminal text and the login
// body.
#include "Channel/Kyvern/Terminal/IHardwareProbe.h"
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"
#include "Platform/Win32Types.h"
#include "support/HexBytes.h"

#include <cstring>
#include <string>
#include <vector>

inline KyvernTerminalInfo FixedTerminalInfo()
{
    KyvernTerminalInfo info;
    info.terminalType = "PC";
    info.internetAddress = "203.0.113.9";
    info.internetPort = "40123";
    info.localAddress = "192.168.1.20";
    info.cardAddress = "0A1B2C3D4E5F";
    info.diskSerial = "WD-WCC4N1234567";
    info.computerName = "trader-pc";
    info.processorId = "8392993134218811";
    info.volumeText = "/^ext4^475G";
    info.volumeSerial = "1A2B-3C4D";
    info.applicationId = "MXTB_QORB";
    info.version = "V1.0";
    // Account and time stamp stay empty: the code under test fills them, or a test sets them
    // itself.
    info.account = "";
    info.timeStamp = "";
    return info;
}

// Each override returns a copy of the public field behind it, so a test changes the field before
// the call. By default there are no adapters and no host addresses, and neither virtual machine
// sign is present.
class FixedProbe final : public IHardwareProbe {
public:
    std::vector<SNetworkAdapter> adapters;
    std::vector<std::string> hostAddresses;
    SDiskSerialProbe disk{"WD-WCC4N1234567", 0, -1};
    std::string computerName = "trader-pc";
    std::optional<std::array<std::uint32_t, 4>> processor = std::array<std::uint32_t, 4>{8392, 99313, 42188, 11};
    // 475 GiB and this serial give the volume text and the grouped serial of the fixed record.
    std::optional<SSystemVolume> volume = SSystemVolume{"/", "ext4", 475ull << 30, 0x1A2B3C4D};
    bool hypervisor = false;
    std::string bios = "Dell Inc.";

    std::vector<SNetworkAdapter> NetworkAdapters() const override { return adapters; }
    std::vector<std::string> HostAddresses() const override { return hostAddresses; }
    SDiskSerialProbe DiskSerial() const override { return disk; }
    std::string ComputerName() const override { return computerName; }
    std::optional<std::array<std::uint32_t, 4>> ProcessorSignature() const override { return processor; }
    std::optional<SSystemVolume> SystemVolume() const override { return volume; }
    bool VmwareHypervisorAnswers() const override { return hypervisor; }
    std::string BiosManufacturer() const override { return bios; }
};

// Leaving out the permanent address means that the adapter reports none, which is a different
// input from an address of zeros. The card tests use both.
inline SNetworkAdapter Adapter(std::string name, std::string description, int type, std::vector<std::string> addresses,
                               MacAddress current, std::optional<MacAddress> permanent = std::nullopt)
{
    SNetworkAdapter a;
    a.name = std::move(name);
    a.description = std::move(description);
    a.type = type;
    a.addresses = std::move(addresses);
    a.currentAddress = current;
    a.permanentAddress = permanent;
    return a;
}
