/*
 * Converts one 136-byte server order record to and from its struct. The writer clears the record
 * and then sets every field, while the reader checks the length, fills a local item and hands it
 * over at the end. Two byte runs without named fields pass through both ways unchanged.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroExecGateOrderItem.h"

#include <algorithm>

void WriteTavroExecGateOrderItem(const STavroExecGateOrderItem& item, std::span<BYTE, kTavroExecGateOrderItemSize> out)
{
    using namespace tavro_exec_order_field;
    // Any byte a setter leaves alone goes out as zero instead of whatever the caller's buffer
    // held.
    std::fill(out.begin(), out.end(), BYTE{0});
    SetField(out, kTradeDate, item.tradeDate);
    SetField(out, kSerial, item.serial);
    SetField(out, kGroupId, item.groupId);
    SetField(out, kPolicyId, item.policyId);
    SetField(out, kPeriod, item.period);
    SetField(out, kSignalId, item.signalId);
    SetField(out, kSignalGroupId, item.signalGroupId);
    // Copied raw, so an item that was read and is written again keeps these 52 bytes.
    std::copy(item.carried31.begin(), item.carried31.end(), out.begin() + kCarried31);
    SetField(out, kOrderTime, item.orderTime);
    SetField(out, kOrderNo, item.orderNo);
    SetTextField(out, kOrderId, item.orderId);
    SetField(out, kFirstValue, item.firstValue);
    SetField(out, kSecondValue, item.secondValue);
    std::copy(item.carried120.begin(), item.carried120.end(), out.begin() + kCarried120);
}

bool ReadTavroExecGateOrderItem(std::span<const BYTE> in, STavroExecGateOrderItem& out)
{
    using namespace tavro_exec_order_field;
    // A longer span is accepted and only its first 136 bytes are read. The number of bytes taken
    // is not reported, so a caller walking several records must advance by the record size itself.
    if (in.size() < kTavroExecGateOrderItemSize)
        return false;
    STavroExecGateOrderItem item;
    item.tradeDate = GetField(in, kTradeDate);
    item.serial = GetField(in, kSerial);
    item.groupId = GetField(in, kGroupId);
    item.policyId = GetField(in, kPolicyId);
    item.period = GetField(in, kPeriod);
    item.signalId = GetField(in, kSignalId);
    item.signalGroupId = GetField(in, kSignalGroupId);
    std::copy_n(in.begin() + kCarried31, kCarried31Size, item.carried31.begin());
    item.orderTime = GetField(in, kOrderTime);
    item.orderNo = GetField(in, kOrderNo);
    item.orderId = GetTextField(in, kOrderId);
    item.firstValue = GetField(in, kFirstValue);
    item.secondValue = GetField(in, kSecondValue);
    std::copy_n(in.begin() + kCarried120, kCarried120Size, item.carried120.begin());
    // Short input has returned before this point, so a failed read leaves the caller's item as it
    // was.
    out = item;
    return true;
}
