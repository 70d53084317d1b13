#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImport.h"

#include <algorithm>

using namespace policy_group_import_field;

void WritePolicyGroupImportHead(const SPolicyGroupImportHead& head, std::span<BYTE, kPolicyGroupImportHeadSize> out)
{
    SetField(out, kGroupId, head.groupId);
    SetField(out, kTradeDate, head.tradeDate);
    SetField(out, kBodyLength, head.bodyLength);
    std::copy(head.reserved.begin(), head.reserved.end(), out.begin() + kReserved);
}

bool ReadPolicyGroupImportHead(std::span<const BYTE> in, SPolicyGroupImportHead& out)
{
    if (in.size() < kPolicyGroupImportHeadSize)
        return false;
    out.groupId = GetField(in, kGroupId);
    out.tradeDate = GetField(in, kTradeDate);
    out.bodyLength = GetField(in, kBodyLength);
    std::copy_n(in.begin() + kReserved, kReservedSize, out.reserved.begin());
    return true;
}
