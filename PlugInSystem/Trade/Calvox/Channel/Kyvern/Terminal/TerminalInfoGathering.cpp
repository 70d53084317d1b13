/*
 * Builds a record of a machine's identifiers from what a hardware probe reports.
 * GatherTerminalInfo drives the work: it has ChooseNetworkCard pick one adapter, then reads disk,
 * computer name, processor and volume, and passes their texts through SqueezeBlanks and KeepRight
 * so that they fit their fields. The three ways of the card search share Choose, which fills the
 * result. VirtualMachineFlags stands apart and asks the probe afresh on each call. No state is
 * kept between calls.
 */
#include "Channel/Kyvern/Terminal/TerminalInfoGathering.h"

#include "Channel/Kyvern/Terminal/CTradeErrorLog.h"
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Channel/Kyvern/Terminal/TerminalTextRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool Qualifies(const SNetworkAdapter& adapter)
{
    if (adapter.type != kAdapterTypeEthernet && adapter.type != kAdapterTypeWireless)
        return false;
    std::string lower = adapter.description;
    // Lower-casing makes the match ignore case. The unsigned char parameter matters: std::tolower
    // is undefined for negative values, which bytes above 0x7F would give where plain char is
    // signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("vmware") == std::string::npos;
}

// The result points into adapter.addresses, so it holds only while the adapter list is left
// unchanged.
const std::string* FirstGoodAddress(const SNetworkAdapter& adapter)
{
    for (const std::string& address : adapter.addresses) {
        if (!address.empty() && address != "0.0.0.0")
            return &address;
    }
    return nullptr;
}

bool IsZero(const MacAddress& mac)
{
    return std::all_of(mac.begin(), mac.end(), [](BYTE b) { return b == 0; });
}

std::string MacText(const MacAddress& mac)
{
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string CleanAddress(const std::string& address)
{
    // Tabs are trimmed here because SqueezeBlanks looks at ' ' alone; a tab inside the text stays.
    std::string text = address;
    const auto first = text.find_first_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return KeepRight(SqueezeBlanks(text), kAddressChars);
}

// Always returns true, so that a caller can fill the choice and report success in one statement.
bool Choose(const std::string& address, const MacAddress& mac, SCardChoice& choice)
{
    choice.cardAddress = MacText(mac);
    choice.localAddress = CleanAddress(address);
    return true;
}

// A candidate hardware address of ways 2 and 3 stands when a qualifying adapter with a good
// address carries it.
bool AcceptCandidate(const std::vector<SNetworkAdapter>& adapters, const MacAddress& candidate, SCardChoice& choice)
{
    if (IsZero(candidate))
        return false;
    for (const SNetworkAdapter& adapter : adapters) {
        const std::string* address = FirstGoodAddress(adapter);
        if (!Qualifies(adapter) || address == nullptr)
            continue;
        // An adapter that states no permanent address holds an empty optional, which equals no
        // candidate. The address taken is this adapter's first good one, not the host address that
        // led here.
        if (adapter.currentAddress == candidate || adapter.permanentAddress == candidate)
            return Choose(*address, candidate, choice);
    }
    return false;
}

}  // namespace

