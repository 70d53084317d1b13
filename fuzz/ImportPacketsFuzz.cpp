// The market-data client's import packets (8040 orders, 8150 server-format groups) and a
// finished history download of the conditional-order server, as damaged or hostile bytes
// deliver them.
//
// Input: one byte of switches (bits 0-1: 0 an 8040 packet, 1 an 8150 packet, 2 a history
// download; bit 2 for a history download: its digest is made to match, so the walk past the
// check is reached), then the bytes. A packet is read whole or not at all: every order and
// group lies inside it. A history download hands over only what its records hold, and the
// rebuilt groups hold 1 to 15 orders.
#include "Business/Pentrix/ConditionalOrder/Windows/ImportPackets.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzInput.h"
#include "Services/Settings/Md5.h"

#include <atomic>
#include <vector>

namespace {

bool Inside(std::span<const BYTE> part, std::span<const BYTE> whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void SignalPacket(std::span<const BYTE> packet)
{
    const auto read = ReadSignalPacket(packet);
    if (!read)
        return;
    CALVOX_FUZZ_CHECK(kImportPacketHeadSize + read->orders.size() * kTradeSignalItemSize <= packet.size());
    for (const std::span<const BYTE> order : read->orders) {
        CALVOX_FUZZ_CHECK(order.size() == kTradeSignalItemSize && Inside(order, packet));
        STradeSignalItem item;
        CALVOX_FUZZ_CHECK(item.Read(order));
    }
}

void GroupPacket(std::span<const BYTE> packet)
{
    const auto read = ReadGroupPacket(packet);
    if (!read)
        return;
    std::size_t held = kImportPacketHeadSize;
    for (const SImportedGroup& group : read->groups) {
        CALVOX_FUZZ_CHECK(Inside(group.bytes, packet));
        CALVOX_FUZZ_CHECK(group.policies.size() == group.head.recordCount);
        held += group.bytes.size();
    }
    CALVOX_FUZZ_CHECK(held <= packet.size());
}

void History(std::span<const BYTE> bytes, bool sealDigest)
{
    std::vector<BYTE> buffer(bytes.begin(), bytes.end());
    if (sealDigest && buffer.size() >= kHistoryHeadSize) {
        const std::uint64_t length = le::Get32(buffer.data() + 16);
        if (kHistoryHeadSize + length <= buffer.size()) {
            CMd5 md5;
            md5.Update(buffer.data() + kHistoryHeadSize, length);
            const Md5Digest digest = md5.Final();
            std::copy(digest.begin(), digest.end(), buffer.begin() + 20);
        }
    }
    SHistoryParts parts;
    std::size_t items = 0;
    parts.restoreItems = [&items](SPolicyGroup& group, std::span<const CTradePolicyGroupMaker::SHistoryPolicy> records,
                                  const STavroPolicyGroupItem&, std::string&) {
        for (const CTradePolicyGroupMaker::SHistoryPolicy& history : records) {
            CALVOX_FUZZ_CHECK(history.record.size() == kHistoryRecordSize);
            ++items;
            if (!group.AddItem(STradeSignalItem{}))
                return false;
        }
        return true;
    };
    parts.fillFromPolicy = [](STradeSignalItem&, std::span<const BYTE> record,
                              const CRichesOrderManagerEx::ExecGateOrder*) {
        CALVOX_FUZZ_CHECK(record.size() == kHistoryRecordSize);
        return true;
    };
    const std::atomic<bool> stop{false};
    SJobReport report;
    std::size_t built = 0;
    report.built = [&built](SBuiltGroup group) {
        CALVOX_FUZZ_CHECK(group.group.ItemCount() >= 1 && group.group.ItemCount() <= kMaxGroupItems);
        built += group.group.ItemCount();
    };
    (void)ParseHistoryGroups(buffer, parts, stop, report);
    CALVOX_FUZZ_CHECK(items * kHistoryRecordSize <= buffer.size());
    CALVOX_FUZZ_CHECK(built <= items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto rest = input.Rest();
    switch (switches & 3) {
    case 0: SignalPacket(rest); break;
    case 1: GroupPacket(rest); break;
    default: History(rest, (switches & 4) != 0); break;
    }
    return 0;
}
