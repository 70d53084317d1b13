/*
 * Reads facts about the machine from sysfs, procfs, system calls and the CPUID instruction. The
 * queries keep nothing in the object, so they can be made in any order and give the state at the
 * time of the call. A failed system call shows in the result: an empty text or list, no value, or
 * for the disk serial a step and an error number. The file helpers follow the same rule, so a
 * missing file moves a query on to its next source or leaves an empty or default field.
 */
#include "Channel/Kyvern/Terminal/CLinuxHardwareProbe.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netdb.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kNetFolder = "/sys/class/net/";
constexpr const char* kBlockFolder = "/sys/block/";
constexpr const char* kBiosVendorFile = "/sys/class/dmi/id/sys_vendor";
constexpr std::size_t kBiosVendorMax = 63;
constexpr int kArphrdEther = 1;

// A small sysfs or procfs file, at most maxBytes; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path, std::size_t maxBytes = 4096)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    // The sizes reported for sysfs and procfs files do not tell how much they hold, so a full
    // buffer is asked for and cut to what arrived.
    std::string text(maxBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(maxBytes));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

std::string TrimLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0'))
        text.pop_back();
    return text;
}

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::string Basename(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DriverName(const std::string& name)
{
    char target[512];
    const std::string link = std::string(kNetFolder) + name + "/device/driver";
    // readlink writes no terminator, so the text is built from the returned length. A target
    // ending in "/drivers/e1000e" gives "e1000e"; an interface without a device link gives an
    // empty name.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    return Basename(std::string(target, static_cast<std::size_t>(n)));
}

std::optional<MacAddress> ParseMac(const std::string& text)
{
    MacAddress mac{};
    unsigned v[6];
    // Six hexadecimal groups must be read, so the empty text of an unreadable file gives nothing.
    if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return std::nullopt;
    for (int i = 0; i < 6; ++i)
        mac[i] = static_cast<BYTE>(v[i]);
    return mac;
}

std::optional<MacAddress> PermanentAddress(const std::string& name)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // The request is a head followed by room for the address (a flexible array).
    alignas(ethtool_perm_addr) BYTE buffer[sizeof(ethtool_perm_addr) + 32] = {};
    auto* request = reinterpret_cast<ethtool_perm_addr*>(buffer);
    request->cmd = ETHTOOL_GPERMADDR;
    // size goes in as the room behind the head and comes back as the address length, hence the
    // test for at least 6 below.
    request->size = 32;
    ifreq ifr{};
    // ifr is zeroed and the last byte is left alone, so the name stays terminated.
    std::strncpy(ifr.ifr_name, name.c_str(), IFNAMSIZ - 1);
    ifr.ifr_data = reinterpret_cast<char*>(request);
    const int rc = ::ioctl(fd, SIOCETHTOOL, &ifr);
    ::close(fd);
    if (rc != 0 || request->size < 6)
        return std::nullopt;
    MacAddress mac{};
    std::memcpy(mac.data(), buffer + sizeof(ethtool_perm_addr), 6);
    return mac;
}

// VMware's host-side adapters (host-only and NAT networks) come from its vmnet driver; they
// describe no machine of their own.
std::string Description(const std::string& name, const std::string& driver)
{
    if (driver == "vmnet" || name.rfind("vmnet", 0) == 0)
        return "VMware Virtual Ethernet Adapter for " + name;
    return driver.empty() ? name : driver + " " + name;
}

bool IsWholeDisk(const std::string& name)
{
    // The test compares beginnings, so "loop0" and "md127" are left out while "sda" and "nvme0n1"
    // pass. The dot test below drops "." and "..", which readdir returns as well.
    for (const char* prefix : {"loop", "ram", "zram", "dm-", "md", "sr", "fd", "nbd", "zd"}) {
        if (name.rfind(prefix, 0) == 0)
            return false;
    }
    return !name.empty() && name[0] != '.';
}

// The unit serial number page (SCSI VPD 0x80): a 4-byte head with the length in bytes 2-3.
std::string SerialFromVpdPage(const std::string& page)
{
    if (page.size() < 4 || static_cast<BYTE>(page[1]) != 0x80)
        return {};
    const std::size_t length = static_cast<BYTE>(page[2]) << 8 | static_cast<BYTE>(page[3]);
    // The stated length is cut to the bytes really read: a head of 00 80 00 14 states 20
    // characters, but a 16-byte page yields 12.
    return page.substr(4, std::min(length, page.size() - 4));
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Builds the list from the interface names and then adds IPv4 addresses by matching names, so an
// interface without an address is still listed.
std::vector<SNetworkAdapter> CLinuxHardwareProbe::NetworkAdapters() const
{
    std::vector<SNetworkAdapter> adapters;
    if (struct if_nameindex* names = ::if_nameindex()) {
        for (struct if_nameindex* n = names; n->if_index != 0 && n->if_name != nullptr; ++n) {
            SNetworkAdapter adapter;
            adapter.name = n->if_name;
            const std::string folder = std::string(kNetFolder) + adapter.name + "/";
            // An unreadable file gives 0 here, and an interface that is not Ethernet keeps the
            // default type of SNetworkAdapter.
            const int arphrd = std::atoi(ReadSmallFile(folder + "type").c_str());
            if (arphrd == kArphrdEther)
                adapter.type = Exists(folder + "wireless") || Exists(folder + "phy80211") ? kAdapterTypeWireless
                                                                                          : kAdapterTypeEthernet;
            adapter.description = Description(adapter.name, DriverName(adapter.name));
            // An address that cannot be parsed becomes all zeros, while an unknown permanent
            // address stays without a value.
            adapter.currentAddress = ParseMac(TrimLine(ReadSmallFile(folder + "address"))).value_or(MacAddress{});
            adapter.permanentAddress = PermanentAddress(adapter.name);
            adapters.push_back(std::move(adapter));
        }
        ::if_freenameindex(names);
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
            // getifaddrs may return entries without an address, so the null test has to come
            // before the family is read.
            if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || a->ifa_name == nullptr)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr)
                continue;
            for (SNetworkAdapter& adapter : adapters) {
                if (adapter.name == a->ifa_name)
                    adapter.addresses.emplace_back(text);
            }
        }
        ::freeifaddrs(list);
    }
    return adapters;
}

