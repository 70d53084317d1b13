/*
 * Converts the terminal record between its strings and its fixed byte layout. Both directions walk
 * the same field list in ForEachField, so they cannot disagree on which string belongs to which
 * offset.
 */
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"

#include "Common/Utility/RecordText.h"

#include <algorithm>

namespace {

// Info is deduced const when writing and mutable when reading, so one list serves both visitors. A
// field left out here would be neither written nor read.
template <typename Info, typename Visit> void ForEachField(Info& info, Visit visit)
{
    using namespace terminal_field;
    visit(kType, info.terminalType);
    visit(kInternetAddress, info.internetAddress);
    visit(kInternetPort, info.internetPort);
    visit(kLocalAddress, info.localAddress);
    visit(kCardAddress, info.cardAddress);
    visit(kDiskSerial, info.diskSerial);
    visit(kComputerName, info.computerName);
    visit(kProcessorId, info.processorId);
    visit(kVolumeText, info.volumeText);
    visit(kVolumeSerial, info.volumeSerial);
    visit(kApplicationId, info.applicationId);
    visit(kVersion, info.version);
    visit(kAccount, info.account);
    visit(kTimeStamp, info.timeStamp);
}

}  // namespace

void WriteTerminalInfo(const KyvernTerminalInfo& info, std::span<BYTE, kTerminalInfoSize> out)
{
    std::fill(out.begin(), out.end(), BYTE{0});
    ForEachField(info, [&](const terminal_field::Field& f, const std::string& text) {
        PutRecordText(out.subspan(f.offset, f.size), text);
    });
}

bool ReadTerminalInfo(std::span<const BYTE> in, KyvernTerminalInfo& out)
{
    // Checked before the first assignment, so a short input leaves out unchanged.
    if (in.size() < kTerminalInfoSize)
        return false;
    ForEachField(out, [&](const terminal_field::Field& f, std::string& text) {
        text = GetRecordText(in.subspan(f.offset, f.size));
    });
    return true;
}
