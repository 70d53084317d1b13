#pragma once

// The machine's identifiers from Linux: network interfaces (getifaddrs, /sys/class/net and the
// driver's permanent address), the host name's addresses, disk serials from /sys/block, the
// processor's identification instruction pinned to processor 0, statvfs and /proc/self/mounts
// for the root volume, and /sys/class/dmi/id for the BIOS.
#include "Channel/Kyvern/Terminal/IHardwareProbe.h"

class CLinuxHardwareProbe final : public IHardwareProbe {
public:
    [[nodiscard]] std::vector<SNetworkAdapter> NetworkAdapters() const override;
    [[nodiscard]] std::vector<std::string> HostAddresses() const override;
    [[nodiscard]] SDiskSerialProbe DiskSerial() const override;
    [[nodiscard]] std::string ComputerName() const override;
    [[nodiscard]] std::optional<std::array<std::uint32_t, 4>> ProcessorSignature() const override;
    [[nodiscard]] std::optional<SSystemVolume> SystemVolume() const override;
    [[nodiscard]] bool VmwareHypervisorAnswers() const override;
    [[nodiscard]] std::string BiosManufacturer() const override;
};
