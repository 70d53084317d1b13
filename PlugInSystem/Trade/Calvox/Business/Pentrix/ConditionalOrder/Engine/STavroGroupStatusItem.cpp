/*
 * Converts the server's 175-byte group status to and from its struct. Both functions go through
 * the same offset table, and the group list record reuses them for its second part. The reader
 * builds a local item and assigns it only once the length has been accepted, so the caller sees
 * either a full item or its old one.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"

#include <algorithm>

void WriteTavroGroupStatusItem(const STavroGroupStatusItem& item, std::span<BYTE, kTavroGroupStatusItemSize> out)
{
    using namespace tavro_group_status_field;
    // The fields end at byte 173. Byte 174 belongs to none of them, so this fill is what gives it
    // a defined value; the reader ignores it, and a record read and written again carries zero
    // there.
    std::fill(out.begin(), out.end(), BYTE{0});
    SetField(out, kTradeDate, item.tradeDate);
    SetField(out, kGroupId, item.groupId);
    SetField(out, kStatus, item.status);
    SetField(out, kTradedQty, item.tradedQty);
    SetField(out, kTradedAmount, item.tradedAmount);
    SetTextField(out, kLastError, item.lastError);
    SetTextField(out, kSourceFile, item.sourceFile);
    SetField(out, kSourceLine, item.sourceLine);
    SetField(out, kLastCalcTime, item.lastCalcTime);
    SetField(out, kNextPolicyId, item.nextPolicyId);
    SetField(out, kRunningPolicyId, item.runningPolicyId);
    SetField(out, kRestartDenied, item.restartDenied);
    SetField(out, kDeleted, item.deleted);
    SetField(out, kLastErrorTime, item.lastErrorTime);
    SetField(out, kLastStopTime, item.lastStopTime);
    SetField(out, kFailCount, item.failCount);
    SetField(out, kStopErrorLevelCode, item.stopErrorLevelCode);
}

bool ReadTavroGroupStatusItem(std::span<const BYTE> in, STavroGroupStatusItem& out)
{
    using namespace tavro_group_status_field;
    // Only a short span is refused. Values such as the status or the error code are not checked
    // for range, so callers must cope with ones they do not know.
    if (in.size() < kTavroGroupStatusItemSize)
        return false;
    STavroGroupStatusItem item;
    item.tradeDate = GetField(in, kTradeDate);
    item.groupId = GetField(in, kGroupId);
    item.status = GetField(in, kStatus);
    item.tradedQty = GetField(in, kTradedQty);
    item.tradedAmount = GetField(in, kTradedAmount);
    item.lastError = GetTextField(in, kLastError);
    item.sourceFile = GetTextField(in, kSourceFile);
    item.sourceLine = GetField(in, kSourceLine);
    item.lastCalcTime = GetField(in, kLastCalcTime);
    item.nextPolicyId = GetField(in, kNextPolicyId);
    item.runningPolicyId = GetField(in, kRunningPolicyId);
    item.restartDenied = GetField(in, kRestartDenied);
    item.deleted = GetField(in, kDeleted);
    item.lastErrorTime = GetField(in, kLastErrorTime);
    item.lastStopTime = GetField(in, kLastStopTime);
    item.failCount = GetField(in, kFailCount);
    // Read as a signed 16-bit value, so a negative code keeps its sign.
    item.stopErrorLevelCode = GetField(in, kStopErrorLevelCode);
    out = item;
    return true;
}
