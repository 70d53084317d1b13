/*
 * Converts the 92-byte import head between its struct and its packed byte form, with both
 * directions using the same offsets so that what one writes the other reads back.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImport.h"

#include <algorithm>

void WritePolicyGroupImportHead(const SPolicyGroupImportHead& head, std::span<BYTE, kPolicyGroupImportHeadSize> out)
{
    SetField(out, policy_group_import_field::kGroupId, head.groupId);
    SetField(out, policy_group_import_field::kTradeDate, head.tradeDate);
    SetField(out, policy_group_import_field::kBodyLength, head.bodyLength);
    // The three fields take bytes 0 to 11 and this copy bytes 12 to 91, so the whole span is
    // overwritten and needs no clearing first.
    std::copy(head.reserved.begin(), head.reserved.end(), out.begin() + policy_group_import_field::kReserved);
}

bool ReadPolicyGroupImportHead(std::span<const BYTE> in, SPolicyGroupImportHead& out)
{
    if (in.size() < kPolicyGroupImportHeadSize)
        return false;
    out.groupId = GetField(in, policy_group_import_field::kGroupId);
    out.tradeDate = GetField(in, policy_group_import_field::kTradeDate);
    // The length is handed on as stored; it is not compared with the bytes that follow the head,
    // so that check falls to the caller.
    out.bodyLength = GetField(in, policy_group_import_field::kBodyLength);
    std::copy_n(in.begin() + policy_group_import_field::kReserved, policy_group_import_field::kReservedSize,
                out.reserved.begin());
    return true;
}
