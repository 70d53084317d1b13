/*
 * Moves a policy's server state between its packed 188-byte block and SPolicyStatus, one field at
 * a time through a shared offset table. The two functions must stay in step: a field added to one
 * and not the other is lost on a round trip.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyStatus.h"

SPolicyStatus ReadPolicyStatus(std::span<const BYTE> block)
{
    using namespace policy_status_field;
    SPolicyStatus s;
    s.cancelled = GetField(block, kCancelled);
    s.state = GetField(block, kState);
    s.execCount = GetField(block, kExecCount);
    s.tradedQty = GetField(block, kTradedQty);
    // The amount keeps its factor of 10000 in both directions, so 12.5 is held as 125000.
    s.tradedAmount = GetField(block, kTradedAmount);
    s.lastError = GetTextField(block, kLastError);
    s.orderId = GetTextField(block, kOrderId);
    s.sourceFile = GetTextField(block, kSourceFile);
    s.sourceLine = GetField(block, kSourceLine);
    s.lastCalcTime = GetField(block, kLastCalcTime);
    s.lastExecTime = GetField(block, kLastExecTime);
    s.orderSno = GetField(block, kOrderSno);
    s.lastErrorTime = GetField(block, kLastErrorTime);
    s.failCount = GetField(block, kFailCount);
    return s;
}

void WritePolicyStatus(const SPolicyStatus& s, std::span<BYTE> block)
{
    using namespace policy_status_field;
    // No fill comes first, unlike in the writers of whole server records: bytes 156 to 171 and 181
    // to 187 keep what the block held, so a caller building a new block must clear it itself.
    SetField(block, kCancelled, s.cancelled);
    SetField(block, kState, s.state);
    SetField(block, kExecCount, s.execCount);
    SetField(block, kTradedQty, s.tradedQty);
    SetField(block, kTradedAmount, s.tradedAmount);
    SetTextField(block, kLastError, s.lastError);
    SetTextField(block, kOrderId, s.orderId);
    SetTextField(block, kSourceFile, s.sourceFile);
    SetField(block, kSourceLine, s.sourceLine);
    SetField(block, kLastCalcTime, s.lastCalcTime);
    SetField(block, kLastExecTime, s.lastExecTime);
    SetField(block, kOrderSno, s.orderSno);
    SetField(block, kLastErrorTime, s.lastErrorTime);
    SetField(block, kFailCount, s.failCount);
}
