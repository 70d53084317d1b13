#pragma once

// Where the machine's identifiers come from. The library reads the operating system through
// CLinuxHardwareProbe; tests give fixed values through their own implementation, so the
// selection and cleaning rules of TerminalInfoGathering are tested without the machine.
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using MacAddress = std::array<BYTE, 6>;

// Adapter kinds that may identify the machine.
inline constexpr int kAdapterTypeEthernet = 6;
inline constexpr int kAdapterTypeWireless = 71;

struct SNetworkAdapter {
    std::string name;
    // What the adapter calls itself; VMware's host-side adapters say "VMware" here.
    std::string description;
    int type = 0;                                // kAdapterTypeEthernet, kAdapterTypeWireless or other
    std::vector<std::string> addresses;          // IPv4 texts, in order
    std::optional<MacAddress> permanentAddress;  // the driver's burnt-in address; nothing when it cannot say
    MacAddress currentAddress{};
};

struct SDiskSerialProbe {
    std::string serial;  // raw, as the device reports it; empty when none was found
    int error = 0;       // system error number of the failure
    int step = -1;       // 1 no disk, 2 size query failed, 3 description unreadable, 4 no serial, -1 none
};

struct SSystemVolume {
    std::string drive;       // the system volume's name
    std::string fileSystem;  // its file-system type
    std::uint64_t totalBytes = 0;
    std::uint32_t serial = 0;
};

class IHardwareProbe {
public:
    virtual ~IHardwareProbe() = default;
    [[nodiscard]] virtual std::vector<SNetworkAdapter> NetworkAdapters() const = 0;
    // The IPv4 addresses of the machine's own host name, in order.
    [[nodiscard]] virtual std::vector<std::string> HostAddresses() const = 0;
    [[nodiscard]] virtual SDiskSerialProbe DiskSerial() const = 0;
    [[nodiscard]] virtual std::string ComputerName() const = 0;
    // EAX, EBX, ECX, EDX of the processor identification, function 1, read on processor 0;
    // nothing when it cannot be read there.
    [[nodiscard]] virtual std::optional<std::array<std::uint32_t, 4>> ProcessorSignature() const = 0;
    [[nodiscard]] virtual std::optional<SSystemVolume> SystemVolume() const = 0;
    // The two virtual-machine probes of each login.
    [[nodiscard]] virtual bool VmwareHypervisorAnswers() const = 0;
    // The BIOS's system manufacturer, at most 63 bytes; empty when it cannot be read.
    [[nodiscard]] virtual std::string BiosManufacturer() const = 0;
};
