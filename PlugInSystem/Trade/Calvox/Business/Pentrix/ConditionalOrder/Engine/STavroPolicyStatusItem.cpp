/*
 * Converts a policy's status between its struct and its 196-byte record. Both directions work in a
 * zeroed 198-byte array, since the status block starts at byte 10 and is 188 bytes long, and copy
 * only the record's 196 bytes out of it or into it.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include <algorithm>
#include <array>

namespace {

// The status block reaches two bytes past the record's end (its reserved tail); it is built
// in a record of block size and cut.
constexpr std::size_t kWorkSize = tavro_policy_status_field::kStatus + kPolicyStatusSize;

}  // namespace

void WriteTavroPolicyStatusItem(const STavroPolicyStatusItem& item, std::span<BYTE> out)
{
    using namespace tavro_policy_status_field;
    std::array<BYTE, kWorkSize> record{};
    SetField(record, kTradeDate, item.tradeDate);
    SetField(record, kGroupId, item.groupId);
    SetField(record, kPolicyId, item.policyId);
    WritePolicyStatus(item.status, std::span(record).subspan(kStatus));
    // The signal ids go in after the status block because they lie inside it: its byte 156 is
    // record byte 166. In this order nothing the block puts there can replace them.
    SetField(record, kSignalId, item.signalId);
    SetField(record, kSignalGroupId, item.signalGroupId);
    // Clears the two extra bytes of a 198-byte list element, which the copy below does not reach.
    // An out shorter than 196 bytes gets the record's start only.
    std::fill(out.begin(), out.end(), BYTE{0});
    std::copy_n(record.begin(), std::min(out.size(), kTavroPolicyStatusItemSize), out.begin());
}

bool ReadTavroPolicyStatusItem(std::span<const BYTE> in, STavroPolicyStatusItem& out)
{
    using namespace tavro_policy_status_field;
    if (in.size() < kTavroPolicyStatusItemSize)
        return false;
    std::array<BYTE, kWorkSize> record{};
    std::copy_n(in.begin(), kTavroPolicyStatusItemSize, record.begin());
    STavroPolicyStatusItem item;
    item.tradeDate = GetField(record, kTradeDate);
    item.groupId = GetField(record, kGroupId);
    item.policyId = GetField(record, kPolicyId);
    item.status = ReadPolicyStatus(std::span(record).subspan(kStatus));
    item.signalId = GetField(record, kSignalId);
    item.signalGroupId = GetField(record, kSignalGroupId);
    out = item;
    return true;
}