bool ChooseNetworkCard(const std::vector<SNetworkAdapter>& adapters, const std::vector<std::string>& hostAddresses,
                       SCardChoice& choice)
{
    choice = {};
    // 1. The driver's permanent address of the first qualifying adapter that can state one.
    for (const SNetworkAdapter& adapter : adapters) {
        const std::string* address = FirstGoodAddress(adapter);
        if (!Qualifies(adapter) || address == nullptr || !adapter.permanentAddress)
            continue;
        if (!IsZero(*adapter.permanentAddress))
            return Choose(*address, *adapter.permanentAddress, choice);
        // An all-zero permanent address ends way 1 for good: later adapters are not asked, and the
        // search goes on with way 2.
        break;
    }
    // 2. The hardware address behind each address of the host name.
    for (const std::string& hostAddress : hostAddresses) {
        for (const SNetworkAdapter& adapter : adapters) {
            // An adapter with an all-zero hardware address is passed over, so that another one
            // holding the same host address can still answer.
            if (std::find(adapter.addresses.begin(), adapter.addresses.end(), hostAddress) == adapter.addresses.end() ||
                IsZero(adapter.currentAddress))
                continue;
            // The adapter found need not qualify itself: its hardware address is enough if a
            // qualifying adapter carries the same one.
            if (AcceptCandidate(adapters, adapter.currentAddress, choice))
                return true;
            break;  // this address answered with a foreign card: try the next one
        }
    }
    // 3. Every adapter's current hardware address.
    for (const SNetworkAdapter& adapter : adapters) {
        if (AcceptCandidate(adapters, adapter.currentAddress, choice))
            return true;
    }
    choice = {};
    return false;
}

std::string DiskSerialLogEntry(int error, int step)
{
    return "CHardDiskSeriNoHelper::GetPhysicalDriveSerialNumberByDriveNumber:error(" + std::to_string(error) +
           "),ExInfo(" + std::to_string(step) + ")";
}

KyvernTerminalInfo GatherTerminalInfo(const IHardwareProbe& probe, int productId, const CTradeErrorLog& errorLog)
{
    KyvernTerminalInfo info;
    info.terminalType = kTerminalTypePc;
    info.applicationId = kApplicationId;

    SCardChoice card;
    if (ChooseNetworkCard(probe.NetworkAdapters(), probe.HostAddresses(), card)) {
        info.cardAddress = card.cardAddress;
        info.internetAddress = card.localAddress;
        info.localAddress = card.localAddress;
    }
    info.internetPort = kNotAvailable;

    const SDiskSerialProbe disk = probe.DiskSerial();
    // The log looks at the raw serial, the field at the cleaned one: a serial of blanks alone is
    // not logged but still becomes kNotAvailable.
    if (disk.serial.empty())
        errorLog.Append(DiskSerialLogEntry(disk.error, disk.step));
    const std::string serial = KeepRight(SqueezeBlanks(disk.serial), kDiskSerialChars);
    info.diskSerial = serial.empty() ? kNotAvailable : serial;

    info.computerName = KeepRight(SqueezeBlanks(probe.ComputerName()), kShortFieldChars);

    if (const auto regs = probe.ProcessorSignature()) {
        // The four values are joined in decimal without padding or separator: 1, 20, 3 and 4 give
        // "12034".
        const std::string text = std::to_string((*regs)[0]) + std::to_string((*regs)[1]) + std::to_string((*regs)[2]) +
                                 std::to_string((*regs)[3]);
        info.processorId = KeepRight(SqueezeBlanks(text), kShortFieldChars);
    }

    if (const auto volume = probe.SystemVolume()) {
        // Whole GiB, rounded down: 500107862016 bytes give 465, so drive "C:" with NTFS reads
        // "C:^NTFS^465G". Under 1 GiB neither volume field is set.
        const std::uint64_t gib = volume->totalBytes >> 30;
        if (gib >= 1) {
            if (!volume->drive.empty() && !volume->fileSystem.empty()) {
                const std::string text = volume->drive + "^" + volume->fileSystem + "^" + std::to_string(gib) + "G";
                info.volumeText = KeepRight(SqueezeBlanks(text), kShortFieldChars);
            }
            info.volumeSerial = KeepRight(SqueezeBlanks(VolumeSerialText(volume->serial)), kVolumeSerialChars);
        }
    }

    info.version = VersionForProduct(productId);
    return info;
}

BYTE VirtualMachineFlags(const IHardwareProbe& probe)
{
    BYTE flags = 0;
    if (probe.VmwareHypervisorAnswers())
        flags |= 0x01;
    // Case matters here, unlike in Qualifies. Both checks positive give 3.
    if (probe.BiosManufacturer().find("VMware") != std::string::npos)
        flags |= 0x02;
    return flags;
}