std::vector<std::string> CLinuxHardwareProbe::HostAddresses() const
{
    std::vector<std::string> addresses;
    const std::string host = ComputerName();
    if (host.empty())
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo would return the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return addresses;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    ::freeaddrinfo(found);
    return addresses;
}

// Returns the first non-empty serial, trying three places on each disk. Step 1 means that no disk
// was found, with the reason in error; step 4 means that there were disks but none gave a serial.
SDiskSerialProbe CLinuxHardwareProbe::DiskSerial() const
{
    SDiskSerialProbe result;
    std::vector<std::string> disks;
    if (DIR* dir = ::opendir(kBlockFolder)) {
        while (const dirent* entry = ::readdir(dir)) {
            if (IsWholeDisk(entry->d_name))
                disks.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    } else {
        result.error = errno;
    }
    // readdir promises no order; sorting makes the choice repeatable while the disks stay the
    // same. The order is by bytes, so "nvme0n1" comes before "sda".
    std::sort(disks.begin(), disks.end());
    if (disks.empty()) {
        result.step = 1;
        // The folder could be read but held no usable disk, so there is no system error to pass
        // on.
        if (result.error == 0)
            result.error = ENOENT;
        return result;
    }
    for (const std::string& disk : disks) {
        const std::string folder = std::string(kBlockFolder) + disk + "/";
        for (const char* file : {"device/serial", "serial"}) {
            std::string serial = TrimBlanks(TrimLine(ReadSmallFile(folder + file, 256)));
            if (!serial.empty()) {
                result.serial = std::move(serial);
                return result;
            }
        }
        std::string serial = TrimBlanks(SerialFromVpdPage(ReadSmallFile(folder + "device/vpd_pg80", 256)));
        if (!serial.empty()) {
            result.serial = std::move(serial);
            return result;
        }
    }
    result.step = 4;
    return result;
}

std::string CLinuxHardwareProbe::ComputerName() const
{
    char name[256] = {};
    // The last byte is kept out of the call and stays zero, because a cut name may come back
    // without a terminator.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::optional<std::array<std::uint32_t, 4>> CLinuxHardwareProbe::ProcessorSignature() const
{
#if defined(__x86_64__) || defined(__i386__)
    // Processors of one machine may differ in their stepping bits: always ask processor 0.
    cpu_set_t saved;
    CPU_ZERO(&saved);
    if (::sched_getaffinity(0, sizeof saved, &saved) != 0)
        return std::nullopt;
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(0, &first);
    // This fails when processor 0 is closed to the thread, for example by a cpuset, and then there
    // is no signature.
    if (::sched_setaffinity(0, sizeof first, &first) != 0)
        return std::nullopt;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const bool ok = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
    (void)::sched_setaffinity(0, sizeof saved, &saved);
    // The result is tested only after the affinity has been restored, so a failed query does not
    // leave the thread tied to processor 0.
    if (!ok)
        return std::nullopt;
    return std::array<std::uint32_t, 4>{eax, ebx, ecx, edx};
#else
    return std::nullopt;
#endif
}

std::optional<SSystemVolume> CLinuxHardwareProbe::SystemVolume() const
{
    struct statvfs st {};
    if (::statvfs("/", &st) != 0)
        return std::nullopt;
    SSystemVolume volume;
    volume.drive = "/";
    // f_blocks counts units of f_frsize, not of f_bsize. The cast makes the product 64 bits wide:
    // 26,214,400 blocks of 4,096 bytes are 107,374,182,400 bytes.
    volume.totalBytes = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
    volume.serial = static_cast<std::uint32_t>(st.f_fsid);
    // The last mount on "/" is the one in force.
    std::istringstream mounts(ReadSmallFile("/proc/self/mounts", 1u << 20));
    std::string line;
    // The 1 MiB limit above matters because the default of 4096 bytes could cut off later mounts,
    // and with them the entry that counts.
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (fields >> device >> mountPoint >> type && mountPoint == "/")
            volume.fileSystem = type;
    }
    return volume;
}

bool CLinuxHardwareProbe::VmwareHypervisorAnswers() const
{
#if defined(__x86_64__) || defined(__i386__)
    // A hypervisor sets bit 31 of ECX in function 1 and names itself in function 0x40000000.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & 0x80000000u) == 0)
        return false;
    // __cpuid is used directly because __get_cpuid compares the number with the highest basic
    // function and would refuse this one.
    __cpuid(0x40000000, eax, ebx, ecx, edx);
    char vendor[13] = {};
    // The name is read in the order EBX, ECX, EDX, unlike function 0, which uses EBX, EDX, ECX.
    // The 13th byte stays zero for strcmp.
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &ecx, 4);
    std::memcpy(vendor + 8, &edx, 4);
    return std::strcmp(vendor, "VMwareVMware") == 0;
#else
    return false;
#endif
}

std::string CLinuxHardwareProbe::BiosManufacturer() const
{
    // The limit applies before the line end is trimmed, so a longer name is cut to 63 bytes.
    return TrimLine(ReadSmallFile(kBiosVendorFile, kBiosVendorMax));
}
